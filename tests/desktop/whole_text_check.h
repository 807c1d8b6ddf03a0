#pragma once

#include <QString>

class QLabel;

namespace vesk::test {

// A computer's or printer's name of `size` letters and digits: no break
// point in it.
QString nameWithoutBreak(int size);

// What of a label's text does not show, checked against its own layout:
// the text laid out as the label lays it out (a WholeTextLabel by its own
// option, any other label by its word wrap) at the label's width, each
// character inside the label, the label inside its window as the X server
// shows the window, and that within the work area of the screen. Empty when
// the whole text shows; else the first character cut and where.
QString whatIsCut(const QLabel* label);

// Where a line of a label's text breaks inside a word (at no break point of
// the text); empty when every line breaks between words.
QString brokenWord(const QLabel* label);

// The width of the widest run of a label's text without a break point.
int widestWord(const QLabel* label);

} // namespace vesk::test

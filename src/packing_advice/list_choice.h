#pragma once

#include <functional>

class QComboBox;
class QLineEdit;
class QString;

namespace vesk::packing_advice {

// Runs `chosen` with the entry's index when the user picks an entry of an
// editable list: a click in the drop-down or the arrow keys. A typed text is
// no choice, also when it names an entry and the field is then left.
void onListChoice(QComboBox* combo, std::function<void(int index)> chosen);

// Shows a text in an editable list: the entry that the text names becomes
// the current one (the current entry stays when it already shows the text,
// also when another entry has the same text); a text no entry has leaves
// none current.
void showComboText(QComboBox* combo, const QString& text);

// Shows a text in a box, touching it (and its cursor) only when it differs.
void showText(QLineEdit* edit, const QString& text);

} // namespace vesk::packing_advice

#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QString;
class QToolButton;
class QWidget;

namespace vesk::widgets {

// Enter as a barcode reader's suffix sends it: the Enter key of the main
// keyboard or of the keypad, without Shift, Ctrl, Alt or Meta.
bool isPlainEnter(const QKeyEvent* key);

// Turns Enter into Tab for one window: the control's own Enter action runs
// first, then the focus moves on as a Tab press would move it. A focused
// button is left to the program's rule (Enter presses it). Editors inside
// grids keep their Enter.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    static EnterAsTab* install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterAsTab(QWidget* window);
    QWidget* window_;
    bool delivering_ = false;
};

// The program's rule for every window and dialog: Enter (or the keypad's
// Enter) on a focused push or tool button presses it, whatever the window
// does with Enter elsewhere. True when the event was such a press, which the
// caller then consumes.
bool enterPressesFocusedButton(QObject* watched, QEvent* event);

// Enter in a field with a check (a reader's number) runs the check in place:
// the number is taken, the focus stays in the field, and leaving the field
// with the same text does not run the check again. For windows that do not
// turn Enter into Tab.
void enterTakesInPlace(QLineEdit* field);

// A find picture beside `field`: a flat button with the find icon, named
// "Find" and the field's caption for screen readers. The mouse presses it as
// ever; F4 in the field presses it too, as its tool tip says. It takes no
// focus, so a press leaves the field's check where it was. Without a field
// (one the program fills, which the clerk cannot enter) the picture is a
// Tab stop of its own, which Enter or Space presses.
QToolButton* findPicture(QWidget* parent, const QString& name, QLineEdit* field, const QString& caption);

// Selects the whole text of a line edit each time it receives the focus.
void selectAllOnFocus(QLineEdit* edit);

// The select-all step of the shared procedures: selection from 0 over the
// whole text.
void SelectAllText(QLineEdit* edit);

} // namespace vesk::widgets

#pragma once

#include <QObject>

class QWidget;
class QLineEdit;

namespace vesk::widgets {

// Turns Enter into Tab for one window: the control's own Enter action runs
// first, then the focus moves on as a Tab press would move it. A focused
// button is pressed by Enter instead. Editors inside grids keep their Enter.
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

// Selects the whole text of a line edit each time it receives the focus.
void selectAllOnFocus(QLineEdit* edit);

// The select-all step of the shared procedures: selection from 0 over the
// whole text.
void SelectAllText(QLineEdit* edit);

} // namespace vesk::widgets

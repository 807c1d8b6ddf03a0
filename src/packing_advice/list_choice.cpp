#include "packing_advice/list_choice.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace vesk::packing_advice {

namespace {

// Marks the moments when the list takes a typed text as an entry (leaving
// the field, Enter): the activation those raise is ignored.
class TypedTextGuard : public QObject {
public:
    using QObject::QObject;
    bool leaving = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        bool mark = event->type() == QEvent::FocusOut;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            mark = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            if (!mark)
                leaving = false; // back in the field: an arrow key picks
        } else if (event->type() == QEvent::FocusIn) {
            leaving = false;
        }
        if (mark && !leaving) {
            leaving = true;
            QTimer::singleShot(0, this, [this] { leaving = false; });
        }
        return false;
    }
};

} // namespace

void onListChoice(QComboBox* combo, std::function<void(int index)> chosen)
{
    auto* guard = new TypedTextGuard(combo);
    combo->installEventFilter(guard);
    QObject::connect(combo, &QComboBox::activated, combo, [guard, chosen = std::move(chosen)](int index) {
        if (!guard->leaving)
            chosen(index);
    });
}

void showComboText(QComboBox* combo, const QString& text)
{
    // The current entry stays when it shows the text: of two equal entries,
    // the one the arrow keys reached, so that they go on to the next.
    int index = combo->currentIndex();
    if (index < 0 || combo->itemText(index) != text)
        index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (combo->currentText() != text)
        combo->setEditText(text);
}

void showText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace vesk::packing_advice

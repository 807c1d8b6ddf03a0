// What every window and dialog of every edition does under the program's
// rules: Enter presses a focused button, every control has an accessible
// name, and no window opens larger than a 1024 x 768 screen.
#include "editions/descriptors.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/screen_fit.h"
#include "support/screen_reader.h"
#include "window_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Brings `w` onto the current page of every stack (and tab) it stands on.
void bringForward(QWidget* w, QWidget* window)
{
    QWidget* child = w;
    for (QWidget* p = w->parentWidget(); p && p != window; child = p, p = p->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            stack->setCurrentWidget(child);
    }
}

void showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
}

QString describe(const QWidget* window, const QWidget* w)
{
    return QStringLiteral("%1: %2 (%3)").arg(window->objectName(), w->objectName(), QLatin1String(w->metaObject()->className()));
}

// The controls a clerk works with, each on its own page: edit fields (not
// the edit inside a list, a date field or a grid, nor a button inside an
// edit field), lists, date fields, check boxes and buttons that the design
// shows.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                             || qobject_cast<QAbstractButton*>(w);
        if (!control)
            continue;
        bool inside = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inside = inside || qobject_cast<QLineEdit*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)
                     || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QScrollBar*>(p);
        if (inside)
            continue;
        bringForward(w, window);
        if (w->isVisibleTo(window))
            out << w;
    }
    return out;
}

} // namespace

// Enter on a focused button presses it in every window and dialog, the
// approval, print and transfer dialogs among them.
TEST(ProgramRules, EnterOnEveryFocusedButtonOfEveryWindowPressesIt)
{
    test::forEveryEdition([&](const Edition& edition, test::TestDb& t) {
        QStringList unanswered;
        QStringList windows;
        int buttons = 0;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            showActive(window);
            windows << window->objectName();
            for (QWidget* w : controlsOf(window)) {
                auto* b = qobject_cast<QAbstractButton*>(w);
                if (!b || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
                    continue;
                // The press is all the test needs: the button's action stays off.
                for (const char* signal : {SIGNAL(clicked(bool)), SIGNAL(pressed()), SIGNAL(released()), SIGNAL(toggled(bool))})
                    QObject::disconnect(b, signal, nullptr, nullptr);
                b->setEnabled(true);
                QSignalSpy clicked(b, &QAbstractButton::clicked);
                bringForward(b, window);
                b->setFocus();
                if (QApplication::focusWidget() != b) {
                    unanswered << describe(window, b) + " takes no focus";
                    continue;
                }
                QTest::keyClick(b, Qt::Key_Return);
                if (clicked.count() != 1)
                    unanswered << describe(window, b) + QStringLiteral(" clicked %1 times").arg(clicked.count());
                ++buttons;
            }
            window->hide();
        });
        EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join('\n').toStdString();
        EXPECT_GT(buttons, 60);
        for (const char* dialog : {"frmQA2Verification", "frmPrintQA2", "frmPrintPickingList"})
            EXPECT_TRUE(windows.contains(QLatin1String(dialog))) << dialog;
        if (edition.stockRotation) {
            EXPECT_TRUE(windows.contains("Form2"));
            EXPECT_TRUE(windows.contains("frmPrintStockRotationList"));
        }
    });
}

namespace {

// The name a screen reader or UI automation reads (through the
// accessibility interface, not the widget's property).
QString accessibleNameOf(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

// The grids and lists of a window (not a list's drop-down) and the
// calendar buttons of its date boxes, each on its own page.
QList<QWidget*> gridsAndCalendarButtonsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool inside = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inside = inside || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p);
        const bool grid = qobject_cast<QAbstractItemView*>(w) && !inside;
        const bool calendar = qobject_cast<QAbstractButton*>(w) && qobject_cast<widgets::DatePicker*>(w->parentWidget());
        if (!grid && !calendar)
            continue;
        bringForward(w, window);
        if (w->isVisibleTo(window))
            out << w;
    }
    return out;
}

// The texts a control shows as its value: a list's entries, an edit
// field's text, a grid's current cell.
QStringList valueTextsOf(QWidget* w)
{
    QStringList texts;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        texts << combo->currentText();
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        texts << edit->text();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        texts << view->currentIndex().data().toString();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

// Every edit field, list, date field, check box, button, grid and calendar
// button has a name that screen readers and UI automation find: the caption
// a clerk sees, never the value the control holds.
TEST(ProgramRules, EveryControlOfEveryWindowHasAnAccessibleName)
{
    test::forEveryEdition([&](const Edition& edition, test::TestDb& t) {
        QStringList nameless;
        QStringList namedByValue;
        int grids = 0;
        int calendars = 0;
        int lists = 0;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            window->show();
            for (QWidget* w : controlsOf(window) + gridsAndCalendarButtonsOf(window)) {
                if (auto* combo = qobject_cast<QComboBox*>(w)) {
                    // Every list shows an entry (its handlers stay out of it).
                    const QSignalBlocker quiet(combo);
                    if (combo->count() == 0)
                        combo->addItem(QStringLiteral("4"));
                    if (combo->currentIndex() < 0)
                        combo->setCurrentIndex(0);
                }
                const QString name = accessibleNameOf(w);
                if (name.isEmpty())
                    nameless << describe(window, w);
                else if (valueTextsOf(w).contains(name))
                    namedByValue << describe(window, w) + " named " + name;
                grids += qobject_cast<QAbstractItemView*>(w) ? 1 : 0;
                calendars += qobject_cast<QAbstractButton*>(w) && qobject_cast<widgets::DatePicker*>(w->parentWidget()) ? 1 : 0;
                lists += qobject_cast<QComboBox*>(w) ? 1 : 0;
            }
            window->hide();
        });
        EXPECT_TRUE(nameless.isEmpty()) << nameless.join('\n').toStdString();
        EXPECT_TRUE(namedByValue.isEmpty()) << namedByValue.join('\n').toStdString();
        EXPECT_GE(grids, 10);
        EXPECT_GE(calendars, 8);
        EXPECT_GE(lists, 10);
    });
}

namespace {

// A caption as a clerk reads it: no access-key ampersand, no colon.
QString readAsCaption(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// Where each caption's text is drawn in `window`: the labels that show on
// the page and caption something (the value labels are "lbl..."), each by
// the area its text covers, not its box.
QList<std::pair<QRect, QString>> captionsOnScreen(QWidget* window)
{
    QList<std::pair<QRect, QString>> out;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText
            || l->objectName().startsWith(QLatin1String("lbl")))
            continue;
        QString shown = l->text();
        shown.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
        const QRect box(l->mapTo(window, QPoint()), l->size());
        const int width = qMin(box.width(), l->fontMetrics().horizontalAdvance(shown.simplified()));
        QRect text(box.left(), box.top(), width, box.height());
        if (l->alignment() & Qt::AlignRight)
            text.moveRight(box.right());
        else if (l->alignment() & Qt::AlignHCenter)
            text.moveLeft(box.center().x() - width / 2);
        out.append({text, readAsCaption(l->text())});
    }
    return out;
}

QRect onScreen(QWidget* w, QWidget* window)
{
    return {w->mapTo(window, QPoint()), w->size()};
}

enum class Side { Left, Above };

// The caption whose text stands nearest to `w` on its left in its row
// (within a hand's breadth), or above it over its columns; empty when there
// is none.
QString captionBeside(QWidget* w, QWidget* window, Side side)
{
    const QRect r = onScreen(w, window);
    QString caption;
    int nearest = 0;
    for (const auto& [text, words] : captionsOnScreen(window)) {
        const int rows = qMin(text.bottom(), r.bottom()) - qMax(text.top(), r.top());
        const int columns = qMin(text.right(), r.right()) - qMax(text.left(), r.left());
        const bool left = side == Side::Left;
        const int gap = left ? r.left() - text.right() : r.top() - text.bottom();
        const bool beside = left ? rows >= qMin(text.height(), r.height()) / 2 && gap <= 120 : columns > 0;
        if (beside && gap >= -2 && (caption.isEmpty() || gap < nearest)) {
            caption = words;
            nearest = gap;
        }
    }
    return caption;
}

// The caption right above `w` (no further up than the field is tall) over
// its columns, with every line of it: a caption written as several labels,
// one line each, stacked at one left edge with less than a line between
// them, is one caption read from its first line. Empty when there is none.
QString captionRightAbove(QWidget* w, QWidget* window)
{
    const QRect r = onScreen(w, window);
    const QList<std::pair<QRect, QString>> captions = captionsOnScreen(window);
    const std::pair<QRect, QString>* line = nullptr;
    for (const auto& c : captions) {
        const int columns = qMin(c.first.right(), r.right()) - qMax(c.first.left(), r.left());
        const int gap = r.top() - c.first.bottom();
        if (columns > 0 && gap >= -2 && gap <= r.height() && (!line || c.first.bottom() > line->first.bottom()))
            line = &c;
    }
    if (!line)
        return {};
    QStringList lines{line->second};
    for (bool more = true; more;) {
        more = false;
        for (const auto& c : captions) {
            const int gap = line->first.top() - c.first.bottom();
            if (&c != line && qAbs(c.first.left() - line->first.left()) <= 2 && gap >= -2 && gap < c.first.height()) {
                lines.prepend(c.second);
                line = &c;
                more = true;
                break;
            }
        }
    }
    return lines.join(u' ');
}

} // namespace

// What a screen reader reads when a control takes the focus (by Tab, or
// the edit inside a list for the list) is its caption on screen: every
// control that takes the focus is read by a name, never by its value, and a
// field with a caption on its left, else right above it, is read by a name
// that holds it (all its lines: the approval's password box is read by the
// request to enter the approval code, not by its second line).
TEST(ProgramRules, TheControlThatTakesTheFocusIsReadByTheCaptionBesideIt)
{
    test::forEveryEdition([&](const Edition& edition, test::TestDb& t) {
        QStringList faults;
        int edits = 0;     // edits inside lists that took the focus
        int captioned = 0; // fields checked against a caption
        int statements = 0; // text boxes of many lines
        QStringList approvals; // the approvals' password boxes read by their caption
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            showActive(window);
            QList<QWidget*> fields = controlsOf(window);
            for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
                fields << box; // a statement box
            for (QWidget* c : fields) {
                if (!(c->focusPolicy() & Qt::TabFocus))
                    continue; // a find picture F4 presses
                bringForward(c, window);
                const bool enabled = c->isEnabled();
                c->setEnabled(true); // a box the window fills is read all the same
                c->setFocus(Qt::TabFocusReason);
                QWidget* focus = QApplication::focusWidget();
                if (focus && (focus == c || c->isAncestorOf(focus))) {
                    QAccessibleInterface* read = test::focusedAccessible();
                    const QString name = read ? read->text(QAccessible::Name).trimmed() : QString();
                    QString caption;
                    if (!qobject_cast<QAbstractButton*>(c) || qobject_cast<QToolButton*>(c)) { // a button is read by its own text
                        caption = captionBeside(c, window, Side::Left);
                        if (caption.isEmpty())
                            caption = captionRightAbove(c, window);
                    }
                    if (name.isEmpty())
                        faults << describe(window, focus) + " is read without a name";
                    else if (valueTextsOf(c).contains(name))
                        faults << describe(window, focus) + " is read by its value " + name;
                    else if (!caption.isEmpty() && !name.contains(caption))
                        faults << describe(window, focus) + " is read \"" + name + "\" beside the caption \"" + caption + "\"";
                    edits += read && read->object() != c && qobject_cast<QComboBox*>(c) ? 1 : 0;
                    captioned += caption.isEmpty() ? 0 : 1;
                    if (c->objectName() == QLatin1String("txtPassword") && window->objectName().contains(QLatin1String("Verification"))
                        && caption.startsWith(QLatin1String("Please Enter Approval Code")) && name.contains(caption))
                        approvals << window->objectName();
                    statements += qobject_cast<QPlainTextEdit*>(c) ? 1 : 0;
                }
                c->setEnabled(enabled);
            }
            window->hide();
        });
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        EXPECT_GE(edits, 5);
        EXPECT_GE(captioned, 40);
        EXPECT_EQ(approvals.size(), 3) << approvals.join(u' ').toStdString();
        if (edition.stockRotation) {
            EXPECT_EQ(statements, 1); // Debug's
        }
    });
}

// Names as the clerk reads them beside the fields.
TEST(ProgramRules, ControlsAreNamedByTheirCaptions)
{
    test::TestDb t(editions::quarn_new);
    t.signInAs("chief", "True,True,True,True,True,True,True");
    QHash<QString, QString> names;
    test::forEveryWindow(editions::quarn_new, t, [&](QWidget* window) {
        window->show();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A calendar button by its date box's name.
            const QString control = qobject_cast<widgets::DatePicker*>(w->parentWidget()) && qobject_cast<QAbstractButton*>(w)
                                        ? w->parentWidget()->objectName() + QStringLiteral(" calendar")
                                        : w->objectName();
            names.insert(window->objectName() + '.' + control, accessibleNameOf(w));
        }
        window->hide();
    });
    const QList<std::pair<const char*, const char*>> expected{
        {"frmQA2.txtBoxId", "BOX ID"},
        {"frmQA2.txtQty", "QTY"},
        {"frmLogin.txtLoginId", "LOGIN ID"},
        {"frmPickingList.txtInvoiceNo", "Invoice No"},
        {"frmPickingList.dtpShipDate", "Ship Date"},
        {"frmPickingList.Command3", "Cancel"},
        {"frmPickingList.imgFind(0)", "Find Invoice No"},
        {"frmPackingAdvice4.txtPLNo", "PickList No"},
        {"frmPackingAdviceDetails4.cboShipLot", "Ship Lot"},
        {"frmPrintQA2.chkFlat", "COMPLETION DATE"},
        {"frmPrintQA2.dtpShipDate(3)", "COMPLETION DATE TO"},
        {"frmPrintQA2.cboExportType", "Export Type"},
        {"frmPickingList.fg1", "Lots"},
        {"frmPickingList.fg2", "Splitting Instruction"},
        {"frmPickingList.dtpShipDate calendar", "Ship Date calendar"},
        {"frmUser.cboIsActive", "IS ACTIVE"},
    };
    for (const auto& [control, name] : expected)
        EXPECT_EQ(names.value(QLatin1String(control)), QLatin1String(name)) << control;
}

// A carton slot's fields stand in a table: each is read by its column's
// caption above and its row's number on the left, as they show on screen.
TEST(ProgramRules, CartonSlotsAreReadByTheirColumnAndRowCaptions)
{
    test::TestDb t(editions::quarn_new);
    t.signInAs("chief", "True,True,True,True,True,True,True");
    int checked = 0;
    test::forEveryWindow(editions::quarn_new, t, [&](QWidget* window) {
        if (window->objectName() != QLatin1String("frmPackingAdvice"))
            return;
        window->show();
        for (const char* control : {"txtBox(0)", "txtBox(3)", "cboDimension(0)", "cboDimension(3)"}) {
            SCOPED_TRACE(control);
            auto* w = window->findChild<QWidget*>(QLatin1String(control));
            ASSERT_NE(w, nullptr);
            const QString column = captionBeside(w, window, Side::Above);
            const QString row = captionBeside(w, window, Side::Left);
            ASSERT_FALSE(column.isEmpty());
            ASSERT_FALSE(row.isEmpty());
            EXPECT_EQ(accessibleNameOf(w), column + u' ' + row);
            ++checked;
        }
        window->hide();
    });
    EXPECT_EQ(checked, 4);
}

// No window opens larger than the screen's available area, frame included;
// the picking list window, designed wider, scrolls its contents.
TEST(ProgramRules, EveryWindowOpensInsideA1024By768Screen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1024, 768));
    test::forEveryEdition([&](const Edition& edition, test::TestDb& t) {
        QStringList outside;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            window->show();
            QApplication::processEvents();
            if (!available.contains(window->frameGeometry()))
                outside << QStringLiteral("%1: %2,%3 %4x%5")
                               .arg(window->objectName())
                               .arg(window->frameGeometry().x())
                               .arg(window->frameGeometry().y())
                               .arg(window->frameGeometry().width())
                               .arg(window->frameGeometry().height());
            if (window->objectName() == QLatin1String("frmPickingList")) {
                EXPECT_TRUE(widgets::scrollsItsContents(window));
                auto* area = window->findChild<QScrollArea*>();
                ASSERT_NE(area, nullptr);
                // FG Code's end is reached by scrolling.
                EXPECT_GE(area->horizontalScrollBar()->maximum() + area->viewport()->width(), 1102 - 1);
            }
            window->hide();
        });
        EXPECT_TRUE(outside.isEmpty()) << outside.join('\n').toStdString();
    });
}

// A one-line field takes no line break: a text pasted into any edit field
// of any window (a user's name, a shipment number; a cell copied from a
// sheet ends in one) keeps its lines on the one line, a blank between them,
// none at its ends. The window hears only of that text.
TEST(ProgramRules, EveryOneLineFieldTakesAPastedTextWithoutItsLineBreaks)
{
    test::TestDb t(editions::vesk10092013);
    t.signInAs("chief", "True,True,True,True,True,True,True");
    QStringList broken;
    QStringList windows;
    int fields = 0;
    test::forEveryWindow(editions::vesk10092013, t, [&](QWidget* window) {
        window->show();
        QList<QLineEdit*> edits;
        for (QWidget* w : controlsOf(window)) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edits << edit;
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
                edits << combo->lineEdit();
        }
        for (QLineEdit* edit : edits) {
            if (edit->isReadOnly() || !edit->isEnabled() || !edit->inputMask().isEmpty())
                continue;
            QStringList heard;
            QObject::connect(edit, &QLineEdit::textEdited, edit, [&heard](const QString& text) { heard << text; });
            edit->clear();
            const QString pasted = QStringLiteral("\r\nA1\r\n\r\nB2\u2028C3\r\n");
            QApplication::clipboard()->setText(pasted);
            edit->paste();
            // The field takes as many characters as it holds, then its lines
            // join.
            const QString expected =
                pasted.left(edit->maxLength()).replace(QRegularExpression(QStringLiteral("[\r\n\u2028]+")), QStringLiteral(" ")).trimmed();
            const QString got = edit->text();
            if (got != expected || heard.isEmpty() || heard.last() != got)
                broken << describe(window, edit) + QStringLiteral(": \"%1\", heard \"%2\"").arg(got, heard.join(u'|'));
            QObject::disconnect(edit, &QLineEdit::textEdited, edit, nullptr);
            ++fields;
            windows << window->objectName();
        }
        window->hide();
    });
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    EXPECT_GT(fields, 40);
    for (const char* w : {"frmUser", "frmStockRotation", "frmLogin", "frmPrintStockRotationList"})
        EXPECT_TRUE(windows.contains(QLatin1String(w))) << w;
}

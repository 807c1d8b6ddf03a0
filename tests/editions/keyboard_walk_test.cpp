// Every window and dialog of every edition by keyboard alone: from the field
// that has the focus when it opens, Tab goes round every control and reaches
// every button, through grids that hold rows, and Shift+Tab comes back the
// same way; every find picture is a Tab stop or pressed by F4 in its field.
#include "demo_folder.h"
#include "packing_advice_pl/frmPackingAdvice4.h"
#include "picking_list/find_driver.h"
#include "picking_list/frmPickingList.h"
#include "plant/plant.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/grid.h"
#include "window_walk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// What a clerk types where a field's check keeps the focus in a field left
// empty: the check stays as it is, the walk gives it a value it takes.
const QHash<QString, QString> kValidValues{
    {QStringLiteral("frmInvoice.txtDeviceType"), QStringLiteral("QLT431-SOT23")}, // in the demo's inventory
};

// Windows whose scan fields send the focus on their own route: leaving the
// quantity goes back to the box or ship field, so Tab goes round the scan
// fields, and Shift+Tab from the first field reaches the buttons.
const QStringList kRoutedWindows{QStringLiteral("frmQA2"), QStringLiteral("frmPackScan"), QStringLiteral("frmPackScan2")};

QString describe(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

bool tabStop(const QWidget* w, const QWidget* window)
{
    return window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy() && !widgets::insideCompound(w, window);
}

QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (tabStop(w, window))
            out << w;
    }
    return out;
}

// The buttons a clerk must reach: push buttons, check boxes and option
// buttons that show and are enabled, and pictures that are Tab stops.
QList<QAbstractButton*> buttonsToReach(QWidget* window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || widgets::insideCompound(b, window))
            continue;
        if (qobject_cast<QToolButton*>(b) && !(b->focusPolicy() & Qt::TabFocus))
            continue; // a find picture without a Tab stop: F4 presses it
        out << b;
    }
    return out;
}

// A grid the focus is in holds rows, with its current cell in the middle.
void holdRows(QWidget* w)
{
    auto* grid = qobject_cast<widgets::Grid*>(w);
    if (!grid)
        return;
    if (grid->dataRowCount() < 3) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << QStringLiteral("R%1").arg(c);
        while (grid->dataRowCount() < 3)
            grid->addRow(cells);
    }
    grid->setRow(grid->FixedRows() + 1);
    grid->setCol(grid->Cols() / 2);
}

struct Walk {
    QList<QWidget*> stops; // the first is where the walk began
    bool backAtFirst = false;
    QString failure;
};

// Presses Tab (or Shift+Tab) until the focus comes back to where it began,
// or to a control already passed.
Walk walk(QWidget* window, bool forward)
{
    Walk w;
    QWidget* first = QApplication::focusWidget();
    w.stops << first;
    QSet<QWidget*> typed;
    for (int presses = 0; presses < 200; ++presses) {
        QWidget* at = QApplication::focusWidget();
        holdRows(at);
        if (forward)
            QTest::keyClick(at, Qt::Key_Tab);
        else
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        if (!now || !window->isAncestorOf(now)) {
            w.failure = QStringLiteral("the focus left the window from %1").arg(describe(at));
            return w;
        }
        if (now == at) {
            const QString value = kValidValues.value(window->objectName() + u'.' + at->objectName());
            auto* edit = qobject_cast<QLineEdit*>(at);
            if (edit && !value.isEmpty() && !typed.contains(at)) {
                typed.insert(at);
                edit->selectAll();
                QTest::keyClicks(edit, value);
                continue;
            }
            w.failure = QStringLiteral("%1 keeps the focus").arg(describe(at));
            return w;
        }
        if (now == first) {
            w.backAtFirst = true;
            return w;
        }
        if (w.stops.contains(now))
            return w;
        w.stops << now;
    }
    w.failure = QStringLiteral("no end after 200 presses");
    return w;
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << describe(w);
    return out;
}

// Walks the page that shows: Tab round it, Shift+Tab back, and F4 in each
// box passed. Adds what fails to `failures`.
void walkPage(QWidget* window, const QString& page, QStringList& failures)
{
    const QString where = window->objectName() + page;
    const QList<QWidget*> stops = tabStops(window);
    if (stops.size() < 2)
        return; // nothing to go round (the main window, a one-button dialog)
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !stops.contains(focus)) {
        // The first control of the page in Tab order.
        QWidget* w = window;
        do
            w = w->nextInFocusChain();
        while (w != window && !stops.contains(w));
        w->setFocus(Qt::TabFocusReason);
    }
    const QList<QAbstractButton*> buttons = buttonsToReach(window);
    const bool routed = kRoutedWindows.contains(window->objectName());

    const Walk ahead = walk(window, true);
    if (!ahead.failure.isEmpty()) {
        failures << QStringLiteral("%1: Tab: %2 (after %3)").arg(where, ahead.failure, names(ahead.stops).join(", "));
        return;
    }
    if (!routed) {
        if (!ahead.backAtFirst)
            failures << QStringLiteral("%1: Tab goes round without the first field: %2").arg(where, names(ahead.stops).join(", "));
        for (QAbstractButton* b : buttons) {
            if (!ahead.stops.contains(b))
                failures << QStringLiteral("%1: Tab never reaches %2 (%3)").arg(where, describe(b), names(ahead.stops).join(", "));
        }
    }

    // Back from where Tab ended, the same way round.
    const Walk back = walk(window, false);
    if (!back.failure.isEmpty()) {
        failures << QStringLiteral("%1: Shift+Tab: %2 (after %3)").arg(where, back.failure, names(back.stops).join(", "));
        return;
    }
    if (routed) {
        for (QAbstractButton* b : buttons) {
            if (!back.stops.contains(b))
                failures << QStringLiteral("%1: Shift+Tab never reaches %2 (%3)").arg(where, describe(b), names(back.stops).join(", "));
        }
    } else {
        QList<QWidget*> expected{ahead.stops.front()};
        for (qsizetype i = ahead.stops.size() - 1; i > 0; --i)
            expected << ahead.stops[i];
        if (!back.backAtFirst || back.stops != expected)
            failures << QStringLiteral("%1: Shift+Tab goes %2, not back the way Tab came").arg(where, names(back.stops).join(", "));
    }

    // F4 in each text box passed presses the find picture beside it, if any
    // (in a date field it opens the calendar).
    for (QWidget* w : ahead.stops + back.stops) {
        if (w->metaObject() == &QLineEdit::staticMetaObject) {
            w->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w, Qt::Key_F4);
        }
    }
}

} // namespace

TEST(KeyboardWalk, TabReachesEveryButtonOfEveryWindowAndShiftTabComesBack)
{
    test::forEveryEdition([&](const Edition& edition, test::TestDb& t) {
        ASSERT_TRUE(plant::loadDemoData(t.db()));
        QStringList failures;
        int walked = 0;
        test::forEveryWindow(edition, t, [&](QWidget* window) {
            // Pressing a button or picture is not the walk's business.
            QMap<QAbstractButton*, int> pressedByKey;
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                if (qobject_cast<QToolButton*>(b) && !widgets::insideCompound(b, window)) {
                    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
                    pressedByKey.insert(b, 0);
                    QObject::connect(b, &QAbstractButton::clicked, [&pressedByKey, b] { ++pressedByKey[b]; });
                }
            }
            window->show();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << describe(window).toStdString();
            if (auto* pages = window->findChild<QStackedWidget*>()) {
                for (int i = 0; i < pages->count(); ++i) {
                    pages->setCurrentIndex(i);
                    if (QWidget* focus = QApplication::focusWidget())
                        focus->clearFocus();
                    walkPage(window, QStringLiteral(" page %1").arg(i + 1), failures);
                }
            } else {
                walkPage(window, QString(), failures);
            }
            for (auto it = pressedByKey.cbegin(); it != pressedByKey.cend(); ++it) {
                QAbstractButton* picture = it.key();
                if (picture->isVisible() && picture->isEnabled() && !(picture->focusPolicy() & Qt::TabFocus) && it.value() == 0)
                    failures << QStringLiteral("%1: no key presses %2").arg(describe(window), describe(picture));
            }
            ++walked;
            window->hide();
        });
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        EXPECT_GT(walked, 30);
    });
}

namespace {

// Tab (at most 60 times) until `target` has the focus.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

// The README's picking list and packing advice walks by keyboard alone: the
// find pictures beside PickList No, Invoice No and Carton Code open by F4,
// the lists are searched and picked by keys, a lot is ticked with the arrow
// keys and Space, and Tab reaches the buttons past the grids.
TEST(KeyboardWalk, FindPicturesOfThePickingListAndPackingAdviceByKeysAlone)
{
    test::DemoFolder d(QStringLiteral("clerk"));
    WindowRegistry registry;
    editionSetup(editions::quarn_new).registerWindows(registry);

    const std::unique_ptr<QWidget> plWindow(registry.create(QStringLiteral("frmPickingList"), *d.ctx));
    auto* pl = qobject_cast<picking_list::frmPickingList*>(plWindow.get());
    ASSERT_NE(pl, nullptr);
    showActive(pl);
    ASSERT_EQ(QApplication::focusWidget(), pl->txtPickListNo);
    // The key is named where a clerk looks for it.
    EXPECT_EQ(pl->imgFind2->toolTip(), "Find (F4)");
    EXPECT_TRUE(test::readme().contains("F4 in PickList No"));

    // A saved picking list, found and loaded.
    test::findByKeys(QStringLiteral("INV261200P261200001"));
    EXPECT_EQ(pl->txtPickListNo->text(), "INV261200P261200001");
    EXPECT_EQ(pl->txtInvoiceNo->text(), "INV261200006");
    EXPECT_EQ(pl->fg1->dataRowCount(), 2);
    EXPECT_FALSE(pl->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), pl->txtPickListNo);

    // New, past both grids; then an invoice by its find picture.
    ASSERT_TRUE(tabTo(pl->Command2));
    press(Qt::Key_Return);
    EXPECT_EQ(pl->txtPickListNo->text(), "");
    ASSERT_TRUE(tabTo(pl->txtInvoiceNo));
    test::findByKeys(QStringLiteral("INV261200005"));
    EXPECT_EQ(pl->lblDNSORNo->text(), "SR26120000000005");
    ASSERT_EQ(pl->fg1->dataRowCount(), 4);
    EXPECT_EQ(pl->lblTotalShipQty->text(), "500");

    // KW2600006A ticked in the lot grid by the arrow keys and Space.
    ASSERT_TRUE(tabTo(pl->fg1));
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    while (pl->fg1->Col() < 12 && QApplication::focusWidget() == pl->fg1)
        press(Qt::Key_Right);
    EXPECT_EQ(pl->fg1->TextMatrix(pl->fg1->Row(), 1), "KW2600006A");
    press(Qt::Key_Space);
    EXPECT_TRUE(pl->fg1->cellChecked(4, 12));
    EXPECT_EQ(pl->lblTotalShipQty->text(), "800");

    // OK: saved, not printed.
    ASSERT_TRUE(tabTo(pl->Command1));
    d.messages.answers = {widgets::Answer::Yes, widgets::Answer::No};
    press(Qt::Key_Return);
    const QString plNo = pl->txtPickListNo->text();
    ASSERT_TRUE(plNo.startsWith("INV261200P")) << d.said().join('|').toStdString();
    pl->hide();

    // The packing advice by picking list: the same find beside PickList No,
    // then ADD and the carton find beside Carton Code.
    const std::unique_ptr<QWidget> paWindow(registry.create(QStringLiteral("frmPackingAdvice4"), *d.ctx));
    auto* pa = qobject_cast<packing_advice_pl::frmPackingAdvice4*>(paWindow.get());
    ASSERT_NE(pa, nullptr);
    showActive(pa);
    ASSERT_EQ(QApplication::focusWidget(), pa->txtPLNo);
    test::findByKeys(plNo);
    EXPECT_EQ(pa->txtPLNo->text(), plNo);
    EXPECT_EQ(pa->lblBalToComplete->text(), "800");

    ASSERT_TRUE(tabTo(pa->cmdOuterBox));
    QString carton;
    bool dialog = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        dialog = true;
        QApplication::setActiveWindow(box);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); }));
        auto* code = box->findChild<QLineEdit*>(QStringLiteral("txtCartonCode"));
        ASSERT_EQ(QApplication::focusWidget(), code);
        test::findByKeys(QStringLiteral("KW-L"));
        carton = code->text();
        box->close();
    });
    press(Qt::Key_Return);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(carton, "KW-L");
}

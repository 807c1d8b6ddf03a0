// The picking list window as a clerk uses it: keys, clicks, the find
// dialogs and what the grid shows.
#include "find_driver.h"
#include "pl_fixture.h"
#include "support/held_lock.h"

#include "frame/frmFind.h"
#include "picking_list/frmPickingList.h"
#include "picking_list/frmPickingList2012.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;

namespace {

// The window of either edition, shown and active.
std::unique_ptr<frmPickingList> shownWindow(PlFixture& f, bool rules2012)
{
    std::unique_ptr<frmPickingList> w(rules2012 ? new frmPickingList2012(f.ctx()) : new frmPickingList(f.ctx()));
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
}

struct WindowFixture : PlFixture {
    frmPickingList* w = nullptr;
    QStringList printed;

    WindowFixture()
    {
        threeLots();
        lot({"L0", 50, 0, "2539", "T0", "Y"}); // on hold, the oldest
        w = new frmPickingList(ctx(), [this](AppContext&, QWidget*, const QString& plNo) { printed << plNo; });
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    ~WindowFixture() { delete w; }

    void typeInvoice(const QString& text)
    {
        w->txtInvoiceNo->setFocus();
        w->txtInvoiceNo->selectAll();
        QTest::keyClicks(w->txtInvoiceNo, text);
        QTest::keyClick(w->txtInvoiceNo, Qt::Key_Return);
    }

    // Ticks or unticks a lot row as a click on its check box does.
    bool tick(int row, bool on)
    {
        const QModelIndex i = w->fg1->model()->index(row - 1, 11);
        return w->fg1->model()->setData(i, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    void find(QToolButton* picture, const QString& pick) { test::pickInFind(picture, pick); }

    QString cell(int row, int col) { return w->fg1->TextMatrix(row, col); }
};

} // namespace

TEST(PickingListWindow, EnterOnATypedInvoiceListsTheLotsColouredAndTicked)
{
    WindowFixture f;
    EXPECT_EQ(f.w->windowTitle(), "Picking List");
    EXPECT_TRUE(f.w->Command1->isEnabled());
    EXPECT_EQ(f.w->txtTotalShipQty->text(), "0");
    EXPECT_EQ(f.w->txtUnitPrice->text(), "0.00");
    EXPECT_EQ(f.w->fg1->Rows(), 1);
    EXPECT_EQ(f.w->fg2->Rows(), 2);
    EXPECT_FALSE(f.w->txtStdQty->isVisibleTo(f.w));

    // Enter takes the number where it stands; Tab leaves the box.
    f.typeInvoice("");
    EXPECT_EQ(f.said(), QStringList{texts::invalidInvoiceNo});
    EXPECT_EQ(QApplication::focusWidget(), f.w->txtInvoiceNo);
    QTest::keyClick(f.w->txtInvoiceNo, Qt::Key_Tab);
    EXPECT_EQ(f.said(), QStringList{}); // taken already
    EXPECT_NE(QApplication::focusWidget(), f.w->txtInvoiceNo); // the focus moves on
    f.w->txtInvoiceNo->setFocus();
    QTest::keyClick(f.w->txtInvoiceNo, Qt::Key_Tab);
    EXPECT_EQ(f.said(), QStringList{texts::invalidInvoiceNo});
    EXPECT_NE(QApplication::focusWidget(), f.w->txtInvoiceNo);

    f.typeInvoice("INV-1");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(f.w->lblCustomerID->text(), "KW");
    EXPECT_EQ(f.w->lblDNSORNo->text(), "SR-1");
    EXPECT_EQ(f.w->txtTotalShipQty->text(), "250");
    EXPECT_EQ(f.w->dtpShipDate->date(), QDate(2026, 12, 20));
    ASSERT_EQ(f.w->fg1->Rows(), 5);
    // L0 on hold: its 50 come off first, red, not ticked.
    EXPECT_EQ(f.cell(1, 1), "L0");
    EXPECT_EQ(f.cell(1, 10), "50");
    EXPECT_FALSE(f.w->fg1->cellChecked(1, 12));
    EXPECT_EQ(f.w->fg1->cellBackColor(1, 5), QColor(255, 0, 0));
    EXPECT_EQ(f.cell(2, 10), "120");
    EXPECT_EQ(f.cell(3, 10), "80");
    EXPECT_EQ(f.cell(3, 7), "0008");
    EXPECT_EQ(f.cell(3, 19), "F41");
    EXPECT_EQ(f.w->fg1->cellBackColor(3, 5), QColor(255, 255, 255));
    EXPECT_TRUE(f.w->fg1->cellChecked(3, 12));
    EXPECT_EQ(f.w->lblTotalShipQty->text(), "200");
    EXPECT_EQ(f.w->fg2->TextMatrix(1, 1), "L2");
    EXPECT_EQ(f.w->fg2->TextMatrix(1, 2), "100");
    EXPECT_EQ(f.w->fg2->TextMatrix(1, 3), "80");
    EXPECT_EQ(f.w->fg2->TextMatrix(1, 4), "20");

    // Quantities stay as counted; the on-hold tick stays off.
    EXPECT_FALSE(f.w->fg1->model()->flags(f.w->fg1->model()->index(2, 9)) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.tick(1, true));
    EXPECT_FALSE(f.w->fg1->cellChecked(1, 12));

    // The clerk makes up the missing 50 from the next lot.
    EXPECT_TRUE(f.tick(4, true));
    EXPECT_EQ(f.cell(4, 10), "50");
    EXPECT_EQ(f.cell(4, 11), "450");
    EXPECT_EQ(f.w->lblTotalShipQty->text(), "250");

    // OK saves (no to the print), and stays off.
    f.messages().answers = {widgets::Answer::Yes, widgets::Answer::No};
    QTest::mouseClick(f.w->Command1, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
    EXPECT_TRUE(f.printed.isEmpty());
    EXPECT_FALSE(f.w->Command1->isEnabled());
    EXPECT_FALSE(f.w->txtPickListNo->text().isEmpty());
    EXPECT_FALSE(f.w->lblId->text().isEmpty());
    EXPECT_EQ(f.w->fg1->Rows(), 4); // the saved lots alone
    EXPECT_EQ(f.w->lblCombineInstruction->text(), "SPLIT QTY (80 PCS) + PARTIAL BOX QTY (0 PCS) \r\n = 80 PCS");
    EXPECT_EQ(f.picked("L3"), 50);

    QTest::mouseClick(f.w->Command2, Qt::LeftButton);
    EXPECT_TRUE(f.w->Command1->isEnabled());
    EXPECT_TRUE(f.w->txtPickListNo->text().isEmpty());
    EXPECT_EQ(f.w->fg1->Rows(), 1);
}

TEST(PickingListWindow, AnImpossibleShipDateIsRefusedAndTheSaveTakesOnlyTheDateTyped)
{
    WindowFixture f;
    f.typeInvoice("INV-1");
    f.tick(4, true);
    f.said();
    ASSERT_EQ(f.w->dtpShipDate->date(), QDate(2026, 12, 20));

    // Typed over the day without selecting it first: nothing of it is
    // dropped, and the impossible date is refused before OK acts.
    auto typeShipDate = [&](const QString& keys) {
        f.w->dtpShipDate->setFocus(Qt::TabFocusReason);
        f.w->dtpShipDate->deselect();
        f.w->dtpShipDate->setCursorPosition(0);
        QTest::keyClicks(f.w->dtpShipDate, keys);
    };
    typeShipDate("31/02/2026");
    QTest::mouseClick(f.w->Command1, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList{"31/02/2026 is not a date (day/month/year). The date stays 20/12/2026."});
    EXPECT_EQ(f.w->dtpShipDate->date(), QDate(2026, 12, 20));
    EXPECT_EQ(QApplication::focusWidget(), f.w->dtpShipDate);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_MASTER"), 0);

    typeShipDate("31/12/2026");
    f.messages().answers = {widgets::Answer::Yes, widgets::Answer::No};
    QTest::mouseClick(f.w->Command1, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
    EXPECT_EQ(f.db().scalar("SELECT ship_date FROM tQA2_PL_MASTER").toString(), "2026-12-31");
}

TEST(PickingListWindow, FindLoadAndCancel)
{
    WindowFixture f;
    f.request({"SR-2", "KW", "DEV-W", 50});
    f.invoice("INV-2", "SR-2");

    // The invoice find offers what has no picking list yet.
    f.find(f.w->imgFind0, "INV-2");
    EXPECT_EQ(f.w->txtInvoiceNo->text(), "INV-2");
    EXPECT_EQ(f.w->txtTotalShipQty->text(), "50");
    EXPECT_EQ(f.w->lblTotalShipQty->text(), "0"); // the lot on hold took the 50
    EXPECT_TRUE(f.tick(2, true));
    f.messages().answers = {widgets::Answer::Yes, widgets::Answer::Yes};
    QTest::mouseClick(f.w->Command1, Qt::LeftButton);
    ASSERT_EQ(f.printed.size(), 1);
    const QString plNo = f.printed[0];
    EXPECT_EQ(f.w->txtPickListNo->text(), plNo);
    f.said();

    QTest::mouseClick(f.w->Command2, Qt::LeftButton);
    // Closed without a choice: nothing loads, and OK goes off all the same.
    f.find(f.w->imgFind2, "");
    EXPECT_FALSE(f.w->Command1->isEnabled());
    EXPECT_EQ(f.w->fg1->Rows(), 1);

    f.find(f.w->imgFind2, plNo);
    EXPECT_EQ(f.w->txtInvoiceNo->text(), "INV-2");
    ASSERT_EQ(f.w->fg1->Rows(), 2);
    EXPECT_EQ(f.cell(1, 1), "L1");
    EXPECT_TRUE(f.w->fg1->cellChecked(1, 12));
    EXPECT_EQ(f.w->lblTotalShipQty->text(), "50");
    EXPECT_EQ(f.picked("L1"), 50);
    EXPECT_EQ(f.picked("L0"), 0);

    QTest::mouseClick(f.w->Command3, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList{texts::cancelQuestion});
    EXPECT_TRUE(f.w->Command1->isEnabled());
    EXPECT_TRUE(f.w->txtPickListNo->text().isEmpty());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_MASTER"), 0);
    EXPECT_EQ(f.picked("L1"), 0);
}

// A reader's Enter and any further presses of Enter, in both windows: the
// typed invoice number is taken where it stands, a saved picking list is
// never cancelled, and the cancel question answers No to Enter.
TEST(PickingListWindow, EnterNeverTakesTheFocusToAButtonNorCancelsAList)
{
    for (const bool rules2012 : {false, true}) {
        SCOPED_TRACE(rules2012 ? "2012" : "reference");
        PlFixture f;
        f.threeLots();
        f.messages().answerWithDefault = true; // every question answered by Enter
        const std::unique_ptr<frmPickingList> w = shownWindow(f, rules2012);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

        w->txtInvoiceNo->setFocus();
        QTest::keyClicks(w->txtInvoiceNo, "INV-1");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->txtInvoiceNo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->txtInvoiceNo);
        EXPECT_EQ(w->lblDNSORNo->text(), "SR-1");
        ASSERT_GT(w->fg1->Rows(), 1);
        // The clerk's ticks make up the ship quantity; Enter again lists
        // nothing anew, so they stand.
        for (int row = 0; row + 1 < w->fg1->Rows() && w->lblTotalShipQty->text() != "250"; ++row)
            w->fg1->model()->setData(w->fg1->model()->index(row, 11), Qt::Checked, Qt::CheckStateRole);
        ASSERT_EQ(w->lblTotalShipQty->text(), "250");
        const QString ticked = w->lblTotalShipQty->text();
        QTest::keyClick(w->txtInvoiceNo, Qt::Key_Return);
        EXPECT_EQ(w->lblTotalShipQty->text(), ticked);

        f.messages().answers = {widgets::Answer::Yes, widgets::Answer::No}; // save, no print
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QString plNo = w->txtPickListNo->text();
        ASSERT_FALSE(plNo.isEmpty());
        f.messages().clear();

        // The saved number in PickList No, and Enter three times.
        w->txtPickListNo->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->txtPickListNo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->txtPickListNo);
        EXPECT_TRUE(f.messages().shown.isEmpty());

        // Tab reaches Cancel; Enter presses it and the question keeps the list.
        QTest::keyClick(w->txtPickListNo, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->Command3);
        QTest::keyClick(w->Command3, Qt::Key_Return);
        ASSERT_EQ(f.messages().shown.size(), 1);
        EXPECT_EQ(f.messages().shown[0].text, texts::cancelQuestion);
        EXPECT_EQ(f.messages().shown[0].defaultButton, widgets::Answer::No);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PL_MASTER WHERE pl_no = ?", {plNo}), 1);
        EXPECT_EQ(f.count("SELECT SUM(fgi_pick_qty) FROM " + f.db().dialect().zqObject("tZQ_FG_INVENTORY")), 250);
        EXPECT_EQ(w->txtPickListNo->text(), plNo);
    }
}

// After one invoice was listed, another number whose look-up could not
// finish (the plant's file held) keeps the keyboard in the box and leaves
// none of the listed invoice's header, lots, ticks and totals beside it,
// shown so under the failure. A number the plant does not have (no failure)
// keeps them, as the window has it. Once the file is free, leaving the box
// lists the other invoice.
TEST(PickingListWindow, AnotherInvoiceWhoseLookUpCouldNotFinishLeavesNoneOfTheListedInvoicesFigures)
{
    for (const bool rules2012 : {false, true}) {
        SCOPED_TRACE(rules2012 ? "2012" : "reference");
        PlFixture f;
        f.threeLots();
        f.request({"SR-2", "KW", "DEV-W", 150});
        f.invoice("INV-2", "SR-2");
        const std::unique_ptr<frmPickingList> w = shownWindow(f, rules2012);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto figures = [&] {
            int ticks = 0;
            for (int r = 1; r < w->fg1->Rows(); ++r)
                ticks += w->fg1->cellChecked(r, 12) ? 1 : 0;
            return QStringList{w->lblDNSORNo->text(), w->lblCustomerID->text(), w->lblLineItem->text(),
                               w->txtDeviceType->text(), w->txtTotalShipQty->text(),
                               QString::number(w->fg1->Rows() - 1) + " lots " + QString::number(ticks) + " ticked",
                               w->lblTotalShipQty->text(), w->fg2->TextMatrix(1, 1)}
                .join('|');
        };
        auto leave = [&](const QString& number) {
            w->txtInvoiceNo->setFocus();
            w->txtInvoiceNo->selectAll();
            QTest::keyClicks(w->txtInvoiceNo, number);
            QTest::keyClick(w->txtInvoiceNo, Qt::Key_Tab);
        };
        leave("INV-1");
        const QString listed = figures();
        ASSERT_EQ(listed, "SR-1|KW|10|DEV-W|250|3 lots 2 ticked|250|L2");
        leave("INV-9");
        EXPECT_EQ(figures(), listed);
        ASSERT_EQ(f.said(), QStringList{});

        QStringList under;
        f.messages().whenShown = [&](const test::RecordingMessages::Shown&) { under << figures(); };
        f.db().setBusyTimeout(50);
        {
            test::HeldLock plant(f.t.folder(), "ZQ.sqlite");
            ASSERT_TRUE(plant.held());
            leave("INV-2");
            ASSERT_EQ(f.messages().shown.size(), 1);
            EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
        }
        const QString none = "||||0|0 lots 0 ticked|0|";
        EXPECT_EQ(under, QStringList{none});
        EXPECT_EQ(figures(), none);
        EXPECT_EQ(w->txtInvoiceNo->text(), "INV-2");
        EXPECT_EQ(QApplication::focusWidget(), w->txtInvoiceNo);
        f.said();
        f.messages().whenShown = nullptr;

        QTest::keyClick(w->txtInvoiceNo, Qt::Key_Tab);
        EXPECT_EQ(f.said(), QStringList{});
        EXPECT_EQ(figures(), "SR-2|KW|10|DEV-W|150|3 lots 2 ticked|150|L2");
    }
}

// Tab and Shift+Tab through an unchanged Invoice No list nothing anew, in
// both windows: the clerk's ticks stand, on a typed invoice and on a loaded
// picking list. A changed number is looked up.
TEST(PickingListWindow, MovingThroughAnUnchangedInvoiceNoKeepsTheTicks)
{
    for (const bool rules2012 : {false, true}) {
        SCOPED_TRACE(rules2012 ? "2012" : "reference");
        PlFixture f;
        f.threeLots();
        f.request({"SR-2", "KW", "DEV-W", 50});
        f.invoice("INV-2", "SR-2");
        const std::unique_ptr<frmPickingList> w = shownWindow(f, rules2012);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        const auto ticks = [&] {
            QStringList t{w->lblTotalShipQty->text()};
            for (int row = 1; row < w->fg1->Rows(); ++row)
                t << w->fg1->TextMatrix(row, 1) + (w->fg1->cellChecked(row, 12) ? "+" : "-");
            return t;
        };
        // Out of the box and back in both directions, and the number typed
        // over with itself, taken by Enter and by Tab.
        const auto walkThrough = [&] {
            QApplication::setActiveWindow(w.get());
            w->txtInvoiceNo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w->txtInvoiceNo);
            key(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), w->txtDeviceType);
            key(Qt::Key_Backtab);
            key(Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), w->Command3);
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            const QString number = w->txtInvoiceNo->text();
            for (Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
                w->txtInvoiceNo->setFocus();
                w->txtInvoiceNo->selectAll();
                QTest::keyClicks(w->txtInvoiceNo, number);
                key(leave);
            }
            EXPECT_EQ(QApplication::focusWidget(), w->txtDeviceType);
        };

        w->txtInvoiceNo->setFocus();
        QTest::keyClicks(w->txtInvoiceNo, "INV-1");
        key(Qt::Key_Tab);
        ASSERT_GT(w->fg1->Rows(), 2);
        const QStringList listed = ticks();
        const auto tick = [&](int row, bool on) {
            w->fg1->model()->setData(w->fg1->model()->index(row - 1, 11), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        };
        // The clerk's own choice: no lot, then lots in order up to the ship
        // quantity.
        for (int row = 1; row < w->fg1->Rows(); ++row)
            tick(row, false);
        const QStringList unticked = ticks();
        ASSERT_NE(unticked, listed);
        walkThrough();
        EXPECT_EQ(ticks(), unticked);
        for (int row = 1; row < w->fg1->Rows() && w->lblTotalShipQty->text() != "250"; ++row)
            tick(row, true);
        const QStringList ticked = ticks();
        walkThrough();
        EXPECT_EQ(ticks(), ticked);
        EXPECT_TRUE(f.said().isEmpty());

        // Saved, then loaded again by its number's find.
        f.messages().answers = {widgets::Answer::Yes, widgets::Answer::No};
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QString plNo = w->txtPickListNo->text();
        ASSERT_FALSE(plNo.isEmpty());
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        f.said();
        test::pickInFind(w->imgFind2, plNo);
        ASSERT_EQ(w->txtInvoiceNo->text(), "INV-1");
        const QStringList loaded = ticks();
        walkThrough();
        EXPECT_EQ(ticks(), loaded);
        EXPECT_TRUE(f.said().isEmpty());

        // Another number is looked up and listed.
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        f.said();
        QApplication::setActiveWindow(w.get());
        w->txtInvoiceNo->setFocus();
        QTest::keyClicks(w->txtInvoiceNo, "INV-2");
        key(Qt::Key_Tab);
        EXPECT_EQ(w->lblDNSORNo->text(), "SR-2");
        EXPECT_EQ(w->txtTotalShipQty->text(), "50");
    }
}

// A look-up that did not find the invoice checks nothing: when the plant's
// file was held by another program for a moment (the failure is told, and
// the keyboard stays in the box), or the plant did not have the invoice yet
// (the focus goes on). Once it can be found, Tab through the same number, or
// Enter on it, looks it up and lists its lots.
TEST(PickingListWindow, AfterALookUpThatFoundNothingTheSameNumberIsLookedUpAgain)
{
    for (const bool held : {true, false}) {
        for (const bool rules2012 : {false, true}) {
            // An Enter that found nothing holds for the next Enters until the
            // box is entered again, as for a blank number.
            for (const Qt::Key take : held ? QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} : QList<Qt::Key>{Qt::Key_Tab}) {
                SCOPED_TRACE(testing::Message() << (held ? "file held, " : "invoice not there yet, ")
                                                << (rules2012 ? "2012, " : "reference, ") << take);
                PlFixture f;
                f.threeLots();
                const QString number = held ? "INV-1" : "INV-9";
                const std::unique_ptr<frmPickingList> w = shownWindow(f, rules2012);
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
                f.db().setBusyTimeout(50);

                test::HeldLock plant(f.t.folder(), "ZQ.sqlite");
                if (!held)
                    plant.release();
                ASSERT_EQ(plant.held(), held);
                w->txtInvoiceNo->setFocus();
                QTest::keyClicks(w->txtInvoiceNo, number);
                QTest::keyClick(w->txtInvoiceNo, take);
                if (held) {
                    ASSERT_EQ(f.messages().shown.size(), 1);
                    EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
                }
                EXPECT_EQ(QApplication::focusWidget() == w->txtInvoiceNo, held || take == Qt::Key_Return);
                EXPECT_EQ(w->fg1->Rows(), 1);
                EXPECT_EQ(w->lblDNSORNo->text(), "");
                f.said();

                plant.release();
                if (!held)
                    f.invoice("INV-9", "SR-1");
                if (QApplication::focusWidget() != w->txtInvoiceNo) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                    ASSERT_EQ(QApplication::focusWidget(), w->txtInvoiceNo);
                }
                QTest::keyClick(w->txtInvoiceNo, take);
                EXPECT_EQ(w->lblDNSORNo->text(), "SR-1");
                EXPECT_GT(w->fg1->Rows(), 2);
                EXPECT_EQ(f.said(), QStringList{});
            }
        }
    }
}

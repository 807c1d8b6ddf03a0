// The packing advice by picking list window and its outer box dialog as a
// clerk uses them: keys, clicks, the find dialog and what the grid shows.
#include "pa2_fixture.h"
#include "support/held_lock.h"
#include "support/real_message_box.h"

#include "frame/frmFind.h"
#include "packing_advice_pl/frmPackingAdvice3.h"
#include "packing_advice_pl/frmPackingAdvice4.h"
#include "packing_advice_pl/frmPackingAdviceDetails4.h"
#include "packing_advice_pl/module.h"
#include "frame/window_registry.h"
#include "platform/widgets/grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vesk;
using namespace vesk::packing_advice_pl;
using test::Pa2Fixture;

namespace {

struct WindowFixture : Pa2Fixture {
    frmPackingAdvice4* w = nullptr;
    QStringList printed;

    WindowFixture()
    {
        pickingList("PL-1", {{"L1", 250, 3}, {"L2", 100, 1}});
        carton("K8", 8);
        w = new frmPackingAdvice4(ctx(), [this](AppContext&, QWidget*, const QString& plNo) { printed << plNo; });
        w->show();
        activate(w);
    }
    ~WindowFixture() { delete w; }

    static void activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Types into a field and ends with `key`: Enter, or Tab in the dialog,
    // which does not turn Enter into Tab.
    static void typeEnter(QWidget* field, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
        if (auto* c = qobject_cast<QComboBox*>(field))
            c->lineEdit()->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }
    static void typeTab(QWidget* field, const QString& text) { typeEnter(field, text, Qt::Key_Tab); }

    // Runs `drive` on the modal dialog that a click on `opener` shows.
    template <typename Dialog>
    void withModal(QAbstractButton* opener, const std::function<void(Dialog*)>& drive)
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(0);
        });
        watchdog.start(10000);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            activate(d);
            ran = true;
            drive(d);
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        activate(w);
    }

    QStringList gridRows(widgets::Grid* g) const
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c)
                cells << g->TextMatrix(r, c);
            out << cells.join(' ');
        }
        return out;
    }
};

} // namespace

TEST(PackingAdvicePlWindow, AClerkPacksAPickingListBoxByBoxAndSavesIt)
{
    WindowFixture f;
    frmPackingAdvice4* w = f.w;
    EXPECT_EQ(w->windowTitle(), "Packing Advice");

    // The picking list chosen in the find dialog.
    f.withModal<frmFind>(w->imgFind0, [](frmFind* find) {
        ASSERT_EQ(find->grid->TextMatrix(1, 1), "PL-1");
        find->grid->setRow(1);
        find->pick();
    });
    EXPECT_EQ(w->txtPLNo->text(), "PL-1");
    EXPECT_EQ(w->lblInvoiceNo->text(), "INV-PL-1");
    EXPECT_EQ(w->lblTotalShipQty->text(), "350");
    EXPECT_EQ(w->lblBalToComplete->text(), "350");
    EXPECT_EQ(w->lblStdQty->text(), "100");
    EXPECT_EQ(w->lblCustId->text(), "KW");

    // ADD: carton, no empty places, then the lots by keys (Tab moves on,
    // Enter does not), each with OK.
    f.withModal<frmPackingAdviceDetails4>(w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
        EXPECT_EQ(d->windowTitle(), "Dialog Caption");
        EXPECT_EQ(d->lblOuterBox->text(), "1");
        EXPECT_TRUE(d->txtCartonCode->hasFocus());
        f.typeTab(d->txtCartonCode, "k8");
        EXPECT_EQ(d->txtCartonCode->text(), "K8");
        EXPECT_EQ(d->lblBalInnerCartons->text(), "8");
        EXPECT_TRUE(d->txtEmptyBox->hasFocus());
        QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
        EXPECT_TRUE(d->cboShipLot->hasFocus());
        EXPECT_EQ(d->cboShipLot->count(), 2);
        for (const char* lot : {"L1", "L1", "L2"}) {
            f.typeTab(d->cboShipLot, lot);
            EXPECT_NE(d->lblInnerBoxQty->text(), "") << lot;
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
            EXPECT_TRUE(d->cboShipLot->hasFocus()) << lot;
        }
        EXPECT_EQ(d->lblBalInnerCartons->text(), "4");
        EXPECT_EQ(d->cboShipLot->count(), 0);
        // The window's grid follows each row while the dialog is open.
        EXPECT_EQ(w->fg->Rows(), 4);
        EXPECT_EQ(w->lblBalToComplete->text(), "0");

        // A lot not on the picking list keeps the focus and says so.
        f.typeTab(d->cboShipLot, "L9");
        EXPECT_TRUE(d->cboShipLot->hasFocus());
        EXPECT_EQ(f.messages().last(), texts::lotNotOnPickList.arg("L9", "PL-1"));
        d->close();
    });
    EXPECT_EQ(f.gridRows(w->fg), QStringList({"K8 1 2  L1 C-L1 200", "K8 1 1  L1 C-L1 50", "K8 1 1  L2 C-L2 100"}));
    EXPECT_EQ(w->fg->TextMatrix(1, 11), "10.00");

    f.messages().clear();
    f.messages().answers = {widgets::Answer::Yes, widgets::Answer::Yes};
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
    EXPECT_EQ(f.printed, QStringList{"PL-1"});
    EXPECT_EQ(f.savedRows("PL-1").size(), 3);

    // REMOVE on a row of box 1 takes the whole box back.
    w->fg->setRow(2);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(w->fg->Rows(), 1);
    EXPECT_EQ(w->lblBalToComplete->text(), "350");

    // An empty PL No clears the window.
    w->txtPLNo->setFocus();
    w->txtPLNo->clear();
    QTest::keyClick(w->txtPLNo, Qt::Key_Return);
    EXPECT_EQ(w->lblInvoiceNo->text(), "");
    EXPECT_EQ(w->lblBalToComplete->text(), "");
}

TEST(PackingAdvicePlWindow, TheSplitWindowShowsTheSplitOfATypedNumber)
{
    Pa2Fixture f;
    f.pickingList("PL-1", {{"L1", 250, 3}});
    f.carton("K8", 8);
    frmPackingAdvice3 w(f.ctx());
    w.show();
    WindowFixture::activate(&w);
    EXPECT_EQ(w.windowTitle(), "Packing Advice");
    WindowFixture::typeEnter(w.txtPLNo, "PL-1");
    EXPECT_EQ(w.lblInvoiceNo->text(), "INV-PL-1");
    ASSERT_EQ(w.fg->Rows(), 3);
    EXPECT_EQ(w.fg->TextMatrix(1, 2), "1");
    EXPECT_EQ(w.fg->TextMatrix(2, 2), "");
    EXPECT_EQ(w.fg->TextMatrix(2, 4), "5");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList{texts::saveQuestion});
    EXPECT_FALSE(w.lblId->text().isEmpty());
    EXPECT_EQ(f.savedRows("PL-1"), QStringList({"K8 1 2  L1 C-L1 200", "K8 1 1 5 L1 C-L1 50"}));
}

TEST(PackingAdvicePlWindow, PA2OpensItWithoutARightAndNothingOpensTheSplitWindow)
{
    Pa2Fixture f;
    const Module m = module(f.ctx().edition);
    WindowRegistry registry;
    m.windows(registry);
    EXPECT_FALSE(registry.has("frmPackingAdvice3"));
    std::unique_ptr<QWidget> w(registry.create("frmPackingAdvice4", f.ctx()));
    EXPECT_NE(qobject_cast<frmPackingAdvice4*>(w.get()), nullptr);

    ASSERT_EQ(m.menuItems.size(), 2);
    for (const MenuItem& item : m.menuItems) {
        EXPECT_EQ(item.menu, "&Transactions");
        EXPECT_EQ(item.right, -1) << item.name.toStdString();
        EXPECT_EQ(item.window, "frmPackingAdvice4");
    }
    EXPECT_EQ(m.menuItems[0].caption, "PA2");
    EXPECT_FALSE(m.menuItems[0].neverVisible);
    EXPECT_EQ(m.menuItems[1].name, "mnuPAForPLM");
    EXPECT_TRUE(m.menuItems[1].neverVisible);
}

// A reader's Enter and any further presses of Enter in both windows by
// picking list: the number is loaded where it stands, the saved packing
// advice is never deleted, and the delete question answers No to Enter.
TEST(PackingAdvicePlWindow, EnterNeverTakesTheFocusToAButtonNorDeletesTheAdvice)
{
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "frmPackingAdvice3" : "frmPackingAdvice4");
        Pa2Fixture f;
        f.pickingList("PL-1", {{"L1", 250, 3}});
        f.carton("K8", 8);
        const qint64 pa = f.db().insert("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) "
                                        "VALUES ('PL-1', '2026-12-20', 'CLERK')");
        f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, carton_code, outer_box_carton, total_inner_cartons, "
                    "empty_box, ship_lot_no, cust_lot_no, inner_box_qty, length, height, width, volume_weight) "
                    "VALUES (?, 'K8', '1', '3', '5', 'L1', 'C-L1', '250', '60', '25', '40', '10.00')",
                    {pa});
        f.messages().answerWithDefault = true; // every question answered by Enter
        std::unique_ptr<PickListAdviceWindow> w;
        if (split)
            w = std::make_unique<frmPackingAdvice3>(f.ctx());
        else
            w = std::make_unique<frmPackingAdvice4>(f.ctx());
        w->show();
        WindowFixture::activate(w.get());

        WindowFixture::typeEnter(w->txtPLNo, "PL-1");
        QTest::keyClick(w->txtPLNo, Qt::Key_Return);
        QTest::keyClick(w->txtPLNo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->txtPLNo);
        EXPECT_EQ(w->lblInvoiceNo->text(), "INV-PL-1");
        EXPECT_GT(w->fg->Rows(), 1);
        EXPECT_EQ(f.said(), QStringList{});

        // Tab reaches Cancel; Enter presses it and the question keeps the advice.
        QTest::keyClick(w->txtPLNo, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->cmdCancel);
        QTest::keyClick(w->cmdCancel, Qt::Key_Return);
        ASSERT_EQ(f.messages().shown.size(), 1);
        EXPECT_EQ(f.messages().shown[0].text, texts::deleteQuestion);
        EXPECT_EQ(f.messages().shown[0].defaultButton, widgets::Answer::No);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 1);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 1);
        EXPECT_EQ(w->txtPLNo->text(), "PL-1");
    }
}

// Enter in the outer box dialog moves nothing and adds nothing; Tab moves on.
TEST(PackingAdvicePlWindow, EnterInTheOuterBoxDialogNeitherMovesOnNorAddsARow)
{
    WindowFixture f;
    WindowFixture::typeEnter(f.w->txtPLNo, "PL-1");
    f.withModal<frmPackingAdviceDetails4>(f.w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
        WindowFixture::typeEnter(d->txtCartonCode, "K8");
        QTest::keyClick(d->txtCartonCode, Qt::Key_Return);
        QTest::keyClick(d->txtCartonCode, Qt::Key_Return);
        EXPECT_TRUE(d->txtCartonCode->hasFocus());
        EXPECT_EQ(d->lblBalInnerCartons->text(), "");
        QTest::keyClick(d->txtCartonCode, Qt::Key_Tab);
        EXPECT_EQ(d->lblBalInnerCartons->text(), "8");
        EXPECT_TRUE(d->txtEmptyBox->hasFocus());
        d->close();
    });
    EXPECT_EQ(f.w->fg->Rows(), 1);
    EXPECT_EQ(f.said(), QStringList{});
}

// The lot is read with the carton chosen: passing through the lot says
// nothing, but once the carton code was emptied leaving the lot says that a
// carton comes first.
TEST(PackingAdvicePlWindow, TheLotIsCheckedAgainOnceTheCartonCodeChanged)
{
    WindowFixture f;
    WindowFixture::typeEnter(f.w->txtPLNo, "PL-1");
    f.withModal<frmPackingAdviceDetails4>(f.w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
        f.typeTab(d->txtCartonCode, "K8");
        QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
        f.typeTab(d->cboShipLot, "L1");
        EXPECT_NE(d->lblInnerBoxQty->text(), "");
        d->cboShipLot->setFocus();
        QTest::keyClick(d->cboShipLot, Qt::Key_Tab);
        EXPECT_EQ(f.said(), QStringList{});

        d->txtCartonCode->setFocus();
        d->txtCartonCode->selectAll();
        QTest::keyClick(d->txtCartonCode, Qt::Key_Delete);
        QTest::keyClick(d->txtCartonCode, Qt::Key_Tab);
        d->cboShipLot->setFocus();
        QTest::keyClick(d->cboShipLot, Qt::Key_Tab);
        EXPECT_EQ(f.said(), QStringList{texts::selectCartonFirst});
        d->close();
    });
}

// A lot picked from the list (its drop-down, or an arrow key) is checked at
// once and shows its share; leaving the list then looks nothing up, so a
// database file held meanwhile by another program is not even noticed.
TEST(PackingAdvicePlWindow, ALotChosenFromTheListIsNotLookedUpAgainWhenTheListIsLeft)
{
    for (const bool dropDown : {true, false}) {
        SCOPED_TRACE(dropDown ? "drop-down" : "arrow key");
        WindowFixture f;
        WindowFixture::typeEnter(f.w->txtPLNo, "PL-1");
        f.withModal<frmPackingAdviceDetails4>(f.w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
            f.typeTab(d->txtCartonCode, "K8");
            QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
            QComboBox* lots = d->cboShipLot;
            ASSERT_TRUE(lots->hasFocus());
            ASSERT_EQ(lots->count(), 2);
            ASSERT_EQ(d->lblInnerBoxQty->text(), "");
            if (dropDown) {
                lots->showPopup();
                QAbstractItemView* list = lots->view();
                ASSERT_TRUE(list->isVisible());
                list->setCurrentIndex(list->model()->index(1, 0));
                QTest::keyClick(list, Qt::Key_Return);
                ASSERT_FALSE(list->isVisible());
            } else {
                lots->setCurrentIndex(0);
                QTest::keyClick(lots, Qt::Key_Down);
            }
            ASSERT_EQ(lots->currentText(), "L2");
            EXPECT_NE(d->lblInnerBoxQty->text(), "");
            EXPECT_EQ(f.said(), QStringList{});

            f.db().setBusyTimeout(50);
            {
                test::HeldLock other(f.t.folder(), "vesk.sqlite");
                ASSERT_TRUE(other.held());
                QTest::keyClick(lots, Qt::Key_Tab);
            }
            EXPECT_EQ(f.said(), QStringList{});
            EXPECT_TRUE(d->OKButton->hasFocus());
            d->close();
        });
    }
}

// A lot whose look-up could not finish (the database file held by another
// program) keeps the keyboard in the list, and the figures of the lot shown
// before are gone by the time the failure is told: OK never sees a new lot's
// text beside an old lot's figures. Once the file is free, leaving the list
// shows the new lot.
TEST(PackingAdvicePlWindow, ALotWhoseLookUpCouldNotFinishKeepsTheKeyboardAndDropsTheOldLotsFigures)
{
    WindowFixture f;
    WindowFixture::typeEnter(f.w->txtPLNo, "PL-1");
    f.withModal<frmPackingAdviceDetails4>(f.w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
        auto figures = [d] {
            return QStringList{d->lblTotalTransferQty->text(), d->lblCustLot->text(), d->lblInnerBoxQty->text()}.join(' ');
        };
        f.typeTab(d->txtCartonCode, "K8");
        QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
        f.typeTab(d->cboShipLot, "L1");
        ASSERT_EQ(figures(), "250 C-L1 200");
        ASSERT_TRUE(d->OKButton->hasFocus());
        ASSERT_EQ(f.said(), QStringList{});

        QStringList under;
        f.messages().whenShown = [&](const test::RecordingMessages::Shown&) { under << figures(); };
        f.db().setBusyTimeout(50);
        {
            test::HeldLock other(f.t.folder(), "vesk.sqlite");
            ASSERT_TRUE(other.held());
            f.typeTab(d->cboShipLot, "L2");
        }
        ASSERT_EQ(f.messages().shown.size(), 1);
        EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
        EXPECT_EQ(under, QStringList{"  "});
        EXPECT_EQ(figures(), "  ");
        EXPECT_EQ(d->cboShipLot->currentText(), "L2");
        EXPECT_TRUE(d->cboShipLot->hasFocus());
        f.said();
        f.messages().whenShown = nullptr;

        QTest::keyClick(d->cboShipLot, Qt::Key_Tab);
        EXPECT_EQ(f.said(), QStringList{});
        EXPECT_EQ(figures(), "100 C-L2 100");
        EXPECT_TRUE(d->OKButton->hasFocus());
        d->close();
    });
}

// A lot whose look-up could not finish is told once: the dialog, active again
// when the message closes, does not list its lots again, which would meet the
// held file again, and the keyboard stays in Ship Lot. Coming back from
// another window lists them, and tells once that it could not.
TEST(PackingAdvicePlWindow, ALotWhoseLookUpCouldNotFinishIsToldOnce)
{
    WindowFixture f;
    WindowFixture::typeEnter(f.w->txtPLNo, "PL-1");
    f.withModal<frmPackingAdviceDetails4>(f.w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
        f.typeTab(d->txtCartonCode, "K8");
        QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
        ASSERT_EQ(f.said(), QStringList{});
        f.messages().whenShown = test::standAsRealBoxes();
        f.db().setBusyTimeout(50);
        test::HeldLock other(f.t.folder(), "vesk.sqlite");
        ASSERT_TRUE(other.held());

        f.typeTab(d->cboShipLot, "L2");
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_EQ(f.messages().shown.size(), 1);
        EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
        EXPECT_TRUE(d->cboShipLot->hasFocus());

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(f.messages().shown.size(), 2);
        EXPECT_TRUE(d->cboShipLot->hasFocus());
        f.messages().whenShown = nullptr;
        d->close();
    });
}

// Tab and Shift+Tab through an unchanged PickList No load nothing again: the
// boxes added since stand. A changed number is looked up.
TEST(PackingAdvicePlWindow, MovingThroughAnUnchangedPickListNoKeepsTheBoxesAdded)
{
    WindowFixture f;
    frmPackingAdvice4* w = f.w;
    f.pickingList("PL-2", {{"L5", 100, 1}});
    // Typed, and chosen in the find dialog.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "found");
        if (typed) {
            f.typeTab(w->txtPLNo, "PL-1");
        } else {
            w->txtPLNo->setFocus();
            w->txtPLNo->clear();
            QTest::keyClick(w->txtPLNo, Qt::Key_Return);
            // Chosen with the mouse from the grid: the box is not left
            // before the boxes are added.
            w->fg->setFocus();
            f.withModal<frmFind>(w->imgFind0, [](frmFind* find) {
                find->grid->setRow(1);
                find->pick();
            });
        }
        ASSERT_EQ(w->lblInvoiceNo->text(), "INV-PL-1");
        f.withModal<frmPackingAdviceDetails4>(w->cmdOuterBox, [&](frmPackingAdviceDetails4* d) {
            f.typeTab(d->txtCartonCode, "K8");
            QTest::keyClick(d->txtEmptyBox, Qt::Key_Tab);
            f.typeTab(d->cboShipLot, "L2");
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
            d->close();
        });
        const QStringList added = f.gridRows(w->fg);
        ASSERT_EQ(added.size(), 1);
        const QString balance = w->lblBalToComplete->text();
        f.said();

        w->txtPLNo->setFocus();
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), k);
        // The number typed over with itself, taken by Enter and by Tab.
        f.typeEnter(w->txtPLNo, "PL-1");
        f.typeTab(w->txtPLNo, "PL-1");
        EXPECT_EQ(f.gridRows(w->fg), added);
        EXPECT_EQ(w->lblBalToComplete->text(), balance);
        EXPECT_EQ(f.said(), QStringList{});
    }

    f.typeTab(w->txtPLNo, "PL-2");
    EXPECT_EQ(w->lblInvoiceNo->text(), "INV-PL-2");
    EXPECT_EQ(w->fg->Rows(), 1);
}

// A look-up that fails (the database file held by another program for a
// moment) checks nothing, in both windows by picking list, and keeps the
// keyboard in the box: once the file can be read again, Tab or Enter on the
// same number loads the picking list.
TEST(PackingAdvicePlWindow, AfterAFailedLookUpTheSameNumberIsLookedUpAgain)
{
    for (const bool split : {false, true}) {
        for (const Qt::Key take : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(testing::Message() << (split ? "frmPackingAdvice3 " : "frmPackingAdvice4 ") << take);
            Pa2Fixture f;
            f.pickingList("PL-1", {{"L1", 250, 3}});
            f.carton("K8", 8);
            std::unique_ptr<PickListAdviceWindow> w;
            if (split)
                w.reset(new frmPackingAdvice3(f.ctx()));
            else
                w.reset(new frmPackingAdvice4(f.ctx()));
            w->show();
            WindowFixture::activate(w.get());
            f.db().setBusyTimeout(50);

            test::HeldLock other(f.t.folder(), "vesk.sqlite");
            ASSERT_TRUE(other.held());
            WindowFixture::typeEnter(w->txtPLNo, "PL-1", take);
            ASSERT_EQ(f.messages().shown.size(), 1);
            EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
            EXPECT_EQ(w->lblInvoiceNo->text(), "");
            ASSERT_EQ(QApplication::focusWidget(), w->txtPLNo);
            f.said();

            other.release();
            QTest::keyClick(w->txtPLNo, take);
            EXPECT_EQ(w->lblInvoiceNo->text(), "INV-PL-1");
            EXPECT_EQ(w->lblTotalShipQty->text(), "250");
            // The split window shows the split of the picking list at once.
            EXPECT_EQ(w->fg->Rows(), split ? 3 : 1);
            EXPECT_EQ(f.said(), QStringList{});
        }
    }
}

/*
 * Drives the manual packing advice window, frmPackingAdvice2, inside a real main window with key
 * and mouse clicks, and checks its fields, its inner-carton dialog, the save with its print
 * preview and the reload by ship number. The ManualWindow fixture seeds two cartons of two
 * customers and one inventory lot, sends report output into RecordedOutput so previews can be read
 * as text, and opens the window in an MDI area. The dialog is modal, so withDialog queues the
 * driving code on a zero-delay timer before the click that opens it, and a ten-second watchdog
 * ends any modal dialog still open. A last test checks that the module registers both windows for
 * the menu.
 */
#include "pa_fixture.h"

#include "frame/window_registry.h"
#include "packing_advice/frmPackingAdvice.h"
#include "packing_advice/frmPackingAdviceDetail.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/module.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;

namespace {

// Keeps the text of each previewed document in order and drops print requests, so a test can count
// the previews and search their text.
struct RecordedOutput : reporting::ReportOutput {
    QStringList previews;
    void preview(const reporting::Document& d, QWidget*) override { previews << d.text(); }
    void print(const reporting::Document&) override {}
};

// The manual window inside a main window's MDI area, as the menu opens it.
struct ManualWindow : PaFixture {
    QMainWindow main;
    // Parented to main, which deletes it with itself; the fixture never deletes it directly.
    QMdiArea* area = new QMdiArea(&main);
    // Set in the constructor; once added as a sub-window it belongs to the MDI area, so the
    // fixture does not delete it either.
    frmPackingAdvice2* w = nullptr;
    RecordedOutput output;

    // Everything is seeded before the window is built, because the window fills its carton lists
    // from the start, as the first test's count of 2 on the first list shows.
    ManualWindow()
    {
        carton("KX-S", "B12", "KX", "40.5", "30", "20");
        carton("KY-S", "C05", "KY", "45", "35", "25");
        inventory("LOT-A", "SHELF-A", "MY");
        // Installed before the window exists so every preview from this fixture lands in output;
        // the destructor uninstalls it so nothing writes into a destroyed object after the test.
        reporting::setReportOutput(&output);
        w = new frmPackingAdvice2(t.ctx());
        main.setCentralWidget(area);
        main.resize(1000, 700);
        area->addSubWindow(w)->show();
        main.show();
        // Focus checks and typing below rely on the main window being the active one.
        activateMain();
    }
    ~ManualWindow() { reporting::setReportOutput(nullptr); }

    // Asks for activation and then waits until the platform reports it; EXPECT rather than ASSERT
    // so a failed activation is reported without cutting the helper short.
    void activateMain()
    {
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // Types into a field as the user does: into it, its text replaced.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // Selecting first makes the typed text replace the field's content instead of being added
        // to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Types and leaves the field with Enter.
    static void enter(QLineEdit* field, const QString& text)
    {
        type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Clicking opener runs the dialog's modal loop and does not return until it closes, so the
    // driving code is queued first on a zero-delay timer that fires inside that loop, and ran
    // proves that it fired. After ten seconds the watchdog ends whatever modal dialog is still up
    // with done(0), so a drive that fails partway cannot block the test forever. Afterwards no
    // modal widget may remain, and the main window is made active again for the next typing.
    void withDialog(QPushButton* opener, const std::function<void(InnerCartonDialog*)>& drive)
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
            auto* d = qobject_cast<frmPackingAdviceDetail2*>(QApplication::activeModalWidget());
            // An ASSERT here returns only from the lambda: the dialog stays open until the
            // watchdog closes it, and ran stays false, which the check after the click reports.
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            ran = true;
            drive(d);
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        activateMain();
    }

    // One line of the manual dialog: FROM, TO, the lot, then QTY.
    static void line(InnerCartonDialog* d, const QString& from, const QString& to, const QString& lot, const QString& qty)
    {
        // Each Enter moves the focus along the dialog's order: FROM, TO, then txtEmpty, then the
        // lot, then QTY.
        enter(d->txtFromInnerCtns, from);
        enter(d->txtToInnerCtns, to);
        // Enter on TO must land on txtEmpty; Enter there is what reaches the lot field.
        EXPECT_EQ(QApplication::focusWidget(), d->txtEmpty);
        QTest::keyClick(d->txtEmpty, Qt::Key_Return);
        // A null lot skips typing, so the lot kept from the previous line is used, which the
        // second line of the first test relies on.
        if (!lot.isNull())
            type(d->txtAssemSubLot, lot);
        QTest::keyClick(d->txtAssemSubLot, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->txtQty);
        QTest::keyClicks(d->txtQty, qty);
        // Enter after QTY reaches NEXT INNER CTNS; Enter there presses it.
        QTest::keyClick(d->txtQty, Qt::Key_Return);
        // ASSERT so that a wrong focus stops the line before the Enter below presses some other
        // control.
        ASSERT_EQ(QApplication::focusWidget(), d->cmdNextInnerCtns);
        QTest::keyClick(d->cmdNextInnerCtns, Qt::Key_Return);
    }

    // Row 0 holds the headings (the first test reads LOCATION from it) and column 0 is skipped.
    // Cells are joined with single spaces, so an empty cell shows as two spaces, as in "1 1 2.5
    // LOT-A 200 SHELF-A".
    QStringList gridRows() const
    {
        QStringList out;
        for (int r = 1; r < w->grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < w->grid->Cols(); ++c)
                cells << w->grid->TextMatrix(r, c);
            out << cells.join(' ');
        }
        return out;
    }
};

} // namespace

// Follows one manual advice through typing, the dialog, a save with print, a reload, the removal
// of a line and a second save, and then checks the stored lines.
TEST(ManualWindow, AClerkTypesAnAdviceSavesItReloadsItChangesALineAndSavesAgain)
{
    ManualWindow f;
    frmPackingAdvice2* w = f.w;
    EXPECT_EQ(w->windowTitle(), "QEL VESK - PACKING ADVICE");
    EXPECT_EQ(w->objectName(), "frmPackingAdvice2");
    EXPECT_EQ(w->grid->Cols(), 8);
    EXPECT_EQ(w->grid->TextMatrix(0, 7), "LOCATION");
    EXPECT_EQ(w->cboDimension[0]->count(), 2); // every carton, from the start
    EXPECT_EQ(w->dtpShipDate->date(), QDate::currentDate());

    const QString S = "MAN-100";
    // Enter on a ship id that nothing holds shows no message in this window, and the focus moves
    // on to SHIP TO.
    f.enter(w->txtShipId, S);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtShipTo);
    f.enter(w->txtShipTo, "MANUAL CUSTOMER - LYON");
    // The date is set directly on the picker, not typed.
    w->dtpShipDate->setDate(QDate(2026, 12, 28));
    f.type(w->txtCurrency, "EUR");
    f.type(w->txtInvoiceNo, "INV-M100");
    f.type(w->txtSalesOrderNo, "SO-M100");
    f.type(w->txtDeviceType, "DEV-M");
    f.type(w->txtLine, "40");
    f.type(w->txtHTSCode, "8542");

    // TOTAL ORDER QTY: a text that is no number becomes "0" and keeps the focus.
    f.enter(w->txtTotalOrderQty, "12A");
    EXPECT_EQ(w->txtTotalOrderQty->text(), "0");
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), w->txtTotalOrderQty);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Total Order Qty must be a whole number of at least 1!"});
    // Emptied, it can be left: nothing is refused while no total is typed.
    f.t.messages().clear();
    // Delete on the whole selection empties the field; the mouse click on CURRENCY then leaves it,
    // and the empty value is accepted with an empty balance.
    w->txtTotalOrderQty->selectAll();
    QTest::keyClick(w->txtTotalOrderQty, Qt::Key_Delete);
    QTest::mouseClick(w->txtCurrency, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->txtCurrency);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(w->lblBalanceToComplete->text(), "");
    // A valid total becomes the balance at once, and Enter moves the focus away.
    f.enter(w->txtTotalOrderQty, "300");
    EXPECT_EQ(w->lblBalanceToComplete->text(), "300");
    EXPECT_NE(QApplication::focusWidget(), w->txtTotalOrderQty);

    // Box 1 is offered because no line exists yet; the null lot list and COO label show that this
    // dialog has only the typed lot field.
    f.withDialog(w->cmdOuterBox, [&](InnerCartonDialog* d) {
        EXPECT_EQ(d->windowTitle(), "QEL VESK - Packing Advice");
        EXPECT_EQ(d->lblOuterBox->text(), "1");
        EXPECT_EQ(d->cboAssemSubLot, nullptr);
        EXPECT_EQ(d->lblCOOBox, nullptr);
        // FROM and TO are kept as typed, even 2.5, as the grid row "1 1 2.5" shows later.
        ManualWindow::line(d, "1", "2.5", "LOT-A", "200");
        EXPECT_EQ(d->lblLocation->text(), "SHELF-A");
        EXPECT_EQ(QApplication::focusWidget(), d->txtFromInnerCtns);
        EXPECT_EQ(d->txtAssemSubLot->text(), "LOT-A"); // kept for the next line
        ManualWindow::line(d, "3", "3", QString(), "100");
        // The window's balance follows the dialog while it is still open: 300 - 200 - 100 = 0.
        EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    // Each row reads outer box, FROM, TO, an empty column, lot, QTY and location; the second line
    // took LOT-A and its SHELF-A from the kept lot.
    EXPECT_EQ(f.gridRows(), (QStringList{"1 1 2.5  LOT-A 200 SHELF-A", "1 3 3  LOT-A 100 SHELF-A"}));

    // The manual window lists the cartons of both customers; two Down presses end on the second of
    // the two, whether the list starts on no item or on the first.
    w->cboDimension[1]->setFocus();
    QTest::keyClick(w->cboDimension[1], Qt::Key_Down);
    QTest::keyClick(w->cboDimension[1], Qt::Key_Down);
    EXPECT_EQ(w->cboDimension[1]->currentText(), "C05 - 45 X 35 X 25");
    EXPECT_EQ(w->lblVW[1]->text(), "6.56");
    f.type(w->txtBox[1], "1");

    // The queued answer replies Yes to the print question, so the save produces one preview.
    f.t.messages().answers = {widgets::Answer::Yes};
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Do you want to print the Packing Advice?"});
    ASSERT_EQ(f.output.previews.size(), 1);
    EXPECT_TRUE(f.output.previews[0].contains(S));
    EXPECT_TRUE(f.output.previews[0].contains("MANUAL CUSTOMER - LYON"));
    // The save clears the window except the ship date, which keeps the value set before.
    EXPECT_EQ(w->txtShipId->text(), "");
    EXPECT_EQ(w->txtTotalOrderQty->text(), "");
    EXPECT_EQ(w->grid->Rows(), 1);
    EXPECT_EQ(w->dtpShipDate->date(), QDate(2026, 12, 28));

    // Reloaded by its ship number.
    w->dtpShipDate->setDate(QDate(2026, 1, 1));
    // The date was moved away first, so the reload is seen to bring back the saved ship date.
    f.enter(w->txtShipId, S);
    EXPECT_EQ(w->txtShipTo->text(), "MANUAL CUSTOMER - LYON");
    EXPECT_EQ(w->txtInvoiceNo->text(), "INV-M100");
    EXPECT_EQ(w->txtTotalOrderQty->text(), "300");
    EXPECT_EQ(w->txtHTSCode->text(), "8542");
    EXPECT_EQ(w->dtpShipDate->date(), QDate(2026, 12, 28));
    EXPECT_EQ(w->cboDimension[1]->currentText(), "C05 - 45 X 35 X 25");
    EXPECT_EQ(w->lblVW[1]->text(), "6.56");
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
    // Rows counts the heading row, so 3 means the two saved lines.
    EXPECT_EQ(w->grid->Rows(), 3);

    // The second line goes, a box 2 line takes its place.
    w->grid->setRow(2);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    // Removing that line gives its 100 pieces back to the balance.
    EXPECT_EQ(w->lblBalanceToComplete->text(), "100");
    f.withDialog(w->cmdOuterBox, [&](InnerCartonDialog* d) {
        // The dialog now offers the box after the box 1 lines.
        EXPECT_EQ(d->lblOuterBox->text(), "2");
        ManualWindow::line(d, "1", "1", "LOT-B", "100");
        // LOT-B has no inventory row, so its location reads UNKNOWN.
        EXPECT_EQ(d->lblLocation->text(), "UNKNOWN");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Messages are cleared so only what this save asks is counted, and the Yes is queued again for
    // its print question.
    f.t.messages().clear();
    f.t.messages().answers = {widgets::Answer::Yes};
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(f.output.previews.size(), 2);
    EXPECT_TRUE(f.output.previews[1].contains("LOT-B"));
    QStringList saved;
    // Read straight from the store, not the window, to show that the second save replaced the
    // removed line and kept box 1.
    for (const AdviceLine& l : PackingAdviceStore(f.db()).LoadPackingAdviceDetails(S))
        saved << l.outerBox + ":" + l.lotNo + ":" + l.qty + ":" + l.location;
    EXPECT_EQ(saved, (QStringList{"1:LOT-A:200:SHELF-A", "2:LOT-B:100:UNKNOWN"}));
}

// A quote in the ship number and in the lot must pass through save, print and reload unchanged.
TEST(ManualWindow, AShipNumberHoldingAQuoteSavesReloadsAndPrints)
{
    ManualWindow f;
    frmPackingAdvice2* w = f.w;
    const QString S = "O'NEIL-7";
    f.enter(w->txtShipId, S);
    f.enter(w->txtTotalOrderQty, "10");
    f.withDialog(w->cmdOuterBox, [&](InnerCartonDialog* d) {
        ManualWindow::line(d, "1", "1", "LOT'A", "10");
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    f.t.messages().answers = {widgets::Answer::Yes};
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(f.output.previews.size(), 1);
    EXPECT_TRUE(f.output.previews[0].contains(S));
    EXPECT_TRUE(f.output.previews[0].contains("LOT'A"));
    f.enter(w->txtShipId, S);
    // LOT'A has no inventory row, hence UNKNOWN.
    EXPECT_EQ(f.gridRows(), QStringList{"1 1 1  LOT'A 10 UNKNOWN"});
    EXPECT_EQ(w->lblBalanceToComplete->text(), "0");
}

// Builds the registry for the edition and creates the manual window by name, as the menu would,
// checking its type.
TEST(ManualWindow, BothPackingAdviceWindowsAreRegisteredForTheMenu)
{
    WindowRegistry registry;
    packing_advice::module(editions::quarn_new).windows(registry);
    EXPECT_TRUE(registry.has("frmPackingAdvice"));
    EXPECT_TRUE(registry.has("frmPackingAdvice2"));
    test::TestDb t;
    // Created without a parent, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QWidget> w(registry.create("frmPackingAdvice2", t.ctx()));
    EXPECT_NE(qobject_cast<frmPackingAdvice2*>(w.get()), nullptr);
}

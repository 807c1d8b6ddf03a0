/*
 * Checks that only the VESK10092013 edition wires stock rotation into its setup, and then drives
 * that edition's windows against a test database. The first test walks every edition's menu bar
 * and window registry. The others sign a user into a fresh TestDb and check Export and the note
 * and list windows through keys, clicks and queued message answers. Recorded messages and the
 * database are checked afterwards. itemsOf and topLevel find menu captions and visible windows,
 * and twoBoxesOfKY seeds a ship request whose boxes the note window can scan.
 */
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/frmMain.h"
#include "frame/program.h"
#include "frame/window_registry.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"
#include "stock_rotation/frmStockRotation.h"
#include "stock_rotation/frmStockRotationList.h"
#include "support/held_lock.h"
#include "support/real_message_box.h"
#include "support/test_db.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Captions come back in the bar's order, so last() in the menu test means the final entry of that
// menu. A menu with no items yields an empty list.
QStringList itemsOf(const QList<MenuItem>& bar, const QString& menu)
{
    QStringList out;
    for (const MenuItem& i : bar) {
        if (i.menu == menu)
            out << i.caption;
    }
    return out;
}

// Only visible windows count, so a closed Form2 or frmDebug reads as absent even while the widget
// object still exists. The first match wins.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// KY's ship request SR-1 with two boxes checked in QA2.
void twoBoxesOfKY(test::TestDb& t)
{
    // The request table's name comes from the dialect's zqObject rather than a literal name, as it
    // does in the demo walk.
    const QString requests = t.db().dialect().zqObject("tZQ_CUSTOMER_SHIP_REQUEST");
    t.db().exec("INSERT INTO " + requests + " (SHIP_NO, CUST_ID) VALUES ('SR-1', 'KY')");
    // Both boxes belong to SR-1, with outer box 1 and quantity 1 each. The box id is bound as a
    // parameter.
    for (const char* box : {"3SKY0000000001", "3SKY0000000002"})
        t.db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, QTY) VALUES ('SR-1', 1, ?, 1)", {box});
}

} // namespace

TEST(StockRotationEdition, OnlyItsEditionHasTheNotesTheirMenusAndTablesInItsSetup)
{
    // Every edition is checked, and the stockRotation flag must be true for VESK10092013 alone, so
    // each expectation below flips with on.
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        const AppSetup setup = editionSetup(*edition);
        const QList<MenuItem> bar = setup.menuBar();
        WindowRegistry registry;
        setup.registerWindows(registry);
        const bool on = edition->stockRotation;
        EXPECT_EQ(on, QLatin1String(edition->name) == QLatin1String("VESK10092013"));
        EXPECT_EQ(itemsOf(bar, "&Transactions").last() == "Stock Rotation", on);
        EXPECT_EQ(itemsOf(bar, "&Reports").last() == "Print Stock Rotation List", on);
        // Without stock rotation, the Tools menu's only item is captioned "&Tools". With it, the
        // only item is "Export".
        EXPECT_EQ(itemsOf(bar, "&Tools"), on ? QStringList{"Export"} : QStringList{"&Tools"});
        for (const char* window : {"frmStockRotationList", "frmPrintStockRotationList", "Form2", "frmDebug"})
            EXPECT_EQ(registry.has(window), on) << window;
        for (const MenuItem& i : bar) {
            // These three items must carry right -1 in every edition that has them.
            if (i.name == "mnuStockRotation" || i.name == "mnuPrintStockRotationList" || i.name == "mnuTest") {
                EXPECT_EQ(i.right, -1) << i.name.toStdString();
            }
        }
    }
}

TEST(StockRotationEdition, ExportOpensTheTransferToolAndTheSqlConsoleOnlyForTheAdministrator)
{
    test::TestDb t(editions::vesk10092013);
    const AppSetup setup = editionSetup(editions::vesk10092013);
    WindowRegistry registry;
    setup.registerWindows(registry);
    for (const char* login : {"clerk", "chief"}) {
        SCOPED_TRACE(login);
        // Both logins get the same rights string of seven False entries, so only the login decides
        // whether frmDebug opens.
        t.signInAs(login, "False,False,False,False,False,False,False");
        // A new main window is built for each login and dropped at the end of the iteration, so
        // the stock rotation list found below belongs to this login's window.
        auto main = std::make_unique<frmMain>(t.ctx(), registry, setup.menuBar());
        // Events are processed after the trigger so that the windows Export opens are shown before
        // topLevel looks for them.
        main->findChild<QAction*>("mnuTest")->trigger();
        QApplication::processEvents();
        EXPECT_NE(topLevel("Form2"), nullptr);
        EXPECT_EQ(topLevel("frmDebug") != nullptr, QLatin1String(login) == QLatin1String("chief"));
        // Rights do not guard the stock rotation entries.
        EXPECT_EQ(main->findChild<stock_rotation::frmStockRotationList*>(), nullptr);
        main->findChild<QAction*>("mnuStockRotation")->trigger();
        QApplication::processEvents();
        // A lookup by the window's own type: the MDI area does not pass for it.
        const auto* list = main->findChild<stock_rotation::frmStockRotationList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), "frmStockRotationList");
        EXPECT_TRUE(list->isVisibleTo(main.get()));
        // The top-level windows are closed so that the next login's lookups cannot find the
        // previous login's Form2 or frmDebug.
        for (const char* name : {"Form2", "frmDebug"}) {
            if (QWidget* w = topLevel(name))
                w->close();
        }
        QApplication::processEvents();
    }
}

TEST(StockRotationEdition, TheNoteWindowScansByKeyboardAndKeepsItsBoxesWhenActivatedAgain)
{
    test::TestDb t(editions::vesk10092013);
    t.signInAs("clerk");
    twoBoxesOfKY(t);
    // The window is created with new and watched by a QPointer, because it deletes itself after
    // saving, which the check after the save relies on.
    auto* w = new stock_rotation::frmStockRotation(t.ctx());
    QPointer<QWidget> guard(w);
    w->showNote(-1, false);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A new note, opened with -1, starts with Print disabled.
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    w->cboCustomer->setEditText("KY");
    // SAVE by Enter without an RMA number: refused, the focus waits in RMA NO.
    w->cmdSave->setFocus();
    // Enter on the focused Save button acts as a click.
    QTest::keyClick(w->cmdSave, Qt::Key_Return);
    EXPECT_EQ(t.messages().last(), "Please enter RMA NO!\n");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->txtRMANo));
    w->txtRMANo->setFocus();
    QTest::keyClicks(w->txtRMANo, "RMA-9");
    QTest::keyClick(w->txtRMANo, Qt::Key_Return);
    // Enter in RMA NO moves the focus on to the date received.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->dtpDateRecv));
    for (const char* box : {"3SKY0000000001", "3SKY0000000002"}) {
        w->txtBoxId->setFocus();
        QTest::keyClicks(w->txtBoxId, box);
        // Each Enter adds the box to the grid, clears the field and keeps the focus there for the
        // next scan.
        QTest::keyClick(w->txtBoxId, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->txtBoxId));
        EXPECT_EQ(w->txtBoxId->text(), "");
    }
    ASSERT_EQ(w->grid->dataRowCount(), 2);
    // Another window and back: the scans stay.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    EXPECT_EQ(w->grid->dataRowCount(), 2);
    // The second scanned box sits in row 2 at column 2, so the first data row is row 1.
    EXPECT_EQ(w->grid->TextMatrix(2, 2), "3SKY0000000002");

    // The queued No answers the print question that follows the save. The window still closes and
    // both scanned boxes are stored as details.
    t.messages().answers = {widgets::Answer::No};
    w->cmdSave->click();
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull()) << "the window closes after its save";
    EXPECT_EQ(t.messages().last(), "Do you want to print Stock Rotation?");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM tQA2_STOCK_ROTATION_DETAILS").toInt(), 2);
}

// A box whose look-up could not finish (the database file held by another
// program) is told once: the note window, active again when the message
// closes, reads nothing again and tells nothing more; the boxes scanned
// before stay, and the keyboard waits in the box field with the box as
// scanned.
TEST(StockRotationEdition, ABoxWhoseLookUpCouldNotFinishIsToldOnce)
{
    test::TestDb t(editions::vesk10092013);
    t.signInAs("clerk");
    twoBoxesOfKY(t);
    auto w = std::make_unique<stock_rotation::frmStockRotation>(t.ctx());
    w->showNote(-1, false);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->cboCustomer->setEditText("KY");
    const auto scan = [&](const QString& box) {
        w->txtBoxId->setFocus();
        QTest::keyClicks(w->txtBoxId, box);
        QTest::keyClick(w->txtBoxId, Qt::Key_Return);
    };
    scan("3SKY0000000001");
    ASSERT_EQ(w->grid->dataRowCount(), 1);
    ASSERT_EQ(t.messages().shown.size(), 0);

    // Messages are shown as real boxes, so the note window loses and regains activation. That is
    // the case where it must not read the box again or tell a second time.
    t.messages().whenShown = test::standAsRealBoxes();
    // With a 50 ms busy timeout, the lookup gives up quickly while the other holder keeps the
    // database file locked.
    t.db().setBusyTimeout(50);
    test::HeldLock other(t.folder(), "vesk.sqlite");
    ASSERT_TRUE(other.held());
    scan("3SKY0000000002");
    // The window must become active again after the critical message closes, and only one message
    // may have been shown by then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(w->grid->dataRowCount(), 1);
    EXPECT_EQ(w->txtBoxId->text(), "3SKY0000000002");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->txtBoxId));
    t.messages().whenShown = nullptr;
}

TEST(StockRotationEdition, ANoteThatFailsToLoadLeavesNoHiddenNoteWindowBehind)
{
    test::TestDb t(editions::vesk10092013);
    t.signInAs("clerk");
    // One master row for KY gives the search exactly one row to select for Edit.
    t.db().exec("INSERT INTO tQA2_STOCK_ROTATION_MASTER (CUST_ID, RMA_NO, TOTAL_QTY_RECEIVED) VALUES ('KY', 'RMA-1', 1)");
    stock_rotation::frmStockRotationList list(t.ctx());
    list.cmdSearch_Click();
    ASSERT_EQ(list.grid->dataRowCount(), 1);
    list.grid->setRow(1);
    // The note's boxes cannot be read.
    t.db().exec("ALTER TABLE tQA2_STOCK_ROTATION_DETAILS RENAME TO tQA2_DETAILS_AWAY");
    t.messages().clear();
    list.cmdEdit->click();
    EXPECT_EQ(t.messages().texts().size(), 1);
    // Deferred deletes are flushed, so a note window released with deleteLater is really gone
    // before noteWindow is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.noteWindow(), nullptr) << "a later Add or Edit would only raise a hidden window";
}

// Enter on Delete asks first, and Enter on the question keeps the note.
TEST(StockRotationEdition, DeletingANoteAsksWithNoAsTheDefault)
{
    test::TestDb t(editions::vesk10092013);
    t.signInAs("clerk");
    t.db().exec("INSERT INTO tQA2_STOCK_ROTATION_MASTER (CUST_ID, RMA_NO, TOTAL_QTY_RECEIVED) VALUES ('KY', 'RMA-1', 1)");
    stock_rotation::frmStockRotationList list(t.ctx());
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.cmdSearch_Click();
    ASSERT_EQ(list.grid->dataRowCount(), 1);
    list.grid->setRow(1);
    t.messages().clear();
    // With answerWithDefault set, each recorded question is answered with its default button, as
    // Enter would.
    t.messages().answerWithDefault = true;
    list.cmdDelete->setFocus();
    QTest::keyClick(list.cmdDelete, Qt::Key_Return);
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().last(), "Are you sure you want to delete this record?");
    EXPECT_EQ(t.messages().shown[0].defaultButton, widgets::Answer::No);
    // Because No is the default, the first Enter leaves the master row in place.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM tQA2_STOCK_ROTATION_MASTER").toInt(), 1);

    // The focus is still on Delete, and a second Enter answered Yes removes the row.
    t.messages().answers = {widgets::Answer::Yes};
    QTest::keyClick(list.cmdDelete, Qt::Key_Return);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM tQA2_STOCK_ROTATION_MASTER").toInt(), 0);
}

// The flow that the master-data windows share, shown on the standard
// quantity window, and one window driven by keyboard from the main menu.
#include "master_data/frmDimension.h"
#include "frame/frmMain.h"
#include "master_data/frmStdQty.h"
#include "frame/program.h"
#include "master_data/module.h"
#include "master_data/stdqty_store.h"
#include "frame/user_store.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A shown, active standard quantity window over two saved records, KZ and KX; kx receives the id
// the store gave the KX record.
struct StdQtyWindow : ::testing::Test {
    test::TestDb t;
    std::unique_ptr<frmStdQty> w;
    qint64 kx = 0;

    void SetUp() override
    {
        StdQtyStore s(t.db());
        s.SaveStdQty({"", "KZ", "TNR", "SOIC", "8", "250"});
        s.SaveStdQty({"", "KX", "TRAY", "QFN", "32", "490"}, &kx);
        w = std::make_unique<frmStdQty>(t.ctx());
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Text of one column for each data row, skipping header row 0; column 2 holds the customer id
    // and column 6 the standard quantity.
    QStringList listed(int col = 2) const
    {
        QStringList out;
        for (int r = 1; r < w->grid->Rows(); ++r)
            out << w->grid->TextMatrix(r, col);
        return out;
    }

    // Grid row of a customer id. For an unknown id, indexOf gives -1, so the result is 0, the
    // header row.
    int rowOf(const QString& custId) const { return listed().indexOf(custId) + 1; }
};

} // namespace

TEST_F(StdQtyWindow, LoadShowsTheListTabWithEveryRecordAndNoWayToTheOtherTab)
{
    EXPECT_EQ(w->windowTitle(), "QEL VESK - STD QTY");
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    // Listed by customer id, KX before KZ, although KZ was saved first.
    EXPECT_EQ(listed(), (QStringList{"KX", "KZ"}));
    EXPECT_EQ(w->grid->TextMatrix(0, 6), "Std Qty");
    // The tabs have no captions to click: only the program switches.
    EXPECT_EQ(w->findChildren<QTabBar*>().size(), 0);
    EXPECT_TRUE(w->cmdAdd->isVisible());
    // On the list tab SAVE is hidden rather than disabled; all six buttons report enabled.
    EXPECT_FALSE(w->cmdSave->isVisible());
    for (QPushButton* b : {w->cmdAdd, w->cmdEdit, w->cmdDelete, w->cmdClose, w->cmdSave, w->cmdCancel})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(StdQtyWindow, AddSaveAndEditSaveWriteAndShowTheListAgain)
{
    w->grid->setRow(0);
    w->cmdEdit->click(); // on the header row: nothing to load
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtCustID->text(), "");
    // CANCEL returns to the list, so the next EDIT starts from it.
    w->cmdCancel->click();

    w->grid->setRow(rowOf("KX"));
    w->cmdEdit->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    // EDIT shows the record's id in the label; ADD leaves the label empty.
    EXPECT_EQ(w->lblID->text(), QString::number(kx));
    EXPECT_EQ(w->txtCustID->text(), "KX");
    EXPECT_EQ(w->cboPackMethod->currentText(), "TRAY");
    EXPECT_EQ(w->txtStdQty->text(), "490");
    EXPECT_EQ(w->txtNoOfQty->text(), "1");
    w->txtStdQty->setText("500");
    w->cmdSave->click();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    // SAVE returns to the list, reloaded from the database, where KX now shows 500.
    EXPECT_EQ(listed(6), (QStringList{"500", "250"}));
    EXPECT_EQ(w->txtStdQty->text(), "500"); // the fields keep their text

    w->cmdAdd->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtCustID->text(), "");
    EXPECT_EQ(w->lblID->text(), "");
    w->txtCustID->setText("KA");
    w->cboPackMethod->setEditText("BULK"); // any typed pack method
    w->txtStdQty->setText("10");
    w->cmdSave->click();
    // The new record appears first, in customer order.
    EXPECT_EQ(listed(), (QStringList{"KA", "KX", "KZ"}));
    // Column 3 holds the pack method.
    EXPECT_EQ(w->grid->TextMatrix(1, 3), "BULK");
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(StdQtyWindow, DeleteAsksFirstAndNeedsADataRow)
{
    w->grid->setRow(0);
    w->cmdDelete->click(); // on the header row
    EXPECT_TRUE(t.messages().shown.isEmpty());

    w->grid->setRow(rowOf("KZ"));
    // The queued answer says No to the next question only.
    t.messages().answers = {widgets::Answer::No};
    w->cmdDelete->click();
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().last(), "Are you sure you want to delete this record?");
    EXPECT_EQ(t.messages().shown[0].buttons, widgets::Buttons::YesNo);
    EXPECT_EQ(t.messages().shown[0].defaultButton, widgets::Answer::No); // Enter keeps the row
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::None);
    EXPECT_EQ(listed(), (QStringList{"KX", "KZ"}));

    w->cmdDelete->click(); // answered Yes
    // The row is gone from both the list and the table.
    EXPECT_EQ(listed(), QStringList{"KX"});
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM tQA2_STDQTY_MASTER").toInt(), 1);
}

TEST_F(StdQtyWindow, DoubleClickEditsCancelEmptiesAndCloseUnloads)
{
    // The model has no header row, so the model row is the grid row minus one.
    const QRect cell = w->grid->visualRect(w->grid->model()->index(rowOf("KZ") - 1, 1));
    QTest::mouseClick(w->grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtCustID->text(), "KZ");

    w->cmdCancel->click();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    // CANCEL empties the entry fields, unlike SAVE, which keeps their text.
    EXPECT_EQ(w->txtCustID->text(), "");
    EXPECT_EQ(w->cboPackMethod->currentText(), "");

    // A QPointer turns null once the window is deleted, which is how the test sees that CLOSE
    // unloads it.
    QPointer<frmStdQty> open(w.get());
    // With this attribute, closing posts a deferred delete; sendPostedEvents runs it at once.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->cmdClose->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window is already deleted, so the unique_ptr must give it up without deleting it a
    // second time.
    EXPECT_TRUE(open.isNull());
    (void)w.release();
}

namespace {

// The dimension window opened from the main menu, as a clerk uses it.
struct FromTheMenu : ::testing::Test {
    test::TestDb t;
    std::unique_ptr<Shell> shell;
    WindowRegistry windows;

    void SetUp() override
    {
        UserStore(t.db()).SeedSystemUser("chief");
        // Work area size in twips; the dimension window opens inside it at 12000 x 9000 twips.
        t.ctx().state.workAreaWidth = 15000;
        t.ctx().state.workAreaHeight = 11000;
        // Both modules register their windows before the shell builds the menu bar from the same
        // module list.
        const QList<Module> modules{frame::module(), master_data::module(t.ctx().edition)};
        for (const Module& m : modules)
            m.windows(windows);
        shell = std::make_unique<Shell>(t.ctx(), windows, buildMenuBar({}, modules));
    }

    // Records the user and rights in the context, fires the login's signedIn signal as a finished
    // login would, and waits for the main window to be active so that keys reach it.
    frmMain* signIn(const QString& login, const QString& rights)
    {
        t.signInAs(login, rights);
        emit shell->login()->signedIn();
        QApplication::setActiveWindow(shell->mainWindow());
        EXPECT_TRUE(QTest::qWaitForWindowActive(shell->mainWindow()));
        return shell->mainWindow();
    }
};

} // namespace

TEST_F(FromTheMenu, AddTypeEnterThroughTheFieldsSaveAndTheListShowsTheCarton)
{
    // All seven rights granted.
    frmMain* m = signIn("clerk", "True,True,True,True,True,True,True");
    m->runCommand("mnuFileMaintainDimension");
    auto* w = qobject_cast<frmDimension*>(m->openInstance("frmDimension"));
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Opened at the top-left corner of the MDI area.
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->size(), QSize(800, 600)); // 12000 x 9000 twips

    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    ASSERT_EQ(w->Tab(), MasterWindow::EntryTab);
    // ADD fills the conversion with 6000 and sets lblVW to 0.
    EXPECT_EQ(w->txtConversion->text(), "6000");
    EXPECT_EQ(w->lblVW->text(), "0");

    w->txtCode->setFocus();
    const QStringList typed{"B12", "Big carton", "KX", "60", "40", "30"};
    // Each Enter moves the focus on, so each text goes to whatever has focus: code, name,
    // customer, then the three dimensions.
    for (const QString& text : typed) {
        QWidget* field = QApplication::focusWidget();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // After the last dimension, the focus reaches the conversion field.
    EXPECT_EQ(QApplication::focusWidget(), w->txtConversion);
    EXPECT_EQ(w->txtConversion->selectedText(), "6000"); // entering it selects its text
    QTest::keyClick(w->txtConversion, Qt::Key_Return);
    // Enter on the conversion computes lblVW: 60 x 40 x 30 = 72000, divided by 6000, gives 12.
    EXPECT_EQ(w->lblVW->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), w->cboPackMethod);
    QTest::keyClicks(w->cboPackMethod, "TRAY");
    QTest::keyClick(w->cboPackMethod, Qt::Key_Return);
    // The field after the pack method; its value lands in the last list column.
    QTest::keyClicks(QApplication::focusWidget(), "4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdSave);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);

    // Any message would mean SAVE was refused; its text is printed if this fails.
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    ASSERT_EQ(w->grid->Rows(), 2);
    // The list shows lblVW's value with two decimals.
    const QStringList row{"B12", "Big carton", "KX", "60", "40", "30", "6000", "12.00", "TRAY", "4"};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(w->grid->TextMatrix(1, c), row[c - 1]) << c;
}

TEST_F(FromTheMenu, EachMasterWindowOpensFromItsMenuItemAfterItsRightsCheck)
{
    struct Case {
        const char* item;
        const char* window;
        const char* caption;
    };
    // Right index 5 is False, and both windows need it.
    frmMain* m = signIn("viewer", "True,True,True,True,True,False,True");
    for (const Case& c : {Case{"mnuFileMaintainDimension", "frmDimension", "QEL VESK - DIMENSION"},
                          Case{"mnuStdQty", "frmStdQty", "QEL VESK - STD QTY"}}) {
        // The menu items stay enabled; the refusal comes only when the command runs.
        EXPECT_TRUE(m->menuAction(c.item)->isEnabled()) << c.item;
        // Cleared so that each refusal is counted on its own.
        t.messages().clear();
        m->runCommand(c.item); // right index 5 refused
        EXPECT_EQ(m->openInstance(c.window), nullptr) << c.window;
        EXPECT_EQ(t.messages().shown.size(), 1);
    }
    shell->logout();
    // Only right index 5 is granted, which is enough for both windows.
    m = signIn("clerk", "False,False,False,False,False,True,False");
    for (const Case& c : {Case{"mnuFileMaintainDimension", "frmDimension", "QEL VESK - DIMENSION"},
                          Case{"mnuStdQty", "frmStdQty", "QEL VESK - STD QTY"}}) {
        m->runCommand(c.item);
        QWidget* w = m->openInstance(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(w->windowTitle(), c.caption);
        // Each window opens inside an MDI subwindow.
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    }
}

// The 2012 picking list window: its remark list and its lot grid of 19
// columns, as a clerk uses them.
#include "pl_fixture.h"

#include "picking_list/frmPickingList2012.h"
#include "platform/widgets/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;

TEST(PickingListWindow2012, TheRemarkIsTypedInItsListAndTheGridEndsWithCoo)
{
    PlFixture f(editions::vesk2);
    f.threeLots();
    // Of these remarks the list shows AIR and SEA, sorted, and leaves out the empty one.
    f.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, remark) VALUES ('P-1', 'INV-0', 'SEA'), "
                "('P-2', 'INV-9', 'AIR'), ('P-3', 'INV-8', '')");
    frmPickingList2012 w(f.ctx());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // This window has no remark text box; the remark is typed into the editable list instead.
    EXPECT_EQ(w.TxtRemark, nullptr);
    EXPECT_TRUE(w.cboRemark->isVisibleTo(&w));
    EXPECT_TRUE(w.cboRemark->isEditable());
    ASSERT_EQ(w.cboRemark->count(), 2);
    EXPECT_EQ(w.cboRemark->itemText(0), "AIR");
    EXPECT_EQ(w.fg1->Cols(), 19);
    EXPECT_EQ(w.fg1->TextMatrix(0, 18), "COO");

    w.txtInvoiceNo->setFocus();
    QTest::keyClicks(w.txtInvoiceNo, "INV-1");
    QTest::keyClick(w.txtInvoiceNo, Qt::Key_Return);
    EXPECT_EQ(f.said(), QStringList{});
    // A header row and the three lots.
    ASSERT_EQ(w.fg1->Rows(), 4);
    EXPECT_EQ(w.fg1->TextMatrix(1, 18), "my");
    EXPECT_TRUE(w.txtSalesOrder->text().isEmpty());
    EXPECT_EQ(w.lblTotalShipQty->text(), "250");

    w.cboRemark->setFocus();
    // Typed in lower case, the remark is saved in upper case, as checked below.
    QTest::keyClicks(w.cboRemark, "by sea");
    f.messages().answers = {widgets::Answer::Yes};
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion}));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(f.db().scalar("SELECT remark FROM tQA2_PL_MASTER WHERE invoice_no = 'INV-1'").toString(), "BY SEA");
    // The saved remark joins the list in sorted order, between AIR and SEA.
    EXPECT_EQ(w.cboRemark->findText("BY SEA"), 1);
    // After the save the grid holds its header and only the lots that were saved.
    EXPECT_EQ(w.fg1->Rows(), 3);
}

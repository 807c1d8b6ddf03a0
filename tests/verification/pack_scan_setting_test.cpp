/*
 * Tests the pack scan setting window and the store behind it. The fixture adds three customers,
 * saves one setting for KY through the store, and then opens the window and makes it active. The
 * helpers read the grid from row 1 and column 1, because row 0 is the header. They also fill the
 * seven position boxes and pick a grid row by its customer code before pressing EDIT. The tests
 * cover adding, editing, whole-number checks, deleting and the window's registration.
 */
#include "frame/program.h"
#include "platform/errors.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"
#include "verification/frmPackScanSetting.h"
#include "verification/pack_scan_setting_store.h"
#include "scan_policies.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using verification::frmPackScanSetting;
using verification::PackScanSettingStore;

namespace {

// w is declared after t, so it is destroyed first and the window never outlives the test database
// it reads.
struct PackScanSettings : ::testing::Test {
    test::TestDb t;
    std::unique_ptr<frmPackScanSetting> w;

    void SetUp() override
    {
        // The customers go in out of code order, so the ADD test's check that KX comes first in
        // the combo relies on the window ordering them.
        for (const char* id : {"KZ", "KX", "KY"}) {
            // The table name goes through the dialect's zqObject, and the id and name are bound
            // parameters.
            t.db().exec(QStringLiteral("INSERT INTO %1 (cust_id, cust_name, currency_code) VALUES (?, ?, 'USD')")
                            .arg(t.db().dialect().zqObject("tzq_customer_master")),
                        {QString(id), QString(id) + " LTD"});
        }
        // The setting is a code followed by seven positions in grid column order; the empty
        // strings are the box id positions, which list as empty and are stored as NULL.
        PackScanSettingStore(t.db()).SaveSetting({"KY", "1", "16", "", "", "5", "10", "1"});
        w = std::make_unique<frmPackScanSetting>(t.ctx());
        w->show();
        QApplication::setActiveWindow(w.get());
        // Clicks and focus need an active window; the ASSERT in SetUp ends the test if the window
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    QStringList listedRow(int row) const
    {
        QStringList out;
        // Column 0 is skipped, so with the 9 columns checked in the first test this returns 8
        // values: the code and the seven positions.
        for (int c = 1; c < w->grid->Cols(); ++c)
            out << w->grid->TextMatrix(row, c);
        return out;
    }

    QStringList codes() const
    {
        QStringList out;
        for (int r = 1; r < w->grid->Rows(); ++r)
            out << w->grid->TextMatrix(r, 1);
        return out;
    }

    void type(const QStringList& positions)
    {
        // The boxes are in the same order as the grid columns after the code, so positions[0..6]
        // line up with listedRow(row)[1..7]; positions needs at least seven items.
        QLineEdit* boxes[] = {w->txtShipIdStartIndex, w->txtShipIdLength, w->txtBoxIdStartIndex, w->txtBoxIdLength,
                              w->txtLotNoStartIndex, w->txtLotNoLength, w->txtQtyStartIndex};
        for (int i = 0; i < 7; ++i)
            boxes[i]->setText(positions[i]);
    }

    void editRowOf(const QString& code)
    {
        // Row 0 is the header, hence the +1; an unlisted code gives indexOf -1 and so selects the
        // header row.
        w->grid->setRow(codes().indexOf(code) + 1);
        w->cmdEdit->click();
    }
};

} // namespace

TEST_F(PackScanSettings, AddANewCustomerAndTheListShowsItInCodeOrder)
{
    EXPECT_EQ(w->windowTitle(), "QEL VESK - PACK SCAN SETTING");
    EXPECT_EQ(w->grid->Cols(), 9);
    EXPECT_EQ(w->grid->TextMatrix(0, 4), "BOX ID STAT IDX");
    EXPECT_EQ(listedRow(1), (QStringList{"KY", "1", "16", "", "", "5", "10", "1"})); // Null shows empty

    w->cmdAdd->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    ASSERT_EQ(w->cboCustomer->count(), 3);
    EXPECT_EQ(w->cboCustomer->itemText(0), "KX");
    EXPECT_EQ(w->cboCustomer->currentText(), ""); // the list is filled, nothing chosen
    w->cboCustomer->setCurrentIndex(0);
    type({"4", "16", "1", "20", "3", "10", "2"});
    w->cmdSave->click();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    EXPECT_EQ(codes(), (QStringList{"KX", "KY"}));
    EXPECT_EQ(listedRow(1), (QStringList{"KX", "4", "16", "1", "20", "3", "10", "2"}));
    // QVariant::toString gives an empty string for NULL too, so this only checks that no prefix
    // text was written.
    EXPECT_EQ(t.db().scalar("SELECT qty_prefix FROM tQA2_pack_scan_setting WHERE cust_code = 'KX'").toString(), "");
    EXPECT_TRUE(t.messages().shown.isEmpty());

    // After SAVE, ADD shows empty fields.
    w->cmdAdd->click();
    EXPECT_EQ(w->txtShipIdLength->text(), "");
    EXPECT_EQ(w->cboCustomer->currentText(), "");
}

TEST_F(PackScanSettings, EditWritesTheRowOfTheShownCustomerCode)
{
    editRowOf("KY");
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->cboCustomer->currentText(), "KY");
    EXPECT_EQ(w->txtBoxIdStartIndex->text(), "");
    EXPECT_EQ(w->txtLotNoStartIndex->text(), "5");
    w->txtShipIdLength->setText("15");
    w->cmdSave->click();
    EXPECT_EQ(codes(), QStringList{"KY"});
    EXPECT_EQ(w->grid->TextMatrix(1, 3), "15");

    // A changed code writes that customer's row and leaves the first one.
    editRowOf("KY");
    // Typing another code in the combo makes SAVE write that customer's row, while KY's row stays
    // as it was.
    w->cboCustomer->setEditText("KZ");
    w->cmdSave->click();
    EXPECT_EQ(codes(), (QStringList{"KY", "KZ"}));
    // The positions are numbers, so replaceInStrings changes only the code column, and the two
    // rows must match apart from it.
    EXPECT_EQ(listedRow(2), listedRow(1).replaceInStrings("KY", "KZ"));

    // An empty code is a row of its own, listed first.
    w->cmdAdd->click();
    // ADD with no customer chosen saves under an empty code, which sorts before every other code.
    w->txtQtyStartIndex->setText("3");
    w->cmdSave->click();
    EXPECT_EQ(codes(), (QStringList{"", "KY", "KZ"}));
    editRowOf("");
    EXPECT_EQ(w->txtQtyStartIndex->text(), "3");
}

TEST_F(PackScanSettings, PositionsMustBeWholeNumbers)
{
    PackScanSettingStore store(t.db());
    EXPECT_THROW(store.SaveSetting({"KX", "four", "16", "", "", "3", "10", "2"}), VeskError);
    EXPECT_FALSE(store.GetSetting("KX"));
    // The surrounding blanks are accepted, and the value is stored as the number 4.
    EXPECT_TRUE(store.SaveSetting({"KX", " 4 ", "16", "", "", "3", "10", "2"}));
    // A code in another letter case is the same customer, so the save reports false.
    EXPECT_FALSE(store.SaveSetting({"kx", "4", "16", "", "", "3", "10", "2"})); // the same customer
    EXPECT_EQ(t.db().scalar("SELECT ship_id_start_index FROM tQA2_pack_scan_setting WHERE cust_code = 'KX'").toInt(), 4);
    // An empty position is stored as NULL, not as an empty string.
    EXPECT_TRUE(t.db().scalar("SELECT box_id_start_index FROM tQA2_pack_scan_setting WHERE cust_code = 'KX'").isNull());

    editRowOf("KY");
    w->txtLotNoLength->setText("ten");
    w->cmdSave->click();
    // The message names the field by its caption, the window stays on the entry tab and the stored
    // row keeps its old value.
    EXPECT_EQ(t.messages().texts(), QStringList{"LOT NO LENGTH must be a whole number."});
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(store.GetSetting("KY")->lotNoLength, "10");
}

TEST_F(PackScanSettings, DeleteAsksAndEditOnTheHeaderRowKeepsTheFields)
{
    editRowOf("KY");
    w->cmdCancel->click();
    EXPECT_EQ(w->txtLotNoStartIndex->text(), "");
    w->txtLotNoStartIndex->setText("kept");
    // EDIT on the header row only switches tabs and leaves whatever the fields hold.
    w->grid->setRow(0);
    w->cmdEdit->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtLotNoStartIndex->text(), "kept");
    w->cmdCancel->click();

    w->cmdDelete->click(); // header row: nothing, no question
    EXPECT_TRUE(t.messages().shown.isEmpty());
    w->grid->setRow(1);
    // One queued No answers the first question, so the row stays.
    t.messages().answers = {widgets::Answer::No};
    w->cmdDelete->click();
    EXPECT_EQ(t.messages().texts(), QStringList{"Are you sure you want to delete this setting?"});
    EXPECT_EQ(codes(), QStringList{"KY"});
    // With the queued answer used up, this second DELETE goes through and removes the row from
    // both the grid and the store.
    w->cmdDelete->click();
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_FALSE(PackScanSettingStore(t.db()).GetSetting("KY"));
}

TEST(PackScanSettingWindow, IsRegisteredForItsMenuItem)
{
    WindowRegistry registry;
    test::scanModule().windows(registry);
    // The name looked up is the window's menu name.
    EXPECT_TRUE(registry.has("frmPackScanSetting"));
}

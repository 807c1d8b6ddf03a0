/*
 * Tests the standard quantity store directly, the window's SAVE on a record deleted meanwhile, and
 * the frmSelectStdQty picker over an in-memory row set. The store tests check ids, derived counts
 * and refusals. The picker tests show the dialog modally through exec and act on it from a
 * zero-delay timer that runs inside that modal loop.
 */
#include "master_data/frmSelectStdQty.h"
#include "master_data/frmStdQty.h"
#include "master_data/stdqty_store.h"
#include "platform/errors.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct StdQty : ::testing::Test {
    test::TestDb t;
    StdQtyStore store{t.db()};

    // Saves a new entry (an empty first field means no id yet), expects the Added result, and
    // returns the id the store assigned.
    qint64 add(const StdQtyEntry& e)
    {
        qint64 id = 0;
        EXPECT_EQ(store.SaveStdQty(e, &id), SaveStdQtyResult::Added);
        return id;
    }
};

} // namespace

TEST_F(StdQty, EditKeepsTheIdAndTheSavedCountsFollowTheStdQty)
{
    const qint64 a = add({"", "KZ", "TNR", "SOIC", "8", "250"});
    const qint64 b = add({"", "KZ", "TNR", "SOIC", "8", "250"}); // the same device twice is allowed
    EXPECT_NE(a, b);
    // Gives record a counts that differ from what a save derives, so the update below can show
    // that they are recomputed.
    t.db().exec("UPDATE tQA2_STDQTY_MASTER SET no_of_qty = '7', qty_per_tray = 99 WHERE id = ?", {a});

    // A non-empty first field is the id of the record to update.
    EXPECT_EQ(store.SaveStdQty({QString::number(a), "KZ", "TRAY", "SOIC", "08", "300"}), SaveStdQtyResult::Updated);
    const auto r = store.GetStdQty(QString::number(a));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entry.packMethod, "TRAY");
    EXPECT_EQ(r->entry.leadCount, "08"); // lead counts stay text
    EXPECT_EQ(r->entry.stdQty, "300");
    // The save resets the count to 1 and the per-tray quantity to the standard quantity,
    // overwriting 7 and 99.
    EXPECT_EQ(r->noOfQty, "1");
    EXPECT_EQ(r->qtyPerTray, "300");
    // Record b, the duplicate, keeps its own value.
    EXPECT_EQ(store.GetStdQty(QString::number(b))->entry.stdQty, "250");
    EXPECT_EQ(store.LoadStdQtyList().size(), 2);

    // A standard quantity that is no number throws.
    EXPECT_THROW(store.SaveStdQty({"", "KZ", "TNR", "SOIC", "8", "many"}), VeskError);
    // An id that is no number finds nothing.
    EXPECT_FALSE(store.GetStdQty("x"));
}

TEST_F(StdQty, SavingARowThatAnotherWorkstationDeletedReportsItGone)
{
    const qint64 a = add({"", "KX", "TRAY", "QFN", "32", "490"});
    const qint64 b = add({"", "KY", "TNR", "SOT", "3", "200"});
    frmStdQty w(t.ctx());
    w.show();
    // Row 1 is the KX record, first by customer id.
    w.grid->setRow(1);
    ASSERT_EQ(w.grid->TextMatrix(1, 1), QString::number(a));
    EXPECT_TRUE(w.grid->ColHidden(1)); // hidden, yet EDIT reads the id there
    w.cmdEdit->click();
    ASSERT_EQ(w.lblID->text(), QString::number(a));

    store.DeleteStdQty(QString::number(a)); // meanwhile, elsewhere
    w.txtStdQty->setText("500");
    w.cmdSave->click();
    // SAVE reports the record as gone instead of adding it again, and stays on the entry tab.
    EXPECT_EQ(t.messages().texts(), QStringList{texts::stdQtyGone});
    EXPECT_EQ(w.Tab(), MasterWindow::EntryTab);
    // Only b remains, unchanged.
    const db::RowSet rs = store.LoadStdQtyList();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, "id"), b);
    EXPECT_EQ(rs.integer(0, "std_qty"), 200);
}

namespace {

struct Picker : ::testing::Test {
    // Candidates in the column order the picker shows: std_qty, a hidden id, then pack_method; the
    // third row has a Null pack method.
    db::RowSet candidates{QStringList{"std_qty", "id", "pack_method"}};

    void SetUp() override
    {
        candidates.addRow({250, 11, QString("TNR")});
        candidates.addRow({500, 12, QString("TRAY")});
        candidates.addRow({50, 13, QVariant()});
    }

    // Shows the picker modally and runs `drive` on it.
    template <typename F>
    void run(frmSelectStdQty& picker, F drive)
    {
        // Runs once exec below has started its modal loop.
        QTimer::singleShot(0, [&] {
            QApplication::setActiveWindow(&picker);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&picker));
            drive();
            if (picker.isVisible())
                picker.reject(); // its Close box
        });
        // Returns only when the picker closes, by a pick or by the reject above.
        picker.exec();
    }

    static void doubleClick(widgets::Grid* g, int row)
    {
        const QRect cell = g->visualRect(g->model()->index(row - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST_F(Picker, ListsTheCandidatesInOrderAndReturnsTheDoubleClickedOne)
{
    frmSelectStdQty picker;
    picker.setRecordSource(&candidates);
    run(picker, [&] {
        EXPECT_EQ(picker.windowTitle(), "Std Qty");
        // A header row plus one row per candidate, in the row set's order.
        ASSERT_EQ(picker.fg->Rows(), 4);
        EXPECT_EQ(picker.fg->TextMatrix(0, 0), "Std Qty");
        EXPECT_EQ(picker.fg->TextMatrix(1, 0), "250");
        // The Null pack method shows as empty text.
        EXPECT_EQ(picker.fg->TextMatrix(3, 2), "");
        EXPECT_TRUE(picker.fg->ColHidden(1));
        EXPECT_EQ(picker.fg->Row(), 3); // the last one is current
        // Row 2 is the candidate with std qty 500 and id 12.
        doubleClick(picker.fg, 2);
    });
    EXPECT_EQ(picker.StdQtyId(), 12);
    EXPECT_EQ(picker.StdQty(), 500);

    // Shown again and closed without a choice: nothing chosen.
    run(picker, [] {});
    // Each showing starts without a choice, so the earlier pick does not carry over.
    EXPECT_EQ(picker.StdQtyId(), 0);
    EXPECT_EQ(picker.StdQty(), 0);
}

TEST_F(Picker, ARowWithoutIdChoosesNothingAndNoCandidatesShowAnEmptyList)
{
    // A fourth candidate with a Null id, at grid row 4.
    candidates.addRow({70, QVariant(), QString("TUBE")});
    frmSelectStdQty picker;
    picker.setRecordSource(&candidates);
    run(picker, [&] { doubleClick(picker.fg, 4); });
    // Double-clicking that row still closes the picker, yet reports no choice.
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.StdQtyId(), 0);
    EXPECT_EQ(picker.StdQty(), 0);

    // A picker with no record source shows only the header row.
    frmSelectStdQty empty;
    run(empty, [&] { EXPECT_EQ(empty.fg->Rows(), 1); });
    EXPECT_EQ(empty.StdQtyId(), 0);
}

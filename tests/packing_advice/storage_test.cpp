/*
 * Tests PackingAdviceStore against the database: what a save writes to the master and detail
 * tables, how a second save of a ship number replaces them, when QA2 scans refuse a save, and that
 * a failure rolls both tables back. It then tests the services that add up a lot's requested
 * quantity, check a picking list, and find a saved advice through a modal find dialog. line and
 * record build rows with fixed values so each test changes only what it checks, and StoreFixture
 * saves with the state read from the store just before.
 */
#include "pa_fixture.h"

#include "frame/frmFind.h"
#include "frame/guard.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/services.h"
#include "platform/errors.h"
#include "platform/widgets/grid.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;

namespace {

// Fields in order: outer box, FROM, TO, an empty field, lot, QTY, location and COO; COO defaults
// to MY and can be given as Null or empty to see how each is kept.
AdviceLine line(int box, const QString& lot, int qty, const QVariant& coo = QStringLiteral("MY"))
{
    return {QString::number(box), QStringLiteral("1"), QStringLiteral("2"), QString(), lot, QString::number(qty),
            QStringLiteral("FG-A01"), coo};
}

// Only the first carton slot is filled; the user defaults to clerk, the signed-in user.
AdviceRecord record(const QString& ship, const QString& user = QStringLiteral("clerk"))
{
    AdviceRecord r;
    r.shipNo = ship;
    r.invoiceNo = QStringLiteral("INV-1");
    r.shipTo = QStringLiteral("SHIP TO A");
    r.shipDate = QDate(2026, 12, 20);
    r.currency = QStringLiteral("USD");
    r.salesOrderNo = QStringLiteral("SO-1");
    r.line = QStringLiteral("10");
    r.deviceType = QStringLiteral("DEV-1");
    r.totalOrderQty = 300;
    r.htsCode = QStringLiteral("8542");
    r.eccn = QStringLiteral("EAR99");
    r.licenNo = QStringLiteral("NLR");
    r.cartons[0] = {QStringLiteral("B12 - 40.5 X 30 X 20"), QStringLiteral("2"), QStringLiteral("4.05")};
    r.userId = user;
    return r;
}

struct StoreFixture : PaFixture {
    PackingAdviceStore store{db()};
    // Two different save times, so a test can see which one the master row keeps.
    QDateTime t0{QDate(2026, 12, 1), QTime(8, 0)};
    QDateTime t1{QDate(2026, 12, 2), QTime(9, 30)};

    // A save by a window that loaded the ship number just before.
    SaveResult save(const AdviceRecord& r, const QList<AdviceLine>& lines, const QDateTime& now)
    {
        // The state is read fresh on each call, so a second save sees the row the first one wrote.
        return store.SavePackingAdvice(r, lines, now, store.SavedState(r.shipNo));
    }
    db::RowSet master(const QString& ship) { return store.LoadPackingAdviceMaster(ship); }
    QStringList lots(const QString& ship)
    {
        QStringList out;
        for (const AdviceLine& l : store.LoadPackingAdviceDetails(ship))
            out << l.outerBox + ":" + l.lotNo + ":" + l.qty;
        return out;
    }
};

} // namespace

TEST(PackingAdviceStore, ASecondSaveKeepsTheFirstDatesTakesTheNewValuesAndExactlyTheNewLines)
{
    StoreFixture f;
    const QString S = "SR26120000000101";
    // Three lines over two boxes; the count by SCAN_BY shows each line carries the saving user.
    ASSERT_EQ(f.save(record(S), {line(1, "LOT-A", 100), line(1, "LOT-B", 100), line(2, "LOT-C", 100)}, f.t0),
              SaveResult::Saved);
    db::RowSet m = f.master(S);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(db::variantText(m.value(0, "PA_DATE")), "2026-12-01 08:00:00");
    EXPECT_EQ(db::variantText(m.value(0, "CREATE_DATE")), "2026-12-01 08:00:00");
    EXPECT_EQ(m.text(0, "PA_SHIP_DATE"), "2026-12-20");
    EXPECT_EQ(m.text(0, "USER_ID"), "clerk");
    EXPECT_EQ(m.text(0, "DIMENSION_1"), "B12 - 40.5 X 30 X 20");
    EXPECT_EQ(m.text(0, "BOX_1"), "2");
    EXPECT_EQ(m.text(0, "VW_1"), "4.05");
    EXPECT_EQ(m.text(0, "DIMENSION_2"), "");
    EXPECT_EQ(m.integer(0, "PA_TOTAL_ORDER_QTY"), 300);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ? AND SCAN_BY = 'clerk'", {S}), 3);

    // Another user changes the header and drops a line.
    AdviceRecord changed = record(S, "chief");
    changed.shipTo = "SHIP TO B";
    // A null date must clear PA_SHIP_DATE, and an empty first carton must clear DIMENSION_1.
    changed.shipDate = QDate();
    changed.cartons[0] = {};
    ASSERT_EQ(f.save(changed, {line(1, "LOT-A", 200), line(2, "LOT-C", 100)}, f.t1), SaveResult::Saved);
    m = f.master(S);
    ASSERT_EQ(m.size(), 1);
    // Both dates keep t0 after the t1 save, while the other columns take the new values.
    EXPECT_EQ(db::variantText(m.value(0, "PA_DATE")), "2026-12-01 08:00:00");
    EXPECT_EQ(db::variantText(m.value(0, "CREATE_DATE")), "2026-12-01 08:00:00");
    EXPECT_EQ(m.text(0, "USER_ID"), "chief");
    EXPECT_EQ(m.text(0, "PA_SHIP_TO"), "SHIP TO B");
    EXPECT_TRUE(m.isNull(0, "PA_SHIP_DATE"));
    EXPECT_EQ(m.text(0, "DIMENSION_1"), "");
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT-A:200", "2:LOT-C:100"}));
    // Only two lines remain, both under chief: the three old lines are replaced, not merged.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ? AND SCAN_BY = 'chief'", {S}), 2);
}

TEST(PackingAdviceStore, LinesComeBackByOuterBoxInTheirSavedOrderWithTheirCountryOfOrigin)
{
    StoreFixture f;
    const QString S = "SR26120000000102";
    // Saved out of box order, with three forms of COO: MY, Null and an empty text.
    f.save(record(S), {line(2, "LOT-C", 10), line(1, "LOT-B", 20), line(2, "LOT-A", 30, QVariant()),
                                          line(1, "LOT-D", 40, QStringLiteral(""))},
                              f.t0);
    // Sorted by box and, within a box, in saved order: box 1 gives LOT-B then LOT-D, box 2 gives
    // LOT-C then LOT-A.
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT-B:20", "1:LOT-D:40", "2:LOT-C:10", "2:LOT-A:30"}));
    const QList<AdviceLine> lines = f.store.LoadPackingAdviceDetails(S);
    EXPECT_EQ(lines[0].cooText(), "MY");
    EXPECT_FALSE(lines[1].coo.isNull()); // an empty COO stays a text
    EXPECT_TRUE(lines[3].coo.isNull());  // no COO stays Null
    EXPECT_EQ(lines[0].fromInner, "1");
    EXPECT_EQ(lines[0].location, "FG-A01");
    // A ship number with nothing saved gives an empty list.
    EXPECT_TRUE(f.store.LoadPackingAdviceDetails("SR-NOTHING").isEmpty());
}

// The saved order within an outer box comes from the load's own sort, not
// from the index by ship and outer box, whose entries the embedded engine
// keeps in that order anyway: read through an index that orders a ship's
// lines by lot instead, the lines of a box still come back as saved.
TEST(PackingAdviceStore, LinesOfAnOuterBoxComeBackInTheirSavedOrderWhateverIndexReadsThem)
{
    StoreFixture f;
    // The default index is dropped so the lot index is the only one keyed on the ship number.
    f.db().exec("DROP INDEX IX_tQA2_PACKING_ADVICE_DETAILS_SHIP_NO");
    f.db().exec("CREATE INDEX ix_test_details_by_lot ON tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, LOT_NO)");
    const QString S = "SR26120000000103";
    f.save(record(S), {line(2, "LOT-C", 10), line(1, "LOT-B", 20), line(2, "LOT-A", 30), line(1, "LOT-A", 40)}, f.t0);
    // LOT-A sorts before LOT-B, yet box 1 still gives LOT-B first, as saved.
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT-B:20", "1:LOT-A:40", "2:LOT-C:10", "2:LOT-A:30"}));
}

TEST(PackingAdviceStore, AShipNumberHoldingAQuoteSavesAndReloads)
{
    StoreFixture f;
    const QString S = "SR'26'12";
    // Quotes in both the ship number and the lot.
    ASSERT_EQ(f.save(record(S), {line(1, "LOT'A", 5)}, f.t0), SaveResult::Saved);
    EXPECT_TRUE(f.store.IsPackingAdviceSaved(S));
    // "SR", the part before the first quote, is not taken as saved.
    EXPECT_FALSE(f.store.IsPackingAdviceSaved("SR"));
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT'A:5"}));
    ASSERT_EQ(f.save(record(S), {line(1, "LOT'A", 6)}, f.t1), SaveResult::Saved);
    // The second save updates the one master row instead of adding another.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER"), 1);
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT'A:6"}));
}

TEST(PackingAdviceStore, OnceQA2HasSavedBoxesTheSaveIsRefusedAndChangesNothing)
{
    StoreFixture f;
    const QString S = "SR26120000000103";
    f.save(record(S), {line(1, "LOT-A", 100)}, f.t0);
    // Before any scan the store reports QA2 as not started.
    EXPECT_FALSE(f.store.IsQA2Started(S));
    f.qa2Scan(S);
    EXPECT_TRUE(f.store.IsQA2Started(S));

    AdviceRecord changed = record(S, "chief");
    changed.shipTo = "CHANGED";
    EXPECT_EQ(f.save(changed, {line(1, "LOT-Z", 1)}, f.t1), SaveResult::QA2Started);
    // The refused save leaves the header, the user and the lines as the first save left them.
    EXPECT_EQ(f.master(S).text(0, "PA_SHIP_TO"), "SHIP TO A");
    EXPECT_EQ(f.master(S).text(0, "USER_ID"), "clerk");
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT-A:100"}));

    // A ship number never saved but already scanned gets no advice either.
    f.qa2Scan("SR-SCANNED");
    // A refused save writes no master row, even for a ship number that has none yet.
    EXPECT_EQ(f.save(record("SR-SCANNED"), {}, f.t0), SaveResult::QA2Started);
    EXPECT_FALSE(f.store.IsPackingAdviceSaved("SR-SCANNED"));
}

TEST(PackingAdviceStore, AFailingSaveLeavesBothTablesAsTheyWere)
{
    StoreFixture f;
    const QString S = "SR26120000000104";
    f.save(record(S), {line(1, "LOT-A", 100), line(2, "LOT-B", 200)}, f.t0);

    // The second line cannot be written: the master row, already changed in
    // the transaction, goes back with the lines.
    AdviceRecord changed = record(S, "chief");
    changed.shipTo = "CHANGED";
    AdviceLine bad = line(2, "LOT-B", 1);
    // "many" in QTY is what makes this line fail, after the LOT-A line of 300 in the same save.
    bad.qty = "many";
    EXPECT_THROW(f.save(changed, {line(1, "LOT-A", 300), bad}, f.t1), VeskError);
    // No transaction is left open after the throw.
    EXPECT_FALSE(f.db().inTransaction());
    EXPECT_EQ(f.master(S).text(0, "PA_SHIP_TO"), "SHIP TO A");
    EXPECT_EQ(f.lots(S), (QStringList{"1:LOT-A:100", "2:LOT-B:200"}));

    EXPECT_THROW(f.save(record("SR-NEW"), {bad}, f.t1), VeskError);
    // A new ship number failing on its only line leaves no master row behind.
    EXPECT_FALSE(f.store.IsPackingAdviceSaved("SR-NEW"));
}

TEST(PackingAdviceStore, ASaveWithoutLinesWritesTheHeaderAndDropsEveryLine)
{
    StoreFixture f;
    const QString S = "SR26120000000105";
    f.save(record(S), {line(1, "LOT-A", 100)}, f.t0);
    AdviceRecord empty = record(S);
    empty.totalOrderQty = 0;
    // A zero total and no lines are accepted as a save.
    ASSERT_EQ(f.save(empty, {}, f.t1), SaveResult::Saved);
    EXPECT_EQ(f.master(S).integer(0, "PA_TOTAL_ORDER_QTY"), 0);
    EXPECT_TRUE(f.lots(S).isEmpty());
}

TEST(PackingAdviceStore, TheMasterTableHoldsOneRowPerShipNumber)
{
    StoreFixture f;
    f.save(record("SR-ONE"), {}, f.t0);
    // A raw second insert of the same ship number throws DbError, so the table itself allows one
    // row per ship number.
    EXPECT_THROW(f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO) VALUES ('SR-ONE')"), DbError);
}

TEST(PackingAdviceServices, TheLotQuantityAddsUpEveryRequestRowOfTheLot)
{
    PaFixture f;
    f.requestLot("SR-1", "LOT-A", 1000, "FG-1", "MYS");
    f.requestLot("SR-1", "LOT-A", 500, "FG-2", "MYS");
    f.requestLot("SR-1", "LOT-N", QVariant(), "FG-3", "MYS");
    f.requestLot("SR'Q", "LOT'Q", 7, "FG-1", "MYS");
    f.requestLot("SR-2", "LOT-A", 99, "FG-1", "MYS");
    struct Case {
        const char* ship;
        const char* lot;
        qint64 qty;
    } cases[] = {{"SR-1", "LOT-A", 1500}, {"SR-1", "LOT-X", 0}, {"SR-9", "LOT-A", 0}, {"SR-1", "LOT-N", 0},
                 {"SR'Q", "LOT'Q", 7},    {"SR-2", "LOT-A", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(GetShipLotQuantity(f.t.ctx(), c.ship, c.lot), c.qty) << c.ship << " " << c.lot;
}

TEST(PackingAdviceServices, AnEditionThatReadsTheFirstRowTakesOneRowOfTheLot)
{
    PaFixture f(editions::quarn);
    f.requestLot("SR-1", "LOT-A", 100, "FG-1", "MYS");
    f.requestLot("SR-1", "LOT-A", 50, "FG-2", "MYS");
    const qint64 qty = GetShipLotQuantity(f.t.ctx(), "SR-1", "LOT-A");
    // Either row may be read, so 100 or 50 passes, but the sum 150 fails.
    EXPECT_TRUE(qty == 100 || qty == 50) << qty;
    EXPECT_EQ(GetShipLotQuantity(f.t.ctx(), "SR-1", "LOT-X"), 0);
}

TEST(PackingAdviceServices, APickingListHasAPackingAdviceByPickingListWhenItsRowExists)
{
    PaFixture f;
    f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, created_by) VALUES ('INV2612P2612000001', 'CLERK')");
    EXPECT_TRUE(IsPickListInPackingAdvice2(f.t.ctx(), "INV2612P2612000001"));
    EXPECT_FALSE(IsPickListInPackingAdvice2(f.t.ctx(), "INV2612P2612000002"));
    EXPECT_FALSE(IsPickListInPackingAdvice2(f.t.ctx(), ""));
    // An empty number and a text holding quotes and OR are both not found, so the number is
    // matched only as a value.
    EXPECT_FALSE(IsPickListInPackingAdvice2(f.t.ctx(), "X' OR '1'='1"));
}

namespace {

// Runs the find dialog that FindPackingAdviceShipNo opens, driving it with
// `drive` once it is up.
QString findWith(PaFixture& f, const QString& current, const std::function<void(frmFind*)>& drive, QStringList* shown = nullptr)
{
    // The dialog's owner is shown so it opens over a visible window.
    QWidget owner;
    owner.show();
    // Queued before the call, because FindPackingAdviceShipNo waits in the dialog's modal loop and
    // the timer fires inside it.
    QTimer::singleShot(0, [&] {
        auto* find = qobject_cast<frmFind*>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        if (shown) {
            // Columns 1 to 3 of each row after the headings, joined with "|".
            for (int r = 1; r < find->grid->Rows(); ++r)
                *shown << find->grid->TextMatrix(r, 1) + "|" + find->grid->TextMatrix(r, 2) + "|" + find->grid->TextMatrix(r, 3);
        }
        drive(find);
        // A drive that leaves the dialog open gets it rejected, so the call can return.
        if (find->isVisible())
            find->reject();
    });
    QString result;
    // The call runs through guarded, whose result must be true; result keeps what the service
    // returned.
    EXPECT_TRUE(guarded(f.t.ctx(), [&] { result = FindPackingAdviceShipNo(f.t.ctx(), &owner, current); }));
    return result;
}

} // namespace

TEST(PackingAdviceServices, TheFindDialogListsTheSavedAdvicesAndGivesThePickedShipNumber)
{
    PaFixture f;
    PackingAdviceStore store(f.db());
    AdviceRecord b = record("SR-B");
    b.invoiceNo = "INV-B";
    store.SavePackingAdvice(b, {}, QDateTime::currentDateTime(), {});
    // SR-B is saved before SR-A, yet the list shows SR-A first.
    store.SavePackingAdvice(record("SR-A"), {}, QDateTime::currentDateTime(), {});

    QStringList shown;
    EXPECT_EQ(findWith(f, "SR-CURRENT", [](frmFind* find) {
        // Row 2 is SR-B, the second one listed.
        find->grid->setRow(2);
        find->pick();
    }, &shown),
              "SR-B");
    EXPECT_EQ(shown, (QStringList{"SR-A|INV-1|SHIP TO A", "SR-B|INV-B|SHIP TO A"}));
    // Closing without a pick gives back the ship number passed in.
    EXPECT_EQ(findWith(f, "SR-CURRENT", [](frmFind*) {}), "SR-CURRENT");
}

TEST(PackingAdviceServices, WithNothingSavedTheFindDialogIsEmptyAndGivesBackWhatWasPassed)
{
    PaFixture f;
    QStringList shown;
    // With no saved advice the list is empty and the empty text passed in comes back.
    EXPECT_EQ(findWith(f, "", [](frmFind*) {}, &shown), "");
    EXPECT_TRUE(shown.isEmpty());
}

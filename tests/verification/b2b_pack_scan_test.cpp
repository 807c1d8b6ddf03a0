#include "pack_scan_fixture.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::PackScanFixture;

namespace {

struct B2b : PackScanFixture {
    explicit B2b(Rules rules = Rules::Reference) : PackScanFixture(Kind::B2b, rules) {}
};

// The tables that hold in both editions run with the reference rules and the
// 2012 rules; a column says where the 2012 rules differ.
class B2bBoth : public ::testing::TestWithParam<Rules> {
protected:
    bool rules2012() const { return GetParam() == Rules::Rules2012; }
};

const QString S = PackScanFixture::kShip;
const QString kBox1 = PackScanFixture::innerBoxId("LOT0000001", 1);
const QString kBox2 = PackScanFixture::innerBoxId("LOT0000001", 2);
const QString kBox3 = PackScanFixture::innerBoxId("LOT0000002", 3);
const QString kBox4 = PackScanFixture::innerBoxId("LOT0000002", 4);
// The error-log row of a refused inner box of outer box 1.
const QString kInvalidBox = S + "|1|Invalid arrangement of inner box.";

} // namespace

INSTANTIATE_TEST_SUITE_P(Editions, B2bBoth, ::testing::Values(Rules::Reference, Rules::Rules2012),
                         [](const auto& info) { return info.param == Rules::Reference ? "Reference" : "Rules2012"; });

TEST_P(B2bBoth, AShipRequestIsScannedAtTheCustomersPositionsAndSaved)
{
    B2b f(GetParam());
    auto& s = *f.session;
    EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn);
    EXPECT_EQ(s.fields.ship, S);
    EXPECT_EQ(s.header.value("INVOICE_NO"), "INV000001");
    EXPECT_EQ(s.totalOrdQty, 350);
    EXPECT_EQ(s.balBoxQty, 200);
    f.inner(kBox1, 100);
    f.inner(kBox2, 100);
    EXPECT_EQ(f.ship(B2b::label(S, 2, 2)), Focus::MoveOn);
    f.inner(kBox3, 100);
    f.inner(kBox4, 50);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(s.balOrdQty, 0);
    EXPECT_TRUE(s.saveEnabled);
    EXPECT_TRUE(s.shipFieldEnabled); // only the non-B2B scan locks it

    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    s.Save();
    EXPECT_EQ(f.detailRows(S), 4);
    EXPECT_EQ(f.t.db().scalar("SELECT MIN(INVOICE_NO) FROM tQA2_SUMMARY WHERE SHIP_ID = ?", {S}).toString(), "INV000001");
    // Unticked, the report is the QA2 window's, by the packing advice by ship request.
    ASSERT_EQ(f.printed.size(), 1);
    EXPECT_TRUE(f.printed[0].first.contains("tQA2_PACKING_ADVICE_MASTER A"));
    EXPECT_EQ(f.printed[0].second, db::Params{S});
    EXPECT_EQ(f.t.db().query(f.printed[0].first, f.printed[0].second).size(), 4);
    // The customer stays chosen for the next shipment.
    EXPECT_EQ(s.fields.customer, "KX");
    EXPECT_TRUE(s.fields.ship.isEmpty());
}

TEST_P(B2bBoth, TheShipIdIsCutAtTheCustomersPositions)
{
    struct Case {
        const char* why;
        QString customer;
        QStringList setting; // ship start, ship length; empty: no row of its own
        QString label;
        Focus focus;
        QString message;
        QString shipField;
    } cases[] = {
        {"the QA2 positions", "KX", {}, B2b::label(S, 1, 2), Focus::MoveOn, "", S},
        {"1sr and 1of2 are upper-cased", "KX", {}, "1sr" + S + "-X/1of2Z", Focus::MoveOn, "", S},
        {"no customer chosen: nothing is looked up", "", {}, B2b::label(S, 1, 2), Focus::MoveOn, "Please select customer.",
         B2b::label(S, 1, 2)},
        {"no customer, empty ship field", "", {}, "", Focus::MoveOn, "Please select customer.", ""},
        {"a customer without a setting row", "KW", {}, B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"start 1 for 5 cuts 1SR12, no ship id", "ZA", {"1", "5"}, B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"start 0", "ZB", {"0", "16"}, B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"negative length", "ZC", {"4", "-16"}, B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"empty positions", "ZD", {"", ""}, B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"a label too short for the cut", "KX", {}, "1SRSR26120/1OF2Z", Focus::Stay, "Invalid Ship ID.", ""},
        {"no 1SR", "KX", {}, "X" + B2b::label(S, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
    };
    for (const Case& c : cases) {
        B2b f(GetParam());
        if (!c.setting.isEmpty())
            f.setting({c.customer, c.setting[0], c.setting[1], "1", "20", "3", "10", "2"});
        f.session->fields.customer = c.customer;
        EXPECT_EQ(f.ship(c.label), c.focus) << c.why;
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.session->fields.ship, c.shipField) << c.why;
        EXPECT_EQ(f.session->fields.customer, c.customer) << c.why;
    }

    // A setting row that a database holds with text in its number columns.
    B2b f(GetParam());
    f.t.db().exec("INSERT INTO tQA2_pack_scan_setting (cust_code, ship_id_start_index, ship_id_length, lot_no_start_index, "
                  "lot_no_length, qty_start_index) VALUES ('ZT', 'four', 'x', 'a', 'b', 'c')");
    f.session->fields.customer = "ZT";
    EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Invalid Ship ID."});
}

TEST_P(B2bBoth, LotAndQuantityAreCutAtTheCustomersPositions)
{
    struct Case {
        const char* why;
        QStringList setting; // lot start, lot length, qty start
        QString boxId;
        QString qtyLabel;
        QString message;
        QString lot;        // of the accepted box
        QString rowQty;     // of the accepted row; empty: none
        QStringList errors;
    } cases[] = {
        {"lot at 3 for 10, prefixed quantity", {"3", "10", "2"}, kBox1, "Q100", "", "LOT0000001", "100", {}},
        {"a whole-number label is cut from its start", {"3", "10", "1"}, kBox1, "100", "", "LOT0000001", "100", {}},
        {"cut from 2, 100 reads 00", {"3", "10", "2"}, kBox1, "100", "Quantity exceed.", "LOT0000001", "", {}},
        {"whole-number label shorter than the start", {"3", "10", "4"}, kBox1, "100", "", "LOT0000001", "", {}},
        {"no quantity start", {"3", "10", ""}, kBox1, "100", "", "LOT0000001", "", {}},
        {"zero", {"3", "10", "2"}, kBox1, "Q0", "Quantity exceed.", "LOT0000001", "", {}},
        {"negative", {"3", "10", "2"}, kBox1, "Q-5", "Quantity exceed.", "LOT0000001", "", {}},
        {"fraction", {"3", "10", "2"}, kBox1, "Q12.5", "Quantity exceed.", "LOT0000001", "", {}},
        {"box id too short for the lot", {"8", "10", "2"}, kBox1, "", "Invalid arrangement of inner box!\nError log created.", "", "", {kInvalidBox}},
        {"lot start 0", {"0", "10", "2"}, kBox1, "", "Invalid arrangement of inner box!\nError log created.", "", "", {kInvalidBox}},
        {"negative lot length", {"3", "-10", "2"}, kBox1, "", "Invalid arrangement of inner box!\nError log created.", "", "", {kInvalidBox}},
        {"a lot of another outer box", {"3", "10", "2"}, kBox3, "", "Invalid arrangement of inner box!\nError log created.", "", "", {kInvalidBox}},
    };
    for (const Case& c : cases) {
        B2b f(GetParam());
        f.setting({"ZQ", "4", "16", "1", "20", c.setting[0], c.setting[1], c.setting[2]});
        f.session->fields.customer = "ZQ";
        ASSERT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn) << c.why;
        const Focus boxFocus = f.box(c.boxId);
        EXPECT_EQ(boxFocus, c.lot.isEmpty() ? Focus::Stay : Focus::QtyField) << c.why;
        EXPECT_EQ(f.session->fields.lot, c.lot) << c.why;
        if (!c.qtyLabel.isEmpty())
            f.qty(c.qtyLabel);
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.errorLog(), c.errors) << c.why;
        ASSERT_EQ(f.session->rows.size(), c.rowQty.isEmpty() ? 0 : 1) << c.why;
        if (!c.rowQty.isEmpty()) {
            EXPECT_EQ(f.session->rows[0], (ScanRow{S, "1", kBox1, c.lot, c.rowQty})) << c.why;
        }
    }
}

// "Has Pick List" takes the outer boxes, the inner-box check, the lot limit
// and the report from the packing advice by picking list of the ship id:
// box 1 = 60 of LOT0000001 and 100 of LOT0000002, box 2 = 190 of LOT0000002.
TEST_P(B2bBoth, HasPickListSwitchesToThePackingAdviceByPickingList)
{
    struct Case {
        const char* why;
        bool ticked;
        qint64 totalBox;
        QString boxId;
        QString qtyLabel;
        QString message;
        int rows;
        bool lotLimit = false; // refused by the lot's quantity, which the 2012 rules do not limit
    } cases[] = {
        {"unticked: the ship request's lot", false, 200, kBox1, "Q100", "", 1},
        {"ticked: over the picking list's 60 of the lot", true, 160, kBox1, "Q100", "Quantity exceed.", 0, true},
        // The inner box's own pieces in the view come first.
        {"ticked: the picking list's 60 of the lot, not the inner box's own 100", true, 160, kBox1, "Q60",
         "Quantity not match for inner box " + kBox1 + ": the label says 60 pieces, the order 100.\nError log created.", 0},
        {"unticked: LOT0000002 is packed in box 2", false, 200, kBox3, "", "Invalid arrangement of inner box!\nError log created.", 0},
        {"ticked: LOT0000002 is packed in box 1", true, 160, kBox3, "Q100", "", 1},
    };
    for (Case c : cases) {
        if (c.lotLimit && rules2012()) {
            c.message.clear();
            c.rows = 1;
        }
        B2b f(GetParam());
        f.addPickList("INV261200P261200009", "INV261200051", S, 350,
                      {{1, "LOT0000001", 60}, {1, "LOT0000002", 100}, {2, "LOT0000002", 190}});
        f.session->fields.hasPickList = c.ticked;
        ASSERT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn) << c.why;
        EXPECT_EQ(f.session->fields.hasPickList, c.ticked) << c.why << ": kept over the ship field's Clear";
        EXPECT_EQ(f.session->totalBoxQty, c.totalBox) << c.why;
        f.box(c.boxId);
        if (!c.qtyLabel.isEmpty())
            f.qty(c.qtyLabel);
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.session->rows.size(), c.rows) << c.why;
    }
}

// A journal is taken up against the packing advice the tick names. Scans
// that fit only the other one are told so and nothing is set aside; scans
// that fit neither are set aside. By the 2012 rules the lot's quantity in the
// box limits nothing.
TEST_P(B2bBoth, AJournalIsCheckedAgainstThePackingAdviceTheTickNames)
{
    B2b f(GetParam());
    f.addPickList("INV261200P261200009", "INV261200051", S, 350,
                  {{1, "LOT0000001", 60}, {1, "LOT0000002", 100}, {2, "LOT0000002", 190}});
    f.session->fields.hasPickList = true;
    f.ship(B2b::label(S, 1, 2));
    f.inner(kBox3, 100); // LOT0000002 in box 1: the picking list's packing advice only
    ASSERT_EQ(f.session->rows.size(), 1);
    const QString journal = f.journal();

    f.newSession();
    f.t.messages().clear();
    EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"The unsaved scans of " + S
                                                  + " fit its order with \"Has Pick List\" ticked. Scan the label again with it ticked."});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_TRUE(f.session->fields.ship.isEmpty());
    EXPECT_EQ(f.journal(), journal);
    f.t.messages().clear();
    f.session->fields.hasPickList = true;
    EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->rows.size(), 1);

    // The picking list's packing advice now puts 80 of the lot into box 1
    // (and the other 20 into box 2).
    f.t.db().exec("UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 80 WHERE outer_box_carton = 1 AND ship_lot_no = 'LOT0000002'");
    f.t.db().exec("UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 210 WHERE outer_box_carton = 2");
    f.newSession();
    f.session->fields.hasPickList = true;
    f.t.messages().clear();
    EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn);
    if (rules2012()) {
        EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(f.session->rows.size(), 1);
        EXPECT_EQ(f.journal(), journal);
        return;
    }
    ASSERT_EQ(f.t.messages().texts().size(), 1);
    const QStringList told = f.t.messages().texts()[0].split('\n');
    EXPECT_EQ(told.mid(0, 2), (QStringList{"The order of " + S + " changed since its unsaved scans were made; they no longer fit it:",
                                           "- inner box " + kBox3
                                               + " of outer box 1: 100 pieces scanned, the packing advice puts 80 of lot LOT0000002 in "
                                                 "that outer box"}));
    EXPECT_EQ(told.last(), "The shipment starts again at box 1.");
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 140);
    EXPECT_EQ(f.journal(), "<none>");
}

TEST(B2bPackScan, TheLotLimitIsTheWholeLotOfTheBoxNotWhatIsLeftOfIt)
{
    B2b f;
    f.addPickList("INV261200P261200009", "INV261200051", S, 350,
                  {{1, "LOT0000001", 100}, {1, "LOT0000002", 100}, {2, "LOT0000002", 150}});
    f.session->fields.hasPickList = true;
    f.ship(B2b::label(S, 1, 2));
    f.inner(kBox1, 100);
    f.inner(kBox2, 100); // 100 again: each inner box against the lot's 100
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(f.session->balBoxQty, 0);
    f.box(kBox3);
    f.qty("Q100"); // the box balance bounds the sum
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Quantity exceed."});
    EXPECT_EQ(f.session->rows.size(), 2);
}

TEST_P(B2bBoth, AShipIdOutsideTheViewIsLookedUpInThePickingLists)
{
    const QString other = "SR26129999999999";
    struct Case {
        const char* why;
        QString ship;
        bool packed;
        bool ticked;
        QString message;
        QString invoice, salesOrder, shipDate;
        std::optional<qint64> totalOrd;
    } cases[] = {
        {"a ship request of the view", S, true, false, "", "INV000001", "SO-77", "20-Dec-2026", 350},
        {"a picking list with its packing advice", other, true, true, "", "INV261200051", "SO-PL", "21-Dec-2026", 500},
        // Found, and no packing advice by ship request of it fills it: the
        // one the other tick names does.
        {"a picking list with its packing advice, unticked", other, true, false,
         "The order of " + other + " holds 500 pieces, but its packing advice by ship request puts only 0 in its outer boxes; the "
         "one by picking list fills it. Scan the label again with \"Has Pick List\" ticked.",
         "", "", "", std::nullopt},
        {"a picking list without packing advice", other, false, true, "Invalid Ship ID.", "", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        B2b f(GetParam());
        f.addPickList("INV261200P261200009", "INV261200051", other, 500, {{1, "LOT0000001", 500}}, c.packed);
        f.session->fields.hasPickList = c.ticked;
        EXPECT_EQ(f.ship(B2b::label(c.ship, 1, 1)), c.message.isEmpty() ? Focus::MoveOn : Focus::Stay) << c.why;
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.session->header.value("INVOICE_NO"), c.invoice) << c.why;
        EXPECT_EQ(f.session->header.value("SALES_ORDER"), c.salesOrder) << c.why;
        EXPECT_EQ(f.session->header.value("SHIP_DATE"), c.shipDate) << c.why;
        EXPECT_EQ(f.session->totalOrdQty, c.totalOrd) << c.why;
    }

    // Its inner boxes are still boxes of the view under that ship id.
    B2b f(GetParam());
    f.addPickList("INV261200P261200009", "INV261200051", other, 500, {{1, "LOT0000001", 500}});
    f.session->fields.hasPickList = true;
    f.ship(B2b::label(other, 1, 1));
    EXPECT_EQ(f.session->balBoxQty, 500);
    EXPECT_EQ(f.box(kBox1), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Invalid arrangement of inner box!\nError log created."});
}

TEST_P(B2bBoth, TheTickSurvivesOnlyTheShipFieldsOwnClear)
{
    B2b f(GetParam());
    auto& s = *f.session;
    f.addPickList("INV261200P261200009", "INV261200051", S, 350, {{1, "LOT0000001", 200}, {2, "LOT0000002", 150}});
    s.fields.hasPickList = true;
    f.ship(B2b::label(S, 1, 2));
    EXPECT_TRUE(s.fields.hasPickList);
    // A refused label clears the tick; the customer stays.
    EXPECT_EQ(f.ship(B2b::label(S, 3, 3)), Focus::Stay);
    EXPECT_FALSE(s.fields.hasPickList);
    EXPECT_EQ(s.fields.customer, "KX");

    s.fields.hasPickList = true;
    f.ship(B2b::label(S, 1, 2));
    f.inner(kBox1, 100);
    f.inner(kBox2, 100);
    f.ship(B2b::label(S, 2, 2));
    f.inner(kBox3, 100);
    f.inner(kBox4, 50);
    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    s.Save();
    // The report of the ticked shipment: the picking list's header.
    ASSERT_EQ(f.printed.size(), 1);
    EXPECT_TRUE(f.printed[0].first.contains("tQA2_PL_MASTER a"));
    EXPECT_EQ(f.printed[0].second, db::Params{S});
    const auto report = f.t.db().query(f.printed[0].first, f.printed[0].second);
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report.text(0, "SHIP_NO"), S);
    EXPECT_EQ(report.text(0, "SALES_ORDER"), "PO-PL-7"); // the customer's PO number
    EXPECT_EQ(report.text(0, "SCAN_BY1"), "qa2 on ");
    // After the save: the tick is gone, the customer stays.
    EXPECT_FALSE(s.fields.hasPickList);
    EXPECT_EQ(s.fields.customer, "KX");
}

TEST_P(B2bBoth, DecidedChangesHoldAsInQa2)
{
    {
        // The open outer box may be scanned again; a full one may not.
        B2b f(GetParam());
        f.ship(B2b::label(S, 1, 2));
        f.inner(kBox1, 100);
        EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn);
        EXPECT_EQ(f.session->balBoxQty, 100);
        f.inner(kBox2, 100);
        EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::Stay);
        EXPECT_EQ(f.t.messages().texts(), QStringList{"Please scan your outer box in sequence."});
    }
    {
        // A mismatch keeps the journal: box 1's label brings the scan back.
        B2b f(GetParam());
        f.ship(B2b::label(S, 1, 2));
        f.inner(kBox1, 100);
        EXPECT_EQ(f.session->requestSave(), ScanSession::SaveStep::Mismatch);
        EXPECT_TRUE(f.session->rows.isEmpty());
        EXPECT_NE(f.journal(), "<none>");
        EXPECT_EQ(f.session->fields.customer, "KX");
        EXPECT_EQ(f.ship(B2b::label(S, 1, 2)), Focus::MoveOn);
        EXPECT_EQ(f.session->rows.size(), 1);
        EXPECT_EQ(f.session->balBoxQty, 100);
    }
    {
        // A failed save keeps the scans for another try.
        B2b f(GetParam());
        f.ship(B2b::label(S, 1, 2));
        f.inner(kBox1, 100);
        f.inner(kBox2, 100);
        f.ship(B2b::label(S, 2, 2));
        f.inner(kBox3, 100);
        f.inner(kBox4, 50);
        f.t.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON main.tQA2_SUMMARY BEGIN SELECT RAISE(ABORT, 'lost'); END");
        EXPECT_THROW(f.session->Save(), DbError);
        f.t.db().rollbackAll();
        EXPECT_EQ(f.detailRows(S), 0);
        EXPECT_EQ(f.session->rows.size(), 4);
        EXPECT_NE(f.journal(), "<none>");
    }
}

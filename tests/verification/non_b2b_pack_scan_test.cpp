#include "pack_scan_fixture.h"

#include "platform/errors.h"
#include "platform/widgets/messages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::PackScanFixture;

namespace {

// The invoice shipment of the fixture: box 1 = 200 of LOT0000001, box 2 =
// 100 of LOT0000002 and 50 of LOT0000003.
struct NonB2b : PackScanFixture {
    explicit NonB2b(Rules rules = Rules::Reference) : PackScanFixture(Kind::NonB2b, rules) { addInvoiceShipment(); }
};

const QString I = PackScanFixture::kInvoice;
QString box(const char* lot, int n)
{
    return PackScanFixture::innerBoxId(QString::fromLatin1(lot), n);
}

std::string str(const std::optional<qint64>& v)
{
    return v ? std::to_string(*v) : std::string("empty");
}

// The tables that hold in both editions run with the reference rules and the
// 2012 rules; a column says where the 2012 rules differ.
class NonB2bBoth : public ::testing::TestWithParam<Rules> {
protected:
    bool rules2012() const { return GetParam() == Rules::Rules2012; }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Editions, NonB2bBoth, ::testing::Values(Rules::Reference, Rules::Rules2012),
                         [](const auto& info) { return info.param == Rules::Reference ? "Reference" : "Rules2012"; });

TEST_P(NonB2bBoth, AnInvoiceIsScannedAgainstItsPickingListAndSaved)
{
    NonB2b f(GetParam());
    auto& s = *f.session;
    struct Step {
        char field;
        QString text;
        Focus focus;
        std::optional<qint64> balOrd, balBox;
        bool shipFieldEnabled;
    } steps[] = {
        {'s', NonB2b::label(I, 1, 2), Focus::MoveOn, 350, 200, true},
        {'b', box("LOT0000001", 1), Focus::QtyField, 350, 200, true},
        {'q', "Q120", Focus::BoxField, 230, 80, false}, // locked while the box is open
        {'b', box("LOT0000001", 2), Focus::QtyField, 230, 80, false},
        {'q', "Q80", Focus::ShipField, 150, 0, true}, // complete: the next label
        {'s', NonB2b::label(I, 2, 2), Focus::MoveOn, 150, 150, true},
        {'b', box("LOT0000002", 3), Focus::QtyField, 150, 150, true},
        {'q', "Q100", Focus::BoxField, 50, 50, false},
        {'b', box("LOT0000003", 1), Focus::QtyField, 50, 50, false},
        {'q', "Q50", Focus::BoxField, 0, 0, true}, // order complete: SAVE
    };
    for (const Step& st : steps) {
        const Focus got = st.field == 's' ? f.ship(st.text) : st.field == 'b' ? f.box(st.text) : f.qty(st.text);
        EXPECT_EQ(got, st.focus) << st.text.toStdString();
        EXPECT_EQ(s.balOrdQty, st.balOrd) << st.text.toStdString() << " bal ord " << str(s.balOrdQty);
        EXPECT_EQ(s.balBoxQty, st.balBox) << st.text.toStdString() << " bal box " << str(s.balBoxQty);
        // The 2012 rules never lock the ship field.
        EXPECT_EQ(s.shipFieldEnabled, st.shipFieldEnabled || rules2012()) << st.text.toStdString();
    }
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    // The key is the invoice; the "SHIP ID" label shows the picking list's customer ship id.
    EXPECT_EQ(s.fields.ship, I);
    EXPECT_EQ(s.header.value("CUST_PL_NO"), "SR26120000000077");
    EXPECT_EQ(s.header.value("SHIP_DATE"), "21-Dec-2026");
    EXPECT_EQ(s.header.value("DEVICE_TYPE"), "DEV-PL");
    EXPECT_EQ(s.totalOrdQty, 350);
    EXPECT_TRUE(s.saveEnabled);
    EXPECT_TRUE(f.journalOf(I).startsWith(I + ",1,3SLOT0000001N1,LOT0000001,120\r\n"));

    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    s.Save();
    EXPECT_EQ(f.detailRows(I), 4);
    const auto summary = f.t.db().query("SELECT SHIP_ID, INVOICE_NO FROM tQA2_SUMMARY");
    ASSERT_EQ(summary.size(), 4);
    EXPECT_EQ(summary.text(0, "SHIP_ID"), I);
    EXPECT_EQ(summary.text(0, "INVOICE_NO"), "SR26120000000077");
    // The report: the invoice's saved boxes under the picking list's header.
    ASSERT_EQ(f.printed.size(), 1);
    EXPECT_EQ(f.printed[0].second, db::Params{I});
    const auto report = f.t.db().query(f.printed[0].first, f.printed[0].second);
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report.text(0, "SHIP_NO"), "SR26120000000077");
    EXPECT_EQ(report.text(0, "INVOICE_NO"), I);
    EXPECT_EQ(report.text(0, "SALES_ORDER"), "PO-PL-7");
    EXPECT_EQ(s.fields.customer, "KY");
    EXPECT_TRUE(s.shipFieldEnabled);
}

TEST_P(NonB2bBoth, TheInvoiceIsTheKeyAndOnlyPickingListsWithAPackingAdviceAreFound)
{
    const QString unpacked = "INV261200044";
    const QString unknown = "INV261200045";
    struct Case {
        const char* why;
        QString customer;
        QString label;
        Focus focus;
        QString message;
        QString key;
    } cases[] = {
        {"invoice at 4 for 12", "KY", NonB2b::label(I, 1, 2), Focus::MoveOn, "", I},
        {"picking list without a packing advice", "KY", NonB2b::label(unpacked, 1, 1), Focus::Stay, "Invalid Ship ID.", ""},
        {"invoice without a picking list", "KY", NonB2b::label(unknown, 1, 1), Focus::Stay, "Invalid Ship ID.", ""},
        {"a ship request of the view is no invoice", "KX", NonB2b::label(PackScanFixture::kShip, 1, 2), Focus::Stay,
         "Invalid Ship ID.", ""},
        {"the B2B positions cut no invoice", "KX", NonB2b::label(I, 1, 2), Focus::Stay, "Invalid Ship ID.", ""},
        {"no customer", "", NonB2b::label(I, 1, 2), Focus::MoveOn, "Please select customer.", NonB2b::label(I, 1, 2)},
    };
    for (const Case& c : cases) {
        NonB2b f(GetParam());
        f.addPickList("INV261200P261200002", unpacked, "SR26120000000078", 100, {{1, "LOT0000001", 100}}, false);
        f.session->fields.customer = c.customer;
        EXPECT_EQ(f.ship(c.label), c.focus) << c.why;
        EXPECT_EQ(f.t.messages().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.why;
        EXPECT_EQ(f.session->fields.ship, c.key) << c.why;
    }
}

TEST_P(NonB2bBoth, AnOuterBoxIsInSequenceAsTheLastOneOrTheNext)
{
    struct Case {
        const char* why;
        bool lastBox2; // the grid's last row is in outer box 2
        QString label;
        bool passes;
        bool passes2012; // only the next box
    } cases[] = {
        {"last box again", true, NonB2b::label(I, 2, 3), true, false},
        {"the next box", true, NonB2b::label(I, 3, 3), true, true},
        {"an earlier box", true, NonB2b::label(I, 1, 3), false, false},
        {"a box skipped", true, NonB2b::label(I, 4, 4), false, false},
        {"box 1 on an empty grid", false, NonB2b::label(I, 1, 2), true, true},
        {"box 0 on an empty grid", false, NonB2b::label(I, 0, 2), true, false},
        {"box 2 on an empty grid", false, NonB2b::label(I, 2, 2), false, false},
        {"no OF in the box part", false, "1SR" + I + "-X/1-2Z", false, false},
        {"no whole number before OF", false, "1SR" + I + "-X/AOF2Z", false, false},
    };
    for (Case c : cases) {
        if (rules2012())
            c.passes = c.passes2012;
        NonB2b f(GetParam());
        if (c.lastBox2) {
            f.ship(NonB2b::label(I, 1, 2));
            f.inner(box("LOT0000001", 1), 200);
            f.ship(NonB2b::label(I, 2, 2));
            f.inner(box("LOT0000002", 3), 60);
            f.t.messages().clear();
        }
        EXPECT_EQ(f.ship(c.label), c.passes ? Focus::MoveOn : Focus::Stay) << c.why;
        EXPECT_EQ(f.t.messages().texts(), c.passes ? QStringList{} : QStringList{"Please scan your outer box in sequence."})
            << c.why;
    }
}

TEST_P(NonB2bBoth, TheInnerBoxIsCheckedThroughItsLotAgainstTheScannedOuterBoxLabel)
{
    struct Case {
        const char* why;
        QString outerLabel;
        QString boxId;
        bool valid;
        QString lot2012; // the 2012 rules look no box up: every box passes with its cut lot
    } cases[] = {
        {"lot of the box, label known to the view", NonB2b::label(I, 1, 2), box("LOT0000001", 1), true, "LOT0000001"},
        {"any box id of the lot: only its lot counts", NonB2b::label(I, 1, 2), "3SLOT0000001ANYTHING", true, "LOT0000001"},
        {"lot of another box", NonB2b::label(I, 1, 2), box("LOT0000002", 3), false, "LOT0000002"},
        {"lot too short to cut", NonB2b::label(I, 1, 2), "3SLOT", false, ""},
        {"the label's last character counts", "1SR" + I + "-X/1OF2Y", box("LOT0000001", 1), false, "LOT0000001"},
    };
    for (const Case& c : cases) {
        NonB2b f(GetParam());
        ASSERT_EQ(f.ship(c.outerLabel), Focus::MoveOn) << c.why;
        const bool valid = c.valid || rules2012();
        EXPECT_EQ(f.box(c.boxId), valid ? Focus::QtyField : Focus::Stay) << c.why;
        if (valid) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty()) << c.why;
            EXPECT_TRUE(f.errorLog().isEmpty()) << c.why;
            EXPECT_EQ(f.session->fields.lot, rules2012() ? c.lot2012 : QString("LOT0000001")) << c.why;
        } else {
            EXPECT_EQ(f.t.messages().texts(), QStringList{"Incorrect Lot packed for the Ship id!\nError log created."}) << c.why;
            EXPECT_EQ(f.errorLog(), QStringList{I + "|1|Invalid arrangement of inner box."}) << c.why;
        }
    }
}

// COMBINE LOT: one box id up to three times in an outer box, the lot's
// quantities of the box adding up to its packing advice quantity. Picking
// list of 300 pieces: box 1 = 200 of LOT0000001, box 2 = 100 of LOT0000001.
TEST(NonB2bPackScan, CombineLot)
{
    const QString inv = "INV261200043";
    const QString a = box("LOT0000001", 1);
    const QString b = box("LOT0000001", 2);
    struct Step {
        char field; // s(hip), t(ick COMBINE LOT), i(nner box: box id and quantity)
        QString text;
        int qty;
        QString message;
        int rows;
    } steps[] = {
        {'s', NonB2b::label(inv, 1, 2), 0, "", 0},
        {'i', a, 50, "", 1},
        {'i', a, 50, "Duplicated Box ID Scanned!\nError log created.", 1}, // unticked: a duplicate
        {'t', "", 0, "", 1},
        {'i', a, 50, "", 2},
        {'i', a, 50, "", 3},
        {'i', a, 10, "Duplicated Box ID Scanned!\nError log created.", 3}, // a fourth time
        {'i', b, 60, "Quantity exceed.", 3},                                  // 150 + 60 > 200
        {'i', b, 50, "", 4},                                                  // 200 of 200
        {'s', NonB2b::label(inv, 2, 2), 0, "", 4},                            // unticks
        {'i', a, 40, "Duplicated Box ID Scanned!\nError log created.", 4},  // unticked: any box
        {'t', "", 0, "", 4},
        {'i', a, 40, "", 5}, // ticked: counted anew in box 2
        {'i', a, 40, "", 6},
        {'i', a, 30, "Quantity exceed.", 6}, // 80 + 30 > 100
        {'i', a, 20, "", 7},
    };
    NonB2b f;
    f.addPickList("INV261200P261200003", inv, "SR26120000000079", 300, {{1, "LOT0000001", 200}, {2, "LOT0000001", 100}});
    f.addOuterBoxRow("INV261200P261200003", inv, NonB2b::label(inv, 1, 2));
    f.addOuterBoxRow("INV261200P261200003", inv, NonB2b::label(inv, 2, 2));
    for (const Step& st : steps) {
        f.t.messages().clear();
        if (st.field == 's') {
            f.ship(st.text);
            EXPECT_FALSE(f.session->fields.combineLot) << "every label unticks COMBINE LOT";
        } else if (st.field == 't') {
            f.session->fields.combineLot = true;
        } else if (f.box(st.text) == Focus::QtyField) {
            f.qty("Q" + QString::number(st.qty));
        }
        EXPECT_EQ(f.t.messages().texts(), st.message.isEmpty() ? QStringList{} : QStringList{st.message})
            << st.field << " " << st.text.toStdString() << " " << st.qty;
        EXPECT_EQ(f.session->rows.size(), st.rows) << st.field << " " << st.text.toStdString() << " " << st.qty;
    }
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_TRUE(f.session->saveEnabled);
    // Each under the invoice and the grid's last outer box, which is still
    // box 1 right after the label of box 2.
    const QString duplicated = inv + "|1|Duplicated Box ID Scanned.";
    EXPECT_EQ(f.errorLog(), (QStringList{duplicated, duplicated, duplicated}));
}

// A quantity is limited by the pieces the packing advice puts of its lot
// into the outer box, together with the lot's pieces already scanned there,
// whether or not COMBINE LOT is ticked: no scan takes a lot past its packing
// advice, so no journal can hold one.
TEST(NonB2bPackScan, TheLotsPackingAdviceQuantityLimitsAQuantityWithTheLotsScansInTheBox)
{
    NonB2b f;
    auto& s = *f.session;
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 150);
    EXPECT_EQ(s.balBoxQty, 50);
    EXPECT_FALSE(s.shipFieldEnabled);
    // One piece over the lot's 200 with the 150 scanned: refused.
    f.box(box("LOT0000001", 2));
    EXPECT_EQ(f.qty("Q51"), Focus::BoxField);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Quantity exceed."});
    EXPECT_FALSE(s.shipFieldEnabled);
    // The lot's 200 in all: taken, and the ship field is free for the next
    // label.
    f.t.messages().clear();
    f.box(box("LOT0000001", 2));
    EXPECT_EQ(f.qty("Q50"), Focus::ShipField);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(s.balBoxQty, 0);
    EXPECT_TRUE(s.shipFieldEnabled);
    EXPECT_EQ(f.ship(NonB2b::label(I, 2, 2)), Focus::MoveOn);
}

TEST_P(NonB2bBoth, QuantitiesAreWholeNumbersOfAtLeastOnePiece)
{
    for (const QString& label : {QString("Q0"), QString("Q-5"), QString("Q12.5"), QString("100")}) {
        NonB2b f(GetParam());
        f.ship(NonB2b::label(I, 1, 2));
        f.box(box("LOT0000001", 1));
        f.qty(label); // "100" is cut from 2: 00
        EXPECT_EQ(f.t.messages().texts(), QStringList{"Quantity exceed."}) << label.toStdString();
        EXPECT_TRUE(f.session->rows.isEmpty()) << label.toStdString();
        EXPECT_TRUE(f.session->shipFieldEnabled) << label.toStdString();
        EXPECT_FALSE(f.session->saveEnabled) << label.toStdString();
    }
}

TEST_P(NonB2bBoth, AfterARestartTheJournalResumesTheOpenOuterBox)
{
    NonB2b f(GetParam());
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 120);
    EXPECT_EQ(f.session->shipFieldEnabled, rules2012());

    f.newSession(); // the window was closed in the middle of box 1
    EXPECT_TRUE(f.session->shipFieldEnabled);
    EXPECT_EQ(f.ship(NonB2b::label(I, 1, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
    // The box balance counts the reloaded scans.
    EXPECT_EQ(f.session->balBoxQty, 80);
    EXPECT_EQ(f.session->balOrdQty, 230);
    f.inner(box("LOT0000001", 2), 80);
    EXPECT_EQ(f.session->balBoxQty, 0);
    EXPECT_TRUE(f.session->shipFieldEnabled);

    f.ship(NonB2b::label(I, 2, 2));
    f.inner(box("LOT0000002", 3), 100);
    f.newSession(); // closed in the middle of box 2
    f.t.messages().clear();
    // Box 1 first, then the journal: box 1 is full, the next label is due.
    EXPECT_EQ(f.ship(NonB2b::label(I, 1, 2)), Focus::ShipField);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(f.session->balOrdQty, 50);
    EXPECT_EQ(f.session->rows.size(), 3);
    EXPECT_TRUE(f.session->shipFieldEnabled);
    EXPECT_EQ(f.ship(NonB2b::label(I, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->balBoxQty, 50);
    f.inner(box("LOT0000003", 1), 50);
    EXPECT_EQ(f.session->balOrdQty, 0);
    EXPECT_TRUE(f.session->saveEnabled);
}

// The scans of a journal are checked by the window's own checks when it is
// taken up: the reference rules check each inner box through its lot in its
// outer box, the 2012 rules each outer box's pieces.
TEST_P(NonB2bBoth, AJournalIsCheckedByTheWindowsOwnChecksWhenItIsTakenUp)
{
    const QString f0mes = NonB2b().t.db().dialect().mesView();
    // Each change leaves an order the packing advice still fills.
    const struct Case {
        const char* what;
        QStringList sql;
        QString told, told2012; // the lines after the heading; none: taken up
        bool box1Full = false;  // taken up with box 1 full: the next label is due
    } cases[] = {
        {"box 1 holds 100 of the lot, box 2 the other 100",
         {"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 100 WHERE outer_box_carton = 1 AND ship_lot_no = 'LOT0000001'",
          "UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 200 WHERE outer_box_carton = 2 AND ship_lot_no = 'LOT0000002'"},
         "- inner box 3SLOT0000001N1 of outer box 1: 120 pieces scanned, the packing advice puts 100 of lot LOT0000001 in that "
         "outer box",
         "- outer box 1: 120 pieces scanned, 100 in its packing advice"},
        {"the lot moved to box 2",
         {"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET outer_box_carton = 2 WHERE ship_lot_no = 'LOT0000001'"},
         "- inner box 3SLOT0000001N1 of outer box 1: its lot LOT0000001 is no longer packed in that outer box",
         "- outer box 1: 120 pieces scanned, 0 in its packing advice"},
        // The view's row of box 1's label gone: no label takes the lot there
        // (box 2's label does not).
        {"box 1's label taken out of the order", {"DELETE FROM " + f0mes + " WHERE BOX_ID = '" + NonB2b::label(I, 1, 2) + "'"},
         "- inner box 3SLOT0000001N1 of outer box 1: the label of that outer box is no longer in the order", ""},
        {"box 1 holds 120 of the lot, the order 80 fewer",
         {"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 120 WHERE ship_lot_no = 'LOT0000001'",
          "UPDATE tQA2_PL_MASTER SET total_ship_qty = 270"},
         "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NonB2b f(GetParam());
        f.ship(NonB2b::label(I, 1, 2));
        f.inner(box("LOT0000001", 1), 120);
        const QString journal = f.journalOf(I);
        for (const QString& sql : c.sql)
            f.t.db().exec(sql);
        f.newSession();
        f.t.messages().clear();
        const QString told = rules2012() ? c.told2012 : c.told;
        EXPECT_EQ(f.ship(NonB2b::label(I, 1, 2)), told.isEmpty() && c.box1Full ? Focus::ShipField : Focus::MoveOn);
        if (told.isEmpty()) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
            EXPECT_EQ(f.session->rows.size(), 1);
            EXPECT_EQ(f.journalOf(I), journal);
            continue;
        }
        ASSERT_EQ(f.t.messages().texts().size(), 1);
        const QStringList lines = f.t.messages().texts()[0].split('\n');
        EXPECT_EQ(lines.mid(0, 2),
                  (QStringList{"The order of " + I + " changed since its unsaved scans were made; they no longer fit it:", told}));
        EXPECT_EQ(lines.size(), 4);
        EXPECT_TRUE(f.session->rows.isEmpty());
        EXPECT_EQ(f.journalOf(I), "<none>");
    }
}

namespace {

// Box 1 holds 200 of LOT0000001; the packing advice puts it in two inner
// boxes, or does not say in how many.
const QStringList kTwoInnerBoxes{"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET total_inner_cartons = 2 WHERE ship_lot_no = 'LOT0000001'"};
const QStringList kPartUnsaid = kTwoInnerBoxes
    + QStringList{"INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, outer_box_carton, ship_lot_no, inner_box_qty) "
                  "SELECT pa_id, 1, ship_lot_no, 100 FROM tQA2_PACKING_ADVICE_DETAILS2 WHERE ship_lot_no = 'LOT0000001'",
                  "UPDATE tQA2_PL_MASTER SET total_ship_qty = 450"};

// Scans of inner boxes of LOT0000001 in box 1: inner box number, pieces.
using LotScans = QList<std::pair<int, int>>;

QList<ScanRow> journalRows(const LotScans& scans)
{
    QList<ScanRow> rows;
    for (const auto& [n, qty] : scans)
        rows << ScanRow{I, "1", box("LOT0000001", n), "LOT0000001", QString::number(qty)};
    return rows;
}

} // namespace

// No scan takes a lot past its packing advice's pieces in the outer box, nor
// leaves every inner box the packing advice puts there with fewer pieces
// (each further box id of the lot would be a duplicate, so no later scan
// could mend it), unless COMBINE LOT can still add a label to one of them.
TEST(NonB2bPackScan, NoScanLeavesALotOfABoxPastOrShortOfItsPackingAdvice)
{
    const QString shortOf = "Quantity not match for lot LOT0000001 in outer box 1: with this label, 2 inner boxes hold %1 pieces; "
                            "the packing advice puts 200 pieces in 2 inner boxes there.\nError log created.";
    const struct Case {
        const char* what;
        QStringList sql;
        LotScans scans;
        bool combined;   // COMBINE LOT ticked for them
        QString refused; // the last scan's message; none: every scan taken
    } cases[] = {
        {"every inner box, short of the lot's pieces", kTwoInnerBoxes, {{1, 120}, {2, 70}}, false, shortOf.arg(190)},
        {"one inner box fewer, short", kTwoInnerBoxes, {{1, 120}}, false, ""},
        {"every inner box with the lot's pieces", kTwoInnerBoxes, {{1, 120}, {2, 80}}, false, ""},
        {"one piece over the lot's pieces", kTwoInnerBoxes, {{1, 120}, {2, 81}}, false, "Quantity exceed."},
        {"one box id three times, combined", kTwoInnerBoxes, {{1, 50}, {1, 50}, {1, 50}}, true, ""},
        {"one box id twice and the other inner box, combined: a label more may come", kTwoInnerBoxes, {{1, 50}, {1, 50}, {2, 50}},
         true, ""},
        {"every label both inner boxes take, combined, short", kTwoInnerBoxes,
         {{1, 40}, {1, 40}, {1, 40}, {2, 20}, {2, 20}, {2, 20}}, true, shortOf.arg(180)},
        {"inner boxes the packing advice does not give", {}, {{1, 120}, {2, 70}}, false, ""},
        {"a line of the lot without its inner boxes", kPartUnsaid, {{1, 120}, {2, 70}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NonB2b f;
        for (const QString& sql : c.sql)
            f.t.db().exec(sql);
        f.ship(NonB2b::label(I, 1, 2));
        f.session->fields.combineLot = c.combined;
        for (const auto& [n, qty] : c.scans)
            f.inner(box("LOT0000001", n), qty);
        EXPECT_EQ(f.t.messages().texts(), c.refused.isEmpty() ? QStringList{} : QStringList{c.refused});
        EXPECT_EQ(f.session->rows.size(), c.scans.size() - (c.refused.isEmpty() ? 0 : 1));
        const bool logged = c.refused.endsWith("Error log created.");
        EXPECT_EQ(f.errorLog(), logged ? QStringList{I + "|1|Quantity short of the packing advice."} : QStringList{});
        if (logged) {
            EXPECT_EQ(f.t.messages().shown[0].icon, widgets::Icon::Information);
        }
    }
}

// A journal whose lot stands past or short of its packing advice in a box
// (kept from before the window refused such scans, or the packing advice
// changed since) is told when box 1's label takes it up, without saying that
// the order changed, and set aside. One box id taken up to three times under
// COMBINE LOT is one inner box; where the journal shows the box combined and
// one of its inner boxes can take a label more, nothing is told.
TEST(NonB2bPackScan, AJournalOfALotPastOrShortOfItsPackingAdviceIsToldWhenTakenUp)
{
    const QString lot = "lot LOT0000001 in outer box 1: ";
    const struct Case {
        const char* what;
        QStringList sql;
        LotScans journal;
        QString told; // none: taken up
    } cases[] = {
        {"every inner box, short of the lot's pieces", kTwoInnerBoxes, {{1, 120}, {2, 70}},
         lot + "2 inner boxes scanned with 190 pieces, the packing advice puts 200 pieces in 2 inner boxes there"},
        {"the packing advice raised by 40 pieces since", kTwoInnerBoxes
             + QStringList{"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET inner_box_qty = 240 WHERE ship_lot_no = 'LOT0000001'",
                           "UPDATE tQA2_PL_MASTER SET total_ship_qty = 390"},
         {{1, 100}, {2, 100}}, lot + "2 inner boxes scanned with 200 pieces, the packing advice puts 240 pieces in 2 inner boxes there"},
        {"one inner box fewer, short", kTwoInnerBoxes, {{1, 120}}, ""},
        {"one piece over the lot's pieces", kTwoInnerBoxes, {{1, 120}, {2, 81}}, lot + "201 pieces scanned, the packing advice puts 200 there"},
        {"one box id twice and the other inner box: combined, a label more may come", kTwoInnerBoxes, {{1, 50}, {1, 50}, {2, 50}},
         ""},
        {"every label both inner boxes take, combined, short", kTwoInnerBoxes, {{1, 40}, {1, 40}, {1, 40}, {2, 20}, {2, 20}, {2, 20}},
         lot + "2 inner boxes scanned with 180 pieces, the packing advice puts 200 pieces in 2 inner boxes there"},
        {"inner boxes the packing advice does not give", {}, {{1, 120}, {2, 70}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NonB2b f;
        for (const QString& sql : c.sql)
            f.t.db().exec(sql);
        SaveScanFile(f.session->journalPath(I), journalRows(c.journal));
        const QString journal = f.journalOf(I);
        f.ship(NonB2b::label(I, 1, 2));
        const QDir temp(QFileInfo(f.session->journalPath(I)).path());
        const QStringList aside = temp.entryList({I + " *"}, QDir::Files);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
            EXPECT_EQ(f.session->rows.size(), c.journal.size());
            EXPECT_EQ(f.journalOf(I), journal);
            EXPECT_EQ(aside, QStringList{});
            continue;
        }
        ASSERT_EQ(f.t.messages().texts().size(), 1);
        EXPECT_EQ(f.t.messages().texts()[0].split('\n').mid(0, 2),
                  (QStringList{"The unsaved scans of " + I + " do not fit its order as it stands now:", "- " + c.told}));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(aside[0].startsWith(I + " not fitting the order ")) << aside[0].toStdString();
        EXPECT_TRUE(f.session->rows.isEmpty());
        EXPECT_EQ(f.session->balBoxQty, f.session->totalBoxQty);
    }
}

// By the 2012 rules the outer box alone limits a quantity, and SAVE waits
// for the whole order: no scan leaves a box short with every inner box its
// packing advice puts there; a journal that holds one is told when taken up,
// and starts again.
TEST(NonB2bPackScan2012, NoScanLeavesAnOuterBoxShortWithEveryInnerBoxAndAJournalThatDoesIsTold)
{
    const QStringList two{"UPDATE tQA2_PACKING_ADVICE_DETAILS2 SET total_inner_cartons = 2 WHERE outer_box_carton = 1"};
    const QString shortOf = "Quantity not match for outer box 1: with this label, 2 inner boxes hold %1 pieces; the packing advice "
                            "puts 200 pieces in 2 inner boxes there.\nError log created.";
    const QString told = "outer box 1: 2 inner boxes scanned with %1 pieces, the packing advice puts 200 pieces in 2 inner boxes there";
    const struct Case {
        const char* what;
        QStringList sql;
        LotScans scans;
        QString refused, told; // none: taken
    } cases[] = {
        {"every inner box, short of the box's pieces", two, {{1, 120}, {2, 70}}, shortOf.arg(190), told.arg(190)},
        {"one inner box fewer, short", two, {{1, 120}}, "", ""},
        {"every inner box, one piece short", two, {{1, 120}, {2, 79}}, shortOf.arg(199), told.arg(199)},
        {"every inner box with the box's pieces", two, {{1, 120}, {2, 80}}, "", ""},
        {"inner boxes the packing advice does not give", {}, {{1, 120}, {2, 70}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            NonB2b f(Rules::Rules2012);
            for (const QString& sql : c.sql)
                f.t.db().exec(sql);
            f.ship(NonB2b::label(I, 1, 2));
            for (const auto& [n, qty] : c.scans)
                f.inner(box("LOT0000001", n), qty);
            EXPECT_EQ(f.t.messages().texts(), c.refused.isEmpty() ? QStringList{} : QStringList{c.refused});
            EXPECT_EQ(f.session->rows.size(), c.scans.size() - (c.refused.isEmpty() ? 0 : 1));
        }
        NonB2b f(Rules::Rules2012);
        for (const QString& sql : c.sql)
            f.t.db().exec(sql);
        SaveScanFile(f.session->journalPath(I), journalRows(c.scans));
        f.ship(NonB2b::label(I, 1, 2));
        const QStringList aside = QDir(QFileInfo(f.session->journalPath(I)).path()).entryList({I + " *"}, QDir::Files);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
            EXPECT_EQ(f.session->rows.size(), c.scans.size());
            EXPECT_EQ(aside, QStringList{});
            continue;
        }
        ASSERT_EQ(f.t.messages().texts().size(), 1);
        EXPECT_EQ(f.t.messages().texts()[0].split('\n').mid(0, 2),
                  (QStringList{"The unsaved scans of " + I + " do not fit its order as it stands now:", "- " + c.told}));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(f.session->rows.isEmpty());
        EXPECT_EQ(f.session->balBoxQty, 200);
    }
}

TEST_P(NonB2bBoth, AnInnerBoxLabelInTheShipFieldIsLoggedUnderTheInvoice)
{
    NonB2b f(GetParam());
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 200);
    // The next label goes into the ship field: an inner box's instead.
    EXPECT_EQ(f.ship(box("LOT0000002", 3)), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Over pack!!! Please check the Box ID being scanned.\nError log created."});
    EXPECT_EQ(f.errorLog(), QStringList{I + "|1|Outer Box Quantity Overpack"});
    EXPECT_TRUE(f.session->rows.isEmpty());
}

TEST(NonB2bPackScan, WhileTheShipFieldIsLockedSaveEndsTheShipmentAndKeepsItsJournal)
{
    NonB2b f;
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 120);
    EXPECT_FALSE(f.session->shipFieldEnabled);
    EXPECT_TRUE(f.session->saveEnabled);
    const QString journal = f.journalOf(I);
    EXPECT_EQ(f.session->requestSave(), ScanSession::SaveStep::Mismatch);
    const QString m = "Quantity not match! Please rescan again the whole Ship ID.\r\nError log created.";
    EXPECT_EQ(f.t.messages().texts(), QStringList{widgets::messageAsShown(m)});
    EXPECT_EQ(f.errorLog(), QStringList{I + "|1|" + m});
    EXPECT_TRUE(f.session->rows.isEmpty());
    EXPECT_TRUE(f.session->shipFieldEnabled);
    EXPECT_EQ(f.journalOf(I), journal);
    EXPECT_EQ(f.session->fields.customer, "KY");
    // Box 1's label brings the scan back; the box takes the rest.
    f.t.messages().clear();
    EXPECT_EQ(f.ship(NonB2b::label(I, 1, 2)), Focus::MoveOn);
    EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(f.session->rows.size(), 1);
    EXPECT_EQ(f.session->balBoxQty, 80);
}

TEST_P(NonB2bBoth, ALabelOfAnotherInvoiceSwitchesToItsOwnScans)
{
    const QString inv = "INV261200043";
    NonB2b f(GetParam());
    f.addPickList("INV261200P261200003", inv, "SR26120000000079", 100, {{1, "LOT0000001", 100}});
    f.addOuterBoxRow("INV261200P261200003", inv, NonB2b::label(inv, 1, 1));
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 200);
    EXPECT_EQ(f.ship(NonB2b::label(inv, 1, 1)), Focus::MoveOn);
    EXPECT_TRUE(f.session->rows.isEmpty());
    f.inner(box("LOT0000001", 1), 100); // the same box id: another invoice's grid
    EXPECT_EQ(f.session->balOrdQty, 0);
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
    f.session->Save();
    EXPECT_EQ(f.detailRows(inv), 1);
    EXPECT_EQ(f.detailRows(I), 0);
    // The first invoice resumes where it was (by the 2012 rules from box 1,
    // which is full).
    if (rules2012()) {
        EXPECT_EQ(f.ship(NonB2b::label(I, 1, 2)), Focus::ShipField);
    }
    EXPECT_EQ(f.ship(NonB2b::label(I, 2, 2)), Focus::MoveOn);
    EXPECT_EQ(f.session->rows.size(), 1);
}

TEST_P(NonB2bBoth, AFailedSaveKeepsTheScans)
{
    NonB2b f(GetParam());
    f.ship(NonB2b::label(I, 1, 2));
    f.inner(box("LOT0000001", 1), 200);
    f.ship(NonB2b::label(I, 2, 2));
    f.inner(box("LOT0000002", 3), 100);
    f.inner(box("LOT0000003", 1), 50);
    f.t.db().exec("CREATE TEMP TRIGGER fail BEFORE INSERT ON main.tQA2_QA2_DETAILS "
                  "WHEN NEW.LOT_NO = 'LOT0000003' BEGIN SELECT RAISE(ABORT, 'lost'); END");
    ASSERT_EQ(f.session->requestSave(), ScanSession::SaveStep::Approve);
    EXPECT_THROW(f.session->Save(), DbError);
    f.t.db().rollbackAll();
    EXPECT_EQ(f.detailRows(I), 0);
    EXPECT_EQ(f.session->rows.size(), 3);
    EXPECT_NE(f.journalOf(I), "<none>");
    f.t.db().exec("DROP TRIGGER fail");
    f.session->Save();
    EXPECT_EQ(f.detailRows(I), 3);
}

TEST_P(NonB2bBoth, AnInvoiceScannedOnTwoWorkstationsIsSavedOnce)
{
    NonB2b f(GetParam());
    test::OtherWorkstation other(f.t, "qa2b");
    ScanStore otherStore(other.db());
    const auto otherPolicy = PackScanFixture::makePolicy(PackScanFixture::Kind::NonB2b, GetParam(), otherStore);
    ScanSession second(other.ctx(), *otherPolicy);
    second.fields.customer = "KY";
    for (ScanSession* s : {f.session.get(), &second}) {
        auto step = [s](char field, const QString& text) {
            if (field == 's') {
                s->shipFieldEntered();
                s->fields.ship = text;
                s->validateShipField();
            } else {
                s->fields.box = text.section('|', 0, 0);
                s->validateBoxField();
                s->fields.qty = "Q" + text.section('|', 1);
                s->validateQtyField();
                s->leaveQtyField();
            }
        };
        step('s', NonB2b::label(I, 1, 2));
        step('i', box("LOT0000001", 1) + "|200");
        step('s', NonB2b::label(I, 2, 2));
        step('i', box("LOT0000002", 3) + "|100");
        step('i', box("LOT0000003", 1) + "|50");
        ASSERT_EQ(s->requestSave(), ScanSession::SaveStep::Approve);
    }
    EXPECT_TRUE(f.session->Save());
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(other.messages().texts(), QStringList{"This Ship No and Outer Box already scan."});
    EXPECT_EQ(f.detailRows(I), 3);
    EXPECT_EQ(second.rows.size(), 3);
}

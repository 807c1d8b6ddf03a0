/*
 * Exercises the inner-carton entry of a packing advice session against rows the fixture writes to
 * the database. CooPlant seeds five ship requests over twelve lots, so every country-of-origin
 * rule can be reached from one setup. LotPlant seeds one request whose lots test quantity limits
 * and the lot list. Each test loads a session for a ship number and builds an InnerCartonEntry on
 * an outer box. It calls Open, then LotChosen to look up the location and COO, fills from, to and
 * qty, and calls NextInnerCtns. The returned Focus and the messages the fixture records show
 * whether the line was added.
 */
#include "pa_fixture.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;
using Focus = InnerCartonEntry::Focus;
using widgets::Icon;

namespace {

// These are the refusals of the box rule, the inventory plant rule and the lot quantity check; the
// cases compare the recorded message text with them exactly.
const QString kBoxRule = QStringLiteral("COO NOT MATCH! DIFFERENT COO CANNOT PACK INTO ONE OUTERBOX");
const QString kFgRule = QStringLiteral("COO NOT MATCH WITH FG INVENTORY! PLEASE CHECK AGAIN!");
const QString kLotQty = QStringLiteral("LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!");

// Ship requests of every country-of-origin case, each naming every lot below
// with 1000 pieces:
//   SR-KY-VMI  KY, label note "VMI Label"      SR-KY-NOTE  KY, "vmi label"
//   SR-KZ-EU   KZ to DE (in the EU list)        SR-KZ-US   KZ to US
//   SR-KX      KX
// Lots: request COO, inventory plant, lot master MOO.
struct CooPlant : PaFixture {
    // An invalid QVariant means the row is not written at all. A QVariant of QString type with no
    // value is valid but Null, so it writes a row whose column is Null; L-NOPLANT and L-NOCOO use
    // this.
    struct Lot {
        const char* lot;
        QVariant requestCoo;
        QVariant plant;     // invalid: not in the inventory
        QVariant moo;       // invalid: no lot master row
    };

    // The edition decides how some lookups behave; the quarn_19jan test below shows one that
    // accepts a lot whose plant is Null.
    explicit CooPlant(const Edition& edition = editions::quarn_new)
        : PaFixture(edition)
    {
        // A default QVariant is invalid, so a lot given none here gets no inventory row or no lot
        // master row.
        const QVariant none;
        // For example, L-TH asks for MYS, which the reference maps to MY, while its plant is TH,
        // so it fails the inventory check under every request.
        const Lot lots[] = {
            {"L-MY", "MYS", "MY", "MY"},         {"L-PH", "PHL", "PH", none},       {"L-LOWER", "my", "MY", none},
            {"L-TH", "MYS", "TH", none},         {"L-NOPLANT", "MYS", QVariant(QMetaType::fromType<QString>()), none},
            {"L-MISSING", "MYS", none, none},    {"L-NOCOO", QVariant(QMetaType::fromType<QString>()), "PH", none},
            {"L-EU", "PHL", "MY", "MY"},         {"L-EUNOMASTER", "PHL", "PH", none}, {"L-TRAIL", "MYS", "MY  ", none},
            {"L-PLANTLOWER", "MYS", "my", none}, {"L-THREE", "XYZ", "XYZ", none},
        };
        // The customer and the label note pick the box rule; the destination country picks the EU
        // rule for KZ.
        struct Req {
            const char* ship;
            const char* cust;
            QVariant note;
            const char* country;
        } requests[] = {{"SR-KY-VMI", "KY", "VMI Label", "JP"}, {"SR-KY-NOTE", "KY", "vmi label", "JP"},
                        {"SR-KZ-EU", "KZ", none, "DE"},         {"SR-KZ-US", "KZ", none, "US"},
                        {"SR-KX", "KX", none, "SG"}};
        // Every lot is added to every request, so any case can pick any lot under any customer
        // without a fixture of its own.
        for (const Req& r : requests) {
            Request q;
            q.shipNo = r.ship;
            q.custId = r.cust;
            q.ldNote3 = r.note;
            q.country = r.country;
            request(q);
            for (const Lot& l : lots)
                requestLot(r.ship, l.lot, 1000, QStringLiteral("FG-") + l.lot, l.requestCoo);
        }
        // The counter gives lots QEL1 to QEL12 in table order. A lot's inventory row and its lot
        // master row share that key, which is how the MOO reaches the lot; L-EU, for example, is
        // QEL8.
        int n = 0;
        for (const Lot& l : lots) {
            const QString qel = QStringLiteral("QEL%1").arg(++n);
            if (l.plant.isValid())
                inventory(l.lot, QStringLiteral("SHELF-") + l.lot, l.plant, qel);
            if (l.moo.isValid())
                lotMaster(qel, l.moo);
        }
        // Only DE and FR are in the EU list, so SR-KZ-EU is an EU shipment and SR-KZ-US is not.
        euCountry("DE");
        euCountry("FR");
        // These reference rows map a three-letter request COO to the two-letter code the plant
        // uses; XYZ has no row and is kept as is.
        cooReference("MYS", "MY");
        cooReference("PHL", "PH");
    }
};

// A line already in the grid. Only the outer box number and the COO in the last field matter to
// the box rule, so the other fields are fixed.
AdviceLine given(int box, const QString& coo)
{
    return {QString::number(box), "1", "1", "", "PRE", "1", "FG", coo};
}

} // namespace

// Every rule of the country of origin, one case a row: the lines already in
// the grid, the lot picked for an outer box, the COO the dialog shows, and
// the message that refuses the line ("" when it is added).
TEST(InnerCartonCoo, EachRuleOfTheCountryOfOrigin)
{
    // A case gives the lines already in the grid, the outer box, the lot picked, the COO the
    // dialog should show, and the expected refusal; an empty message means the line must be added.
    struct Case {
        const char* name;
        const char* ship;
        QList<AdviceLine> lines;
        int box;
        const char* lot;
        const char* coo;
        QString message;
    } cases[] = {
        {"any customer: a lot whose COO matches its plant", "SR-KX", {}, 1, "L-MY", "MY", ""},
        {"KX: COOs mix in one box", "SR-KX", {given(1, "MY")}, 1, "L-PH", "PH", ""},
        {"KY VMI Label: a second COO in the box", "SR-KY-VMI", {given(1, "MY")}, 1, "L-PH", "PH", kBoxRule},
        {"KY VMI Label: the same COO in the box", "SR-KY-VMI", {given(1, "MY")}, 1, "L-MY", "MY", ""},
        {"KY VMI Label: another box", "SR-KY-VMI", {given(1, "MY")}, 2, "L-PH", "PH", ""},
        {"KY VMI Label: an empty COO in a box that has one", "SR-KY-VMI", {given(1, "MY")}, 1, "L-NOCOO", "", kBoxRule},
        {"KY label note differing in case: no box rule", "SR-KY-NOTE", {given(1, "MY")}, 1, "L-PH", "PH", ""},
        {"KZ: a second COO in the box", "SR-KZ-US", {given(1, "MY")}, 1, "L-PH", "PH", kBoxRule},
        {"KZ: empty COOs are passed over, the first one fixes the box", "SR-KZ-US", {given(2, ""), given(2, "MY")}, 2,
         "L-PH", "PH", kBoxRule},
        {"KZ: a box COO with trailing blanks is the same", "SR-KZ-US", {given(1, "MY  ")}, 1, "L-MY", "MY", ""},
        {"KZ: the box COO in lower case is another", "SR-KZ-US", {given(1, "my")}, 1, "L-MY", "MY", kBoxRule},
        {"the plant differs", "SR-KX", {}, 1, "L-TH", "MY", kFgRule},
        {"the plant is Null", "SR-KX", {}, 1, "L-NOPLANT", "MY", kFgRule},
        {"the lot is not in the inventory", "SR-KX", {}, 1, "L-MISSING", "MY", kFgRule},
        {"no COO skips the inventory check", "SR-KX", {}, 1, "L-NOCOO", "", ""},
        {"a lower-case COO is upper-cased", "SR-KX", {}, 1, "L-LOWER", "MY", ""},
        {"a plant with trailing blanks", "SR-KX", {}, 1, "L-TRAIL", "MY", ""},
        {"a plant in lower case", "SR-KX", {}, 1, "L-PLANTLOWER", "MY", kFgRule},
        {"a code without a reference row stays", "SR-KX", {}, 1, "L-THREE", "XYZ", ""},
        {"KZ to the EU: the lot master's MOO", "SR-KZ-EU", {}, 1, "L-EU", "MY", ""},
        {"KZ outside the EU: the request's COO", "SR-KZ-US", {}, 1, "L-EU", "PH", kFgRule},
        {"KZ to the EU without a lot master row: the request's COO", "SR-KZ-EU", {}, 1, "L-EUNOMASTER", "PH", ""},
        {"KY to an EU-like country: no EU rule", "SR-KY-NOTE", {}, 1, "L-EU", "PH", kFgRule},
    };
    // One fixture serves every case because only the session changes: each case loads a fresh
    // session and replaces its lines.
    CooPlant f; // the lookups only read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = f.loaded(c.ship);
        s->lines = c.lines;
        // Kept so the case can check that exactly one line was appended, or none.
        const qsizetype before = s->lines.size();
        InnerCartonEntry e(*s, c.box);
        e.Open();
        e.LotChosen(c.lot);
        EXPECT_EQ(e.coo, c.coo);
        // The expected location comes from the inventory table itself. A lot with a row shows its
        // shelf, and any other lot shows UNKNOWN; L-MISSING, for example, shows UNKNOWN.
        EXPECT_EQ(e.location, f.db().scalar("SELECT COUNT(*) FROM " + f.zq("tZQ_FG_INVENTORY") + " WHERE SHIP_LOT_NO = ?",
                                            {c.lot}).toInt()
                      ? "SHELF-" + QString(c.lot)
                      : QString("UNKNOWN"));
        // Valid numbers are given so that only the COO rules can refuse the line.
        e.from = "1";
        e.to = "2";
        e.qty = "10";
        // Clearing the messages here leaves only what NextInnerCtns shows.
        f.t.messages().clear();
        const Focus focus = e.NextInnerCtns();
        // When accepted, one line is appended carrying the shown COO, focus goes back to From, and
        // COO and location are cleared for the next lot.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty()) << f.t.messages().texts().join('|').toStdString();
            ASSERT_EQ(s->lines.size(), before + 1);
            EXPECT_EQ(s->lines.back().cooText(), c.coo);
            EXPECT_EQ(focus, Focus::From);
            EXPECT_EQ(e.coo, "");
            EXPECT_EQ(e.location, "");
        } else {
            // A refusal shows exactly one titled Information message and leaves the grid as it
            // was.
            ASSERT_EQ(f.t.messages().texts(), QStringList{c.message});
            EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
            EXPECT_EQ(f.t.messages().shown[0].title, "QEL VESK - PACKING ADVICE");
            EXPECT_EQ(s->lines.size(), before);
            EXPECT_EQ(focus, Focus::Stay);
            // The picked lot and its COO stay for a corrected entry.
            EXPECT_EQ(e.lot, c.lot);
            EXPECT_EQ(e.coo, c.coo);
            EXPECT_EQ(e.qty, "10");
        }
    }
}

// The integer check on Empty runs before the COO rules. L-TH would fail the plant rule, and box 1
// already holds MY, yet only the untitled integer message appears, Empty is cleared and focus goes
// to Empty.
TEST(InnerCartonCoo, ANonNumericEmptyComesFirstAndAloneEvenWithAMismatchingCoo)
{
    CooPlant f;
    auto s = f.loaded("SR-KY-VMI");
    s->lines = {given(1, "MY")};
    InnerCartonEntry e(*s, 1);
    e.Open();
    e.LotChosen("L-TH");
    e.from = "1";
    e.to = "1";
    e.qty = "5";
    e.empty = "x";
    EXPECT_EQ(e.NextInnerCtns(), Focus::Empty);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Empty value must be in integer"});
    EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
    EXPECT_EQ(f.t.messages().shown[0].title, "");
    EXPECT_EQ(e.empty, "");
    EXPECT_EQ(s->lines.size(), 1);
}

TEST(InnerCartonCoo, TheJanuaryEditionsTakeALotWithoutPlantAsMY)
{
    // Under this edition a Null plant counts as MY, but a lot without any inventory row is still
    // refused.
    CooPlant f(editions::quarn_19jan);
    auto s = f.loaded("SR-KX");
    EXPECT_EQ(test::PaFixture::addLine(*s, 1, "L-NOPLANT", "10"), Focus::From);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    // A lot missing from the inventory still has no plant.
    EXPECT_EQ(test::PaFixture::addLine(*s, 1, "L-MISSING", "10"), Focus::Stay);
    EXPECT_EQ(f.t.messages().texts(), QStringList{kFgRule});
}

namespace {

// A KX ship request: lot A of 100 pieces, lot B of 5, lot D on two rows
// (60 + 40), all with plant and COO MY.
struct LotPlant : PaFixture {
    // The four request rows add up to 205 pieces, which is the request quantity and the starting
    // balance.
    const QString S = QStringLiteral("SR-LOTS");
    LotPlant()
    {
        Request r;
        r.shipNo = S;
        r.qty = 205;
        request(r);
        requestLot(S, "LOT-A", 100, "FG-1", "MYS");
        requestLot(S, "LOT-B", 5, "FG-2", "MYS");
        requestLot(S, "LOT-D", 60, "FG-3", "MYS");
        requestLot(S, "LOT-D", 40, "FG-4", "MYS");
        // Every lot has plant MY, which matches MYS through the reference row, so only the
        // quantity rules act on these lots.
        for (const char* lot : {"LOT-A", "LOT-B", "LOT-D"})
            inventory(lot, QStringLiteral("SH-") + lot, "MY");
        cooReference("MYS", "MY");
    }
};

} // namespace

// The list has one entry per request row whose lot is not complete, so LOT-D appears twice. From
// starts at 1, and the outer box field shows the box number.
TEST(InnerCartonLots, TheListOffersTheLotsThatAreNotYetComplete)
{
    LotPlant f;
    auto s = f.loaded(f.S);
    InnerCartonEntry open(*s, 1);
    open.Open();
    EXPECT_EQ(open.lotList, (QStringList{"LOT-A", "LOT-B", "LOT-D", "LOT-D"}));
    EXPECT_EQ(open.from, "1");
    EXPECT_EQ(open.outerBox, "1");

    // LOT-A's full 100 completes it, so a later entry leaves it out.
    test::PaFixture::addLine(*s, 1, "LOT-A", "100");
    InnerCartonEntry again(*s, 2);
    again.Open();
    EXPECT_EQ(again.lotList, (QStringList{"LOT-B", "LOT-D", "LOT-D"}));
}

// The balance falls by each accepted quantity: 205 - 60 = 145 after the first line, and 205 - 100
// = 105 once LOT-A is complete.
TEST(InnerCartonLots, ALotTakesNoMoreThanItsQuantityAndLeavesTheListWhenComplete)
{
    LotPlant f;
    auto s = f.loaded(f.S);
    EXPECT_EQ(s->balance, "205");
    InnerCartonEntry e(*s, 1);
    e.Open();
    // Each call re-picks the lot, refills the fields and clears the messages, so the messages
    // checked belong to that line alone.
    auto line = [&](const QString& lot, const QString& qty) {
        e.LotChosen(lot);
        e.from = "1";
        e.to = "3";
        e.qty = qty;
        f.t.messages().clear();
        return e.NextInnerCtns();
    };

    EXPECT_EQ(line("LOT-A", "60"), Focus::From);
    EXPECT_EQ(e.lot, ""); // incomplete: the next line starts without a lot
    EXPECT_TRUE(e.lotList.contains("LOT-A"));
    EXPECT_EQ(s->balance, "145");

    // 60 of LOT-A's 100 are taken, so 41 exceeds the 40 left; the line is refused with focus on
    // Qty and the balance stays 145.
    EXPECT_EQ(line("LOT-A", "41"), Focus::Qty);
    EXPECT_EQ(f.t.messages().texts(), QStringList{kLotQty});
    EXPECT_EQ(f.t.messages().shown[0].title, "QEL VESK - PACKING ADVICE");
    EXPECT_EQ(s->lines.size(), 1);
    EXPECT_EQ(s->balance, "145");

    EXPECT_EQ(line("LOT-A", "30"), Focus::From);
    EXPECT_TRUE(e.lotList.contains("LOT-A"));
    EXPECT_EQ(line("LOT-A", "10"), Focus::From);
    EXPECT_FALSE(e.lotList.contains("LOT-A"));
    EXPECT_EQ(e.lot, "LOT-A"); // complete: the text stays
    EXPECT_EQ(s->balance, "105");

    // A lot on two request rows: completing it drops one of its entries.
    EXPECT_EQ(line("LOT-D", "100"), Focus::From);
    EXPECT_EQ(e.lotList, (QStringList{"LOT-B", "LOT-D"}));

    // A typed lot the request does not name has no quantity to take.
    EXPECT_EQ(line("LOT-Z", "1"), Focus::Qty);
    EXPECT_EQ(f.t.messages().texts(), QStringList{kLotQty});
}

TEST(InnerCartonLots, TheLineIsWrittenAsTheGridShowsIt)
{
    LotPlant f;
    auto s = f.loaded(f.S);
    // Box 3 is written as the outer box of the new line.
    InnerCartonEntry e(*s, 3);
    e.Open();
    e.LotChosen("LOT-A");
    EXPECT_EQ(e.location, "SH-LOT-A");
    EXPECT_EQ(e.coo, "MY");
    // The blanks around from and qty are trimmed. From and to are rounded half to even, so 2.5
    // becomes 2 and 3.5 becomes 4.
    e.from = " 2.5";
    e.to = "3.5";
    e.empty = "2.5";
    e.qty = " 40 ";
    ASSERT_EQ(e.NextInnerCtns(), Focus::From);
    ASSERT_EQ(s->lines.size(), 1);
    const AdviceLine& l = s->lines[0];
    EXPECT_EQ(l.outerBox, "3");
    EXPECT_EQ(l.fromInner, "2"); // half to even
    EXPECT_EQ(l.toInner, "4");
    EXPECT_EQ(l.empty, "2.5"); // as typed
    EXPECT_EQ(l.lotNo, "LOT-A");
    EXPECT_EQ(l.qty, "40");
    EXPECT_EQ(l.location, "SH-LOT-A");
    EXPECT_EQ(l.cooText(), "MY");
    // The new line becomes the current line, and the entry fields are emptied for the next one.
    EXPECT_EQ(s->currentLine, 0);
    EXPECT_EQ(e.from, "");
    EXPECT_EQ(e.to, "");
    EXPECT_EQ(e.empty, "");
    EXPECT_EQ(e.qty, "");
}

TEST(InnerCartonLots, FromToAndQtyMustBeNumbersAndQtyAWholeNumberOfAtLeastOne)
{
    // Text that does not parse as an integer in from, to or qty gets notInteger with focus Stay. A
    // qty that parses but is not a whole number of at least one gets qtyNotPositive with focus
    // Qty; by the table, 99999999999 counts as not an integer in FROM and as not positive in QTY.
    const struct {
        const char* from;
        const char* to;
        const char* qty;
        QString message;
        Focus focus;
    } cases[] = {
        {"1", "2", "abc", texts::notInteger, Focus::Stay},
        {"", "2", "5", texts::notInteger, Focus::Stay},
        {"1", "x", "5", texts::notInteger, Focus::Stay},
        {"99999999999", "2", "5", texts::notInteger, Focus::Stay},
        {"1", "2", "", texts::notInteger, Focus::Stay},
        {"1", "2", "0", texts::qtyNotPositive, Focus::Qty},
        {"1", "2", "-5", texts::qtyNotPositive, Focus::Qty},
        {"1", "2", "3.5", texts::qtyNotPositive, Focus::Qty},
        {"1", "2", "1e1", texts::qtyNotPositive, Focus::Qty},
        {"1", "2", "99999999999", texts::qtyNotPositive, Focus::Qty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to + "/" + c.qty);
        // A new fixture per case starts each check from the full balance of 205.
        LotPlant f;
        auto s = f.loaded(f.S);
        InnerCartonEntry e(*s, 1);
        e.Open();
        e.LotChosen("LOT-A");
        e.from = c.from;
        e.to = c.to;
        e.qty = c.qty;
        EXPECT_EQ(e.NextInnerCtns(), c.focus);
        EXPECT_EQ(f.t.messages().texts(), QStringList{c.message});
        EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
        EXPECT_EQ(f.t.messages().shown[0].title, "");
        EXPECT_TRUE(s->lines.isEmpty());
        EXPECT_EQ(s->balance, "205");
    }
}

// MayClose allows closing with no lot chosen. It refuses, with the lot quantity message, while the
// chosen lot has not been taken up. After a partial line the lot field is empty, so closing is
// allowed; after a completing line the lot stays and closing is allowed too.
TEST(InnerCartonLots, TheDialogClosesOnlyWhenTheLotOnShowAddsUp)
{
    LotPlant f;
    auto s = f.loaded(f.S);
    InnerCartonEntry e(*s, 1);
    e.Open();
    EXPECT_TRUE(e.MayClose()); // no lot chosen
    e.LotChosen("LOT-A");
    EXPECT_FALSE(e.MayClose());
    EXPECT_EQ(f.t.messages().texts(), QStringList{kLotQty});
    EXPECT_EQ(f.t.messages().shown[0].title, "QEL VESK - PACKING ADVICE");

    e.from = "1";
    e.to = "1";
    e.qty = "50";
    ASSERT_EQ(e.NextInnerCtns(), Focus::From);
    EXPECT_TRUE(e.MayClose()); // the partial line emptied the lot

    e.LotChosen("LOT-B");
    e.from = "2";
    e.to = "2";
    e.qty = "5";
    ASSERT_EQ(e.NextInnerCtns(), Focus::From);
    EXPECT_EQ(e.lot, "LOT-B");
    EXPECT_TRUE(e.MayClose()); // complete
}

// What the plant leaves Null counts as empty: a lot master without MOO_NUM
// leaves the lot to the request's COO, a reference row without a two-letter
// code maps to an empty COO, and a first row without quantity gives 0.
TEST(InnerCartonCoo, NullsOfThePlantCountAsEmpty)
{
    PaFixture f(editions::quarn);
    // This typed QVariant holds no value, so the columns it fills are written as Null.
    const QVariant none = QVariant(QMetaType::fromType<QString>());
    PaFixture::Request r;
    r.shipNo = "SR-EU";
    r.custId = "KZ";
    r.country = "DE";
    f.request(r);
    f.euCountry("DE");
    f.requestLot("SR-EU", "L-NOMOO", 10, "FG-1", "PHL");
    f.inventory("L-NOMOO", "SH-1", "PH", "QEL1");
    // The lot master row exists but its MOO is Null, so the lot falls back to the request's PHL,
    // which maps to PH.
    f.lotMaster("QEL1", none);
    f.cooReference("PHL", "PH");
    f.requestLot("SR-EU", "L-NOCODE", 10, "FG-2", "XXX");
    f.inventory("L-NOCODE", "SH-2", "PH");
    // The reference row for XXX has a Null code, so L-NOCODE shows an empty COO.
    f.cooReference("XXX", none);
    // The second row's 10 is not counted, because the expected quantity is 0.
    f.requestLot("SR-EU", "L-NOQTY", QVariant(), "FG-3", "PHL");
    f.requestLot("SR-EU", "L-NOQTY", 10, "FG-4", "PHL");

    auto s = f.loaded("SR-EU");
    InnerCartonEntry e(*s, 1);
    e.Open();
    e.LotChosen("L-NOMOO");
    EXPECT_EQ(e.coo, "PH");
    e.LotChosen("L-NOCODE");
    EXPECT_EQ(e.coo, "");
    EXPECT_EQ(s->GetShipLotQuantity("L-NOQTY"), 0);
}

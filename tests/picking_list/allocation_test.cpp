// The lot allocation, the tick rules, the splitting and combine instructions
// and the standard quantity choice, without a database or a window.
#include "picking_list/allocation.h"
#include "picking_list/allocation_2012.h"
#include "platform/db/rowset.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

// One inventory lot as a case gives it: `open` becomes the lot's open quantity, `requested` its
// lot quantity, and `named` puts the lot's number into the named set that `allocate` receives.
struct Lot {
    qint64 open;
    bool onHold = false;
    qint64 requested = 0; // the ship request's quantity (ship-request mode)
    bool named = false;
};

// The expected cells of one listed line, in the order `expectRow` compares them with a `LotLine`.
struct Row {
    qint64 ship, partial, balance, inner, shipPartial;
    bool ticked;
    RowColour colour;
};

// One listing: the standard quantity, Total Ship Qty and mode passed to `allocate`, the lots in
// listing order, the line expected for each lot, the expected total transfer quantity and the
// expected splitting instruction (`{}` when none).
struct Case {
    const char* name;
    qint64 stdQty;
    qint64 totalShip;
    bool shipRequestMode;
    QList<Lot> lots;
    QList<Row> rows;
    qint64 totalTransfer;
    SplitRow split;
};

// Numbers the lots LOT1, LOT2, … by position, so the expected split rows can name them. `named` is
// dereferenced only for a lot marked named, and the rows keep the order of `lots`.
QList<LotRow> lotRows(const QList<Lot>& lots, QSet<QString>* named)
{
    QList<LotRow> rows;
    for (int i = 0; i < lots.size(); ++i) {
        LotRow r;
        r.shipLotNo = QStringLiteral("LOT%1").arg(i + 1);
        r.openQty = lots[i].open;
        // The flag is written "y"/"N" here and "Y"/"n" in the 2012 test, and both tests expect
        // on-hold lots red, so the flag must be read without regard to case.
        r.onHoldFlag = lots[i].onHold ? QStringLiteral("y") : QStringLiteral("N");
        r.lotQuantity = lots[i].requested;
        if (lots[i].named)
            named->insert(r.shipLotNo);
        rows << r;
    }
    return rows;
}

void expectRow(const LotLine& l, const Row& r)
{
    EXPECT_EQ(l.shipQty, r.ship);
    EXPECT_EQ(l.partialBoxQty, r.partial);
    EXPECT_EQ(l.balanceQty, r.balance);
    EXPECT_EQ(l.totalInnerBox, r.inner);
    EXPECT_EQ(l.shipPartialBoxQty, r.shipPartial);
    EXPECT_EQ(l.ticked, r.ticked);
    EXPECT_EQ(l.colour, r.colour);
}

// Short names that keep the case tables readable.
constexpr RowColour W = RowColour::White;
constexpr RowColour R = RowColour::Red;

} // namespace

TEST(Allocation, ListingCases)
{
    // First case traced with 100 pieces a carton: LOT1 gives all 120 (one carton plus a partial of
    // 20, so 2 inner boxes, balance 0). LOT2 gives the remaining 130 (one carton plus 30, balance
    // 170, no partial since 300 is whole cartons). The split opens a LOT2 carton of 100: 30 taken,
    // 70 left. In the on-hold case the held lot still uses up 120 of the 250, but the transfer
    // total counts only LOT2's 130.
    const Case cases[] = {
        {"two lots first in first out", 100, 250, false, {{120}, {300}},
         {{120, 20, 0, 2, 20, true, W}, {130, 0, 170, 2, 30, true, W}}, 250, {"LOT2", "100", "30", "70"}},
        {"a lot under one carton", 100, 50, false, {{80}}, {{50, 80, 30, 1, 50, true, W}}, 50, {"LOT1", "80", "50", "30"}},
        {"the lot's partial carton gives the shipment's", 100, 130, false, {{250}}, {{130, 50, 120, 2, 30, true, W}}, 130,
         {"LOT1", "50", "30", "20"}},
        {"on hold first: takes its share, red, not counted", 100, 250, false, {{120, true}, {300}},
         {{120, 20, 0, 2, 20, false, R}, {130, 0, 170, 2, 30, true, W}}, 130, {"LOT2", "100", "30", "70"}},
        {"beyond the cut", 100, 150, false, {{100}, {100}, {70}},
         {{100, 0, 0, 1, 0, true, W}, {50, 0, 50, 1, 50, true, W}, {0, 0, 70, 0, 0, false, W}}, 150,
         {"LOT2", "100", "50", "50"}},
        {"every lot fully taken: no instruction", 100, 300, false, {{100}, {200}},
         {{100, 0, 0, 1, 0, true, W}, {200, 0, 0, 2, 0, true, W}}, 300, {}},
        {"ship-request mode: the request's quantities, whatever the total", 100, 1000, true,
         {{500, false, 150, true}, {300, false, 300, true}},
         {{150, 0, 350, 2, 50, true, W}, {300, 0, 0, 3, 0, true, W}}, 450, {"LOT1", "100", "50", "50"}},
        {"ship-request mode, a lot on hold: green, never ticked", 100, 300, true,
         {{200, true, 100, true}, {200, false, 200, true}},
         {{100, 0, 100, 1, 0, false, R}, {200, 0, 0, 2, 0, true, W}}, 200, {}},
        {"named lots in inventory mode: ticked green, also with nothing to ship", 50, 100, false,
         {{100}, {40, false, 0, true}},
         {{100, 0, 0, 2, 0, true, W}, {0, 0, 40, 0, 0, true, W}}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSet<QString> named;
        const QList<LotRow> lots = lotRows(c.lots, &named);
        // The customer is fixed at "KW"; the named set built by `lotRows` goes in as it is.
        const Allocation a = allocate(lots, QStringLiteral("KW"), c.totalShip, c.stdQty, c.shipRequestMode, named);
        // ASSERT ends the case before the loop below could index past the lines returned.
        ASSERT_EQ(a.lines.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const LotLine& l = a.lines[i];
            expectRow(l, c.rows[i]);
            // A line is named exactly when its lot number is in the set, whatever its quantities.
            EXPECT_EQ(l.named, named.contains(l.shipLotNo));
            // With a non-zero standard quantity in every case, a tick may change only in inventory
            // mode and only for a lot not on hold.
            EXPECT_EQ(mayChangeTick(l, c.shipRequestMode, c.stdQty), !c.shipRequestMode && !c.lots[i].onHold);
        }
        EXPECT_EQ(a.totalTransferQty, c.totalTransfer);
        EXPECT_EQ(splitInstruction(a.lines, c.stdQty), c.split);
    }
}

// The 2012 listing: the ship request's lots or the inventory's, no lots
// marked as named, lots without a standard quantity, and a ship-request lot
// without a quantity that stops the listing.
TEST(Allocation2012, ListingCases)
{
    // A 2012 lot: a negative `requested` marks the ship request's quantity as Null, and `withStd`
    // false leaves the lot's own standard quantity unset.
    struct Lot2012 {
        qint64 open;
        bool onHold = false;
        qint64 requested = 0; // -1: the ship request has no quantity
        bool withStd = true;
    };
    // Adds the standard quantity the listing reports and `stoppedAt`, the index of the lot that
    // ended the listing (-1 when every lot was listed).
    struct Case2012 {
        const char* name;
        qint64 stdQty;
        qint64 totalShip;
        bool shipRequestMode;
        QList<Lot2012> lots;
        QList<Row> rows;
        qint64 totalTransfer;
        qint64 listingStd;
        int stoppedAt;
        SplitRow split;
    };
    // Worked example with 1000 a carton: LOT1 ships 1800 (partial 800). The held LOT2 ships its
    // 500 whole, red and unticked. LOT3 takes the last 200, since 1800+500+200 = 2500. The
    // transfer total, 2000, leaves out the held lot. In the no-standard case the listing reports 0
    // although 1000 is passed, and no line has inner boxes. In the stopping case the Null request
    // on LOT2 gives an all-zero Default row at index 1, and LOT3 is not listed.
    const Case2012 cases[] = {
        {"the worked example", 1000, 2500, false, {{1800}, {500, true}, {3000}},
         {{1800, 800, 0, 2, 800, true, W}, {500, 500, 0, 1, 500, false, R}, {200, 0, 2800, 1, 200, true, W}}, 2000, 1000,
         -1, {"LOT3", "1000", "200", "800"}},
        {"nothing to ship", 1000, 0, false, {{1800}, {500, true}},
         {{0, 0, 1800, 0, 0, false, W}, {0, 0, 500, 0, 0, false, R}}, 0, 1000, -1, {}},
        {"more to ship than open: every lot whole", 1000, 10000, false, {{1800}, {500, true}, {3000}},
         {{1800, 800, 0, 2, 800, true, W}, {500, 500, 0, 1, 500, false, R}, {3000, 0, 0, 3, 0, true, W}}, 4800, 1000, -1, {}},
        {"one carton of a whole-carton lot", 1000, 1000, false, {{3000}}, {{1000, 0, 2000, 1, 0, true, W}}, 1000, 1000, -1,
         {"LOT1", "0", "0", "0"}},
        {"an on-hold lot partly taken above the others gives the split, unticked", 100, 150, false, {{300, true}, {200}},
         {{150, 0, 150, 2, 50, false, R}, {0, 0, 200, 0, 0, false, W}}, 0, 100, -1, {"LOT1", "100", "50", "50"}},
        {"an on-hold lot taken whole never gives the split", 100, 350, false, {{300, true}, {250}},
         {{300, 0, 0, 3, 0, false, R}, {50, 50, 200, 1, 50, true, W}}, 50, 100, -1, {"LOT2", "50", "50", "0"}},
        {"ship-request mode: the request's quantities, whatever the total", 100, 50, true,
         {{200, true, 100}, {500, false, 150}, {300, false, 300}},
         {{100, 0, 100, 1, 0, false, R}, {150, 0, 350, 2, 50, true, W}, {300, 0, 0, 3, 0, true, W}}, 450, 100, -1,
         {"LOT1", "0", "0", "0"}}, // the on-hold lot, partly taken, is the upper one
        {"lots without a standard quantity: no cartons", 1000, 2500, false, {{1800, false, 0, false}, {3000, false, 0, false}},
         {{1800, 1800, 0, 0, 1800, true, W}, {700, 3000, 2300, 0, 700, true, W}}, 2500, 0, -1,
         {"LOT2", "3000", "700", "2300"}},
        {"a request lot without a quantity stops the listing", 100, 500, true, {{500, false, 150}, {300, false, -1}, {200, false, 50}},
         {{150, 0, 350, 2, 50, true, W}, {0, 0, 0, 0, 0, false, RowColour::Default}}, 150, 100, 1, {"LOT1", "100", "50", "50"}},
    };
    for (const Case2012& c : cases) {
        SCOPED_TRACE(c.name);
        QList<LotRow> lots;
        for (int i = 0; i < c.lots.size(); ++i) {
            LotRow r;
            r.shipLotNo = QStringLiteral("LOT%1").arg(i + 1);
            r.openQty = c.lots[i].open;
            r.onHoldFlag = c.lots[i].onHold ? QStringLiteral("Y") : QStringLiteral("n");
            // A Null request is sent as quantity 0 with the Null flag set, so the two are told
            // apart only by the flag.
            r.lotQuantity = std::max<qint64>(c.lots[i].requested, 0);
            r.lotQuantityNull = c.lots[i].requested < 0;
            if (c.lots[i].withStd)
                r.stdQty = c.stdQty;
            // Set on each lot, yet each listed line is expected to come back with an empty FG
            // code.
            r.fgCode = QStringLiteral("F1");
            lots << r;
        }
        const Allocation2012 a = allocate2012(lots, c.totalShip, c.stdQty, c.shipRequestMode);
        ASSERT_EQ(a.lines.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const LotLine& l = a.lines[i];
            expectRow(l, c.rows[i]);
            EXPECT_FALSE(l.named);
            EXPECT_TRUE(l.fgCode.isEmpty());
        }
        EXPECT_EQ(a.totalTransferQty, c.totalTransfer);
        EXPECT_EQ(a.stdQty, c.listingStd);
        EXPECT_EQ(a.stoppedAt, c.stoppedAt);
        // The split uses the listing's standard quantity, not the case's, so lots without one
        // split against 0.
        EXPECT_EQ(splitInstruction2012(a.lines, a.stdQty), c.split);
    }
}

// The three cases of the 2012 splitting instruction, and the lot it takes:
// the first partly taken one, ticked or not, an on-hold lot left unticked
// too.
TEST(Allocation2012, SplitInstruction)
{
    // Builds a line directly, ticked and not on hold unless told otherwise.
    auto line = [](const char* lot, qint64 open, qint64 partial, qint64 ship, qint64 balance, qint64 shipPartial,
                   bool ticked = true, const char* onHold = "N") {
        LotLine l;
        l.shipLotNo = QLatin1String(lot);
        l.openQty = open;
        l.partialBoxQty = partial;
        l.shipQty = ship;
        l.balanceQty = balance;
        l.shipPartialBoxQty = shipPartial;
        l.ticked = ticked;
        l.onHold = QLatin1String(onHold);
        return l;
    };
    // Three shapes of partly taken lot: a whole-carton lot (partial 0) opens a full carton, 1000 =
    // 200 taken + 800 left. A lot with a partial of 750 splits that partial into 200 and 550. A
    // lot under one carton (partial = open = 600) splits into 250 and 350.
    EXPECT_EQ(splitInstruction2012({line("A", 3000, 0, 200, 2800, 200)}, 1000), (SplitRow{"A", "1000", "200", "800"}));
    EXPECT_EQ(splitInstruction2012({line("A", 1750, 750, 1200, 550, 200)}, 1000), (SplitRow{"A", "750", "200", "550"}));
    EXPECT_EQ(splitInstruction2012({line("A", 600, 600, 250, 350, 250)}, 1000), (SplitRow{"A", "600", "250", "350"}));

    // WHOLE is fully taken (nothing split), so the first partly taken line is HELD, on hold and
    // unticked; dropping the first two lines makes UNTICKED the first.
    const QList<LotLine> lines{line("WHOLE", 1000, 0, 1000, 0, 0), line("HELD", 600, 600, 250, 350, 250, false, "y"),
                               line("UNTICKED", 1750, 750, 1200, 550, 200, false), line("LATER", 600, 600, 250, 350, 250)};
    EXPECT_EQ(splitInstruction2012(lines, 1000), (SplitRow{"HELD", "600", "250", "350"}));
    EXPECT_EQ(splitInstruction2012(lines.mid(2), 1000), (SplitRow{"UNTICKED", "750", "200", "550"}));
    // The reference takes the first ticked one.
    EXPECT_EQ(splitInstruction(lines, 1000), (SplitRow{"LATER", "600", "250", "350"}));
}

// Lots of 120, 300 and 500 with 250 to ship at 100 a carton: LOT1 takes 120, LOT2 130, LOT3
// nothing.
TEST(Allocation, TicksTakeWhatIsLeftAndGiveTheirShareBack)
{
    QSet<QString> none;
    QList<LotRow> lots = lotRows({{120}, {300}, {500}}, &none);
    Allocation a = allocate(lots, "KW", 250, 100, false, none);
    ASSERT_EQ(a.totalTransferQty, 250);
    qint64 total = a.totalTransferQty;

    // Full already: the tick stays with nothing to ship.
    total = changeTick(a.lines[2], true, 250, total, 100);
    EXPECT_EQ(total, 250);
    EXPECT_TRUE(a.lines[2].ticked);
    EXPECT_EQ(a.lines[2].shipQty, 0);
    // A ticked line with nothing to ship is not one that would be saved.
    EXPECT_FALSE(isSavedLine(a.lines[2]));

    // Unticking a counted row zeroes it and frees its pieces ...
    total = changeTick(a.lines[1], false, 250, total, 100);
    // 250 − 130 = 120: only LOT1's pieces stay counted.
    EXPECT_EQ(total, 120);
    const LotLine& freed = a.lines[1];
    EXPECT_EQ(std::tuple(freed.shipQty, freed.partialBoxQty, freed.totalInnerBox, freed.shipPartialBoxQty, freed.balanceQty),
              std::tuple(qint64(0), qint64(0), qint64(0), qint64(0), qint64(300)));
    // With LOT2 freed, only LOT1 is taken, and it is taken whole, so there is no split.
    EXPECT_EQ(splitInstruction(a.lines, 100), SplitRow{});

    // ... which the next tick takes.
    total = changeTick(a.lines[2], false, 250, total, 100);
    // The fresh tick takes 250 − 120 = 130 from LOT3: one carton plus 30, no partial since 500 is
    // whole cartons.
    total = changeTick(a.lines[2], true, 250, total, 100);
    EXPECT_EQ(total, 250);
    EXPECT_EQ(a.lines[2].shipQty, 130);
    EXPECT_EQ(a.lines[2].partialBoxQty, 0);
    EXPECT_EQ(a.lines[2].shipPartialBoxQty, 30);
    EXPECT_EQ(splitInstruction(a.lines, 100), (SplitRow{"LOT3", "100", "30", "70"}));

    // A Total Ship Qty lowered below what is ticked: a tick takes nothing.
    total = changeTick(a.lines[1], true, 200, total, 100);
    EXPECT_EQ(a.lines[1].shipQty, 0);
    EXPECT_EQ(total, 250);

    // Without a standard quantity no tick changes.
    EXPECT_FALSE(mayChangeTick(a.lines[0], false, 0));
}

TEST(Allocation, CellTexts)
{
    // Trimmed, zero-padded to four digits; a longer text keeps its last four, so "12345" gives
    // "2345".
    for (const auto& [in, out] : QList<QPair<QString, QString>>{{"8", "0008"}, {"144", "0144"}, {"", "0000"}, {" 32 ", "0032"},
                                                                   {"12345", "2345"}})
        EXPECT_EQ(leadCountText(in), out) << in.toStdString();

    const std::optional<QString> none;
    // KW shows the value passed as the fifth argument. KX shows the lot's first nine characters
    // for a lot with "C" in tenth place, else the trace code or "N/A". Lower-case "kx" and KY give
    // an empty cell, so the customer is compared with case.
    struct FgCase {
        const char* cust;
        const char* lot;
        std::optional<QString> dateCode;
        std::optional<QString> traceCode;
        const char* expected;
    } fg[] = {
        {"KW", "KW2600001A", QString("2540"), QString("T1"), "F40"},
        {"KW", "KW2600001A", none, QString("T1"), ""},
        {"KX", "KX2600003C", QString("2548"), QString("T3"), "KX2600003"},
        {"KX", "KX2600001A", QString("2544"), QString("T1"), "T1"},
        {"KX", "KX2600001A", QString("2544"), none, "N/A"},
        {"kx", "KX2600003C", QString("2548"), QString("T3"), ""},
        {"KY", "KY2600001A", QString("2547"), QString("T1"), ""},
    };
    for (const FgCase& c : fg) {
        // The look-ups as the plant system answers them for the row.
        const QString lotId = QString(c.lot).mid(9, 1) == "C" ? QString(c.lot).left(9) : QString(c.lot);
        // The fifth argument is "F40" only when a date code is given, so KW's cell is empty
        // without one.
        EXPECT_EQ(fgCodeCell(c.cust, c.lot, c.dateCode, c.traceCode, c.dateCode ? "F40" : "", lotId), c.expected)
            << c.cust << " " << c.lot;
    }

    // Null date and trace codes show "N/A".
    LotRow r;
    r.shipLotNo = "L1";
    r.openQty = 10;
    // A KX lot with neither a date code nor a trace code, allocated alone with nothing named.
    const Allocation a = allocate({r}, "KX", 5, 10, false, {});
    EXPECT_EQ(a.lines[0].dateCode, "N/A");
    EXPECT_EQ(a.lines[0].traceCode, "N/A");
    EXPECT_EQ(a.lines[0].fgCode, "N/A");
}

TEST(Allocation, CombineInstruction)
{
    auto line = [](qint64 balance, qint64 partial, qint64 shipPartial) {
        PickingListDetail d;
        d.balanceQty = balance;
        d.partialBoxQty = partial;
        d.shipPartialBoxQty = shipPartial;
        return d;
    };
    // No lines give no instruction at all, which differs from "NO COMBINE".
    EXPECT_EQ(combineInstruction({}, "15"), std::nullopt);
    // In these cases only a single line with a balance left gives the instruction. The closing
    // number is that line's ship partial quantity (25), not a sum of the texts: with an empty
    // split text it is still 25.
    EXPECT_EQ(combineInstruction({line(0, 0, 0), line(40, 10, 25)}, "15"),
              QString("SPLIT QTY (15 PCS) + PARTIAL BOX QTY (10 PCS) \r\n = 25 PCS"));
    EXPECT_EQ(combineInstruction({line(40, 10, 25)}, ""), QString("SPLIT QTY ( PCS) + PARTIAL BOX QTY (10 PCS) \r\n = 25 PCS"));
    EXPECT_EQ(combineInstruction({line(40, 30, 25), line(40, 10, 25)}, "15"), QString("NO COMBINE"));
    EXPECT_EQ(combineInstruction({line(0, 10, 25), line(0, 0, 0)}, "15"), QString("NO COMBINE"));
}

TEST(Allocation, StandardQuantityChoice)
{
    // Option rows with the columns `chooseStdQty` reads; every row shares one pack method.
    auto options = [](const QList<QPair<int, int>>& rows) {
        db::RowSet rs({"id", "std_qty", "pack_method"});
        for (const auto& [id, qty] : rows)
            rs.addRow({id, qty, "TUBE"});
        return rs;
    };
    int asked = 0;
    // Each picker returns the same answer and counts its calls in `asked`, so a case can check
    // whether the choice was put to the clerk.
    auto picker = [&](StdQtyChoice answer) {
        return [&asked, answer](const db::RowSet&) {
            ++asked;
            return answer;
        };
    };
    // A choice counts as set only with an id above 0. A single non-zero row is taken without
    // asking. Several rows ask once, and a closed picker or a pick of 0 pieces leaves the choice
    // unset.
    struct {
        const char* name;
        db::RowSet rows;
        StdQtyChoice pick;
        qint64 id, qty;
        int asked;
    } cases[] = {
        {"no row", options({}), {}, 0, 0, 0},
        {"one row, no picker", options({{7, 50}}), {}, 7, 50, 0},
        {"one row of 0: not set", options({{7, 0}}), {}, 0, 0, 0},
        {"several: the pick", options({{7, 50}, {9, 25}}), {9, 25}, 9, 25, 1},
        {"several, picker closed", options({{7, 50}, {9, 25}}), {0, 0}, 0, 0, 1},
        {"several, a pick of 0 pieces", options({{7, 50}, {9, 0}}), {9, 0}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Reset so each case counts only its own calls.
        asked = 0;
        const StdQtyChoice got = chooseStdQty(c.rows, picker(c.pick));
        EXPECT_EQ(got.id, c.id) << c.name;
        EXPECT_EQ(got.stdQty, c.qty) << c.name;
        EXPECT_EQ(got.isSet(), c.id > 0) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

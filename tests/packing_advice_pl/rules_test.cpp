// The rules of the packing advice by picking list: the inner-carton rule of
// the outer box dialog, the automatic carton split, and the grid's box
// numbers and sums.
#include "packing_advice_pl/advice_rules.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace vesk::packing_advice_pl;

namespace vesk::packing_advice_pl {
// Google Test finds this printer by argument-dependent lookup because it sits in the type's
// namespace, so a failing comparison prints a row as its cells joined by '|' instead of raw bytes.
void PrintTo(const AdviceRow& r, std::ostream* os)
{
    *os << r.cells().join('|').toStdString();
}
// The four fields print in the same order as the expected braces of the rule table below, so a
// failure message can be read against a table row directly.
void PrintTo(const InnerCartonChoice& c, std::ostream* os)
{
    *os << "{" << c.innerBoxQty << ", " << c.innerCartonsUsed << ", " << c.balInnerCartons << ", " << c.balanceQty << "}";
}
} // namespace vesk::packing_advice_pl

namespace {

// One row of the rule table: the three inputs of innerCartonRule and the choice it must return;
// what is streamed into the failure message.
struct RuleCase {
    const char* what;
    qint64 balanceQty;
    qint64 freePlaces;
    qint64 stdQty;
    InnerCartonChoice expected;
};

} // namespace

TEST(InnerCartonRule, TableOfCases)
{
    // Worked trace of the fourth row: 2500 pieces with 10 free places of 1000 would need 2.5
    // cartons, so only 2 whole ones go in (2000 pieces), leaving 8 places. In the first row 5 ×
    // 1000 fits, leaving 200. The last row needs 64-bit arithmetic: 3 × 2e9 exceeds 32 bits and
    // still yields 2 whole cartons.
    const RuleCase cases[] = {
        {"a balance that fills the box takes every place", 5200, 5, 1000, {5000, 5, 0, 200}},
        {"its rest in the next box is one part carton", 200, 5, 1000, {200, 1, 4, 200}},
        {"exactly the free places", 1000, 10, 100, {1000, 10, 0, 0}},
        {"less than the places: whole cartons only", 2500, 10, 1000, {2000, 2, 8, 2500}},
        {"the remainder chosen again: one part carton", 500, 8, 1000, {500, 1, 7, 500}},
        {"less than one carton", 800, 10, 1000, {800, 1, 9, 800}},
        {"exactly one carton is the third case", 100, 5, 100, {100, 1, 4, 100}},
        {"nothing left of the lot", 0, 5, 100, {0, 1, 4, 0}},
        {"no standard quantity gives no pieces", 700, 6, 0, {0, 6, 0, 700}},
        {"products beyond 32 bits", 5'000'000'000, 3, 2'000'000'000, {4'000'000'000, 2, 1, 5'000'000'000}},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(innerCartonRule(c.balanceQty, c.freePlaces, c.stdQty), c.expected) << c.what;
}

namespace {

// Only a row with a box number gets a carton code, matching rows that continue a box without one;
// the other cells stay empty.
AdviceRow row(const QString& box, const QString& lot, const QString& inner, const QString& qty)
{
    AdviceRow r;
    r.cartonCode = box.isEmpty() ? QString() : QStringLiteral("C");
    r.outerBoxCarton = box;
    r.totalInnerCartons = inner;
    r.shipLotNo = lot;
    r.innerBoxQty = qty;
    return r;
}

} // namespace

TEST(AdviceRows, BoxNumbersSumsAndRemoval)
{
    EXPECT_EQ(nextOuterBox({}), 1);
    QList<AdviceRow> rows;
    // Each of the five boxes holds 200 + 50 pieces, so the packed total is 5 × 250 = 1250.
    for (int box = 1; box <= 5; ++box) {
        rows << row(QString::number(box), "L1", "2", "200");
        rows << row(QString::number(box), "l2 ", "1", "50");
    }
    EXPECT_EQ(packedQuantity(rows), 1250);
    // Lots compare without regard to case and trailing blanks.
    EXPECT_EQ(lotQuantity(rows, "L2"), 250);
    EXPECT_EQ(lotInnerCartons(rows, "l1"), 10);
    EXPECT_EQ(nextOuterBox(rows), 6);

    // A row of box 3 selected: boxes 3 to 5 go, the next box is 3.
    const auto start = removalStart(rows, 5);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, 4);
    // Erasing from index 4 keeps boxes 1 and 2 only: 2 × 250 = 500 pieces, next box 3.
    rows.erase(rows.begin() + *start, rows.end());
    EXPECT_EQ(nextOuterBox(rows), 3);
    EXPECT_EQ(packedQuantity(rows), 500);

    // A row without a box number, and no row, remove nothing.
    rows << row("", "L3", "1", "x");
    // Index 4 is now the row without a box number, and -1 is no row; neither yields a start.
    EXPECT_FALSE(removalStart(rows, 4));
    EXPECT_FALSE(removalStart(rows, -1));
    EXPECT_EQ(packedQuantity(rows), 500); // a Qty that is no number counts 0
    // The row without a box number does not count towards the highest box.
    EXPECT_EQ(nextOuterBox(rows), 3);
}

TEST(AdviceRows, FixedPointTextsRoundHalvesAwayFromZero)
{
    // As a double, 1.005 lies just below 1.005, yet the expected text rounds up, so fixedText must
    // round halves away from zero rather than print the binary value.
    EXPECT_EQ(fixedText(1.005, 2), "1.01");
    EXPECT_EQ(fixedText(2.5, 0), "3");
    EXPECT_EQ(fixedText(-0.001, 2), "0.00");
    // The expected weights equal the product of the sides over 6000: 55 × 20 × 25 = 27500, and
    // 27500 / 6000 = 4.5833.
    EXPECT_EQ(fixedText(volumeWeight(55, 20, 25), 4), "4.5833");
    EXPECT_EQ(fixedText(4.5833, 2), "4.58");
    EXPECT_EQ(fixedText(volumeWeight(60, 25, 40), 4), "10.0000");
}

namespace {

// Fields are code, length, height, width, volume weight and inner places; 45 × 25 × 35 / 6000 =
// 6.5625.
const CartonType kSmall{"A5", "45", "25", "35", "6.5625", 5};
const CartonType kLarge{"A10", "60", "25", "40", "10", 10};

// The customer lot is the lot lowercased to match lot(); formatted gives the type's measures as
// one-decimal texts, e.g. "45" becomes "45.0", as the cases expect on some rows.
AdviceRow split(const QString& code, const QString& box, int inner, const QString& empty, const QString& lot, int qty,
                const CartonType& t, bool formatted)
{
    AdviceRow r{code, box, QString::number(inner), empty, lot, lot.toLower(), QString::number(qty), t.length, t.height,
                t.width, t.vw};
    if (formatted) {
        r.length = fixedText(t.length.toDouble(), 1);
        r.height = fixedText(t.height.toDouble(), 1);
        r.width = fixedText(t.width.toDouble(), 1);
        r.volumeWeight = fixedText(t.vw.toDouble(), 1);
    }
    return r;
}

// The customer lot is the lowercased lot number, so expected rows built by split() agree with it.
SplitLot lot(const QString& no, qint64 qty, qint64 inner)
{
    return {no, no.toLower(), qty, inner};
}

struct SplitCase {
    const char* what;
    QList<SplitLot> lots;
    qint64 stdQty;
    QList<CartonType> types;
    SplitResult::Status status;
    QList<AdviceRow> rows;
};

} // namespace

TEST(CartonSplit, TableOfCases)
{
    using S = SplitResult::Status;
    // Trace of the first case: A's 10 cartons fill one A10. B's 450 pieces are 4 whole cartons
    // (400) plus a part carton of 50, and those 5 fit the smaller A5, which becomes box 2. Its
    // second row carries no code or box.
    const SplitCase cases[] = {
        {"two lots: the largest carton filled, the last of the smallest type that holds the rest",
         {lot("A", 1000, 10), lot("B", 450, 5)},
         100,
         {kSmall, kLarge},
         S::Done,
         {split("A10", "1", 10, "", "A", 1000, kLarge, false), split("A5", "2", 4, "", "B", 400, kSmall, false),
          split("", "", 1, "", "B", 50, kSmall, true)}},
        {"an exact multiple of the largest: the last carton is of the largest type too",
         {lot("A", 2000, 20)},
         100,
         {kSmall, kLarge},
         S::Done,
         {split("A10", "1", 10, "", "A", 1000, kLarge, false), split("A10", "2", 10, "", "A", 1000, kLarge, true)}},
        {"one carton keeps the largest type and shows its empty places",
         {lot("A", 300, 3)},
         100,
         {kSmall, kLarge},
         S::Done,
         {split("A10", "1", 3, "7", "A", 300, kLarge, false)}},
        {"a remainder: whole cartons, then the part carton in the same box",
         {lot("A", 250, 3)},
         100,
         {kLarge},
         S::Done,
         {split("A10", "1", 2, "", "A", 200, kLarge, false), split("", "", 1, "7", "A", 50, kLarge, true)}},
        {"mixed lots in one box; only the last row shows the empty places",
         {lot("A", 300, 3), lot("B", 200, 2), lot("C", 100, 1)},
         100,
         {kLarge},
         S::Done,
         {split("A10", "1", 3, "", "A", 300, kLarge, false), split("", "", 2, "", "B", 200, kLarge, false),
          split("", "", 1, "4", "C", 100, kLarge, false)}},
        {"a part carton in the last free place fills the box: the next lot opens the next box",
         {lot("A", 350, 4), lot("B", 100, 1)},
         100,
         {{"A4", "40", "20", "30", "4", 4}},
         S::Done,
         {split("A4", "1", 3, "", "A", 300, {"A4", "40", "20", "30", "4", 4}, false),
          split("", "", 1, "", "A", 50, {"A4", "40", "20", "30", "4", 4}, true),
          split("A4", "2", 1, "3", "B", 100, {"A4", "40", "20", "30", "4", 4}, false)}},
        {"no carton type", {lot("A", 300, 3)}, 100, {}, S::NoCartonFits, {}},
        {"no carton type that holds an inner carton", {lot("A", 300, 3)}, 100, {{"Z", "1", "1", "1", "0", 0}}, S::NoCartonFits, {}},
        {"a standard quantity of 0 is not set", {lot("A", 300, 3)}, 0, {kLarge}, S::StdQtyNotSet, {}},
        {"no inner cartons: no rows", {lot("A", 0, 0)}, 100, {kLarge}, S::Done, {}},
        {"no lots: nothing", {}, 0, {}, S::Done, {}},
    };
    for (const SplitCase& c : cases) {
        const SplitResult r = splitCartons(c.lots, c.stdQty, c.types);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.rows, c.rows) << c.what;
    }
}

TEST(CartonSplit, StoredRowsCarryTheirCartonOnEveryRow)
{
    // This is the split of the first table case, whose third row continues box 2 without a code.
    const SplitResult r = splitCartons({lot("A", 1000, 10), lot("B", 450, 5)}, 100, {kSmall, kLarge});
    // Continuation rows get the code and box of the row that opened their box; the other cells,
    // including the one-decimal measures, are left as the split produced them.
    const QList<AdviceRow> stored = withCartonOnEveryRow(r.rows);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].cartonCode, "A5");
    EXPECT_EQ(stored[2].outerBoxCarton, "2");
    EXPECT_EQ(stored[2].length, "45.0"); // the rest as shown
    EXPECT_EQ(stored[0], r.rows[0]);
}

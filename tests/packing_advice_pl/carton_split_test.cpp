// The automatic carton split window's session: each load splits the picking
// list anew; OK stores the split so that the pack scans find every row of a
// box.
#include "pa2_fixture.h"

#include "packing_advice_pl/carton_split_session.h"
#include "picking_list/picking_list_session.h"

using namespace vesk;
using namespace vesk::packing_advice_pl;
using test::Pa2Fixture;

namespace {

struct SplitFixture : Pa2Fixture {
    CartonSplitSession s{ctx()};

    SplitFixture()
    {
        // The worked example: cartons of 5 and 10 inner cartons, lots of 10
        // and 5 inner cartons (the last a part one).
        pickingList("PL-1", {{"A", 1000, 10}, {"B", 450, 5}});
        carton("A5", 5, "KW", "TUBE", 45, 35, 25);
        carton("A10", 10);
        s.ClearForm();
    }

    void load(const QString& plNo)
    {
        s.plNo = plNo;
        s.PLNoLeft();
    }

    QStringList shown() const
    {
        QStringList out;
        for (const AdviceRow& r : s.rows)
            out << r.cells().join('|');
        return out;
    }
};

} // namespace

TEST(CartonSplitWindow, LoadSplitsAndOkStoresEveryRowWithItsBox)
{
    SplitFixture f;
    f.load("pl-1");
    EXPECT_EQ(f.s.pickListId() > 0, true);
    EXPECT_EQ(f.s.header.plDate, "2026-12-18");
    EXPECT_EQ(f.s.header.shipDate, "20/12/2026");
    EXPECT_EQ(f.shown(), QStringList({"A10|1|10||A|C-A|1000|60|25|40|10", "A5|2|4||B|C-B|400|45|25|35|6.5625",
                                      "||1||B|C-B|50|45.0|25.0|35.0|6.6"}));
    EXPECT_EQ(f.said(), QStringList{});

    ASSERT_TRUE(f.s.Ok());
    EXPECT_EQ(f.said(), QStringList{texts::saveQuestion});
    EXPECT_FALSE(f.s.id.isEmpty());
    // Stored as typed; found whatever the case.
    EXPECT_EQ(f.db().query("SELECT pl_no, created_by FROM tQA2_PACKING_ADVICE_MASTER2").text(0, 0), "pl-1");
    EXPECT_EQ(f.savedRows("PL-1"), QStringList({"A10 1 10  A C-A 1000", "A5 2 4  B C-B 400", "A5 2 1  B C-B 50"}));
    EXPECT_EQ(f.count("SELECT SUM(inner_box_qty) FROM tQA2_PACKING_ADVICE_DETAILS2 WHERE outer_box_carton = 2"), 450);

    // The window by dialog shows the split as stored.
    auto w = f.typed("PL-1");
    EXPECT_EQ(w->rows.size(), 3);
    EXPECT_EQ(w->balToComplete, "0");

    // Loading again splits anew; OK replaces the rows.
    f.load("PL-1");
    EXPECT_EQ(f.s.rows.size(), 3);
    ASSERT_TRUE(f.s.Ok());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 3);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2 WHERE date_modified IS NOT NULL"), 1);

    f.s.Delete();
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 0);
    EXPECT_EQ(f.s.plNo, "");
    EXPECT_EQ(f.s.pickListId(), -1);
}

TEST(CartonSplitWindow, WhatItSaysInsteadOfASplit)
{
    SplitFixture f;
    f.pickingList("PL-2", {{"A", 100, 1, "REEL"}});
    f.pickingList("PL-3", {{"A", 100, 1}}, QVariant());
    f.pickingList("PL-4", {{"A", 100, 1}}, 0);

    f.load("PL-2");
    EXPECT_TRUE(f.s.rows.isEmpty());
    EXPECT_EQ(f.said(), QStringList{texts::noCartonFits.arg("KW", "REEL")});
    for (const char* plNo : {"PL-3", "PL-4"}) {
        f.load(plNo);
        EXPECT_TRUE(f.s.rows.isEmpty()) << plNo;
        EXPECT_EQ(f.said(), QStringList{picking_list::texts::stdQtyNotSet}) << plNo;
    }

    // A number of no picking list changes nothing, and OK names it.
    f.load("PL-1");
    f.load("NOPE");
    EXPECT_EQ(f.s.header.invoiceNo, "INV-PL-1");
    EXPECT_EQ(f.s.rows.size(), 3);
    EXPECT_EQ(f.s.pickListId(), -1);
    EXPECT_FALSE(f.s.Ok());
    EXPECT_EQ(f.said(), QStringList{texts::noPickingList.arg("NOPE")});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 0);
}

TEST(CartonSplitWindow, AnotherSaveRightAfterMineIsNeverTakenForMine)
{
    SplitFixture f;
    test::OtherWorkstation other(f.t, "packer");
    f.load("PL-1");

    // My save commits; before my window goes on, the other workstation loads
    // it in the packing advice window, packs box 2 into A10 and saves.
    f.t.afterNextCommit([&] {
        auto theirs = f.typed("PL-1", &other.ctx());
        ASSERT_EQ(theirs->rows.size(), 3);
        theirs->currentRow = 1;
        theirs->Remove();
        auto b = f.add(*theirs);
        b->CartonPicked("A10");
        f.take(*b, "B");
        f.take(*b, "B");
        ASSERT_EQ(theirs->balToComplete, "0");
        ASSERT_TRUE(theirs->Ok());
    });
    ASSERT_TRUE(f.s.Ok());
    const QStringList theirs{"A10 1 10  A C-A 1000", "A10 2 4  B C-B 400", "A10 2 1  B C-B 50"};
    ASSERT_EQ(f.savedRows("PL-1"), theirs);
    f.said();

    // OK again on my split, which the window still shows.
    EXPECT_FALSE(f.s.Ok());
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::changedElsewhere.arg("PL-1")}));
    EXPECT_EQ(f.savedRows("PL-1"), theirs);
}

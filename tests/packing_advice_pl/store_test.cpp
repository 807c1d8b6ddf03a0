// Saving a packing advice by picking list while other workstations work on
// the same database: what the save re-checks inside its transaction, a
// failure halfway, and the picking list's cancel that a saved advice stops.
#include "pa2_fixture.h"

#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/picking_list_store.h"

using namespace vesk;
using namespace vesk::packing_advice_pl;
using test::Pa2Fixture;

namespace {

// PL-1 (L1 300 pieces in 3 cartons of 100) and carton K4; `compose` packs
// it into one box.
struct Fixture : Pa2Fixture {
    qint64 plId = pickingList("PL-1", {{"L1", 300, 3}});
    Fixture() { carton("K4", 4); }

    void compose(PackingAdvicePlSession& s, const QString& carton = QStringLiteral("K4"))
    {
        auto b = add(s);
        b->CartonPicked(carton);
        take(*b, "L1");
        ASSERT_EQ(s.balToComplete, "0");
    }
    int advices() { return count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"); }
};

} // namespace

TEST(PackingAdvicePlStore, ASaveRefusesWhatChangedSinceTheLoad)
{
    Fixture f;
    f.carton("K8", 8);
    test::OtherWorkstation other(f.t, "packer");

    // Both load the picking list without a packing advice; the other saves
    // first.
    auto mine = f.typed("PL-1");
    f.compose(*mine);
    PackingAdvicePlSession theirs(other.ctx());
    theirs.plNo = "PL-1";
    theirs.PLNoLeft();
    f.compose(theirs, "K8");
    ASSERT_TRUE(theirs.Ok());

    EXPECT_FALSE(mine->Ok());
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::changedElsewhere.arg("PL-1")}));
    EXPECT_EQ(f.savedRows("PL-1"), QStringList{"K8 1 3  L1 C-L1 300"});
    EXPECT_EQ(mine->rows.size(), 1); // the clerk's rows stay

    // Loaded again, the change is shown and the save goes through.
    mine->PLNoLeft();
    EXPECT_EQ(mine->rows.first().cartonCode, "K8");
    EXPECT_TRUE(mine->Ok());
    f.said();
    EXPECT_EQ(f.db().query("SELECT modified_by FROM tQA2_PACKING_ADVICE_MASTER2").text(0, 0), "CLERK");

    // The picking list cancelled and made again under the same number after
    // the load: another picking list, refused.
    auto stale = f.typed("PL-1");
    f.db().exec("DELETE FROM tQA2_PACKING_ADVICE_DETAILS2");
    f.db().exec("DELETE FROM tQA2_PACKING_ADVICE_MASTER2");
    f.db().exec("DELETE FROM tQA2_PL_DETAILS");
    f.db().exec("DELETE FROM tQA2_PL_MASTER");
    EXPECT_FALSE(stale->Ok());
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::noPickingList.arg("PL-1")}));
    f.pickingList("PL-1", {{"L1", 300, 3}});
    EXPECT_FALSE(stale->Ok());
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::changedElsewhere.arg("PL-1")}));
    EXPECT_EQ(f.advices(), 0);
}

TEST(PackingAdvicePlStore, AnotherSaveRightAfterMineIsNeverTakenForMine)
{
    Fixture f;
    f.carton("K6", 6);
    f.carton("K8", 8);
    test::OtherWorkstation other(f.t, "packer");
    auto mine = f.typed("PL-1");
    f.compose(*mine);

    // My save commits; before my window goes on, the other workstation loads
    // my advice, puts the box into K8 and saves.
    f.t.afterNextCommit([&] {
        auto theirs = f.typed("PL-1", &other.ctx());
        ASSERT_EQ(theirs->rows.size(), 1);
        theirs->currentRow = 0;
        theirs->Remove();
        f.compose(*theirs, "K8");
        ASSERT_TRUE(theirs->Ok());
    });
    ASSERT_TRUE(mine->Ok());
    ASSERT_EQ(f.savedRows("PL-1"), QStringList{"K8 1 3  L1 C-L1 300"});
    f.said();

    // My window still shows my K4 box; I change it to K6 and press OK again.
    mine->currentRow = 0;
    mine->Remove();
    f.compose(*mine, "K6");
    EXPECT_FALSE(mine->Ok());
    EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::changedElsewhere.arg("PL-1")}));
    EXPECT_EQ(f.savedRows("PL-1"), QStringList{"K8 1 3  L1 C-L1 300"});
    EXPECT_EQ(f.db().query("SELECT modified_by FROM tQA2_PACKING_ADVICE_MASTER2").text(0, 0), "PACKER");
}

TEST(PackingAdvicePlStore, AFailureHalfwayWritesNothingAndKeepsTheInput)
{
    Fixture f;
    f.pickingList("PL-2", {{"L1", 300, 3}, {"L2", 100, 1}});
    auto s = f.typed("PL-2");
    auto b = f.add(*s);
    b->CartonPicked("K4");
    f.take(*b, "L1");
    f.take(*b, "L2");
    ASSERT_EQ(s->balToComplete, "0");
    // The second row's insert fails, as a full disk would make it.
    f.db().exec("CREATE TEMP TRIGGER fail_second_row BEFORE INSERT ON tQA2_PACKING_ADVICE_DETAILS2 "
                "WHEN NEW.ship_lot_no = 'L2' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");

    EXPECT_FALSE(s->Ok());
    const QStringList said = f.said();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].contains("database or disk is full")) << said[1].toStdString();
    EXPECT_EQ(f.advices(), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 0);
    EXPECT_EQ(s->rows.size(), 2);
    EXPECT_EQ(s->balToComplete, "0");

    f.db().exec("DROP TRIGGER fail_second_row");
    EXPECT_TRUE(s->Ok());
    EXPECT_EQ(f.savedRows("PL-2").size(), 2);
}

TEST(PackingAdvicePlStore, ASavedAdviceKeepsItsPickingListFromBeingCancelled)
{
    Fixture f;
    auto s = f.typed("PL-1");
    f.compose(*s);
    ASSERT_TRUE(s->Ok());
    picking_list::PickingListStore lists(f.db(), f.ctx().edition);
    EXPECT_EQ(lists.CancelPickingList(f.plId), picking_list::CancelOutcome::HasPackingAdvice);

    s->Delete();
    EXPECT_EQ(lists.CancelPickingList(f.plId), picking_list::CancelOutcome::Cancelled);
}

TEST(PackingAdvicePlStore, CartonsOfACustomerAndPackMethodSmallestFirst)
{
    Pa2Fixture f;
    f.carton("K8", 8);
    f.carton("K4", 4, "KW", "TUBE", 55, 25, 20);
    f.carton("T4", 4, "KW", "TRAY");
    f.carton("X4", 4, "KX");
    PackingAdvicePlStore store(f.db());
    const QList<CartonType> types = store.GetDimensionList("kw", "TUBE");
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].code, "K4");
    EXPECT_EQ(types[0].length, "55");
    EXPECT_EQ(types[0].vw, "4.58333333333333");
    EXPECT_EQ(types[1].totalInner, 8);
    EXPECT_FALSE(store.GetCartonDimension("X4", "KW"));
    EXPECT_EQ(store.GetCartonDimension("x4", "").value().code, "X4");
}

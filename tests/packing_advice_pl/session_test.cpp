// The packing advice by picking list as a clerk makes it: the picking list
// loaded, outer boxes composed in the dialog, saved, reloaded, changed and
// saved again; the dialog's checks and the window's refusals.
#include "pa2_fixture.h"

#include "packing_advice_pl/advice_pl_store.h"

using namespace vesk;
using namespace vesk::packing_advice_pl;
using Added = OuterBoxComposition::Added;
using LotCheck = OuterBoxComposition::LotCheck;
using test::Pa2Fixture;

namespace {

// PL-1: L1 250 pieces in 3 inner cartons, L2 100 in 1, cartons of 100; KW
// cartons K4 and K8.
struct OnePickingList : Pa2Fixture {
    OnePickingList()
    {
        pickingList("PL-1", {{"L1", 250, 3}, {"L2", 100, 1}});
        carton("K4", 4);
        carton("K8", 8);
    }
};

} // namespace

TEST(PackingAdvicePl, ComposeSaveReloadChangeAndSaveAgain)
{
    OnePickingList f;
    auto s = f.typed("pl-1 "); // typed as it is stored does not matter
    EXPECT_EQ(s->loadedPlNo(), "PL-1");
    EXPECT_EQ(s->header.invoiceNo, "INV-PL-1");
    EXPECT_EQ(s->header.plDate, "18/12/2026");
    EXPECT_EQ(s->header.shipDate, "20/12/2026");
    EXPECT_EQ(s->header.totalShipQty, "350");
    EXPECT_EQ(s->header.stdQty, "100");
    EXPECT_EQ(s->header.custId, "KW");
    EXPECT_EQ(s->balToComplete, "350");
    EXPECT_TRUE(s->rows.isEmpty());

    auto b = f.add(*s);
    EXPECT_EQ(b->outerBox, "1");
    EXPECT_EQ(b->PackMethod, "TUBE");
    EXPECT_EQ(b->shipLots, QStringList({"L1", "L2"}));
    b->CartonPicked("K8");
    EXPECT_EQ(b->totalInnerCartons, "8");
    EXPECT_EQ(b->balInnerCartons, "8");
    EXPECT_EQ(b->volumeWeight, "10.0000");
    b->shipLot = "l1";
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::Pass);
    EXPECT_EQ(b->shipLot, "L1");
    EXPECT_EQ(b->custLot, "C-L1");
    EXPECT_EQ(b->totalTransferQty, "250");
    EXPECT_EQ(b->innerBoxQty, "200");
    EXPECT_EQ(b->innerCartonsUsed, "2");
    EXPECT_EQ(b->balInnerCartons, "6");
    EXPECT_EQ(b->Ok(), Added::SameBox);
    EXPECT_EQ(s->balToComplete, "150");
    // The box goes on: the carton stays, the lot's values go.
    EXPECT_EQ(b->cartonCode, "K8");
    EXPECT_EQ(b->shipLot, "");
    EXPECT_EQ(b->innerBoxQty, "");
    EXPECT_EQ(b->balInnerCartons, "6");
    EXPECT_EQ(f.take(*b, "L1"), Added::SameBox); // its part carton
    EXPECT_EQ(b->shipLots, QStringList{"L2"});
    EXPECT_EQ(f.take(*b, "L2"), Added::SameBox);
    EXPECT_EQ(b->balInnerCartons, "4");
    EXPECT_EQ(s->balToComplete, "0");
    EXPECT_TRUE(b->shipLots.isEmpty());
    EXPECT_EQ(f.said(), QStringList{});

    ASSERT_TRUE(s->Ok());
    EXPECT_EQ(f.said(), QStringList{texts::saveQuestion}); // no print question without the report
    EXPECT_EQ(f.savedRows("PL-1"), QStringList({"K8 1 2  L1 C-L1 200", "K8 1 1  L1 C-L1 50", "K8 1 1  L2 C-L2 100"}));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    db::RowSet m = f.db().query("SELECT * FROM tQA2_PACKING_ADVICE_MASTER2");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.text(0, "pl_no"), "PL-1");
    EXPECT_EQ(m.text(0, "created_by"), "CLERK");
    EXPECT_EQ(m.text(0, "date_created"), today);
    EXPECT_TRUE(m.isNull(0, "date_modified"));
    EXPECT_EQ(f.db().query("SELECT volume_weight, length FROM tQA2_PACKING_ADVICE_DETAILS2").text(0, 0), "10.00");

    // Loaded again: the rows as saved, nothing left to pack.
    auto again = f.typed("PL-1");
    EXPECT_EQ(again->rows, s->rows);
    EXPECT_EQ(again->balToComplete, "0");

    // Changed: box 1 goes, and comes back as two boxes of K4, the first with
    // an empty place.
    again->currentRow = 1;
    again->Remove();
    EXPECT_TRUE(again->rows.isEmpty());
    EXPECT_EQ(again->balToComplete, "350");
    EXPECT_FALSE(again->Ok());
    EXPECT_EQ(f.said(), QStringList{texts::stillHaveBalance});
    auto c = f.add(*again);
    EXPECT_EQ(c->outerBox, "1");
    c->CartonPicked("K4");
    c->emptyBox = "1";
    EXPECT_TRUE(c->EmptyBoxLeft());
    EXPECT_EQ(c->balInnerCartons, "3");
    EXPECT_EQ(f.take(*c, "L1"), Added::SameBox);
    EXPECT_EQ(f.take(*c, "L1"), Added::NextBox);
    EXPECT_EQ(c->outerBox, "2");
    EXPECT_EQ(c->cartonCode, "");
    c->CartonPicked("K4");
    EXPECT_EQ(f.take(*c, "L2"), Added::SameBox);
    ASSERT_TRUE(again->Ok());
    EXPECT_EQ(f.savedRows("PL-1"), QStringList({"K4 1 2 1 L1 C-L1 200", "K4 1 1 1 L1 C-L1 50", "K4 2 1  L2 C-L2 100"}));
    m = f.db().query("SELECT * FROM tQA2_PACKING_ADVICE_MASTER2");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.text(0, "created_by"), "CLERK");
    EXPECT_EQ(m.text(0, "date_modified"), today);
    EXPECT_EQ(m.text(0, "modified_by"), "CLERK");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 3);
}

// The dialog's checks, in the order a clerk meets them.
TEST(OuterBoxDialog, ChecksAndMessages)
{
    Pa2Fixture f;
    f.pickingList("PL-2", {{"L1", 5200, 6}, {"L2", 2500, 3}, {"L3", 800, 1}}, 1000);
    f.carton("K5", 5);
    f.carton("K10", 10);
    f.carton("K12", 12);
    f.carton("X9", 9, "KX"); // another customer's
    auto s = f.typed("PL-2");
    auto b = f.add(*s);

    EXPECT_EQ(b->Ok(), Added::Refused);
    EXPECT_EQ(f.said(), QStringList{texts::noInnerBoxQty});
    b->shipLot = "L1";
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::CartonFirst);
    EXPECT_EQ(f.said(), QStringList{texts::selectCartonFirst});

    // A typed code is looked up among the customer's cartons.
    b->cartonCode = "X9";
    EXPECT_FALSE(b->CartonCodeLeft());
    EXPECT_EQ(f.said(), QStringList{texts::unknownCarton.arg("X9", "KW")});
    b->cartonCode = "k5";
    EXPECT_TRUE(b->CartonCodeLeft());
    EXPECT_EQ(b->cartonCode, "K5");
    EXPECT_EQ(b->balInnerCartons, "5");

    // 5200 pieces fill the 5 places; the box is full and the next begins.
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::Pass);
    EXPECT_EQ(b->innerBoxQty, "5000");
    EXPECT_EQ(b->balanceQty, "200");
    EXPECT_EQ(b->balInnerCartons, "0");
    EXPECT_EQ(b->Ok(), Added::NextBox);
    EXPECT_EQ(b->outerBox, "2");
    EXPECT_EQ(b->cartonCode, "");
    EXPECT_EQ(b->balInnerCartons, "");
    // Its 200 in the next box, in one part carton; the lot is then packed.
    b->CartonPicked("K5");
    EXPECT_EQ(f.take(*b, "L1"), Added::SameBox);
    EXPECT_EQ(s->rows.last().innerBoxQty, "200");
    EXPECT_EQ(b->shipLots, QStringList({"L2", "L3"}));

    // Cancel empties the dialog but keeps the box number.
    b->ClearDialog();
    EXPECT_EQ(b->outerBox, "2");
    EXPECT_EQ(b->cartonCode, "");
    b->CartonPicked("K10");
    b->shipLot = "L2";
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::Pass);
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::Pass); // the same lot again takes its places once
    EXPECT_EQ(b->innerBoxQty, "2000");
    EXPECT_EQ(b->balInnerCartons, "8");
    EXPECT_EQ(b->Ok(), Added::SameBox);
    EXPECT_EQ(f.take(*b, "L2"), Added::SameBox);
    EXPECT_EQ(s->rows.last().innerBoxQty, "500");
    EXPECT_EQ(b->balInnerCartons, "7");
    b->shipLot = "L3";
    b->ShipLotLeft();
    EXPECT_EQ(b->innerBoxQty, "800");
    EXPECT_EQ(b->innerCartonsUsed, "1");

    // A typed lot of no line of the picking list clears the lot's values.
    b->shipLot = "L9";
    EXPECT_EQ(b->ShipLotLeft(), LotCheck::Refused);
    EXPECT_EQ(f.said(), QStringList{texts::lotNotOnPickList.arg("L9", "PL-2")});
    EXPECT_EQ(b->innerBoxQty, "");
    EXPECT_EQ(b->custLot, "");
    EXPECT_EQ(b->totalTransferQty, "");
    EXPECT_EQ(b->balInnerCartons, "7");
    EXPECT_EQ(b->Ok(), Added::Refused);
    EXPECT_EQ(f.said(), QStringList{texts::noInnerBoxQty});
}

TEST(OuterBoxDialog, EmptyPlacesAreTakenOffOnceWhateverTheCorrections)
{
    Pa2Fixture f;
    f.pickingList("PL-3", {{"L1", 500, 5}});
    f.carton("K12", 12);
    f.carton("K4", 4);
    auto s = f.typed("PL-3");
    auto b = f.add(*s);

    // An entry before the carton counts once the carton is chosen.
    b->emptyBox = "2";
    EXPECT_TRUE(b->EmptyBoxLeft());
    b->CartonPicked("K12");
    EXPECT_EQ(b->balInnerCartons, "10");

    const struct {
        const char* entry;
        bool pass;
        const char* balance;
        QStringList said;
    } cases[] = {
        {"13", false, "10", {texts::emptyBoxTooBig}},
        {"3", true, "9", {}},
        {"12", true, "0", {}},
        {"", true, "12", {}},
        {"1.5", false, "12", {texts::emptyBoxNotWhole}},
        {"-1", false, "12", {texts::emptyBoxNotWhole}},
        {"2", true, "10", {}},
    };
    for (const auto& c : cases) {
        b->emptyBox = c.entry;
        EXPECT_EQ(b->EmptyBoxLeft(), c.pass) << c.entry;
        EXPECT_EQ(b->balInnerCartons, c.balance) << c.entry;
        EXPECT_EQ(f.said(), c.said) << c.entry;
    }

    // The lot's share follows a later change of the entry.
    b->shipLot = "L1";
    b->ShipLotLeft();
    EXPECT_EQ(b->innerBoxQty, "500");
    EXPECT_EQ(b->balInnerCartons, "5");
    b->emptyBox = "8";
    EXPECT_TRUE(b->EmptyBoxLeft());
    EXPECT_EQ(b->innerBoxQty, "400");
    EXPECT_EQ(b->balInnerCartons, "0");

    // A smaller carton drops an entry it cannot hold.
    b->CartonPicked("K4");
    EXPECT_EQ(b->emptyBox, "");
    EXPECT_EQ(b->balInnerCartons, "0");
    EXPECT_EQ(b->innerBoxQty, "400");
}

TEST(OuterBoxDialog, WithoutAStandardQuantityEveryLotIsFullyShipped)
{
    Pa2Fixture f;
    f.pickingList("PL-4", {{"L1", 500, 5}}, QVariant());
    f.carton("K4", 4);
    auto s = f.typed("PL-4");
    EXPECT_EQ(s->header.stdQty, "0");
    auto b = f.add(*s);
    b->CartonPicked("K4");
    b->shipLot = "L1";
    b->ShipLotLeft();
    EXPECT_EQ(b->innerBoxQty, "0");
    EXPECT_EQ(b->Ok(), Added::Refused);
    EXPECT_EQ(f.said(), QStringList{texts::fullyShipped});
    EXPECT_TRUE(s->rows.isEmpty());
}

TEST(PackingAdvicePl, RefusalsOfTheWindow)
{
    OnePickingList f;
    auto s = f.typed("");
    EXPECT_FALSE(s->mayAdd());
    EXPECT_FALSE(s->Ok());
    EXPECT_EQ(f.said(), QStringList{texts::choosePickList});

    // A number of no picking list leaves the one on show, and OK names it.
    s->plNo = "PL-1";
    s->PLNoLeft();
    s->plNo = "NOPE";
    s->PLNoLeft();
    EXPECT_EQ(s->header.invoiceNo, "INV-PL-1");
    EXPECT_FALSE(s->mayAdd());
    EXPECT_FALSE(s->Ok());
    EXPECT_EQ(f.said(), QStringList{texts::noPickingList.arg("NOPE")});

    // A row without a box number cannot be removed; no current row does nothing.
    s->plNo = "PL-1";
    s->rows << AdviceRow{"", "", "1", "", "L1", "C-L1", "50", "", "", "", ""};
    s->currentRow = -1;
    s->Remove();
    s->currentRow = 0;
    s->Remove();
    EXPECT_EQ(f.said(), QStringList{texts::selectOuterBoxRow});
    EXPECT_EQ(s->rows.size(), 1);

    // More than the picking list is a balance too.
    f.pickingList("PL-5", {{"L1", 300, 3}}, 100, "KW", 200);
    auto over = f.typed("PL-5");
    auto b = f.add(*over);
    b->CartonPicked("K4");
    f.take(*b, "L1");
    EXPECT_EQ(over->balToComplete, "-100");
    EXPECT_FALSE(over->Ok());
    EXPECT_EQ(f.said(), QStringList{texts::stillHaveBalance});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 0);

    // No to the question saves nothing.
    auto none = f.typed("PL-1");
    auto c = f.add(*none);
    c->CartonPicked("K4");
    f.take(*c, "L1");
    f.take(*c, "L1");
    f.take(*c, "L2");
    f.messages().answers = {widgets::Answer::No};
    EXPECT_FALSE(none->Ok());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 0);
}

TEST(PackingAdvicePl, DeleteAsksAndClears)
{
    OnePickingList f;
    auto s = f.typed("");
    s->Delete();
    EXPECT_EQ(f.said(), QStringList{texts::selectToDelete});

    f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, created_by) VALUES ('PL-1', 'CLERK')");
    f.db().exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, outer_box_carton, ship_lot_no, inner_box_qty) "
                "SELECT id, 1, 'L1', 250 FROM tQA2_PACKING_ADVICE_MASTER2");
    s->plNo = "PL-1";
    s->PLNoLeft();
    EXPECT_EQ(s->rows.size(), 1);
    f.messages().answers = {widgets::Answer::No};
    s->Delete();
    EXPECT_EQ(s->rows.size(), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 1);
    f.said();

    s->Delete();
    EXPECT_EQ(f.said(), QStringList{texts::deleteQuestion});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_MASTER2"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS2"), 0);
    EXPECT_EQ(s->plNo, "");
    EXPECT_EQ(s->header.invoiceNo, "");
    EXPECT_TRUE(s->rows.isEmpty());

    // A number without a packing advice: asked, nothing said, cleared.
    s->plNo = "PL-1";
    s->PLNoLeft();
    s->Delete();
    EXPECT_EQ(f.said(), QStringList{texts::deleteQuestion});
    EXPECT_EQ(s->header.invoiceNo, "");
}

TEST(PackingAdvicePl, OkOffersThePrintWhenThereIsOne)
{
    OnePickingList f;
    for (widgets::Answer answer : {widgets::Answer::No, widgets::Answer::Yes}) {
        auto s = f.typed("PL-1");
        QStringList printed;
        s->printPackingAdvice = [&](const QString& plNo) { printed << plNo; };
        if (s->rows.isEmpty()) {
            auto b = f.add(*s);
            b->CartonPicked("K8");
            f.take(*b, "L1");
            f.take(*b, "L1");
            f.take(*b, "L2");
        }
        f.messages().answers = {widgets::Answer::Yes, answer};
        ASSERT_TRUE(s->Ok());
        EXPECT_EQ(f.said(), QStringList({texts::saveQuestion, texts::printQuestion}));
        EXPECT_EQ(printed, answer == widgets::Answer::Yes ? QStringList{"PL-1"} : QStringList{});
    }
}

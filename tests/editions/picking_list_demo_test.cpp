#include "demo_folder.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "picking_list/picking_list_session.h"
#include "picking_list/picking_list_session_2012.h"
#include "picking_list/picking_list_store.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

struct Demo : test::DemoFolder {
    explicit Demo(const Edition& edition = editions::quarn_new)
    {
        // The same folder, opened by another edition.
        const AppState state = ctx->state;
        ctx = std::make_unique<AppContext>(AppContext{*db, messages, edition, folder, {}});
        ctx->state = state;
    }

    qint64 picked(const QString& lot)
    {
        return db->scalar("SELECT fgi_pick_qty FROM " + db->dialect().zqObject("tZQ_FG_INVENTORY") + " WHERE SHIP_LOT_NO = ?", {lot})
            .toLongLong();
    }
};

QStringList grid(const PickingListSession& s)
{
    QStringList out;
    for (const LotLine& l : s.lines) {
        out << QStringLiteral("%1 %2%3%4%5 %6")
                   .arg(l.shipLotNo)
                   .arg(l.shipQty)
                   .arg(l.ticked ? " ticked" : "")
                   .arg(l.colour == RowColour::Red ? " red" : "")
                   .arg(l.named ? " green" : "")
                   .arg(l.fgCode);
    }
    return out;
}

} // namespace

// The README's picking list walk over the demo data.
TEST(PickingListDemo, TheReadmesWalk)
{
    Demo d;
    PickingListSession s(*d.ctx);
    s.ClearPickingList();
    s.header.invoiceNo = "INV261200005";
    s.InvoiceNoLeft();
    EXPECT_EQ(d.said(), QStringList{});
    EXPECT_EQ(s.header.custId, "KW");
    EXPECT_EQ(s.header.totalShipQty, "800");
    EXPECT_EQ(grid(s), QStringList({"KW2600001A 430 ticked F40", "KW2600002A 300 red F42", "KW2600003A 70 ticked green F44",
                                    "KW2600006A 0 G02"}));
    EXPECT_EQ(s.totalTransfer, "500");
    EXPECT_EQ(s.split, (SplitRow{"KW2600003A", "50", "20", "30"}));
    EXPECT_FALSE(s.mayTick(1));

    // OK before the total is made up.
    s.Ok();
    EXPECT_EQ(d.said(), QStringList({texts::saveQuestion, texts::totalsDiffer}));
    s.TickChanged(3, true);
    EXPECT_EQ(s.totalTransfer, "800");
    s.Ok();
    EXPECT_EQ(d.said(), QStringList{texts::saveQuestion});
    const QString plNo = s.header.plNo;
    EXPECT_TRUE(plNo.startsWith("INV261200P" + QDate::currentDate().toString("yyMM"))) << plNo.toStdString();
    EXPECT_EQ(s.combineInstruction, "SPLIT QTY (20 PCS) + PARTIAL BOX QTY (0 PCS) \r\n = 20 PCS");
    EXPECT_EQ(d.picked("KW2600001A"), 430);
    EXPECT_EQ(d.picked("KW2600003A"), 70);
    EXPECT_EQ(d.picked("KW2600006A"), 300);

    // Found again, loaded, cancelled: the pieces go back.
    const db::BoundStatement find = PickingListStore::pickingListFindStatement(d.db->dialect());
    const db::RowSet lists = d.db->query(find.sql, find.params);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists.text(1, "pl_no"), plNo);
    PickingListSession again(*d.ctx);
    again.ClearPickingList();
    again.PickPickingList(plNo);
    EXPECT_EQ(grid(again), QStringList({"KW2600001A 430 ticked F40", "KW2600003A 70 ticked F44", "KW2600006A 300 ticked G02"}));
    again.Cancel();
    EXPECT_EQ(d.said(), QStringList{texts::cancelQuestion});
    EXPECT_EQ(d.picked("KW2600001A"), 0);
    EXPECT_EQ(d.picked("KW2600006A"), 0);
    EXPECT_EQ(d.picked("KW2600005A"), 250); // picked before the demo began

    // KX: the ship request's own lots, ticked green, the lot id on the label.
    s.New();
    s.header.invoiceNo = "INV261200004";
    s.InvoiceNoLeft();
    EXPECT_TRUE(s.shipRequestMode);
    EXPECT_EQ(grid(s), QStringList({"KX2600001A 980 ticked green TKX0001", "KX2600003C 490 ticked green KX2600003"}));
    EXPECT_EQ(s.totalTransfer, "1470");

    // The demo's picking list with a packing advice cannot be cancelled.
    again.PickPickingList("INV261200P261200001");
    again.Cancel();
    EXPECT_EQ(d.said(), QStringList{texts::convertedToPackingAdvice});
}

// The README's walk of the 2012 picking list over the demo data.
TEST(PickingListDemo, TheVesk2Walk)
{
    Demo d(editions::vesk2);
    PickingListSession2012 s(*d.ctx);
    s.ClearPickingList();
    s.header.invoiceNo = "INV261200005";
    s.InvoiceNoLeft();
    EXPECT_EQ(d.said(), QStringList{});
    EXPECT_TRUE(s.header.salesOrder.isEmpty());
    // The ship request names a lot: only it is listed, with the request's
    // quantity, although the request also has an "ENG/QUAL LOT" line.
    EXPECT_TRUE(s.shipRequestMode);
    EXPECT_EQ(grid(s), QStringList({"KW2600003A 400 ticked "}));
    EXPECT_EQ(s.totalTransfer, "400");
    s.Ok();
    EXPECT_EQ(d.said(), QStringList({texts::saveQuestion, texts::totalsDiffer}));

    // KX: its two lots make up the 1470 pieces; saved with a typed remark.
    s.header.invoiceNo = "INV261200004";
    s.InvoiceNoLeft();
    EXPECT_EQ(grid(s), QStringList({"KX2600001A 980 ticked ", "KX2600003C 490 ticked "}));
    EXPECT_EQ(s.totalTransfer, "1470");
    s.header.remark = "by air";
    s.Ok();
    EXPECT_EQ(d.said(), QStringList{texts::saveQuestion});
    const QString plNo = s.header.plNo;
    EXPECT_TRUE(plNo.startsWith("INV261200P" + QDate::currentDate().toString("yyMM"))) << plNo.toStdString();
    EXPECT_EQ(d.picked("KX2600001A"), 980);
    EXPECT_EQ(d.picked("KX2600003C"), 490);
    EXPECT_EQ(s.combineInstruction, "NO COMBINE");
    EXPECT_EQ(d.db->scalar("SELECT remark FROM tQA2_PL_MASTER WHERE pl_no = ?", {plNo}).toString(), "BY AIR");

    PickingListSession2012 again(*d.ctx);
    again.ClearPickingList();
    again.PickPickingList(plNo);
    EXPECT_EQ(grid(again), QStringList({"KX2600001A 980 ticked ", "KX2600003C 490 ticked "}));
    EXPECT_EQ(again.totalTransfer, "1470");
    again.Cancel();
    EXPECT_EQ(d.said(), QStringList{texts::cancelQuestion});
    EXPECT_EQ(d.picked("KX2600001A"), 0);
    EXPECT_EQ(d.picked("KX2600003C"), 0);
}

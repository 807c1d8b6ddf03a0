#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "picking_list/invoice_session.h"
#include "picking_list/picking_list_session.h"
#include "picking_list/picking_list_store.h"
#include "plant/demo_data.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::picking_list;

// The README's invoice walk over the demo data: an invoice for the ship
// request that has none, then its picking list.
TEST(InvoiceDemo, TheReadmesWalk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(prepareDemoFolder(dir.path(), false));
    cINI ini;
    ini.setFileName(QDir(dir.path()).filePath("vesk.ini"));
    const StartupSettings settings = readSettings(ini);
    std::unique_ptr<db::Database> db = createDatabase(settings, dir.path());
    plant::installConnectHooks(*db);
    test::RecordingMessages messages;
    AppContext ctx{*db, messages, editions::quarn_new, dir.path(), {}};
    ctx.state.plant = settings.plant;
    ctx.state.loginId = "clerk";
    auto said = [&] {
        const QStringList t = messages.texts();
        messages.clear();
        return t;
    };

    // Transactions > Invoice: customer KY, then the ship request.
    InvoiceSession s(ctx);
    s.ClearInvoice();
    s.fields.custId = "KY";
    s.CustomerFill();
    EXPECT_EQ(s.fields.custName, "KY DEVICES K.K.");
    EXPECT_EQ(s.fields.currency, "JPY");
    s.fields.sorDn = plant::demo::kShipNoInvoice;
    s.LookUpShipRequestLine();
    EXPECT_EQ(s.lineItem(), "30");
    EXPECT_EQ(s.fields.deviceType, "QLT431-SOT23");
    EXPECT_TRUE(s.DeviceTypeLeft());
    s.Ok();
    EXPECT_EQ(said(), QStringList{});
    const QString month = QDate::currentDate().toString("yyMM");
    // The demo's invoices are of December 2026 and end at 00006.
    const QString invoiceNo = "INV" + month + (month == "2612" ? "00007" : "00001");
    EXPECT_EQ(s.fields.invoiceNo, invoiceNo);
    EXPECT_FALSE(s.okEnabled);

    // An invoiced line of the demo is refused.
    InvoiceSession again(ctx);
    again.ClearInvoice();
    again.fields.custId = "KZ";
    again.fields.sorDn = plant::demo::kShipEu;
    again.CustomerFill();
    again.Ok();
    EXPECT_EQ(said(), QStringList({texts::shipNoAndLineItemExist, texts::shipNoAndLineItemExist}));

    // Transactions > Picking List: the find lists the new invoice, and it
    // takes 400 of the oldest KY lot.
    const db::BoundStatement find = PickingListStore::invoiceFindStatement(db->dialect());
    const db::RowSet found = db->query(find.sql, find.params);
    bool listed = false;
    for (int i = 0; i < found.size(); ++i)
        listed = listed || found.text(i, "invoice_no") == invoiceNo;
    EXPECT_TRUE(listed);
    PickingListSession pl(ctx);
    pl.ClearPickingList();
    pl.InvoicePicked(invoiceNo);
    EXPECT_EQ(said(), QStringList{});
    EXPECT_EQ(pl.header.custId, "KY");
    EXPECT_EQ(pl.header.custPlNo, plant::demo::kShipNoInvoice);
    EXPECT_EQ(pl.header.lineItem, "30");
    EXPECT_EQ(pl.header.totalShipQty, "400");
    ASSERT_FALSE(pl.lines.isEmpty());
    EXPECT_EQ(pl.lines[0].shipLotNo, "KY2600001A");
    EXPECT_EQ(pl.lines[0].shipQty, 400);
    EXPECT_TRUE(pl.lines[0].ticked);
    EXPECT_EQ(pl.totalTransfer, "400");
    pl.Ok();
    EXPECT_EQ(said(), QStringList{picking_list::texts::saveQuestion});
    EXPECT_TRUE(pl.header.plNo.startsWith(invoiceNo.left(9) + "P")) << pl.header.plNo.toStdString();
}

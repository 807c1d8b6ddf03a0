// The README's stock rotation walk over the demo data, as the VESK10092013
// edition runs it.
#include "demo_folder.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "stock_rotation/note_session.h"
#include "stock_rotation/returned_box_policy.h"
#include "stock_rotation/rotation_reports.h"
#include "stock_rotation/transfer_tool.h"
#include "support/recording_messages.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

using namespace vesk;
using stock_rotation::NoteSession;
using verification::Focus;

TEST(StockRotationDemo, TheReadmesWalk)
{
    // The demo folder signs in as clerk under the VESK10092013 edition. Every step below shares
    // its database, context and recorded messages.
    test::DemoFolder demo(QStringLiteral("clerk"), {}, editions::vesk10092013);
    db::Database* db = demo.db.get();
    AppContext& ctx = *demo.ctx;
    test::RecordingMessages& messages = demo.messages;
    QDir(demo.folder).mkpath("temp");

    // 1. The note.
    NoteSession note(ctx);
    // -1 stands where a stored note's id would go, so the scan below becomes the note's last box.
    note.load(-1);
    note.header.custId = "KY";
    note.header.rmaNo = "RMA-KY-0001";
    EXPECT_EQ(note.scanBox("3SKY2611001A003"), NoteSession::Scan::Added);
    EXPECT_EQ(note.boxes.last().lotNo, "KY2611001A");
    // Scanning the same id again is refused as Duplicate, and an id from the demo data that is
    // already rotated is refused as NotReturnable.
    EXPECT_EQ(note.scanBox("3SKY2611001A003"), NoteSession::Scan::Duplicate);
    EXPECT_EQ(note.scanBox("3SKY2611001A001"), NoteSession::Scan::NotReturnable);
    // Only the two refusals tell anything, in scan order. The added box is silent.
    EXPECT_EQ(messages.texts(), (QStringList{"Duplicated Box ID Scanned!", "This box id already done the stock rotataion!"}));
    // The note must be saved here, because step 3 expects it as the list's first row.
    ASSERT_EQ(note.save(), NoteSession::Save::Saved);

    // 2. QA2: refused under its own ship id, shipped again under the other.
    ctx.state.loginId = "qa2";
    verification::ScanStore store(*db);
    stock_rotation::ReturnedBoxQa2Policy policy(store);
    auto session = std::make_unique<verification::ScanSession>(ctx, policy);
    // shipFieldEntered runs before the label is set, as when the keyboard enters the ship field,
    // and the returned focus is what validation chose.
    const auto ship = [&](const QString& label) {
        session->shipFieldEntered();
        session->fields.ship = label;
        return session->validateShipField();
    };
    const auto box = [&](const QString& id) {
        session->fields.box = id;
        return session->validateBoxField();
    };
    messages.clear();
    ship("1SRSR26120000000011-KY/1OF2X");
    // The box is already recorded under this ship id, so the session refuses it and keeps the
    // focus in the box field.
    EXPECT_EQ(box("3SKY2611001A003"), Focus::BoxField);
    EXPECT_EQ(messages.texts(), QStringList{"This box id already exist in the database!"});
    // A fresh session on the same policy drops the refused state before the second ship label.
    session = std::make_unique<verification::ScanSession>(ctx, policy);
    ship("1SRSR26120000000012-KY/1OF1X");
    for (const char* id : {"3SKY2611001A003", "3SKY2611001A004"}) {
        EXPECT_EQ(box(id), Focus::QtyField) << id;
        session->fields.qty = "Q100";
        session->validateQtyField();
        // Each box gets quantity Q100, and leaving the quantity field ends that box before the
        // next one is scanned.
        session->leaveQtyField();
    }
    ASSERT_EQ(session->requestSave(), verification::ScanSession::SaveStep::Approve);
    // The one queued answer, No, goes to the question Save asks.
    messages.answers = {widgets::Answer::No};
    session->Save();
    // The stored QA2 row carries the note's RMA number, which ties this shipment back to the note
    // saved in step 1.
    EXPECT_EQ(db->scalar("SELECT RMA_NO FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'SR26120000000012' AND BOX_ID = '3SKY2611001A003'")
                  .toString(),
              "RMA-KY-0001");

    // 3. The list of KY: the note's box, then KY's QA2 rows, the box twice.
    stock_rotation::StockRotationList list;
    const auto q = stock_rotation::listReportQuery({"KY"}, db->dialect().zqObject("tZQ_CUSTOMER_SHIP_REQUEST"));
    list.setRecordSource(q.sql, q.params);
    ASSERT_TRUE(list.run(*db, messages));
    int returned = 0;
    for (const auto& r : list.rows())
        returned += r.text("BOX_ID") == "3SKY2611001A003";
    EXPECT_EQ(list.rows()[0].text("RMA_NO"), "RMA-KY-0001");
    EXPECT_EQ(returned, 3); // the note, its first shipment and its second

    // 4. The transfer tool: the QA2 rows out and in again; the view's file refused.
    const int rows = db->scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt();
    stock_rotation::transfer::saveQa2Details(ctx);
    // The import reads from its own path, so the saved file is copied there first.
    ASSERT_TRUE(QFile::copy(stock_rotation::transfer::savedFile(ctx, "tQA2_QA2_DETAILS"),
                            stock_rotation::transfer::importFile(ctx, "tQA2_QA2_DETAILS")));
    EXPECT_EQ(stock_rotation::transfer::importQa2Details(ctx), rows);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt(), 2 * rows);
    stock_rotation::transfer::saveMesView(ctx);
    ASSERT_TRUE(QFile::copy(stock_rotation::transfer::savedFile(ctx, "vmes_QALE"),
                            stock_rotation::transfer::importFile(ctx, "vmes_QALE")));
    // The MES view's saved file goes through the same copy, but importing it throws FileError.
    EXPECT_THROW(stock_rotation::transfer::importMesView(ctx), FileError);
}

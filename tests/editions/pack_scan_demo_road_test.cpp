/*
 * Walks the demo folder's pack-scan scenarios with the labels its README documents, driving
 * ScanSession directly instead of through widgets. A helper first checks that the customer and the
 * labels appear in the README in backticks. It then feeds the ship, box and quantity fields in the
 * order the session needs, requires no messages, a zero balance and an enabled save, and saves.
 * The tests run the B2B, QA2 and non-B2B walks under the current policies and under the 2012
 * policies of the vesk2 edition. Afterwards they check the stored quantities and the rows that the
 * report queries and previews return.
 */
#include "demo_folder.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "reports/print_dialog.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "platform/inifile.h"
#include "support/recording_messages.h"
#include "verification/pack_scan_policy.h"
#include "verification/scan_policy_2012.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;

namespace {

// The demo folder signed in as the QA2 operator.
struct DemoFolder : test::DemoFolder {
    DemoFolder() : test::DemoFolder(QStringLiteral("qa2")) {}
};

using test::readme;

// One outer box of labels: the outer-box label, then each inner box with its
// quantity label.
struct OuterBox {
    // The outer-box label, scanned into the ship field.
    QString label;
    QStringList innerBoxes;
    // The quantity label, entered for every inner box of this outer box.
    QString qty;
};

// The ship, box and quantity steps must run in this order for every box. print answers the
// question asked during Save; it defaults to No, so no report is printed.
void scanAndSave(ScanSession& s, test::RecordingMessages& messages, const QString& customer, const QList<OuterBox>& boxes,
                 widgets::Answer print = widgets::Answer::No)
{
    const QString text = readme();
    ASSERT_TRUE(text.contains("`" + customer + "`")) << customer.toStdString();
    s.fields.customer = customer;
    for (const OuterBox& b : boxes) {
        // The README lists every label.
        EXPECT_TRUE(text.contains("`" + b.label + "`")) << b.label.toStdString();
        // Only the first and last inner labels are checked against the README, since the ones
        // between follow the same pattern.
        EXPECT_TRUE(text.contains("`" + b.innerBoxes.first() + "`")) << b.innerBoxes.first().toStdString();
        EXPECT_TRUE(text.contains("`" + b.innerBoxes.last() + "`")) << b.innerBoxes.last().toStdString();
        EXPECT_TRUE(text.contains("`" + b.qty + "`")) << b.qty.toStdString();
        // Called before the ship field is set, as a user entering the field would do.
        s.shipFieldEntered();
        s.fields.ship = b.label;
        // Any messages are added to the failure output, so a refused label shows why.
        ASSERT_EQ(s.validateShipField(), Focus::MoveOn) << b.label.toStdString() << messages.texts().join("|").toStdString();
        for (const QString& inner : b.innerBoxes) {
            s.fields.box = inner;
            ASSERT_EQ(s.validateBoxField(), Focus::QtyField) << inner.toStdString() << messages.texts().join("|").toStdString();
            s.fields.qty = b.qty;
            // Validating and then leaving the quantity field books that inner box before the next
            // one is scanned.
            s.validateQtyField();
            s.leaveQtyField();
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join("|").toStdString();
    // A zero balance means the scanned quantity meets the ordered quantity, which the save needs.
    EXPECT_EQ(s.balOrdQty, 0);
    EXPECT_TRUE(s.saveEnabled);
    // The save must be approved through requestSave before Save runs.
    ASSERT_EQ(s.requestSave(), ScanSession::SaveStep::Approve);
    messages.answers = {print};
    s.Save();
}

// Builds ids of the form "3S", then the lot, then a three-digit index from 1;
// innerBoxes("KX2600003C", 1) gives "3SKX2600003C001".
QStringList innerBoxes(const QString& lot, int count)
{
    QStringList ids;
    for (int i = 1; i <= count; ++i)
        ids << QStringLiteral("3S%1%2").arg(lot).arg(i, 3, 10, QLatin1Char('0'));
    return ids;
}

} // namespace

// The labels the README gives for the pack scan walks scan and save the demo
// shipments.
TEST(PackScanDemoRoad, TheReadmesB2bLabelsScanTheDemoShipRequest)
{
    DemoFolder d;
    ScanStore store(*d.db);
    B2bPolicy policy(store);
    ScanSession s(*d.ctx, policy);
    scanAndSave(s, d.messages, "KX",
                {{"1SRSR26120000000004-KX/1OF2X", innerBoxes("KX2600001A", 2), "Q490"},
                 {"1SRSR26120000000004-KX/2OF2X", innerBoxes("KX2600003C", 1), "Q490"}});
    // Three inner boxes of 490 each give 2 x 490 + 1 x 490 = 1470.
    EXPECT_EQ(d.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'SR26120000000004'").toInt(), 1470);
}

// Done after the QA2 walk, as the README tells them: the pack scan report of
// the non-B2B shipment holds its own ten inner boxes and nothing of the QA2
// walk's.
TEST(PackScanDemoRoad, TheReadmesNonB2bLabelsScanTheDemoInvoiceWhosePackScanReportHoldsItsOwnBoxes)
{
    DemoFolder d;
    ScanStore store(*d.db);
    Qa2Policy qa2(store);
    ScanSession qa2Walk(*d.ctx, qa2);
    scanAndSave(qa2Walk, d.messages, "KY",
                {{"1SRSR26120000000003-KY/1OF2X", innerBoxes("KY2600001A", 5), "Q200"},
                 {"1SRSR26120000000003-KY/2OF2X", innerBoxes("KY2600002A", 5), "Q200"}});
    d.messages.clear();
    NonB2bPolicy nonB2b(store);
    ScanSession packScan(*d.ctx, nonB2b);
    scanAndSave(packScan, d.messages, "KY",
                {{"1SRINV261200006-KY/1OF2X", innerBoxes("KY2600003A", 5), "Q200"},
                 {"1SRINV261200006-KY/2OF2X", innerBoxes("KY2600004A", 5), "Q200"}});
    // Ten inner boxes of 200 each give 2000 for the invoice.
    EXPECT_EQ(d.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'INV261200006'").toInt(), 2000);
    // The summary links the invoice to this ship request number, which the report criteria below
    // use as their key.
    EXPECT_EQ(d.db->scalar("SELECT MIN(INVOICE_NO) FROM tQA2_SUMMARY WHERE SHIP_ID = 'INV261200006'").toString(),
              "SR26120000000006");

    reports::Criteria criteria;
    // The key is followed by an empty second entry.
    criteria.boxes = QStringList{"SR26120000000006", QString()};
    const db::BoundStatement q = reports::composeQuery(reports::printPackScanDialog(), criteria, d.db->dialect());
    const db::RowSet rows = d.db->query(q.sql, q.params);
    // Exactly the non-B2B walk's ten boxes; the QA2 walk's ten boxes, saved under another ship
    // number, are not among them.
    ASSERT_EQ(rows.size(), 10);
    int pieces = 0;
    for (int i = 0; i < rows.size(); ++i) {
        pieces += rows.integer(i, "qty");
        EXPECT_EQ(rows.text(i, "invoice_no"), "INV261200006");
    }
    EXPECT_EQ(pieces, 2000);
}

// The VESK2 deliverable scans the same labels by the 2012 rules; the print
// after the non-B2B save shows the invoice's boxes, which its Pack Scan
// report (by the customer picking list number alone) does not list. Its
// other 2012 reports preview the demo's documents.
TEST(PackScanDemoRoad, Vesk2ScansTheReadmesShipmentsByThe2012Rules)
{
    DemoFolder d;
    // Swaps in a context for the vesk2 edition that reuses the same database, messages, folder and
    // state.
    d.ctx = std::make_unique<AppContext>(AppContext{*d.db, d.messages, editions::vesk2, d.folder, d.ctx->state});
    ScanStore store(*d.db);
    B2bPolicy2012 b2b(store);
    ScanSession b2bScan(*d.ctx, b2b);
    scanAndSave(b2bScan, d.messages, "KX",
                {{"1SRSR26120000000004-KX/1OF2X", innerBoxes("KX2600001A", 2), "Q490"},
                 {"1SRSR26120000000004-KX/2OF2X", innerBoxes("KX2600003C", 1), "Q490"}});
    EXPECT_EQ(d.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'SR26120000000004'").toInt(), 1470);

    d.messages.clear();
    NonB2bPolicy2012 nonB2b(store);
    ScanSession packScan(*d.ctx, nonB2b);
    QList<std::pair<QString, db::Params>> printed;
    // Captures the report's query and parameters instead of printing, so the test can run the
    // query itself.
    packScan.printReport = [&printed](const QString& sql, const db::Params& p) { printed.append({sql, p}); };
    scanAndSave(packScan, d.messages, "KY",
                {{"1SRINV261200006-KY/1OF2X", innerBoxes("KY2600003A", 5), "Q200"},
                 {"1SRINV261200006-KY/2OF2X", innerBoxes("KY2600004A", 5), "Q200"}},
                widgets::Answer::Yes);
    EXPECT_EQ(d.db->scalar("SELECT SUM(QTY) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = 'INV261200006'").toInt(), 2000);
    ASSERT_EQ(printed.size(), 1);
    // The printed query returns the invoice's ten inner boxes.
    EXPECT_EQ(d.db->query(printed[0].first, printed[0].second).size(), 10);

    d.messages.clear();
    reports::Criteria criteria;
    criteria.boxes = QStringList{"SR26120000000006", QString()};
    const db::BoundStatement q = reports::composeQuery(reports::printPackScanDialog2012(), criteria, d.db->dialect());
    // The 2012 pack scan report finds nothing for this key, while the print above did list the
    // invoice's boxes.
    EXPECT_TRUE(d.db->query(q.sql, q.params).isEmpty());

    const QString pl = "INV261200P261200001";
    const struct {
        reports::PrintDialogDescriptor dialog;
        QString key;
    } previews[] = {
        {reports::printQA2Dialog2012(), "SR26120000000004"},
        {reports::printPackingAdvice2Dialog2012(), pl},
        {reports::printPLSummaryDialog2012(), pl},
        {reports::printPickingListDialog2012(), pl},
    };
    // Each 2012 report is composed from its dialog, given the composed record source and run; it
    // must succeed and produce at least one page.
    for (const auto& p : previews) {
        reports::Criteria c;
        c.boxes = QStringList{p.key, QString()};
        const db::BoundStatement stmt = reports::composeQuery(p.dialog, c, d.db->dialect());
        auto report = p.dialog.report(*d.ctx);
        report->setRecordSource(stmt.sql, stmt.params);
        EXPECT_TRUE(report->run(*d.db, d.messages)) << p.dialog.window.toStdString();
        EXPECT_FALSE(report->document().pages.isEmpty()) << p.dialog.window.toStdString();
    }
    // No step of the walk, the print or the previews may show a message.
    EXPECT_TRUE(d.messages.shown.isEmpty()) << d.messages.texts().join("|").toStdString();
}

// The QA2 check at large shipments, each measure over two sizes run in turn:
// - the time per accepted scan (inner-box label plus quantity label, journal
//   record included) with 300 and 10,000 rows already in the grid, less the
//   one file sync that a scan needs to be durable, measured in the same step;
// - the save of a verified shipment of 1,000 and of 10,000 rows (target
//   below 250 ms);
// - the FGI QA2 summary of one shipment of 2,000 and of 10,000 rows: its
//   statement and the report laid out, as the print dialog's Preview runs
//   them (target below 1 s at 10,000 rows, ratio below 6).
#include "bench_support.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "platform/db/database.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"
#include "reports/summary_reports.h"
#include "verification/scan_journal.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace vesk;
using namespace vesk::verification;

namespace {

constexpr int kInnerPerBox = 10;
constexpr int kScanRounds = 200;
const QString kShip = QStringLiteral("SR26120000009999");

QString lotOf(int box) { return QStringLiteral("L%1").arg(box, 9, 10, QLatin1Char('0')); }
QString innerId(int box, int i) { return QStringLiteral("3S%1I%2").arg(lotOf(box)).arg(i); }
QString label(int box, int count) { return QStringLiteral("1SR%1-B/%2OF%3Z").arg(kShip).arg(box).arg(count); }

// A shipment whose grid holds `rows` scans (outer boxes of ten inner boxes,
// brought back from the journal as after a restart), and one more outer box
// of `extraInner` inner boxes, open for the scans that follow.
struct LargeShipment {
    QTemporaryDir dir;
    bench::SilentMessages messages{widgets::Answer::No};
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ScanStore> store;
    std::unique_ptr<Qa2Policy> policy;
    std::unique_ptr<ScanSession> session;
    int openBox = 0;

    LargeShipment(int rows, int extraInner)
    {
        db = bench::emptyDatabase(dir.path());
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "qa2";

        const int full = rows / kInnerPerBox;
        openBox = full + 1;
        QList<ScanRow> scanned;
        {
            db::Transaction tx(*db);
            db::PreparedStatement order(*db, "INSERT INTO " + db->dialect().mesView()
                                                 + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, CUST_ID) VALUES (?, ?, '10', 'INV1', 'KX')");
            db::PreparedStatement advice(*db, "INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, LOT_NO, QTY) "
                                              "VALUES (?, ?, ?, ?)");
            for (int b = 1; b <= openBox; ++b) {
                const int inner = b <= full ? kInnerPerBox : extraInner;
                for (int i = 1; i <= inner; ++i) {
                    order.exec({kShip, innerId(b, i)});
                    if (b <= full)
                        scanned.append({kShip, QString::number(b), innerId(b, i), lotOf(b), QStringLiteral("10")});
                }
                advice.exec({kShip, b, lotOf(b), inner * 10});
            }
            tx.commit();
        }
        SaveScanFile(ScanJournalPath(dir.path(), kShip), scanned);

        store = std::make_unique<ScanStore>(*db);
        policy = std::make_unique<Qa2Policy>(*store);
        session = std::make_unique<ScanSession>(*ctx, *policy);
        // The label of the open box brings the scans back from the journal.
        session->shipFieldEntered();
        session->fields.ship = label(openBox, openBox);
        if (session->validateShipField() != Focus::MoveOn)
            throw std::runtime_error("label refused");
        if (session->rows.size() != full * kInnerPerBox)
            throw std::runtime_error("the journal did not bring the scans back");
    }

    void scanInner(const QString& boxId)
    {
        session->fields.box = boxId;
        if (session->validateBoxField() != Focus::QtyField)
            throw std::runtime_error("box refused");
        session->fields.qty = QStringLiteral("Q10");
        session->validateQtyField();
        session->leaveQtyField();
    }
};

} // namespace

// One accepted scan at each size in turn, less the sync measured right after
// it in the same folder.
static void BM_Qa2Scan(benchmark::State& state)
{
    struct Open {
        std::unique_ptr<LargeShipment> shipment;
        std::unique_ptr<bench::SyncProbe> probe;
        int scanned = 0;
    };
    std::map<int, Open> open;
    std::vector<double> syncs;
    bench::growthBenchmark(state, QStringLiteral("qa2_scan"), 300, 10000, kScanRounds, [&](int rows) {
        Open& o = open[rows];
        if (!o.shipment) {
            o.shipment = std::make_unique<LargeShipment>(rows, kScanRounds);
            o.probe = std::make_unique<bench::SyncProbe>(o.shipment->dir.path());
        }
        QElapsedTimer t;
        t.start();
        o.shipment->scanInner(innerId(o.shipment->openBox, ++o.scanned));
        const double scanMs = t.nsecsElapsed() / 1e6;
        const double syncMs = o.probe->syncMs();
        if (o.shipment->session->rows.size() != rows + o.scanned)
            throw std::runtime_error("a scan was not taken");
        syncs.push_back(syncMs);
        return scanMs - syncMs;
    });
    if (!syncs.empty())
        state.counters["sync_ms"] = bench::median(syncs);
}
BENCHMARK(BM_Qa2Scan)->Iterations(1)->Unit(benchmark::kMillisecond);

// The save after the approval: every scan row and its summary row written in
// one transaction, the print question declined, the window emptied. Each
// step saves a shipment of its own.
static void BM_Qa2Save(benchmark::State& state)
{
    bench::growthBenchmark(state, QStringLiteral("qa2_save"), 1000, 10000, 5, [](int rows) {
        LargeShipment s(rows - kInnerPerBox, kInnerPerBox);
        for (int i = 1; i <= kInnerPerBox; ++i)
            s.scanInner(innerId(s.openBox, i));
        if (s.session->rows.size() != rows)
            throw std::runtime_error("the shipment is not whole");
        QElapsedTimer t;
        t.start();
        if (!s.session->Save())
            throw std::runtime_error("the save was refused");
        const double ms = t.nsecsElapsed() / 1e6;
        if (s.db->scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt() != rows)
            throw std::runtime_error("not every row was saved");
        return ms;
    });
}
BENCHMARK(BM_Qa2Save)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// One saved shipment of `rows` inner boxes in outer boxes of ten, scanned by
// two operators, with its packing advice and two logged errors.
struct SummaryData {
    QTemporaryDir dir;
    bench::SilentMessages messages;
    std::unique_ptr<db::Database> db;

    explicit SummaryData(int rows)
    {
        db = bench::emptyDatabase(dir.path());
        db::Transaction tx(*db);
        const QDateTime saved(QDate(2026, 11, 28), QTime(14, 20));
        db->exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, INVOICE_NO, PA_SO_NO, PA_LINE, PA_SHIP_TO, PA_CURRENCY, "
                 "PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_SHIP_DATE, PA_DATE, CREATE_DATE, USER_ID) "
                 "VALUES (?, 'INV1', 'SO-1', '10', 'QUARN', 'USD', 'QX-2209', ?, ?, ?, ?, 'CLERK')",
                 {kShip, rows * 10, QDate(2026, 11, 30), saved, saved});
        db::PreparedStatement detail(*db, "INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, "
                                          "CREATE_DATE) VALUES (?, ?, ?, ?, 10, ?, ?)");
        for (int r = 0; r < rows; ++r) {
            const int box = r / kInnerPerBox + 1;
            detail.exec({kShip, box, innerId(box, r % kInnerPerBox + 1), lotOf(box), r % 2 ? "OP2" : "OP1",
                         saved.addSecs(r / 50)});
        }
        for (int e = 0; e < 2; ++e)
            db->exec("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) "
                     "VALUES (?, ?, '1', 'Invalid Box ID!', 'OP1')",
                     {saved, kShip});
        tx.commit();
    }

    // The statement and the layout, as Preview runs them without criteria.
    int run()
    {
        const reports::PrintDialogDescriptor d = reports::printFGIQA2Dialog();
        const db::BoundStatement q = reports::composeQuery(d, reports::Criteria{{QString()}, false, {}, {}}, db->dialect());
        reports::FGIQA2 report;
        report.setRecordSource(q.sql, q.params);
        if (!report.run(*db, messages))
            return -1;
        return static_cast<int>(report.document().pages.size());
    }
};

} // namespace

static void BM_FgiQa2Summary(benchmark::State& state)
{
    std::map<int, std::unique_ptr<SummaryData>> data;
    bench::growthBenchmark(state, QStringLiteral("fgi_qa2_summary"), 2000, 10000, 7, [&data](int rows) {
        auto& d = data[rows];
        if (!d)
            d = std::make_unique<SummaryData>(rows);
        QElapsedTimer t;
        t.start();
        if (d->run() != 1)
            throw std::runtime_error("the summary is not one page");
        return t.nsecsElapsed() / 1e6;
    });
}
BENCHMARK(BM_FgiQa2Summary)->Iterations(1)->Unit(benchmark::kMillisecond);

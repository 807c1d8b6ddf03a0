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
#include "qa2_shipment.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "platform/db/database.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"
#include "reports/summary_reports.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace vesk;

namespace {

using bench::innerBoxId;
using bench::kInnerPerBox;
using bench::LargeShipment;
using bench::scanLot;

constexpr int kScanRounds = 200;
const QString kShip = bench::scanShipNo();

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
        o.shipment->scanInner(innerBoxId(o.shipment->openBox, ++o.scanned));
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
            s.scanInner(innerBoxId(s.openBox, i));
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
            detail.exec({kShip, box, innerBoxId(box, r % kInnerPerBox + 1), scanLot(box), r % 2 ? "OP2" : "OP1",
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

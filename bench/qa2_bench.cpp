// The QA2 scan at large shipments: time per accepted scan (inner-box label
// plus quantity label, journal record included) with 300, 3,000 and 10,000
// rows already in the grid, the ratio of the largest to the smallest, and
// beside it the one file sync that a scan needs to be durable; and the save
// of a 3,000-row shipment.
#include "bench_support.h"
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/app_state.h"
#include "verification/scan_journal.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/schema.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace vesk;
using namespace vesk::verification;

namespace {

constexpr int kInnerPerBox = 10;
constexpr int kTimed = 200;
const QString kShip = QStringLiteral("SR26120000009999");

QString lotOf(int box) { return QStringLiteral("L%1").arg(box, 9, 10, QLatin1Char('0')); }
QString innerId(int box, int i) { return QStringLiteral("3S%1I%2").arg(lotOf(box)).arg(i); }
QString label(int box, int count) { return QStringLiteral("1SR%1-B/%2OF%3Z").arg(kShip).arg(box).arg(count); }

// A shipment whose grid holds `rows` scans (outer boxes of ten inner boxes,
// brought back from the journal as after a restart), and one more outer box
// of `extraInner` inner boxes, open for the timed scans.
struct LargeShipment {
    QTemporaryDir dir;
    bench::SilentMessages messages{widgets::Answer::No};
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ScanStore> store;
    std::unique_ptr<Qa2Policy> policy;
    std::unique_ptr<ScanSession> session;

    LargeShipment(int rows, int extraInner)
    {
        db = bench::emptyDatabase(dir.path());
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "qa2";

        const int full = rows / kInnerPerBox;
        const int boxes = full + 1;
        QList<ScanRow> scanned;
        db::Transaction tx(*db);
        const QString mes = db->dialect().mesView();
        for (int b = 1; b <= boxes; ++b) {
            const int inner = b <= full ? kInnerPerBox : extraInner;
            for (int i = 1; i <= inner; ++i) {
                db->exec("INSERT INTO " + mes + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, CUST_ID) VALUES (?, ?, '10', 'INV1', 'KX')",
                         {kShip, innerId(b, i)});
                if (b <= full)
                    scanned.append({kShip, QString::number(b), innerId(b, i), lotOf(b), QStringLiteral("10")});
            }
            db->exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, LOT_NO, QTY) VALUES (?, ?, ?, ?)",
                     {kShip, b, lotOf(b), inner * 10});
        }
        tx.commit();
        SaveScanFile(ScanJournalPath(dir.path(), kShip), scanned);

        store = std::make_unique<ScanStore>(*db);
        policy = std::make_unique<Qa2Policy>(*store);
        session = std::make_unique<ScanSession>(*ctx, *policy);
        // The label of the open box brings the scans back from the journal.
        scanLabel(label(boxes, boxes));
        if (session->rows.size() != full * kInnerPerBox)
            throw std::runtime_error("the journal did not bring the scans back");
    }

    void scanLabel(const QString& text)
    {
        session->shipFieldEntered();
        session->fields.ship = text;
        if (session->validateShipField() != Focus::MoveOn)
            throw std::runtime_error("label refused");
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

// The one sync a scan waits for: a record appended to a file in the same
// folder as the journals, then synced.
double syncMedianMs(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/sync.bin"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const QByteArray record = "SR26120000009999,301,3SL000000301I1,L000000301,10\r\n";
    std::vector<double> ms;
    for (int i = 0; i < kTimed; ++i) {
        if (::write(fd, record.constData(), record.size()) != record.size())
            break;
        QElapsedTimer t;
        t.start();
        ::fdatasync(fd);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    ::close(fd);
    return ms.empty() ? -1 : bench::median(ms);
}

std::map<int, double> scanMedians;

} // namespace

static void BM_Qa2Scan(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    LargeShipment shipment(rows, kTimed);
    std::vector<double> ms;
    int next = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        shipment.scanInner(innerId(rows / kInnerPerBox + 1, next++));
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (shipment.session->rows.size() != rows + kTimed)
        state.SkipWithError("a timed scan was not taken");
    const double med = bench::median(ms);
    scanMedians[rows] = med;
    state.counters["median_ms"] = med;
    std::sort(ms.begin(), ms.end());
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    const double sync = syncMedianMs(shipment.dir.path());
    state.counters["sync_ms"] = sync;
    state.counters["median_less_sync_ms"] = med - sync;
    if (scanMedians.count(300) && scanMedians.count(10000)) {
        const double ratio = scanMedians[10000] / scanMedians[300];
        state.counters["ratio_10000_to_300"] = ratio;
        std::printf("QA2 scan median: 300 rows %.3f ms, 3,000 rows %.3f ms, 10,000 rows %.3f ms; ratio 10,000/300 %.2f "
                    "(flat below 1.5); one journal sync %.3f ms; 10,000-row median less the sync %.3f ms (target below 1 ms); "
                    "%d cores, load %s\n",
                    scanMedians[300], scanMedians.count(3000) ? scanMedians[3000] : -1.0, scanMedians[10000], ratio, sync,
                    scanMedians[10000] - sync, QThread::idealThreadCount(), qPrintable(bench::machineLoad()));
    }
}
BENCHMARK(BM_Qa2Scan)->Arg(300)->Arg(3000)->Arg(10000)->Iterations(kTimed)->Unit(benchmark::kMillisecond);

static void BM_Qa2Save3000Rows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeShipment shipment(3000 - kInnerPerBox, kInnerPerBox);
        for (int i = 1; i <= kInnerPerBox; ++i)
            shipment.scanInner(innerId(3000 / kInnerPerBox, i));
        state.ResumeTiming();
        shipment.session->Save();
        state.PauseTiming();
        shipment.session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Qa2Save3000Rows)->Iterations(3)->Unit(benchmark::kMillisecond);

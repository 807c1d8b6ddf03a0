// The QA2 scan at a large shipment: time per accepted scan (inner-box label
// plus quantity label, journal write included) with 3,000 rows already in
// the grid, and the save of those 3,000 rows.
#include "bench_support.h"
#include "editions/edition.h"
#include "editions/program.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/schema.h"
#include "verification/scan_policy.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace vesk;
using namespace vesk::verification;

namespace {

constexpr int kOuterBoxes = 300;
constexpr int kInnerPerBox = 10;
const QString kShip = QStringLiteral("SR26120000009999");

QString lotOf(int box) { return QStringLiteral("L%1").arg(box, 9, 10, QLatin1Char('0')); }
QString innerId(int box, int i) { return QStringLiteral("3S%1I%2").arg(lotOf(box)).arg(i); }
QString label(int box, int count) { return QStringLiteral("1SR%1-B/%2OF%3Z").arg(kShip).arg(box).arg(count); }

struct LargeShipment {
    QTemporaryDir dir;
    bench::SilentMessages messages{widgets::Answer::No};
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ScanStore> store;
    std::unique_ptr<Qa2Policy> policy;
    std::unique_ptr<ScanSession> session;

    // `extraInner` inner boxes more in one last outer box, for the timed scans.
    explicit LargeShipment(int extraInner)
    {
        StartupSettings s;
        s.engine = "SQLite";
        s.database = "vesk.sqlite";
        s.plant = {"ZQ", "MES", "dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION"};
        db = createDatabase(s, dir.path());
        plant::installConnectHooks(*db);
        db::SchemaRegistry schema;
        registerAllSchemas(schema);
        db::createMissingTables(*db, schema);
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "qa2";

        const int boxes = kOuterBoxes + (extraInner > 0 ? 1 : 0);
        db::Transaction tx(*db);
        const QString mes = db->dialect().mesView();
        for (int b = 1; b <= boxes; ++b) {
            const int inner = b <= kOuterBoxes ? kInnerPerBox : extraInner;
            for (int i = 1; i <= inner; ++i)
                db->exec("INSERT INTO " + mes + " (SHIP_REQ_ID, BOX_ID, LOT_QTY, INVOICE_NO, CUST_ID) VALUES (?, ?, '10', 'INV1', 'KX')",
                         {kShip, innerId(b, i)});
            db->exec("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, LOT_NO, QTY) VALUES (?, ?, ?, ?)",
                     {kShip, b, lotOf(b), inner * 10});
        }
        tx.commit();

        store = std::make_unique<ScanStore>(*db);
        policy = std::make_unique<Qa2Policy>(*store);
        session = std::make_unique<ScanSession>(*ctx, *policy);
        for (int b = 1; b <= kOuterBoxes; ++b) {
            scanLabel(label(b, boxes));
            for (int i = 1; i <= kInnerPerBox; ++i)
                scanInner(innerId(b, i));
        }
        if (extraInner > 0)
            scanLabel(label(boxes, boxes));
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

} // namespace

static void BM_Qa2ScanAt3000Rows(benchmark::State& state)
{
    constexpr int kTimed = 200;
    LargeShipment shipment(kTimed);
    if (shipment.session->rows.size() != kOuterBoxes * kInnerPerBox)
        state.SkipWithError("set-up did not scan 3,000 rows");
    std::vector<double> ms;
    int next = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        shipment.scanInner(innerId(kOuterBoxes + 1, next++));
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}
BENCHMARK(BM_Qa2ScanAt3000Rows)->Iterations(200)->Unit(benchmark::kMillisecond);

static void BM_Qa2Save3000Rows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeShipment shipment(0);
        state.ResumeTiming();
        shipment.session->Save();
        state.PauseTiming();
        shipment.session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Qa2Save3000Rows)->Iterations(3)->Unit(benchmark::kMillisecond);

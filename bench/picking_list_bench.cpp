// The lot listing of the picking list over 1,000, 3,000 and 10,000 candidate
// lots of one customer in the embedded plant database: the standard
// quantity, the ship request's lots and the open inventory with the plant's
// FG code look-up of every row, then the first-in-first-out allocation and
// the splitting instruction (target: under 50 ms at 10,000 lots). Beside it,
// the allocation alone over lots already read, and the window's grid fill.
// The 10,000/1,000 ratios show the growth whatever the machine's load.
#include "bench_support.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/frmPickingList.h"
#include "picking_list/picking_list_session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

// Customer KW with `lots` open lots of one device (date codes over four
// years of weeks, every 25th on hold), a ship request with its ENG/QUAL
// line that names every 100th lot, and its invoice.
struct LotPlant {
    QTemporaryDir dir;
    bench::SilentMessages messages;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;

    explicit LotPlant(int lots)
    {
        db = bench::emptyDatabase(dir.path());
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "clerk";

        const auto& d = db->dialect();
        db::Transaction tx(*db);
        db->exec("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) "
                 "VALUES ('KW', 'TUBE', 'DIP', '8', 50)");
        db->exec("INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST")
                     + " (SHIP_NO, CUST_ID, DEVICE_TYPE, QTY) VALUES ('SR-BENCH', 'KW', 'QLD100-DIP8', ?)",
                 {lots * 100});
        db->exec("INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")
                     + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY) VALUES ('SR-BENCH', 'ENG/QUAL LOT', 1)");
        db->exec("INSERT INTO " + d.zqObject("tZQ_FGI_MASTER")
                     + " (invoice_no, cust_id, ship_authorize, device_type) VALUES ('INV-BENCH', 'KW', 'SR-BENCH', 'QLD100-DIP8')");
        for (int i = 0; i < lots; ++i) {
            const QString lot = QStringLiteral("KW%1A").arg(i, 7, 10, QLatin1Char('0'));
            const QString dateCode = QStringLiteral("%1%2").arg(22 + (i / 53) % 4).arg(1 + i % 53, 2, 10, QLatin1Char('0'));
            db->exec("INSERT INTO " + d.zqObject("tZQ_FG_INVENTORY")
                         + " (cust_id, SHIP_LOT_NO, cust_lot_no, device_type, date_code, trace_code, shelf_no, pkg_abbr, "
                           "lead_count, pack_method, fgi_original_qty, fgi_pick_qty, fgi_onhold_flag, coo) "
                           "VALUES ('KW', ?, ?, 'QLD100-DIP8', ?, ?, 'FG-B', 'DIP', '8', 'TUBE', ?, 0, ?, 'MY')",
                     {lot, QStringLiteral("C%1").arg(i), dateCode, QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')),
                      120 + i % 7 * 10, i % 25 == 0 ? "Y" : "N"});
            if (i % 100 == 0)
                db->exec("INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")
                             + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY) VALUES ('SR-BENCH', ?, 10)",
                         {lot});
        }
        tx.commit();
    }

    // A session with the invoice's header, as after its choice.
    std::unique_ptr<PickingListSession> session(qint64 totalShip)
    {
        auto s = std::make_unique<PickingListSession>(*ctx);
        s->ClearPickingList();
        s->header.invoiceNo = "INV-BENCH";
        s->header.custId = "KW";
        s->header.deviceType = "QLD100-DIP8";
        s->header.custPlNo = "SR-BENCH";
        s->header.totalShipQty = QString::number(totalShip);
        return s;
    }
};

constexpr int kRuns = 15;
std::map<int, double> listingMs;
std::map<int, double> allocationMs;
std::map<int, double> gridMs;

} // namespace

static void BM_PickingListListing(benchmark::State& state)
{
    const int lots = static_cast<int>(state.range(0));
    LotPlant plant(lots);
    // Half the pieces on offer: the cut falls in the middle of the list.
    const qint64 totalShip = qint64(lots) * 65;
    auto session = plant.session(totalShip);
    const QList<LotRow> rows = FgInventoryStore(*plant.db, plant.ctx->edition).OpenFGInventoryLots("KW", "QLD100-DIP8", 1);
    QSet<QString> named;
    for (int i = 0; i < lots; i += 100)
        named.insert(QStringLiteral("KW%1A").arg(i, 7, 10, QLatin1Char('0')));

    std::vector<double> listing;
    std::vector<double> allocation;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        session->ListLotsAndAllocate();
        session->BuildSplitInstruction();
        listing.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const Allocation a = allocate(rows, "KW", totalShip, 50, false, named);
        const SplitRow split = splitInstruction(a.lines, 50);
        allocation.push_back(t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(split);
    }
    if (session->lines.size() != lots || session->lines.back().fgCode.isEmpty() || session->split.isEmpty())
        state.SkipWithError("the listing did not list every lot with its FG code");

    // What the window then shows: every row with its colours and ticks.
    std::vector<double> grid;
    {
        frmPickingList window(*plant.ctx);
        window.session().lines = session->lines;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            window.pull();
            grid.push_back(t.nsecsElapsed() / 1e6);
        }
    }

    listingMs[lots] = bench::median(listing);
    allocationMs[lots] = bench::median(allocation);
    gridMs[lots] = bench::median(grid);
    state.counters["listing_ms"] = listingMs[lots];
    state.counters["allocation_ms"] = allocationMs[lots];
    state.counters["grid_fill_ms"] = gridMs[lots];
    if (listingMs.count(1000) && listingMs.count(10000)) {
        std::printf("Picking list listing (queries, FG look-ups, allocation, splitting instruction), median of %d: "
                    "1,000 lots %.2f ms, 3,000 lots %.2f ms, 10,000 lots %.2f ms (target below 50 ms); ratio 10,000/1,000 "
                    "%.2f (linear is 10)\n"
                    "  allocation alone: 1,000 lots %.3f ms, 10,000 lots %.3f ms, ratio %.2f\n"
                    "  the window's grid fill: 1,000 lots %.1f ms, 10,000 lots %.1f ms, ratio %.2f\n"
                    "  %d cores, load %s\n",
                    kRuns, listingMs[1000], listingMs.count(3000) ? listingMs[3000] : -1.0, listingMs[10000],
                    listingMs[10000] / listingMs[1000], allocationMs[1000], allocationMs[10000],
                    allocationMs[10000] / allocationMs[1000], gridMs[1000], gridMs[10000], gridMs[10000] / gridMs[1000],
                    QThread::idealThreadCount(), qPrintable(bench::machineLoad()));
    }
}
BENCHMARK(BM_PickingListListing)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The lot listing of the picking list over 1,000 and 10,000 candidate lots
// of one customer in the embedded plant database: the standard quantity,
// the ship request's lots and the open inventory with the plant's FG code
// look-up of every row, then the first-in-first-out allocation and the
// splitting instruction.
// - The first listing in a fresh process of this program (target below
//   30 ms at 10,000 lots), the two sizes run in turn.
// - Beside it, in this process: the listing run again, the allocation alone
//   over lots already read, and the window's grid fill.
#include "picking_list_bench.h"

#include "bench_support.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/frmPickingList.h"
#include "picking_list/picking_list_session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace vesk;
using namespace vesk::picking_list;

namespace {

const QString kCustomer = QStringLiteral("KW");
const QString kDevice = QStringLiteral("QLD100-DIP8");

QString lotNo(int i) { return QStringLiteral("KW%1A").arg(i, 7, 10, QLatin1Char('0')); }

// Half the pieces on offer: the cut falls in the middle of the list.
qint64 totalShipOf(int lots) { return qint64(lots) * 65; }

// A session with the invoice's header, as after its choice.
std::unique_ptr<PickingListSession> listingSession(AppContext& ctx, int lots)
{
    auto s = std::make_unique<PickingListSession>(ctx);
    s->ClearPickingList();
    s->header.invoiceNo = "INV-BENCH";
    s->header.custId = kCustomer;
    s->header.deviceType = kDevice;
    s->header.custPlNo = "SR-BENCH";
    s->header.totalShipQty = QString::number(totalShipOf(lots));
    return s;
}

bool listedEveryLot(const PickingListSession& s, int lots)
{
    return s.lines.size() == lots && !s.lines.back().fgCode.isEmpty() && !s.split.isEmpty();
}

// The plant of `lots` lots in a folder of its own.
struct LotPlant {
    QTemporaryDir dir;
    bench::SilentMessages messages;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<AppContext> ctx;
    int lots;

    explicit LotPlant(int count)
        : lots(count)
    {
        db = bench::emptyDatabase(dir.path());
        ctx.reset(new AppContext{*db, messages, editions::quarn_new, dir.path(), {}});
        ctx->state.loginId = "clerk";
        bench::addListingLots(*db, lots);
    }
};

} // namespace

namespace vesk::bench {

void addListingLots(db::Database& db, int lots)
{
    const auto& d = db.dialect();
    db::Transaction tx(db);
    db.exec("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) "
            "VALUES ('KW', 'TUBE', 'DIP', '8', 50)");
    db.exec("INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST")
                + " (SHIP_NO, CUST_ID, DEVICE_TYPE, QTY) VALUES ('SR-BENCH', 'KW', 'QLD100-DIP8', ?)",
            {lots * 100});
    db::PreparedStatement named(db, "INSERT INTO " + d.zqObject("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")
                                        + " (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY) VALUES ('SR-BENCH', ?, ?)");
    named.exec({QStringLiteral("ENG/QUAL LOT"), 1});
    db.exec("INSERT INTO " + d.zqObject("tZQ_FGI_MASTER")
            + " (invoice_no, cust_id, ship_authorize, device_type) VALUES ('INV-BENCH', 'KW', 'SR-BENCH', 'QLD100-DIP8')");
    db::PreparedStatement lot(db, "INSERT INTO " + d.zqObject("tZQ_FG_INVENTORY")
                                      + " (cust_id, SHIP_LOT_NO, cust_lot_no, device_type, date_code, trace_code, shelf_no, "
                                        "pkg_abbr, lead_count, pack_method, fgi_original_qty, fgi_pick_qty, fgi_onhold_flag, coo) "
                                        "VALUES ('KW', ?, ?, 'QLD100-DIP8', ?, ?, 'FG-B', 'DIP', '8', 'TUBE', ?, 0, ?, 'MY')");
    for (int i = 0; i < lots; ++i) {
        const QString dateCode = QStringLiteral("%1%2").arg(22 + (i / 53) % 4).arg(1 + i % 53, 2, 10, QLatin1Char('0'));
        lot.exec({lotNo(i), QStringLiteral("C%1").arg(i), dateCode, QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')),
                  120 + i % 7 * 10, i % 25 == 0 ? "Y" : "N"});
        if (i % 100 == 0)
            named.exec({lotNo(i), 10});
    }
    tx.commit();
}

int firstListingRun(const QString& argument)
{
    // "<lots>:<folder>"
    const int lots = argument.section(u':', 0, 0).toInt();
    const QString folder = argument.section(u':', 1);
    SilentMessages messages;
    auto db = benchDatabase(folder);
    AppContext ctx{*db, messages, editions::quarn_new, folder, {}};
    ctx.state.loginId = "clerk";
    // Signed in: the connection is open.
    db->open();
    auto session = listingSession(ctx, lots);
    QElapsedTimer t;
    t.start();
    session->ListLotsAndAllocate();
    session->BuildSplitInstruction();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!listedEveryLot(*session, lots))
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

} // namespace vesk::bench

// The first listing in a fresh process, 1,000 and 10,000 lots in turn.
static void BM_FifoListingFirstRun(benchmark::State& state)
{
    std::map<int, std::unique_ptr<LotPlant>> plants;
    bench::growthBenchmark(state, QStringLiteral("fifo_listing"), 1000, 10000, 9, [&plants](int lots) {
        auto& plant = plants[lots];
        if (!plant) {
            plant = std::make_unique<LotPlant>(lots);
            // The child opens the files as the program would: closed here.
            plant->db->close();
        }
        const double ms = bench::freshProcessMs("--first-listing", QStringLiteral("%1:%2").arg(lots).arg(plant->dir.path()));
        if (ms < 0)
            throw std::runtime_error("the listing in a fresh process failed");
        return ms;
    });
}
BENCHMARK(BM_FifoListingFirstRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// In this process: the listing again and again, the allocation alone, and
// what the window then shows.
static void BM_PickingListListing(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        const int lots = static_cast<int>(state.range(0));
        LotPlant plant(lots);
        auto session = listingSession(*plant.ctx, lots);
        const QList<LotRow> rows = FgInventoryStore(*plant.db, plant.ctx->edition).OpenFGInventoryLots(kCustomer, kDevice, 1);
        QSet<QString> named;
        for (int i = 0; i < lots; i += 100)
            named.insert(lotNo(i));

        std::vector<double> listing;
        std::vector<double> allocation;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            session->ListLotsAndAllocate();
            session->BuildSplitInstruction();
            listing.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            const Allocation a = allocate(rows, kCustomer, totalShipOf(lots), 50, false, named);
            const SplitRow split = splitInstruction(a.lines, 50);
            allocation.push_back(t.nsecsElapsed() / 1e6);
            benchmark::DoNotOptimize(split);
        }
        if (!listedEveryLot(*session, lots))
            throw std::runtime_error("the listing did not list every lot with its FG code");

        // Every row with its colours and ticks.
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
        state.counters["listing_ms"] = bench::median(listing);
        state.counters["allocation_ms"] = bench::median(allocation);
        state.counters["grid_fill_ms"] = bench::median(grid);
    });
}
BENCHMARK(BM_PickingListListing)->Arg(1000)->Arg(10000)->Iterations(15)->Unit(benchmark::kMillisecond);

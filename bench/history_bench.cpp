// What the user waits for when the plant's history has grown: each action
// does the same work on a small and on a big history (rows of the table that
// grows), the two run in turn, warm (the page cache holds the files, the
// first step of each size dropped), and prints
//   history NAME SMALL BIG ratio R small_ms A big_ms B load L
// Run only these with --benchmark_filter=History.
#include "bench_support.h"
#include "history_data.h"
#include "picking_list_bench.h"
#include "qa2_shipment.h"
#include "report_bench.h"

#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "picking_list/invoice_session.h"
#include "platform/db/database.h"
#include "platform/reporting/export.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vesk;
using bench::History;

namespace {

constexpr int kSmall = 100000;
constexpr int kBig4M = 4000000;
constexpr int kBig1M = 1000000;

// The two databases of a history, each opened as the program opens it, with
// the context of a signed-in administrator.
class HistoryPair {
public:
    struct Side {
        QString folder;
        std::unique_ptr<db::Database> db;
        std::unique_ptr<AppContext> ctx;
    };

    HistoryPair(History kind, int small, int big)
    {
        for (int rows : {small, big}) {
            Side& s = sides_[rows];
            s.folder = bench::historyFolder(kind, rows);
            bench::warmFiles(s.folder);
            s.db = bench::benchDatabase(s.folder);
            s.ctx.reset(new AppContext{*s.db, messages, editions::quarn_new, s.folder, {}});
            s.ctx->state.loginId = "chief";
            s.db->open();
        }
    }

    Side& at(int rows) { return sides_.at(rows); }

    bench::SilentMessages messages;

private:
    std::map<int, Side> sides_;
};

// Every step of both sizes must do the same work: the first signature
// seen is the one every later step must show.
class SameWork {
public:
    void check(const QString& signature)
    {
        if (first_.isNull())
            first_ = signature;
        else if (signature != first_)
            throw std::runtime_error(QStringLiteral("the work differs between the sizes: %1 against %2")
                                         .arg(signature, first_)
                                         .toStdString());
    }

private:
    QString first_;
};

QString signatureOf(const reporting::Document& doc)
{
    qsizetype items = 0;
    for (const reporting::Page& p : doc.pages)
        items += p.items.size();
    return QStringLiteral("%1 pages, %2 items").arg(doc.pages.size()).arg(items);
}

// A print dialog's Preview: the statement composed from the criteria and
// run, and the report laid out.
std::unique_ptr<reporting::Report> preview(HistoryPair& pair, HistoryPair::Side& side, const reports::PrintDialogDescriptor& d,
                                           const reports::Criteria& criteria)
{
    const db::BoundStatement q = reports::composeQuery(d, criteria, side.db->dialect());
    std::unique_ptr<reporting::Report> report = d.report(*side.ctx);
    report->setRecordSource(q.sql, q.params);
    if (!report->run(*side.db, pair.messages))
        throw std::runtime_error("the report found nothing");
    return report;
}

double previewMs(HistoryPair& pair, HistoryPair::Side& side, const reports::PrintDialogDescriptor& d,
                 const reports::Criteria& criteria, SameWork& same)
{
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<reporting::Report> report = preview(pair, side, d, criteria);
    const double ms = t.nsecsElapsed() / 1e6;
    same.check(signatureOf(report->document()));
    return ms;
}

// How many of `count` numbers a document names.
int namedIn(const reporting::Document& doc, int count, QString (*number)(int))
{
    const QString text = doc.text();
    int found = 0;
    for (int i = 0; i < count; ++i)
        found += text.contains(number(i)) ? 1 : 0;
    return found;
}

} // namespace

// The FGI QA2 summary by SHIP NO of one 200-row shipment.
static void BM_HistoryFgiQa2SummaryShip(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::Qa2, kSmall, kBig4M);
        const reports::PrintDialogDescriptor d = reports::printFGIQA2Dialog();
        const QString ship = bench::dayShipNo(7);
        SameWork same;
        bench::historyBenchmark(state, QStringLiteral("fgi_qa2_summary_ship"), kSmall, kBig4M, 7, [&](int rows) {
            return previewMs(pair, pair.at(rows), d, reports::Criteria{{ship}, false, {}, {}}, same);
        });
    });
}
BENCHMARK(BM_HistoryFgiQa2SummaryShip)->Iterations(1)->Unit(benchmark::kMillisecond);

// The FGI QA2 summary by COMPLETED DATE of the work day: 18 shipments, 3,600
// rows.
static void BM_HistoryFgiQa2SummaryRange(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::Qa2, kSmall, kBig4M);
        const reports::PrintDialogDescriptor d = reports::printFGIQA2Dialog();
        const reports::Criteria day{{QString()}, true, bench::kWorkDay, bench::kWorkDay};
        // The day shows its shipments; SameWork keeps the history out.
        if (namedIn(preview(pair, pair.at(kSmall), d, day)->document(), bench::kDayShipments, bench::dayShipNo)
            != bench::kDayShipments)
            throw std::runtime_error("the day's summary does not show the day's shipments");
        SameWork same;
        bench::historyBenchmark(state, QStringLiteral("fgi_qa2_summary_range"), kSmall, kBig4M, 5,
                                [&](int rows) { return previewMs(pair, pair.at(rows), d, day, same); });
    });
}
BENCHMARK(BM_HistoryFgiQa2SummaryRange)->Iterations(1)->Unit(benchmark::kMillisecond);

// One accepted scan (inner-box label plus quantity label) of a shipment with
// 300 rows in its grid, less the file sync measured in the same step.
static void BM_HistoryQa2Scan(benchmark::State& state)
{
    constexpr int kRounds = 200;
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::Qa2, kSmall, kBig4M);
        struct Open {
            std::unique_ptr<bench::LargeShipment> shipment;
            std::unique_ptr<bench::SyncProbe> probe;
            int scanned = 0;
        };
        std::map<int, Open> open;
        std::vector<double> syncs;
        for (int rows : {kSmall, kBig4M}) {
            Open& o = open[rows];
            o.shipment = std::make_unique<bench::LargeShipment>(300, kRounds + 1, pair.at(rows).db.get());
            o.probe = std::make_unique<bench::SyncProbe>(o.shipment->dir.path());
        }
        bench::historyBenchmark(state, QStringLiteral("qa2_scan"), kSmall, kBig4M, kRounds, [&](int rows) {
            Open& o = open.at(rows);
            QElapsedTimer t;
            t.start();
            o.shipment->scanInner(bench::innerBoxId(o.shipment->openBox, ++o.scanned));
            const double scanMs = t.nsecsElapsed() / 1e6;
            const double syncMs = o.probe->syncMs();
            if (o.shipment->session->rows.size() != 300 + o.scanned)
                throw std::runtime_error("a scan was not taken");
            syncs.push_back(syncMs);
            return scanMs - syncMs;
        });
        for (auto& [rows, o] : open)
            o.shipment->forget();
        if (!syncs.empty())
            state.counters["sync_ms"] = bench::median(syncs);
    });
}
BENCHMARK(BM_HistoryQa2Scan)->Iterations(1)->Unit(benchmark::kMillisecond);

// The save of a verified shipment of 1,000 rows; each step saves it anew and
// takes it out again after the measure.
static void BM_HistoryQa2Save(benchmark::State& state)
{
    constexpr int kRows = 1000;
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::Qa2, kSmall, kBig4M);
        bench::historyBenchmark(state, QStringLiteral("qa2_save"), kSmall, kBig4M, 9, [&](int rows) {
            db::Database& db = *pair.at(rows).db;
            bench::LargeShipment s(kRows - bench::kInnerPerBox, bench::kInnerPerBox, &db);
            for (int i = 1; i <= bench::kInnerPerBox; ++i)
                s.scanInner(bench::innerBoxId(s.openBox, i));
            QElapsedTimer t;
            t.start();
            if (!s.session->Save())
                throw std::runtime_error("the save was refused");
            const double ms = t.nsecsElapsed() / 1e6;
            if (db.scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?", {bench::scanShipNo()}).toInt() != kRows)
                throw std::runtime_error("not every row was saved");
            s.forget();
            return ms;
        });
    });
}
BENCHMARK(BM_HistoryQa2Save)->Iterations(1)->Unit(benchmark::kMillisecond);

// The picking list document of 1,000 invoiced lots in the administrator's
// layout: statement, layout and the PDF written.
static void BM_HistoryPickingListPdf(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::InvoicedLots, kSmall, kBig4M);
        const QString plNo = bench::pickingListNo(bench::kPrintedLots);
        SameWork same;
        bench::historyBenchmark(state, QStringLiteral("picking_list_pdf"), kSmall, kBig4M, 5, [&](int rows) {
            HistoryPair::Side& side = pair.at(rows);
            QElapsedTimer t;
            t.start();
            std::unique_ptr<reporting::Report> report = reports::pickingListReportFor(side.ctx->state.loginId);
            const db::BoundStatement q = reports::pickingListQuery(side.db->dialect(), plNo);
            report->setRecordSource(q.sql, q.params);
            if (!report->run(*side.db, pair.messages))
                throw std::runtime_error("the picking list found nothing");
            reporting::exportDocument(report->document(), reporting::ExportType::Pdf, reports::exportFolder(*side.ctx),
                                      QStringLiteral("PickingList"));
            const double ms = t.nsecsElapsed() / 1e6;
            same.check(signatureOf(report->document()));
            return ms;
        });
    });
}
BENCHMARK(BM_HistoryPickingListPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first lot listing (1,000 open lots) in a fresh process of this
// program, on `kind` of history at both sizes.
static void firstListingBenchmark(benchmark::State& state, const QString& name, History kind, int small, int big)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(kind, small, big);
        bench::historyBenchmark(state, name, small, big, 7, [&](int rows) {
            const double ms = bench::freshProcessMs("--first-listing",
                                                    QStringLiteral("%1:%2").arg(bench::kListingLots).arg(pair.at(rows).folder));
            if (ms < 0)
                throw std::runtime_error("the listing in a fresh process failed");
            return ms;
        });
    });
}

static void BM_HistoryFifoListing(benchmark::State& state)
{
    firstListingBenchmark(state, QStringLiteral("fifo_listing"), History::ShipRequests, kSmall, kBig1M);
}
BENCHMARK(BM_HistoryFifoListing)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same listing where the device's lots shipped out over the years are
// left as the program leaves them, picked in full with no status: 30,000
// and 600,000 of them beside the same 1,000 open lots.
static void BM_HistoryFifoListingPicked(benchmark::State& state)
{
    firstListingBenchmark(state, QStringLiteral("fifo_listing_picked"), History::PickedLots, 30000, 600000);
}
BENCHMARK(BM_HistoryFifoListingPicked)->Iterations(1)->Unit(benchmark::kMillisecond);

// The invoice window's Device Type check of that device: its lots shipped
// out over the years (30,000 and 600,000 picked in full) stay in the
// inventory beside the 1,000 open ones, and the first lot answers.
static void BM_HistoryInvoiceDeviceType(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::PickedLots, 30000, 600000);
        bench::historyBenchmark(state, QStringLiteral("invoice_device_type"), 30000, 600000, 21, [&](int rows) {
            picking_list::InvoiceSession session(*pair.at(rows).ctx);
            session.fields.deviceType = bench::kPickedDevice;
            QElapsedTimer t;
            t.start();
            const bool found = session.DeviceTypeLeft();
            const double ms = t.nsecsElapsed() / 1e6;
            if (!found)
                throw std::runtime_error("the device was not found in the inventory");
            return ms;
        });
    });
}
BENCHMARK(BM_HistoryInvoiceDeviceType)->Iterations(1)->Unit(benchmark::kMillisecond);

// The invoice window's SOR/DN check: the customer's ship request line and
// device looked up, and whether an invoice names them already.
static void BM_HistoryInvoiceShipRequest(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::ShipRequests, kSmall, kBig1M);
        bench::historyBenchmark(state, QStringLiteral("invoice_ship_request"), kSmall, kBig1M, 7, [&](int rows) {
            picking_list::InvoiceSession session(*pair.at(rows).ctx);
            session.fields.custId = bench::kInvoiceCustomer;
            session.fields.sorDn = bench::kInvoiceShipNo;
            QElapsedTimer t;
            t.start();
            session.LookUpShipRequestLine();
            const double ms = t.nsecsElapsed() / 1e6;
            if (session.lineItem() != bench::kInvoiceLineItem || session.fields.deviceType != bench::kInvoiceDevice)
                throw std::runtime_error("the ship request line was not found");
            return ms;
        });
    });
}
BENCHMARK(BM_HistoryInvoiceShipRequest)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Packing Advice2 print dialog's Preview for the picking lists made on
// the work day.
static void BM_HistoryPa2PrintRange(benchmark::State& state)
{
    bench::skipOnFailure(state, [&] {
        HistoryPair pair(History::PickingLists, kSmall, kBig1M);
        const reports::PrintDialogDescriptor d = reports::printPackingAdvice2Dialog();
        const reports::Criteria day{{QString(), QString()}, true, bench::kWorkDay, bench::kWorkDay};
        // The day shows the packing advices of its picking lists; SameWork
        // keeps the history out.
        if (namedIn(preview(pair, pair.at(kSmall), d, day)->document(), bench::kDayPickingLists, bench::dayPickingListNo)
            != bench::kDayPackingAdvices)
            throw std::runtime_error("the day's packing advices are not the day's");
        SameWork same;
        bench::historyBenchmark(state, QStringLiteral("pa2_print_range"), kSmall, kBig1M, 7,
                                [&](int rows) { return previewMs(pair, pair.at(rows), d, day, same); });
    });
}
BENCHMARK(BM_HistoryPa2PrintRange)->Iterations(1)->Unit(benchmark::kMillisecond);

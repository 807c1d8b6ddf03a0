// The QA2 buy-off report at 2,000 and 10,000 scanned inner boxes and the
// picking list document of 1,000 and 10,000 lots: query, layout and the PDF
// export, as a print dialog's Export does them; the large/small ratio of the
// times, the sizes run in turn; the peak memory of one run, measured in a
// fresh process of this program that opens the database the timed runs
// used; the TIFF export of the large QA2 report.
#include "report_bench.h"

#include "bench_support.h"
#include "editions/demo.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/bound_statement.h"
#include "platform/db/database.h"
#include "platform/inifile.h"
#include "platform/reporting/export.h"
#include "reports/picking_list_reports.h"
#include "reports/qa2_report.h"
#include "reports/shipment_dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>

using namespace vesk;

namespace {

constexpr int kRowsPerShipment = 200;

// Shipments of 200 inner boxes in 20 outer boxes, two errors each.
void addShipments(db::Database& db, int rows)
{
    db::Transaction tx(db);
    const QDateTime saved(QDate(2015, 11, 18), QTime(15, 4, 5));
    for (int s = 1; s <= rows / kRowsPerShipment; ++s) {
        const QString ship = QStringLiteral("BENCH%1").arg(s, 11, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, INVOICE_NO, PA_SO_NO, PA_LINE, PA_SHIP_TO, "
                               "PA_CURRENCY, PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_SHIP_DATE, PA_DATE, CREATE_DATE, USER_ID) "
                               "VALUES (?, ?, 'SO-1', '10', 'QUARN', 'USD', 'QX-2209', 100000, ?, ?, ?, 'CLERK')"),
                {ship, QStringLiteral("INV%1").arg(s, 9, 10, QLatin1Char('0')), QDate(2015, 11, 25), saved, saved});
        for (int r = 0; r < kRowsPerShipment; ++r)
            db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                                   "VALUES (?, ?, ?, ?, 500, 'OP1', ?)"),
                    {ship, r / 10 + 1, QStringLiteral("IB%1%2").arg(s, 3, 10, QLatin1Char('0')).arg(r, 6, 10, QLatin1Char('0')),
                     QStringLiteral("LOT%1").arg(r / 25, 7, 10, QLatin1Char('0')), saved});
        for (int e = 0; e < 2; ++e)
            db.exec(QStringLiteral("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) "
                                   "VALUES (?, ?, '1', 'Invalid Box ID!', 'OP1')"),
                    {saved, ship});
    }
    tx.commit();
}

std::unique_ptr<db::Database> openDemo(const QString& home)
{
    cINI ini;
    ini.setFileName(QDir(home).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), home);
    plant::installConnectHooks(*db);
    return db;
}

// The two documents measured: the QA2 buy-off report of scanned inner boxes
// and a clerk's picking list document of lots.
enum class Doc { Qa2, PickingList };

QString docTag(Doc d)
{
    return d == Doc::Qa2 ? QStringLiteral("qa2") : QStringLiteral("picking_list");
}

// A demo folder whose database holds a document of `rows` rows (or an
// existing one, opened).
struct ReportData {
    QTemporaryDir dir;
    Doc document;
    int size = 0;
    QString home;
    std::unique_ptr<db::Database> db;
    bench::SilentMessages messages;
    QString folder;

    ReportData(Doc d, int rows)
        : document(d), size(rows), home(dir.path())
    {
        prepareDemoFolder(home, false);
        db = openDemo(home);
        if (d == Doc::Qa2)
            addShipments(*db, rows);
        else
            bench::addPickingList(*db, rows);
        folder = QDir(home).filePath(QStringLiteral("export"));
    }

    ReportData(Doc d, int rows, const QString& existing)
        : document(d), size(rows), home(existing), db(openDemo(existing)), folder(QDir(existing).filePath(QStringLiteral("export")))
    {
    }

    // Query, layout and the export, as the print dialog's Export does them.
    std::unique_ptr<reporting::Report> run(reporting::ExportType type)
    {
        std::unique_ptr<reporting::Report> report;
        QString base;
        if (document == Doc::Qa2) {
            report = std::make_unique<reports::QA2>();
            report->setRecordSource(reports::qa2Select(db->dialect()) + QStringLiteral("AND A.SHIP_NO LIKE ? ") +
                                        reports::qa2Order(),
                                    {QStringLiteral("BENCH%")});
            base = QStringLiteral("QA2");
        } else {
            report = reports::pickingListReportFor(QStringLiteral("clerk"));
            const db::BoundStatement q = reports::pickingListQuery(db->dialect(), bench::pickingListNo(size));
            report->setRecordSource(q.sql, q.params);
            base = QStringLiteral("PickingList");
        }
        if (!report->run(*db, messages))
            return nullptr;
        reporting::exportDocument(report->document(), type, folder, base);
        return report;
    }
};

// The data sets by document and size, made once for all the report benchmarks.
std::map<std::pair<Doc, int>, std::unique_ptr<ReportData>>& dataSets()
{
    static std::map<std::pair<Doc, int>, std::unique_ptr<ReportData>> sets;
    return sets;
}

ReportData& dataFor(Doc d, int size)
{
    auto& set = dataSets()[{d, size}];
    if (!set)
        set = std::make_unique<ReportData>(d, size);
    return *set;
}

// One timed run of query, layout and PDF export: its time, or -1 ms when
// the report had no rows; `pages` gets the pages.
double timedRun(ReportData& data, int* pages = nullptr)
{
    QElapsedTimer t;
    t.start();
    const auto report = data.run(reporting::ExportType::Pdf);
    if (!report)
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (pages)
        *pages = static_cast<int>(report->document().pages.size());
    return ms;
}

// Peak resident memory of one run in a fresh process of this program.
struct Peak {
    double beforeMb = -1; // the process before it opens the database
    double peakMb = -1;
};

Peak peakOfFreshRun(Doc d, int size, const QString& home)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--report-peak=%1:%2:%3").arg(docTag(d)).arg(size).arg(home)});
    Peak out;
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return out;
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        out.beforeMb = parts[0].toDouble() / 1024.0;
        out.peakMb = parts[1].toDouble() / 1024.0;
    }
    return out;
}

} // namespace

namespace vesk::bench {

QString pickingListNo(int lots)
{
    return QStringLiteral("INV261200P2612%1").arg(lots, 5, 10, QLatin1Char('0'));
}

void addPickingList(db::Database& db, int lots)
{
    db::Transaction tx(db);
    const qint64 id = db.insert(
        QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
                       "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, "
                       "special_label_req, si_ship_lot_no, si_std_qty, si_split_qty, si_balance_qty, remark, sales_order, "
                       "combine_instruction, created_by, date_created) "
                       "VALUES (?, 'INV261200001', '10', 'QLT431-SOT23', 'PO-KY-2603', 'KY431-077', 'JPY', ?, 'KY', "
                       "'SR26120000000003', 'KY DEVICES K.K. - OSAKA', ?, ?, 12.5, 'N', 'KY2600001A', 1000, 20, 30, "
                       "'VMI Label', 'SO26120003', ?, 'CLERK', ?)"),
        {pickingListNo(lots), QDate(2026, 12, 1), QDate(2026, 12, 22),
         qint64(lots) * 1000, QStringLiteral("SPLIT QTY (20 PCS) + PARTIAL BOX QTY (480 PCS) \r\n = 500 PCS"),
         QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    for (int l = 1; l <= lots; ++l)
        db.exec(QStringLiteral("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no, "
                               "package, lead_count, open_qty, partial_box_qty, ship_transfer_qty, balance_qty, "
                               "total_inner_carton, ship_partial_box_qty, pack_method, coo) "
                               "VALUES (?, ?, ?, ?, ?, ?, 'SOT', '3', 1000, 0, 1000, 0, 4, 0, 'TNR', 'MY')"),
                {id, QStringLiteral("KY%1A").arg(l, 7, 10, QLatin1Char('0')), QStringLiteral("CKY-%1").arg(l, 5, 10, QLatin1Char('0')),
                 QString::number(2500 + l % 52), QStringLiteral("TKY%1").arg(l, 5, 10, QLatin1Char('0')),
                 QStringLiteral("FG-C%1").arg(l % 100, 2, 10, QLatin1Char('0'))});
    tx.commit();
}

int reportPeakRun(const QString& what)
{
    const long before = bench::statusKb("VmRSS");
    const Doc d = what.section(u':', 0, 0) == docTag(Doc::PickingList) ? Doc::PickingList : Doc::Qa2;
    ReportData data(d, what.section(u':', 1, 1).toInt(), what.section(u':', 2));
    const auto report = data.run(reporting::ExportType::Pdf);
    if (!report)
        return 1;
    std::printf("%ld %ld\n", before, bench::statusKb("VmHWM"));
    return 0;
}

void releaseReportData()
{
    dataSets().clear();
}

} // namespace vesk::bench

// Query, lay out and export to PDF the QA2 report of `rows` rows; then the
// peak memory of one such run in a fresh process.
static void BM_Qa2ReportToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ReportData& data = dataFor(Doc::Qa2, rows);
    std::vector<double> ms;
    int pages = 0;
    for (auto _ : state) {
        const double t = timedRun(data, &pages);
        if (t < 0) {
            state.SkipWithError("no rows");
            return;
        }
        ms.push_back(t);
    }
    state.counters["median_ms"] = bench::median(ms);
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
    const Peak peak = peakOfFreshRun(Doc::Qa2, rows, data.home);
    state.counters["rss_before_MB"] = peak.beforeMb;
    state.counters["peak_rss_MB"] = peak.peakMb;
}
BENCHMARK(BM_Qa2ReportToPdf)->Arg(2000)->Arg(10000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The growth of a document from `small` to `big` rows: the sizes run in
// turn, so that a change of the machine's load falls on both alike.
static void growth(benchmark::State& state, Doc d, const char* name, int small, int big, int rounds)
{
    dataFor(d, small);
    dataFor(d, big);
    for (auto _ : state) {
        bool empty = false;
        const auto times = bench::interleaved({small, big}, rounds, [&](int size) {
            const double ms = timedRun(dataFor(d, size));
            empty = empty || ms < 0;
            return ms;
        });
        if (empty) {
            state.SkipWithError("no rows");
            return;
        }
        bench::reportGrowth(QString::fromLatin1(name), small, big, times);
        state.counters["small_ms"] = bench::median(times.at(small));
        state.counters["big_ms"] = bench::median(times.at(big));
    }
}

static void BM_Qa2ReportToPdfGrowth(benchmark::State& state)
{
    growth(state, Doc::Qa2, "qa2_report_pdf", 2000, 10000, 7);
}
BENCHMARK(BM_Qa2ReportToPdfGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_PickingListToPdfGrowth(benchmark::State& state)
{
    growth(state, Doc::PickingList, "picking_list_pdf", 1000, 10000, 5);
}
BENCHMARK(BM_PickingListToPdfGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peak memory of the picking list document of 10,000 lots above the
// program, in a fresh process.
static void BM_PickingListToPdfMemory(benchmark::State& state)
{
    const int lots = static_cast<int>(state.range(0));
    ReportData& data = dataFor(Doc::PickingList, lots);
    for (auto _ : state) {
        const Peak peak = peakOfFreshRun(Doc::PickingList, lots, data.home);
        if (peak.peakMb < 0) {
            state.SkipWithError("the measuring run failed");
            return;
        }
        bench::reportMemory(QStringLiteral("picking_list_pdf"), lots, peak.peakMb - peak.beforeMb);
        state.counters["rss_before_MB"] = peak.beforeMb;
        state.counters["peak_rss_MB"] = peak.peakMb;
    }
}
BENCHMARK(BM_PickingListToPdfMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The TIFF export alone of the laid-out 10,000-row report.
static void BM_Qa2ReportTiffExport(benchmark::State& state)
{
    ReportData& data = dataFor(Doc::Qa2, static_cast<int>(state.range(0)));
    const auto report = data.run(reporting::ExportType::Pdf);
    if (!report) {
        state.SkipWithError("no rows");
        return;
    }
    for (auto _ : state) {
        const QString path = reporting::exportDocument(report->document(), reporting::ExportType::Tiff, data.folder,
                                                       QStringLiteral("QA2"));
        benchmark::DoNotOptimize(QFileInfo(path).size());
    }
    state.counters["pages"] = static_cast<int>(report->document().pages.size());
}
BENCHMARK(BM_Qa2ReportTiffExport)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

// The QA2 buy-off report at 2,000 and 10,000 scanned inner boxes: query,
// layout and the PDF export, as a print dialog's Export does them, with the
// peak memory of one run of each size, measured in a fresh process of this
// program that opens the database the timed runs used; the 10,000/2,000
// ratio of the times, the two sizes run in turn; the TIFF export of the
// large report.
#include "report_bench.h"

#include "bench_support.h"
#include "editions/demo.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/database.h"
#include "platform/inifile.h"
#include "platform/reporting/export.h"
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

QString qa2Query(const db::Dialect& d)
{
    return reports::qa2Select(d) + QStringLiteral("AND A.SHIP_NO LIKE ? ") + reports::qa2Order();
}

std::unique_ptr<db::Database> openDemo(const QString& home)
{
    cINI ini;
    ini.setFileName(QDir(home).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), home);
    plant::installConnectHooks(*db);
    return db;
}

// A demo folder whose database holds `rows` scanned inner boxes (or an
// existing one, opened).
struct ReportData {
    QTemporaryDir dir;
    QString home;
    std::unique_ptr<db::Database> db;
    bench::SilentMessages messages;
    QString folder;

    explicit ReportData(int rows)
        : home(dir.path())
    {
        prepareDemoFolder(home, false);
        db = openDemo(home);
        addShipments(*db, rows);
        folder = QDir(home).filePath(QStringLiteral("export"));
    }

    explicit ReportData(const QString& existing)
        : home(existing), db(openDemo(existing)), folder(QDir(existing).filePath(QStringLiteral("export")))
    {
    }

    // Query, layout and the export, as the print dialog's Export does them.
    std::unique_ptr<reports::QA2> run(reporting::ExportType type)
    {
        auto report = std::make_unique<reports::QA2>();
        report->setRecordSource(qa2Query(db->dialect()), {QStringLiteral("BENCH%")});
        if (!report->run(*db, messages))
            return nullptr;
        reporting::exportDocument(report->document(), type, folder, QStringLiteral("QA2"));
        return report;
    }
};

// The data sets by size, made once for all the report benchmarks.
std::map<int, std::unique_ptr<ReportData>>& dataSets()
{
    static std::map<int, std::unique_ptr<ReportData>> sets;
    return sets;
}

ReportData& dataFor(int rows)
{
    auto& set = dataSets()[rows];
    if (!set)
        set = std::make_unique<ReportData>(rows);
    return *set;
}

// One timed run of query, layout and PDF export; the pages, or -1.
int timedRun(ReportData& data, std::vector<double>& ms)
{
    QElapsedTimer t;
    t.start();
    const auto report = data.run(reporting::ExportType::Pdf);
    if (!report)
        return -1;
    ms.push_back(t.nsecsElapsed() / 1e6);
    return static_cast<int>(report->document().pages.size());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Peak resident memory of one run in a fresh process of this program.
struct Peak {
    double beforeMb = -1; // the process before it opens the database
    double peakMb = -1;
};

Peak peakOfFreshRun(const QString& home)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--report-peak=") + home});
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

// A "Vm...:  1234 kB" line of /proc/self/status, in KB. The peak (VmHWM)
// belongs to this program's image alone: getrusage's ru_maxrss would carry
// the forking parent's size across the exec.
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

namespace vesk::bench {

int reportPeakRun(const QString& home)
{
    const long before = statusKb("VmRSS:");
    ReportData data(home);
    const auto report = data.run(reporting::ExportType::Pdf);
    if (!report)
        return 1;
    std::printf("%ld %ld\n", before, statusKb("VmHWM:"));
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
    ReportData& data = dataFor(rows);
    std::vector<double> ms;
    int pages = 0;
    for (auto _ : state) {
        pages = timedRun(data, ms);
        if (pages < 0) {
            state.SkipWithError("no rows");
            return;
        }
    }
    state.counters["median_ms"] = median(ms);
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
    const Peak peak = peakOfFreshRun(data.home);
    state.counters["rss_before_MB"] = peak.beforeMb;
    state.counters["peak_rss_MB"] = peak.peakMb;
}
BENCHMARK(BM_Qa2ReportToPdf)->Arg(2000)->Arg(10000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The growth from 2,000 to 10,000 rows: the two sizes run in turn, so that a
// change of the machine's load falls on both alike; the ratio of the medians.
static void BM_Qa2ReportToPdfGrowth(benchmark::State& state)
{
    ReportData& small = dataFor(2000);
    ReportData& large = dataFor(10000);
    std::vector<double> smallMs;
    std::vector<double> largeMs;
    for (auto _ : state) {
        if (timedRun(small, smallMs) < 0 || timedRun(large, largeMs) < 0) {
            state.SkipWithError("no rows");
            return;
        }
    }
    state.counters["median_2000_ms"] = median(smallMs);
    state.counters["median_10000_ms"] = median(largeMs);
    state.counters["ratio_10000_to_2000"] = median(largeMs) / median(smallMs);
    // The fastest runs are the ones the machine's other work disturbed least.
    state.counters["ratio_of_fastest"] =
        *std::min_element(largeMs.begin(), largeMs.end()) / *std::min_element(smallMs.begin(), smallMs.end());
}
BENCHMARK(BM_Qa2ReportToPdfGrowth)->Iterations(9)->Unit(benchmark::kMillisecond);

// The TIFF export alone of the laid-out 10,000-row report.
static void BM_Qa2ReportTiffExport(benchmark::State& state)
{
    ReportData& data = dataFor(static_cast<int>(state.range(0)));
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

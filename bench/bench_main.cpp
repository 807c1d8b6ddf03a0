#include "bench_support.h"
#include "history_data.h"
#include "picking_list_bench.h"
#include "report_bench.h"
#include "transfer_bench.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <thread>

namespace {

// Growth shows in the ratios whatever the load; the load says how far the
// absolute times may be trusted.
void printMachine(const char* when)
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray load = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
    std::fprintf(stderr, "%s: %u cores, load average %s\n", when, std::thread::hardware_concurrency(), load.constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A child run that measures one report's peak memory.
    const QByteArray peak("--report-peak=");
    if (argc == 2 && QByteArray(argv[1]).startsWith(peak))
        return vesk::bench::reportPeakRun(QString::fromLocal8Bit(QByteArray(argv[1]).mid(peak.size())));
    const QByteArray transfer("--transfer-peak=");
    if (argc == 2 && QByteArray(argv[1]).startsWith(transfer))
        return vesk::bench::transferPeakRun(QString::fromLocal8Bit(QByteArray(argv[1]).mid(transfer.size())));
    // A child run that times the first lot listing of a process.
    const QByteArray listing("--first-listing=");
    if (argc == 2 && QByteArray(argv[1]).startsWith(listing))
        return vesk::bench::firstListingRun(QString::fromLocal8Bit(QByteArray(argv[1]).mid(listing.size())));
    printMachine("before");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vesk::bench::releaseReportData();
    vesk::bench::releaseHistories();
    vesk::bench::printGrowthLines();
    printMachine("after");
    return 0;
}

/*
 * Shared helpers for the benchmarks: an exception-to-skip wrapper, medians, readings of /proc,
 * interleaved timing over two sizes, databases in a folder, measures taken in a fresh run of this
 * program, and a file-sync timer. twoSizeBenchmark drives both growthBenchmark and
 * historyBenchmark, which differ only in whether one warm-up round per size is dropped. Each
 * report appends a text line to one process-wide list that printGrowthLines prints, in order,
 * after the benchmark table.
 */
#include "bench_support.h"

#include "editions/program.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace vesk::bench {

void skipOnFailure(benchmark::State& state, const std::function<void()>& measure)
{
    // Only std::exception is caught; anything else thrown by `measure` still ends the program.
    try {
        measure();
    } catch (const std::exception& e) {
        // Database and file failures carry their text too.
        state.SkipWithError(e.what());
    }
}

double median(std::vector<double> v)
{
    // Sorts its own copy. For an even count it takes the upper middle: {4, 1, 3, 2} sorts to {1,
    // 2, 3, 4}, and index 2 gives 3. It needs at least one value.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A line such as "VmHWM:   12345 kB" trims to "12345 kB", and its first word gives 12345.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QStringLiteral("unknown");
}

namespace {

std::vector<QByteArray>& growthLines()
{
    // A function-local static, so lines from every benchmark collect until printGrowthLines reads
    // them.
    static std::vector<QByteArray> lines;
    return lines;
}

QString oneMinuteLoad()
{
    const QString all = machineLoad();
    // "0.52 0.48 0.40 1/234 5678" gives "0.52".
    return all.section(QLatin1Char(' '), 0, 0);
}

} // namespace

std::map<int, std::vector<double>> interleaved(const std::vector<int>& sizes, int rounds,
                                               const std::function<double(int)>& stepMs)
{
    std::map<int, std::vector<double>> times;
    // Rounds are the outer loop, so each round visits every size once. Sizes {100, 1000} over 3
    // rounds call 100, 1000, 100, 1000, 100, 1000, and each vector ends with 3 times.
    for (int r = 0; r < rounds; ++r)
        for (int size : sizes)
            times[size].push_back(stepMs(size));
    return times;
}

namespace {

// "TAG NAME SMALL BIG ratio R small_ms A big_ms B load L"
void reportTwoSizes(const char* tag, const QString& name, int small, int big, double smallMs, double bigMs)
{
    // A small time that is not positive gives ratio 0 instead of a division by zero.
    const double ratio = smallMs > 0 ? bigMs / smallMs : 0.0;
    growthLines().push_back(QStringLiteral("%1 %2 %3 %4 ratio %5 small_ms %6 big_ms %7 load %8")
                                .arg(QLatin1String(tag))
                                .arg(name)
                                .arg(small)
                                .arg(big)
                                .arg(ratio, 0, 'f', 2)
                                .arg(smallMs, 0, 'f', 3)
                                .arg(bigMs, 0, 'f', 3)
                                .arg(oneMinuteLoad())
                                .toLatin1());
}

// Runs `stepMs` over both sizes in turn, `warmUp` + `rounds` times, drops
// the first `warmUp` times of each size, and reports the medians as
// counters and as a line of `tag`.
std::map<int, std::vector<double>> twoSizeBenchmark(benchmark::State& state, const char* tag, const QString& name,
                                                    int small, int big, int warmUp, int rounds,
                                                    const std::function<double(int)>& stepMs)
{
    std::map<int, std::vector<double>> times;
    skipOnFailure(state, [&] {
        // Each iteration replaces `times`, so only the last iteration's run is kept.
        for (auto _ : state)
            times = interleaved({small, big}, warmUp + rounds, stepMs);
        for (int size : {small, big}) {
            std::vector<double>& t = times.at(size);
            // For a history with warmUp 1 and rounds 7, each size ran 8 times and keeps the last
            // 7.
            t.erase(t.begin(), t.begin() + warmUp);
            state.counters[QStringLiteral("median_%1_ms").arg(size).toStdString()] = median(t);
        }
        reportTwoSizes(tag, name, small, big, median(times.at(small)), median(times.at(big)));
    });
    // After a failure `times` may be empty or partly filled.
    return times;
}

} // namespace

void reportGrowth(const QString& name, int small, int big, double smallMs, double bigMs)
{
    reportTwoSizes("growth", name, small, big, smallMs, bigMs);
}

void reportGrowth(const QString& name, int small, int big, const std::map<int, std::vector<double>>& times)
{
    reportGrowth(name, small, big, median(times.at(small)), median(times.at(big)));
}

void reportHistory(const QString& name, int small, int big, const std::map<int, std::vector<double>>& times)
{
    reportTwoSizes("history", name, small, big, median(times.at(small)), median(times.at(big)));
}

std::map<int, std::vector<double>> growthBenchmark(benchmark::State& state, const QString& name, int small, int big,
                                                   int rounds, const std::function<double(int)>& stepMs)
{
    // Growth keeps every round.
    return twoSizeBenchmark(state, "growth", name, small, big, 0, rounds, stepMs);
}

std::map<int, std::vector<double>> historyBenchmark(benchmark::State& state, const QString& name, int small, int big,
                                                    int rounds, const std::function<double(int)>& stepMs)
{
    // History drops one round per size, which warms the engine and the file.
    return twoSizeBenchmark(state, "history", name, small, big, 1, rounds, stepMs);
}

void warmFiles(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    // One 1 MiB buffer is reused and its contents are ignored; reading alone fills the page cache.
    // Files that will not open are skipped.
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (f.read(block.data(), block.size()) > 0) {
        }
    }
}

void reportMemory(const QString& name, int size, double extraMb)
{
    growthLines().push_back(
        QStringLiteral("memory %1 %2 extra_mb %3").arg(name).arg(size).arg(extraMb, 0, 'f', 1).toLatin1());
}

void printGrowthLines()
{
    for (const QByteArray& line : growthLines())
        std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

namespace {

std::unique_ptr<db::Database> databaseIn(const QString& folder, bool create)
{
    StartupSettings s;
    s.engine = "SQLite";
    s.database = "vesk.sqlite";
    s.plant = {"ZQ", "MES", "dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION"};
    // `create` chooses between making a new database file and opening the one already in `folder`.
    auto db = createDatabase(s, folder, create);
    plant::installConnectHooks(*db);
    return db;
}

} // namespace

std::unique_ptr<db::Database> benchDatabase(const QString& folder)
{
    return databaseIn(folder, false);
}

std::unique_ptr<db::Database> emptyDatabase(const QString& folder)
{
    // The file is created, and every registered schema's missing tables are then made in it.
    auto db = databaseIn(folder, true);
    db::SchemaRegistry schema;
    registerAllSchemas(schema);
    db::createMissingTables(*db, schema);
    return db;
}

double freshProcessMs(const char* flag, const QString& argument)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // One argument, "flag=argument", matches the argc == 2 prefix checks in main. The child's
    // stderr is forwarded so its messages stay visible.
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag) + u'=' + argument});
    // 300000 ms is five minutes. A timeout, a crash or a nonzero exit all give -1.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    // The child's whole stdout, trimmed, must parse as one number.
    const double ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

SyncProbe::SyncProbe(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/sync-probe.bin"));
    // O_APPEND makes each probe record grow the file. O_CLOEXEC keeps the descriptor out of
    // children such as those of freshProcessMs.
    fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the sync probe");
}

SyncProbe::~SyncProbe()
{
    ::close(fd_);
}

double SyncProbe::syncMs()
{
    static const QByteArray record = "SR26120000009999,301,3SL000000301I1,L000000301,10\r\n";
    if (::write(fd_, record.constData(), record.size()) != record.size())
        throw std::runtime_error("cannot write the sync probe");
    // The timer starts after the write, so only the sync is measured.
    QElapsedTimer t;
    t.start();
    ::fdatasync(fd_);
    // Nanoseconds divided by 1e6 give milliseconds.
    return t.nsecsElapsed() / 1e6;
}

} // namespace vesk::bench

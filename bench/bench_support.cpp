#include "bench_support.h"

#include "editions/program.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/schema.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

namespace vesk::bench {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QStringLiteral("unknown");
}

namespace {

std::vector<QByteArray>& growthLines()
{
    static std::vector<QByteArray> lines;
    return lines;
}

QString oneMinuteLoad()
{
    const QString all = machineLoad();
    return all.section(QLatin1Char(' '), 0, 0);
}

} // namespace

std::map<int, std::vector<double>> interleaved(const std::vector<int>& sizes, int rounds,
                                               const std::function<double(int)>& stepMs)
{
    std::map<int, std::vector<double>> times;
    for (int r = 0; r < rounds; ++r)
        for (int size : sizes)
            times[size].push_back(stepMs(size));
    return times;
}

void reportGrowth(const QString& name, int small, int big, double smallMs, double bigMs)
{
    const double ratio = smallMs > 0 ? bigMs / smallMs : 0.0;
    growthLines().push_back(QStringLiteral("growth %1 %2 %3 ratio %4 small_ms %5 big_ms %6 load %7")
                                .arg(name)
                                .arg(small)
                                .arg(big)
                                .arg(ratio, 0, 'f', 2)
                                .arg(smallMs, 0, 'f', 3)
                                .arg(bigMs, 0, 'f', 3)
                                .arg(oneMinuteLoad())
                                .toLatin1());
}

void reportGrowth(const QString& name, int small, int big, const std::map<int, std::vector<double>>& times)
{
    reportGrowth(name, small, big, median(times.at(small)), median(times.at(big)));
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

std::unique_ptr<db::Database> emptyDatabase(const QString& folder)
{
    StartupSettings s;
    s.engine = "SQLite";
    s.database = "vesk.sqlite";
    s.plant = {"ZQ", "MES", "dbo.", "SHIP_LOT_NO", "STORAGE_LOCATION"};
    auto db = createDatabase(s, folder);
    plant::installConnectHooks(*db);
    db::SchemaRegistry schema;
    registerAllSchemas(schema);
    db::createMissingTables(*db, schema);
    return db;
}

} // namespace vesk::bench

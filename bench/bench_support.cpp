#include "bench_support.h"

#include "editions/program.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/db/schema.h"

#include <QFile>
#include <algorithm>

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

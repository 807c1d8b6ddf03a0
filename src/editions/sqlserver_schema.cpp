// Writes the own tables as T-SQL scripts, one per subsystem, for a DBA.
// Usage: vesk_sqlserver_schema <folder>
#include "editions/program.h"
#include "platform/db/schema.h"
#include "platform/durable_file.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The exit status is 2 for a wrong argument count, 1 when a script cannot be written, and 0
    // otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_sqlserver_schema <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    vesk::db::SchemaRegistry registry;
    vesk::registerAllSchemas(registry);
    // One script is written per registry group, named after the group with ".sql" added, inside
    // the given folder.
    for (const QString& group : registry.groups()) {
        // The first failing group ends the run, while scripts already written for earlier groups
        // stay in place.
        try {
            vesk::replaceFile(dir.filePath(group + QStringLiteral(".sql")),
                              vesk::db::sqlServerScript(group, registry.tables(group)).toUtf8());
        } catch (const vesk::VeskError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    return 0;
}

// Writes the embedded database files that every database test starts from:
// every own table and the plant objects, empty. Run once by the build.
// Usage: vesk_make_test_schema <folder>
#include "editions/demo.h"
#include "support/test_db.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_make_test_schema <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    for (const QString& f : dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        dir.remove(f);
    try {
        vesk::createEmptyDatabase(vesk::test::TestDb::defaultSettings(), folder)->close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Prepares a demo folder: vesk.ini for the embedded database and the database
// files with the demo data. An existing folder is kept as it is, so the demo
// goes on where it was left; --reset starts again from fresh demo data.
// Usage: vesk_demo_setup <folder> [--reset]
#include "editions/demo.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != QLatin1String("--reset"))) {
        std::fprintf(stderr, "usage: vesk_demo_setup <folder> [--reset]\n");
        return 2;
    }
    try {
        const bool created = vesk::prepareDemoFolder(args[1], args.size() == 3);
        std::printf("%s %s\n", created ? "Demo data created in" : "Demo data kept in", qPrintable(args[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

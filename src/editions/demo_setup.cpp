// Prepares a folder for the program on the embedded database.
// Usage: vesk_demo_setup <folder> [--reset | --empty]
//   (none)    vesk.ini and the database files with the demo data. An existing
//             folder is kept as it is, so the demo goes on where it was left.
//   --reset   starts again from fresh demo data.
//   --empty   vesk.ini (unless the folder has one) and the database files it
//             names, every table and no rows, for a workstation of its own;
//             never over a database that is there.
// One set-up of a folder at a time: a second one waits for the first, then
// finds what it made.
#include "editions/demo.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The lock of a folder's set-up: the folder itself, made if need be (a file
// in it could be a link). Held until the tool ends.
void lockSetUp(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw vesk::FileError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw vesk::FileError(QStringLiteral("Cannot open the folder %1: %2.")
                                  .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno))));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;
    std::printf("Another set-up of %s is running: waiting for it to end.\n", qPrintable(QDir::toNativeSeparators(folder)));
    std::fflush(stdout);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw vesk::FileError(QStringLiteral("Cannot lock the folder %1 for its set-up: %2.")
                                      .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString option = args.size() == 3 ? args[2] : QString();
    // An option in the folder's place is a folder forgotten, never a folder
    // to make (a folder of that name is reached as ./--empty).
    if (args.size() < 2 || args.size() > 3 || args[1].startsWith(u'-')
        || (args.size() == 3 && option != QLatin1String("--reset") && option != QLatin1String("--empty"))) {
        std::fprintf(stderr, "usage: vesk_demo_setup <folder> [--reset | --empty]\n");
        return 2;
    }
    const QString folder = QDir::toNativeSeparators(args[1]);
    try {
        lockSetUp(args[1]);
        if (option == QLatin1String("--empty")) {
            vesk::prepareEmptyFolder(args[1]);
            std::printf("Empty database created in %s. Start the program there (VESK_HOME=%s) and sign in as "
                        "chief; its password is \"chief\" unless vesk.ini sets [Security] AdminPassword.\n",
                        qPrintable(folder), qPrintable(folder));
        } else {
            const bool created = vesk::prepareDemoFolder(args[1], option == QLatin1String("--reset"));
            std::printf("%s %s\n", created ? "Demo data created in" : "Demo data kept in", qPrintable(folder));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

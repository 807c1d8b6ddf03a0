#include "editions/demo.h"

#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "frame/user_store.h"
#include "packing_advice/demo_data.h"
#include "plant/demo_data.h"
#include "plant/plant.h"
#include "platform/db/schema.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "stock_rotation/demo_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace vesk {

QByteArray embeddedSettingsFile()
{
    return QByteArray("[Database]\r\n"
                      "Engine=SQLite\r\n"
                      "Database=vesk.sqlite\r\n"
                      "[tZQDatabase]\r\n"
                      "Database=ZQ\r\n"
                      "[LinkedServer]\r\n"
                      "LinkedServer=MES\r\n"
                      "Schema=dbo.\r\n"
                      "[FillLot]\r\n"
                      "Field1=")
        + plant::kDemoFillLotField1 + "\r\nField2=" + plant::kDemoFillLotField2 + "\r\n";
}

QByteArray demoSettingsFile()
{
    return embeddedSettingsFile()
        + "[Security]\r\n"
          "AdminPassword=chief\r\n";
}

std::unique_ptr<db::Database> createEmptyDatabase(const StartupSettings& settings, const QString& folder)
{
    auto db = createDatabase(settings, folder, true);
    plant::installConnectHooks(*db);
    db::SchemaRegistry schema;
    registerAllSchemas(schema);
    db::createMissingTables(*db, schema);
    return db;
}

namespace {

QString settingsPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("vesk.ini"));
}

void writeSettings(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        throw FileError(QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(path)));
}

StartupSettings settingsIn(const QString& path)
{
    cINI reader;
    reader.setFileName(path);
    return readSettings(reader);
}

QStringList databaseFiles(const db::ConnectionConfig& config)
{
    QStringList files{config.sqliteFile};
    for (const db::Attachment& a : config.attachments)
        files << a.file;
    return files;
}

// A running process (other than this one) that has one of `files` open, as
// "<file> is open in <program> (process <n>)"; empty when none has. Only the
// processes this user may look into are seen.
QString fileHeldOpen(const QStringList& files)
{
    struct Id {
        dev_t device;
        ino_t inode;
        QString file;
    };
    QList<Id> ids;
    for (const QString& f : files) {
        struct stat st {};
        if (::stat(QFile::encodeName(f).constData(), &st) == 0)
            ids << Id{st.st_dev, st.st_ino, f};
    }
    if (ids.isEmpty())
        return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return {};
    const QByteArray self = QByteArray::number(::getpid());
    while (const dirent* p = ::readdir(proc.get())) {
        const QByteArray pid(p->d_name);
        bool number = false;
        pid.toLongLong(&number);
        if (!number || pid == self)
            continue;
        const QByteArray fdFolder = "/proc/" + pid + "/fd";
        const std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir(fdFolder.constData()), ::closedir);
        if (!fds)
            continue;
        while (const dirent* fd = ::readdir(fds.get())) {
            struct stat st {};
            if (fd->d_name[0] == '.' || ::stat((fdFolder + '/' + fd->d_name).constData(), &st) != 0)
                continue;
            for (const Id& id : std::as_const(ids)) {
                if (id.device != st.st_dev || id.inode != st.st_ino)
                    continue;
                QString program = QFileInfo(QFile::symLinkTarget(QString::fromLatin1("/proc/" + pid + "/exe"))).fileName();
                if (program.isEmpty()) {
                    QFile comm(QString::fromLatin1("/proc/" + pid + "/comm"));
                    if (comm.open(QIODevice::ReadOnly))
                        program = QString::fromLocal8Bit(comm.readAll()).trimmed();
                }
                return QStringLiteral("%1 is open in %2 (process %3)")
                    .arg(QDir::toNativeSeparators(id.file), program, QString::fromLatin1(pid));
            }
        }
    }
    return {};
}

// Whether another process has `file` open, whoever runs it: the kernel
// grants a lease to write on a file only while no other process has it
// open. Unknown where this user account may take no lease on it (another
// account's file) or the file system keeps none.
enum class OpenElsewhere { No, Yes, Unknown };

OpenElsewhere openElsewhere(const QString& file)
{
#if defined(F_SETLEASE)
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return OpenElsewhere::Unknown;
    // A process that opens the file while the lease stands breaks it, which
    // signals this one: ignored, and the opener waits the moment until the
    // lease is let go.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGIO, &ignore, &before);
    OpenElsewhere found = OpenElsewhere::Unknown;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        found = OpenElsewhere::No;
    } else if (errno == EAGAIN || errno == EBUSY) {
        found = OpenElsewhere::Yes;
    }
    ::sigaction(SIGIO, &before, nullptr);
    ::close(fd);
    return found;
#else
    Q_UNUSED(file);
    return OpenElsewhere::Unknown;
#endif
}

// The user account that owns `file`, where it is not this process's (root
// may look at every file); none otherwise.
std::optional<uid_t> otherOwner(const QString& file)
{
    struct stat st {};
    if (::geteuid() == 0 || ::stat(QFile::encodeName(file).constData(), &st) != 0 || st.st_uid == ::geteuid())
        return std::nullopt;
    return st.st_uid;
}

QString accountName(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

// Refuses a reset while a program has one of `files` open: named where this
// user account may look into it, told as another account's where it may
// not, and where that cannot be known (files of another account), refused
// all the same.
void refuseResetWhileOpen(const QStringList& files)
{
    const QString held = fileHeldOpen(files);
    if (!held.isEmpty())
        throw FileError(QStringLiteral("%1, which runs on the demo data: end it, then start again from fresh demo "
                                       "data. Nothing was removed.")
                            .arg(held));
    for (const QString& f : files) {
        if (!QFile::exists(f))
            continue;
        const QString name = QDir::toNativeSeparators(f);
        const OpenElsewhere elsewhere = openElsewhere(f);
        if (elsewhere == OpenElsewhere::Yes)
            throw FileError(QStringLiteral("%1 is open in a program that this user account cannot see (another "
                                           "user's): end it, then start again from fresh demo data. Nothing was "
                                           "removed.")
                                .arg(name));
        const std::optional<uid_t> owner = otherOwner(f);
        if (elsewhere == OpenElsewhere::Unknown && owner) {
            const QString who = accountName(*owner);
            throw FileError(QStringLiteral("%1 is %2's: whether a program of %2 has it open cannot be seen from this "
                                           "user account. Start again from fresh demo data as %3. Nothing was removed.")
                                .arg(name, who, *owner == 0 ? who : who + QStringLiteral(" or as root")));
        }
    }
}

} // namespace

bool prepareDemoFolder(const QString& folder, bool reset)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder %1.").arg(folder));
    const QString ini = settingsPath(folder);
    if (!QFile::exists(ini))
        writeSettings(ini, demoSettingsFile());
    const StartupSettings settings = settingsIn(ini);
    const db::ConnectionConfig config = connectionConfig(settings, folder);
    if (reset) {
        // Files removed under a program running on them would take its
        // saves with them.
        refuseResetWhileOpen(databaseFiles(config));
        for (const QString& f : databaseFiles(config))
            QFile::remove(f);
    }
    if (QFile::exists(config.sqliteFile))
        return false;

    auto db = createEmptyDatabase(settings, folder);
    const AppSetup setup = editionSetup(editions::quarn_new);
    db::Transaction tx(*db);
    UserStore(*db).SeedSystemUser(settings.adminPassword);
    plant::loadDemoData(*db);
    for (const Module& m : setup.modules) {
        if (m.demoData)
            m.demoData(*db);
        // The B2B pack scan needs the packing advice of its ship request.
        if (m.name == QLatin1String("packing_advice"))
            packing_advice::savePlannedPackingAdvice(*db, QString::fromLatin1(plant::demo::kShipB2b),
                                                     QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    }
    // The stock rotation walk of its edition; every edition shares the data.
    stock_rotation::loadDemoData(*db);
    tx.commit();
    db->close();
    return true;
}

void prepareEmptyFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    const QString ini = settingsPath(folder);
    const bool newSettings = !QFile::exists(ini);
    if (newSettings)
        writeSettings(ini, embeddedSettingsFile());
    QStringList made;
    try {
        const StartupSettings settings = settingsIn(ini);
        if (!usesEmbeddedEngine(settings))
            throw SettingsError(QStringLiteral("%1 does not select the embedded database ([Database] Engine=SQLite), "
                                               "so no database files were made.")
                                    .arg(QDir::toNativeSeparators(ini)));
        const QStringList files = databaseFiles(connectionConfig(settings, folder));
        for (const QString& f : files) {
            if (QFile::exists(f))
                throw FileError(QStringLiteral("The database file %1 exists already; it is left as it is and nothing "
                                               "was made. Choose a folder without a database.")
                                    .arg(QDir::toNativeSeparators(f)));
        }
        made = files;
        createEmptyDatabase(settings, folder)->close();
    } catch (...) {
        // Nothing half made stays behind.
        for (const QString& f : made)
            QFile::remove(f);
        if (newSettings)
            QFile::remove(ini);
        throw;
    }
}

} // namespace vesk

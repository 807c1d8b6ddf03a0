#include "platform/db/preparation_mark.h"

#include "platform/db/database.h"
#include "platform/db/sqlite_lock_watch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace vesk::db {

namespace {

bool run(sqlite3* h, const char* sql)
{
    return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The user account this program runs under, as the system names it: the
// environment may name another (a program started for another account) or
// none. Where the system has no name for it, its number.
QString userAccount()
{
#ifdef Q_OS_UNIX
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
#endif
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    }
#ifdef Q_OS_UNIX
    return QString::number(geteuid());
#else
    return QString();
#endif
}

// This workstation, as another one's notice names it.
QString thisWorkstation()
{
    const QString user = userAccount();
    QString text = QSysInfo::machineHostName();
    if (!user.isEmpty())
        text += QStringLiteral(", user %1").arg(user);
    return text + QStringLiteral(", process %1").arg(QCoreApplication::applicationPid());
}

} // namespace

QStringList preparationMarkFiles(const QString& databaseFile)
{
    const QString first = databaseFile + QStringLiteral("-preparing");
    return {first, first + QStringLiteral("-2"), first + QStringLiteral("-3")};
}

QString preparationMarkFile(const QString& databaseFile)
{
    return preparationMarkFiles(databaseFile).constFirst();
}

PreparationMark::PreparationMark(const QString& databaseFile)
{
    for (const QString& file : preparationMarkFiles(databaseFile)) {
        if (take(file))
            break;
    }
}

PreparationMark::PreparationMark(Database& db)
    : PreparationMark(db.config().sqliteFile)
{
    db_ = &db;
    db_->preparing_ = true;
}

bool PreparationMark::take(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    const QByteArray workstation = thisWorkstation().toUtf8();
    // The workstation that prepared the database before this one removes its
    // file as it lets the lock go: a lock won on a file that no longer
    // stands is taken again on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* h = nullptr;
        // A file this account may only read is opened read-only: not a mark
        // this workstation can hold.
        if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, engineVfsName()) != SQLITE_OK
            || sqlite3_db_readonly(h, "main") != 0) {
            sqlite3_close(h);
            return false;
        }
        sqlite3_busy_timeout(h, 2000);
        // The name is written under the write lock and committed; then the
        // write lock is taken again and held for the whole work: the other
        // workstations may read the name meanwhile, and see that it is held.
        sqlite3_stmt* insert = nullptr;
        const bool named = run(h, "PRAGMA journal_mode = MEMORY") && run(h, "BEGIN IMMEDIATE") && QFileInfo::exists(file)
            && run(h, "CREATE TABLE IF NOT EXISTS preparer (workstation TEXT)") && run(h, "DELETE FROM preparer")
            && sqlite3_prepare_v2(h, "INSERT INTO preparer (workstation) VALUES (?)", -1, &insert, nullptr) == SQLITE_OK
            && sqlite3_bind_text(insert, 1, workstation.constData(), int(workstation.size()), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
        if (named && run(h, "COMMIT") && run(h, "BEGIN IMMEDIATE") && QFileInfo::exists(file)) {
            file_ = file;
            handle_ = h;
            return true;
        }
        sqlite3_close(h);
        if (QFileInfo::exists(file))
            return false; // held, or not a mark at all
    }
    return false;
}

PreparationMark::~PreparationMark()
{
    if (db_)
        db_->preparing_ = false;
    if (!handle_)
        return;
    // Removed while it is held where the system lets an open file go, so
    // that no other workstation can have taken it meanwhile.
    QFile::remove(file_);
    run(handle_, "ROLLBACK");
    sqlite3_close(handle_);
    // Elsewhere it goes once closed. Another workstation that looks at the
    // mark has it open for a moment, so it is tried again; one that holds it
    // keeps it.
    for (int attempt = 0; attempt < 25 && QFileInfo::exists(file_) && !QFile::remove(file_); ++attempt)
        QThread::msleep(20);
}

std::optional<Preparer> preparerOf(const QString& databaseFile)
{
    // Another program may hold a lock on a file of a mark's name (one that
    // opened it): a mark that names its workstation tells more than a lock
    // that names nobody.
    std::optional<Preparer> nameless;
    for (const QString& file : preparationMarkFiles(databaseFile)) {
        if (!QFileInfo(file).isFile())
            continue;
        // Asks whether the file is locked, without taking a lock of its own;
        // one that cannot be opened is nobody's mark.
        sqlite3* h = nullptr;
        std::optional<Preparer> preparer;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, engineVfsName()) == SQLITE_OK) {
            sqlite3_file* f = nullptr;
            int locked = 0;
            if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods
                && f->pMethods->xCheckReservedLock(f, &locked) == SQLITE_OK && locked != 0) {
                preparer.emplace();
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(h, "SELECT workstation FROM preparer", -1, &st, nullptr) == SQLITE_OK
                    && sqlite3_step(st) == SQLITE_ROW)
                    preparer->workstation = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
        }
        sqlite3_close(h);
        if (preparer && !preparer->workstation.isEmpty())
            return preparer;
        if (preparer && !nameless)
            nameless = preparer;
    }
    return nameless;
}

bool isBeingPrepared(const QString& databaseFile)
{
    return preparerOf(databaseFile).has_value();
}

} // namespace vesk::db

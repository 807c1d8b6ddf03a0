#include "platform/db/preparation_mark.h"

#include "platform/db/sqlite_lock_watch.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace vesk::db {

QString preparationMarkFile(const QString& databaseFile)
{
    return databaseFile + QStringLiteral("-preparing");
}

PreparationMark::PreparationMark(const QString& databaseFile)
    : file_(preparationMarkFile(databaseFile))
{
    const QByteArray name = QFile::encodeName(file_);
    // The workstation that prepared the database before this one removes
    // its file before it lets the lock go: a lock won on a file that no
    // longer stands is taken again on a new one.
    for (int attempt = 0; attempt < 3 && !handle_; ++attempt) {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, engineVfsName()) == SQLITE_OK) {
            sqlite3_busy_timeout(h, 2000);
            if (sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK && QFileInfo::exists(file_)) {
                handle_ = h;
                break;
            }
        }
        sqlite3_close(h);
    }
}

PreparationMark::~PreparationMark()
{
    if (!handle_)
        return;
    // Removed while it is held, so that a file left standing is never one of
    // a preparation that ended well.
    QFile::remove(file_);
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(handle_);
}

bool isBeingPrepared(const QString& databaseFile)
{
    const QString file = preparationMarkFile(databaseFile);
    if (!QFileInfo::exists(file))
        return false;
    // Asks whether the file is locked, without taking a lock of its own.
    sqlite3* h = nullptr;
    bool held = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, engineVfsName()) == SQLITE_OK) {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
            int locked = 0;
            held = f->pMethods->xCheckReservedLock(f, &locked) == SQLITE_OK && locked != 0;
        }
    }
    sqlite3_close(h);
    return held;
}

} // namespace vesk::db

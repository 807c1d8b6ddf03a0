#include "platform/db/sqlite_lock_watch.h"

#include <sqlite3.h>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace vesk::db {

namespace {

// The engine's own file system layer, which does all the work.
sqlite3_vfs* engineVfs = nullptr;
// The same layer, with the database files watched.
sqlite3_vfs watchingVfs;

struct Refusals {
    quint64 count = 0;
    QString file;
    quint64 fullCount = 0;
    QString fullFile;
};
thread_local Refusals refusals;

// A database file or one of its journals: the engine's file, and the name
// of the database file for the message (its first `nameLength` bytes). The
// engine keeps the name unchanged until the file is closed.
struct WatchedFile {
    sqlite3_file base;
    sqlite3_file* engineFile;
    const char* name;
    qsizetype nameLength;
};

QString nameOf(sqlite3_file* f)
{
    const auto* watched = reinterpret_cast<WatchedFile*>(f);
    return QString::fromUtf8(watched->name, watched->nameLength);
}

// How much of a journal's name is that of its database file. A save that
// changes several files has the engine write one more journal, naming the
// journals of them all, beside the program's file: its name is that file's
// with "-mj" and nine characters after it.
qsizetype databaseNameLength(const char* journal)
{
    constexpr qsizetype kSuffix = 12;
    const auto length = static_cast<qsizetype>(std::strlen(journal));
    if (length > kSuffix && std::strncmp(journal + length - kSuffix, "-mj", 3) == 0)
        return length - kSuffix;
    return length;
}

constexpr std::size_t kHeaderSize = (sizeof(WatchedFile) + 7) / 8 * 8;

sqlite3_file* engineFileOf(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f)->engineFile;
}

int watchedClose(sqlite3_file* f)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xClose(e);
}

int watchedRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xRead(e, buffer, amount, offset);
}

int watchedWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* e = engineFileOf(f);
    const int rc = e->pMethods->xWrite(e, buffer, amount, offset);
    if ((rc & 0xff) == SQLITE_FULL) {
        ++refusals.fullCount;
        refusals.fullFile = nameOf(f);
    }
    return rc;
}

int watchedTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xTruncate(e, size);
}

int watchedSync(sqlite3_file* f, int flags)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xSync(e, flags);
}

int watchedFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xFileSize(e, size);
}

int watchedLock(sqlite3_file* f, int level)
{
    sqlite3_file* e = engineFileOf(f);
    const int rc = e->pMethods->xLock(e, level);
    if ((rc & 0xff) == SQLITE_BUSY) {
        ++refusals.count;
        refusals.file = nameOf(f);
    }
    return rc;
}

int watchedUnlock(sqlite3_file* f, int level)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xUnlock(e, level);
}

int watchedCheckReservedLock(sqlite3_file* f, int* out)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xCheckReservedLock(e, out);
}

int watchedFileControl(sqlite3_file* f, int op, void* arg)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xFileControl(e, op, arg);
}

int watchedSectorSize(sqlite3_file* f)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xSectorSize(e);
}

int watchedDeviceCharacteristics(sqlite3_file* f)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->xDeviceCharacteristics(e);
}

int watchedShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->iVersion >= 2 ? e->pMethods->xShmMap(e, page, pageSize, extend, out) : SQLITE_IOERR;
}

int watchedShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->iVersion >= 2 ? e->pMethods->xShmLock(e, offset, n, flags) : SQLITE_IOERR;
}

void watchedShmBarrier(sqlite3_file* f)
{
    sqlite3_file* e = engineFileOf(f);
    if (e->pMethods->iVersion >= 2)
        e->pMethods->xShmBarrier(e);
}

int watchedShmUnmap(sqlite3_file* f, int deleteFlag)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->iVersion >= 2 ? e->pMethods->xShmUnmap(e, deleteFlag) : SQLITE_OK;
}

int watchedFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    sqlite3_file* e = engineFileOf(f);
    if (e->pMethods->iVersion >= 3)
        return e->pMethods->xFetch(e, offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}

int watchedUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p)
{
    sqlite3_file* e = engineFileOf(f);
    return e->pMethods->iVersion >= 3 ? e->pMethods->xUnfetch(e, offset, p) : SQLITE_OK;
}

const sqlite3_io_methods watchedMethods = {
    3,
    watchedClose,
    watchedRead,
    watchedWrite,
    watchedTruncate,
    watchedSync,
    watchedFileSize,
    watchedLock,
    watchedUnlock,
    watchedCheckReservedLock,
    watchedFileControl,
    watchedSectorSize,
    watchedDeviceCharacteristics,
    watchedShmMap,
    watchedShmLock,
    watchedShmBarrier,
    watchedShmUnmap,
    watchedFetch,
    watchedUnfetch,
};

int watchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // Temporary files are the engine's own, taking the room as they are; a
    // database file and its journals, which stand beside it, are watched.
    if (!(flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) || !name)
        return engineVfs->xOpen(engineVfs, name, file, flags, outFlags);
    auto* watched = reinterpret_cast<WatchedFile*>(file);
    watched->engineFile = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeaderSize);
    if (flags & SQLITE_OPEN_MAIN_DB) {
        watched->name = name;
        watched->nameLength = static_cast<qsizetype>(std::strlen(name));
    } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        watched->name = sqlite3_filename_database(name);
        watched->nameLength = static_cast<qsizetype>(std::strlen(watched->name));
    } else {
        watched->name = name;
        watched->nameLength = databaseNameLength(name);
    }
    watched->engineFile->pMethods = nullptr;
    const int rc = engineVfs->xOpen(engineVfs, name, watched->engineFile, flags, outFlags);
    watched->base.pMethods = watched->engineFile->pMethods ? &watchedMethods : nullptr;
    return rc;
}

} // namespace

void watchFileLocks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        engineVfs = sqlite3_vfs_find(nullptr);
        if (!engineVfs)
            return;
        // The engine's layer in every other respect (its path rules, its
        // clock), so its calls find what they expect.
        watchingVfs = *engineVfs;
        watchingVfs.pNext = nullptr;
        watchingVfs.zName = "vesk-lock-watch";
        watchingVfs.szOsFile = static_cast<int>(kHeaderSize) + engineVfs->szOsFile;
        watchingVfs.xOpen = watchedOpen;
        sqlite3_vfs_register(&watchingVfs, 1);
    });
}

const char* engineVfsName()
{
    return engineVfs ? engineVfs->zName : nullptr;
}

quint64 refusedLocks()
{
    return refusals.count;
}

QString lastRefusedFile()
{
    return refusals.file;
}

quint64 fullWrites()
{
    return refusals.fullCount;
}

QString lastFullFile()
{
    return refusals.fullFile;
}

} // namespace vesk::db

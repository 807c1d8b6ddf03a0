#pragma once

#include "platform/db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace vesk::test {

// Another program in the middle of a write to one database file of a
// workstation's folder: while it holds the file nothing reads it, and a
// statement that waits longer than the busy limit fails. It lets go when
// released or destroyed.
class HeldLock {
public:
    HeldLock(const QString& folder, const QString& file)
    {
        sqlite3_open(QFile::encodeName(QDir(folder).filePath(file)).constData(), &handle_);
        held_ = sqlite3_exec(handle_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }
    void release()
    {
        if (!handle_)
            return;
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(handle_);
        handle_ = nullptr;
        held_ = false;
    }

private:
    sqlite3* handle_ = nullptr;
    bool held_ = false;
};

// How long ago a connection first waited for a lock another holds: the clock
// starts at the first wait the database tells of. It must live as long as the
// connection waits.
class FirstLockWait {
public:
    explicit FirstLockWait(db::Database& db)
    {
        db.onBusyWait([this] {
            if (!timer_.isValid())
                timer_.start();
        });
    }
    // Milliseconds since; -1 when it has not waited.
    qint64 ms() const { return timer_.isValid() ? timer_.elapsed() : -1; }

private:
    QElapsedTimer timer_;
};

} // namespace vesk::test

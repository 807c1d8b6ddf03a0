#pragma once

#include <QString>

struct sqlite3;

namespace vesk::db {

// Start-up work on the shared embedded files (indexes built over years of
// rows) keeps every other workstation out of them until it is done. The
// workstation doing it holds a lock on a small file beside the program's
// database for as long as it works, so that another workstation that meets
// its lock can tell it from another program's. The lock is the engine's own
// file lock: it goes with the process, however that ends, and a file left
// behind without it means nothing.
class PreparationMark {
public:
    // Takes the mark for the database file `databaseFile`. Without it (a
    // folder it cannot write, say) the work goes on unmarked.
    explicit PreparationMark(const QString& databaseFile);
    // Removes the file, then lets the lock go.
    ~PreparationMark();
    PreparationMark(const PreparationMark&) = delete;
    PreparationMark& operator=(const PreparationMark&) = delete;

    bool held() const { return handle_ != nullptr; }

private:
    QString file_;
    sqlite3* handle_ = nullptr;
};

// The mark's file of a database file.
QString preparationMarkFile(const QString& databaseFile);

// Whether a workstation (this one or another) is preparing the database
// whose program's file is `databaseFile`.
bool isBeingPrepared(const QString& databaseFile);

} // namespace vesk::db

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

namespace vesk::db {

class Database;

// Start-up work on the shared embedded files (indexes built over years of
// rows) keeps every other workstation out of them until it is done. The
// workstation doing it holds a lock on a small file beside the program's
// database for as long as it works, so that another workstation that meets
// its lock can tell it from another program's; the file names that
// workstation. The lock is the engine's own file lock: it goes with the
// process, however that ends, and a file left behind without it means
// nothing. A file of that name that this workstation cannot use (one of
// another user account's, a folder) is passed over for the next name.
class PreparationMark {
public:
    // Takes the mark for the database file `databaseFile`. Without it (a
    // folder it cannot write, say) the work goes on unmarked.
    explicit PreparationMark(const QString& databaseFile);
    // As above, for the work of `db`, which meanwhile waits for no other
    // workstation's mark: a lock that it meets then is another program's.
    explicit PreparationMark(Database& db);
    // Removes the file and lets the lock go. Where a file still open cannot
    // be removed (Windows), it is removed once the lock is let go, unless
    // another workstation has it open: the next one to prepare.
    ~PreparationMark();
    PreparationMark(const PreparationMark&) = delete;
    PreparationMark& operator=(const PreparationMark&) = delete;

    bool held() const { return handle_ != nullptr; }
    // The file it holds.
    const QString& file() const { return file_; }

private:
    bool take(const QString& file);

    QString file_;
    sqlite3* handle_ = nullptr;
    Database* db_ = nullptr;
};

// The names a mark of a database file may have, the first one first.
QStringList preparationMarkFiles(const QString& databaseFile);
// The first of them.
QString preparationMarkFile(const QString& databaseFile);

// A workstation preparing the database, as its mark names it: "host, user
// account, process"; empty when the mark cannot tell.
struct Preparer {
    QString workstation;
};

// The workstation (this one or another) that prepares the database whose
// program's file is `databaseFile`, if one does: a held mark that names it
// before one that names nobody.
std::optional<Preparer> preparerOf(const QString& databaseFile);
bool isBeingPrepared(const QString& databaseFile);

} // namespace vesk::db

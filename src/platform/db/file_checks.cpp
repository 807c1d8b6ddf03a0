// The connection's checks of its database files: missing, moved or deleted
// under it, unreadable, or no longer holding its tables; and how a file found
// not to be the program's is told.
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace vesk::db {

namespace {

// The first of `files` that the engine cannot read as a database, with its
// code (SQLITE_NOTADB or SQLITE_CORRUPT): each looked at on its own,
// read-only. A file cut short or with a damaged first page is found this way;
// damage deeper in a file is not (that would mean reading it whole).
std::pair<QString, int> unreadableFile(const QStringList& files)
{
    for (const QString& f : files) {
        sqlite3* probe = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(f).constData(), &probe, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(probe, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(probe);
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
            return {f, rc & 0xff};
    }
    return {};
}

// The names of the tables of one file of the connection, in lower case;
// nothing when they cannot be read (`rc` says why).
QSet<QString> tablesIn(sqlite3* handle, const QString& schema, int& rc)
{
    QSet<QString> names;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT name FROM \"" + schema.toUtf8() + "\".sqlite_master WHERE type = 'table'";
    rc = sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    }
    sqlite3_finalize(st);
    return names;
}

} // namespace

QString holdsNoTableFinding(const QString& file)
{
    return QStringLiteral("The file %1 is not a database of the program: it holds none of the program's tables (it is "
                          "empty, cut short, or another program's file)")
        .arg(QDir::toNativeSeparators(file));
}

void Database::failIfMissing()
{
    // Opening a file that is not there would create an empty database.
    QStringList files{config_.sqliteFile};
    for (const Attachment& a : config_.attachments)
        files << a.file;
    for (const QString& f : files) {
        if (QFileInfo::exists(f))
            continue;
        const QString missing = QStringLiteral("The database file %1 does not exist").arg(QDir::toNativeSeparators(f));
        if (!opened_)
            throw DbError(missing + u'.');
        throw DbError(missing + stepOutcome()
                      + QStringLiteral("\nAsk support to put the database file back in its place, then try again."));
    }
}

void Database::failMoved()
{
    // The file whose name no longer leads to the file the connection has
    // open; the program's own when the engine cannot tell.
    QString file;
    sqlite3* handle = sqliteHandle();
    sqlite3_stmt* list = nullptr;
    if (handle && sqlite3_prepare_v2(handle, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK) {
        while (file.isEmpty() && sqlite3_step(list) == SQLITE_ROW) {
            int moved = 0;
            const char* schema = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
            if (sqlite3_file_control(handle, schema, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
                file = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 2)));
        }
    }
    sqlite3_finalize(list);
    if (file.isEmpty())
        file = config_.sqliteFile;
    // Whatever now stands under that name (the file put back, or another)
    // is opened by its name at the next step; until then this connection
    // would go on writing to a file nobody finds.
    reopen_ = true;
    throw DbError(QStringLiteral("The database file %1 was moved or deleted while the program was running, so nothing "
                                 "was saved.\n"
                                 "Ask support to put the database file back in its place, then try again.")
                      .arg(QDir::toNativeSeparators(file)));
}

void Database::failUnreadable(int code)
{
    QStringList files{config_.sqliteFile};
    for (const Attachment& a : config_.attachments)
        files << a.file;
    const auto [file, found] = unreadableFile(files);
    if (found == SQLITE_CORRUPT)
        refuseFile(ForeignFileError(
            QStringLiteral("The database file %1 is damaged: it is cut short or malformed, and the program cannot read it")
                .arg(QDir::toNativeSeparators(file)),
            file, ForeignFileError::Damaged));
    if (found == SQLITE_NOTADB)
        refuseFile(ForeignFileError(
            QStringLiteral("The file %1 is not a database of the program: it is damaged, or another program's file")
                .arg(QDir::toNativeSeparators(file)),
            file));
    // Damaged deeper inside: which file, only a read of each whole would
    // tell. The connection is made anew all the same.
    reopen_ = true;
    if ((code & 0xff) == SQLITE_NOTADB)
        throw DbError(QStringLiteral("A file of the program's database is not a database: it is damaged, or another "
                                     "program's file")
                      + stepOutcome());
    throw DbError(QStringLiteral("A file of the program's database is damaged (the database engine finds it malformed)")
                  + stepOutcome()
                  + QStringLiteral("\nAsk support to check the database files in %1, then try again.")
                        .arg(QDir::toNativeSeparators(QFileInfo(config_.sqliteFile).absolutePath())));
}

void Database::failIfEmptied()
{
    sqlite3* handle = sqliteHandle();
    if (!handle)
        return;
    for (const auto& [schema, held] : std::as_const(tablesOf_)) {
        if (held.isEmpty())
            continue;
        int rc = SQLITE_OK;
        const QSet<QString> now = tablesIn(handle, schema, rc);
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
            failUnreadable(rc);
        // A file that cannot be read now (a lock) is not judged.
        if (rc != SQLITE_DONE || now.intersects(held))
            continue;
        QString file = config_.sqliteFile;
        for (const Attachment& a : config_.attachments) {
            if (a.schema == schema)
                file = a.file;
        }
        refuseFile(ForeignFileError(holdsNoTableFinding(file), file));
    }
}

void Database::refuseFile(const ForeignFileError& found)
{
    // Whatever stands under the name next is opened by it.
    reopen_ = true;
    if (!opened_ || found.told())
        throw found;
    throw ForeignFileError(found.finding() + runningOutcome(found.kind()), found.finding(), found.file(), found.kind());
}

QString Database::stepOutcome() const
{
    // A save's transaction, begun or about to begin, is rolled back whole.
    return beginning_ || depth_ > 0 || saveAsked_ ? QStringLiteral(", so nothing was saved.") : QStringLiteral(", so this could not be done.");
}

QString Database::runningOutcome(ForeignFileError::Kind kind) const
{
    if (kind == ForeignFileError::Damaged)
        return stepOutcome()
            + QStringLiteral("\nAsk support to put a sound copy of the file (from a backup) in its place, then try again.");
    return stepOutcome() + QStringLiteral("\nAsk support to put the right database file back in its place, then try again.");
}

bool Database::aFileMoved() const
{
    sqlite3* handle = sqliteHandle();
    if (!handle)
        return false;
    QList<QByteArray> schemas{"main"};
    for (const Attachment& a : config_.attachments)
        schemas << a.schema.toUtf8();
    for (const QByteArray& schema : std::as_const(schemas)) {
        int moved = 0;
        if (sqlite3_file_control(handle, schema.constData(), SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
            return true;
    }
    return false;
}

void Database::noteTables()
{
    tablesOf_.clear();
    sqlite3* handle = sqliteHandle();
    if (!handle)
        return;
    QStringList schemas{QStringLiteral("main")};
    for (const Attachment& a : config_.attachments)
        schemas << a.schema;
    for (const QString& schema : std::as_const(schemas)) {
        int rc = SQLITE_OK;
        tablesOf_.append({schema, tablesIn(handle, schema, rc)});
    }
}

} // namespace vesk::db

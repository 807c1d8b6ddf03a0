#include "platform/db/database.h"

#include "platform/db/identifiers.h"
#include "platform/db/preparation_mark.h"
#include "platform/db/sqlite_layout.h"
#include "platform/db/sqlite_lock_watch.h"
#include "platform/errors.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <cstring>
#include <string>

namespace vesk::db {

namespace {

QAtomicInt connectionCounter;

// The current row of a statement, each value as the Qt driver gives it
// (whole numbers as 64 bits, Null as a null text), texts read as the engine
// stores them. A text equal to the one above it in its column shares that
// text: long listings repeat most of their columns.
class EmbeddedRowView final : public RowView {
public:
    EmbeddedRowView(sqlite3_stmt* stmt, int columns)
        : stmt_(stmt)
        , types_(static_cast<std::size_t>(columns))
        , above_(static_cast<std::size_t>(columns))
        , aboveBytes_(static_cast<std::size_t>(columns))
    {
    }

    // The statement stepped onto its next row.
    void rowRead()
    {
        for (std::size_t i = 0; i < types_.size(); ++i)
            types_[i] = sqlite3_column_type(stmt_, static_cast<int>(i));
    }

    int columnCount() const override { return static_cast<int>(types_.size()); }

    QVariant value(int i) const override
    {
        switch (type(i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i)));
        default:
            return QVariant(storedText(i));
        }
    }

    bool isNull(int i) const override { return type(i) == SQLITE_NULL; }

    QString text(int i) const override
    {
        switch (type(i)) {
        case SQLITE_TEXT:
            return storedText(i);
        case SQLITE_NULL:
            return QString();
        default:
            return value(i).toString();
        }
    }

    qint64 integer(int i) const override
    {
        switch (type(i)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt_, i);
        case SQLITE_NULL:
            return 0;
        default:
            return value(i).toLongLong();
        }
    }

private:
    int type(int i) const { return types_.at(static_cast<std::size_t>(i)); }

    QString storedText(int i) const
    {
        // The text's bytes as stored (UTF-8), read without a copy.
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
        // An empty text is empty, not null, as the Qt driver reads it.
        if (!bytes || size == 0)
            return QStringLiteral("");
        const auto col = static_cast<std::size_t>(i);
        std::string& above = aboveBytes_[col];
        if (!above_[col].isNull() && above.size() == size && std::memcmp(above.data(), bytes, size) == 0)
            return above_[col];
        above.assign(bytes, size);
        above_[col] = QString::fromUtf8(bytes, static_cast<qsizetype>(size));
        return above_[col];
    }

    sqlite3_stmt* stmt_;
    std::vector<int> types_;
    mutable std::vector<QString> above_;
    mutable std::vector<std::string> aboveBytes_;
};

bool isConnectionLost(const QSqlError& e)
{
    return e.type() == QSqlError::ConnectionError || e.nativeErrorCode().startsWith(QLatin1String("08"));
}

// The embedded engine's code of a failure the Qt driver reports; 0 where
// it gives none.
int engineCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

// The embedded engine's answer when another connection holds the file.
bool isLockedCode(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// The embedded engine's answer when a file cannot grow.
bool isFullCode(int code)
{
    return (code & 0xff) == SQLITE_FULL;
}

// The embedded engine's answer when this user may not write a file, or
// not make its journal beside it.
bool isReadOnlyCode(int code)
{
    return (code & 0xff) == SQLITE_READONLY;
}

// The file of the engine's connection that holds as many pages as it may.
QString fileAtItsLimit(sqlite3* handle)
{
    auto pragma = [handle](const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        qint64 value = -1;
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    };
    QList<QByteArray> schemas;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            schemas << reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
    sqlite3_finalize(list);
    for (const QByteArray& schema : schemas) {
        const qint64 limit = pragma("PRAGMA \"" + schema + "\".max_page_count");
        if (limit > 0 && pragma("PRAGMA \"" + schema + "\".page_count") >= limit)
            return QString::fromUtf8(sqlite3_db_filename(handle, schema.constData()));
    }
    return QString();
}

// The current row of a Qt query.
class QueryRowView final : public RowView {
public:
    QueryRowView(const QSqlQuery& q, int columns) : q_(q), columns_(columns) {}
    int columnCount() const override { return columns_; }
    QVariant value(int i) const override { return q_.value(i); }
    bool isNull(int i) const override { return q_.value(i).isNull(); }
    QString text(int i) const override { return variantText(q_.value(i)); }
    qint64 integer(int i) const override
    {
        const QVariant v = q_.value(i);
        return v.isNull() ? 0 : v.toLongLong();
    }

private:
    const QSqlQuery& q_;
    int columns_;
};

} // namespace

// A statement of the embedded engine, finalized when it goes, or before
// its connection closes (the engine closes no connection that still has
// statements).
class EmbeddedStatement {
public:
    explicit EmbeddedStatement(Database& owner)
        : owner_(owner)
        , db_(owner.sqliteHandle())
    {
        owner_.liveStatements_.push_back(this);
    }
    ~EmbeddedStatement()
    {
        finalize();
        std::erase(owner_.liveStatements_, this);
    }
    EmbeddedStatement(const EmbeddedStatement&) = delete;
    EmbeddedStatement& operator=(const EmbeddedStatement&) = delete;

    void finalize()
    {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

    sqlite3_stmt* handle() const { return stmt_; }

    // Runs it to its end (a query's rows unread); false on a failure.
    bool run()
    {
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        }
        return rc == SQLITE_DONE;
    }

    // Ready for new values.
    void reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        values_.clear();
        texts_.clear();
    }

    bool prepare(const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        return sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) == SQLITE_OK
            && stmt_;
    }

    // Binds as the Qt driver binds: a Null value, a null text or date is
    // NULL; texts go as they are. The values live as long as the binding.
    bool bind(const Params& params, const Dialect& dialect)
    {
        values_.reserve(params.size());
        texts_.reserve(params.size());
        for (qsizetype i = 0; i < params.size(); ++i) {
            values_.push_back(dialect.bindable(params[i]));
            if (bindOne(static_cast<int>(i) + 1, values_.back()) != SQLITE_OK)
                return false;
        }
        return true;
    }

private:
    static bool isNull(const QVariant& v)
    {
        if (v.isNull())
            return true;
        switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return !static_cast<const QDateTime*>(v.constData())->isValid();
        case QMetaType::QDate:
            return static_cast<const QDate*>(v.constData())->isNull();
        case QMetaType::QTime:
            return !static_cast<const QTime*>(v.constData())->isValid();
        default:
            return false;
        }
    }

    // As the engine stores it (UTF-8), kept until the values change.
    int bindText(int i, const QString& text)
    {
        texts_.push_back(text.toUtf8());
        const QByteArray& bytes = texts_.back();
        return sqlite3_bind_text(stmt_, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    }

    int bindOne(int i, const QVariant& v)
    {
        if (isNull(v))
            return sqlite3_bind_null(stmt_, i);
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            return sqlite3_bind_blob(stmt_, i, bytes->constData(), static_cast<int>(bytes->size()), SQLITE_STATIC);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt_, i, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(stmt_, i, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt_, i, v.toLongLong());
        case QMetaType::QDateTime:
            return bindText(i, v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return bindText(i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        case QMetaType::QString:
            return bindText(i, *static_cast<const QString*>(v.constData()));
        default:
            return bindText(i, v.toString());
        }
    }

    Database& owner_;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // The bound values, kept while they are bound.
    std::vector<QVariant> values_;
    std::vector<QByteArray> texts_;
};

Database::Database(ConnectionConfig config, std::unique_ptr<Dialect> dialect)
    : config_(std::move(config))
    , dialect_(std::move(dialect))
    , name_(QStringLiteral("vesk-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

void Database::fail(const QString& what, const QString& driverText)
{
    if (timedOut_) {
        timedOut_ = false;
        throw DbError(QStringLiteral("The database did not answer within %1 seconds, so the statement was cancelled.")
                          .arg(timeout_));
    }
    QString text = driverText.trimmed();
    // Driver messages must never carry the connection string or its password.
    if (!config_.odbcConnectionString.isEmpty()) {
        text.replace(config_.odbcConnectionString, QStringLiteral("(connection)"));
        static const QRegularExpression pwd(QStringLiteral("(?:PWD|Password)=(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
        auto it = pwd.globalMatch(config_.odbcConnectionString);
        while (it.hasNext()) {
            const QString secret = it.next().captured(1);
            if (!secret.isEmpty())
                text.replace(secret, QStringLiteral("***"));
        }
    }
    throw DbError(text.isEmpty() ? what : what + QStringLiteral("\n") + text);
}

void Database::fail(const QString& what, const QSqlError& error)
{
    if (config_.driver == Driver::Sqlite) {
        // The Qt driver may give the primary code only; the connection's own
        // tells which kind (a file moved is a kind of read-only).
        int code = engineCode(error);
        if (sqlite3* handle = sqliteHandle(); handle && (sqlite3_extended_errcode(handle) & 0xff) == (code & 0xff))
            code = sqlite3_extended_errcode(handle);
        throwInWords(code);
    }
    fail(what, error.text());
}

void Database::throwInWords(int code)
{
    if (timedOut_)
        return;
    // A step whose lock wait ran out is stopped by the engine's interrupt.
    if (isLockedCode(code) || (lockWait_.over && (code & 0xff) == SQLITE_INTERRUPT))
        failLockedByOther();
    if (isFullCode(code))
        failFull();
    // Before the rights: the engine tells a file gone from under it as a
    // kind of read-only.
    if (code == SQLITE_READONLY_DBMOVED)
        failMoved();
    if (isReadOnlyCode(code))
        failReadOnly();
    if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
        failUnreadable(code);
    // "no such table" among others.
    if ((code & 0xff) == SQLITE_ERROR)
        failIfEmptied();
}

void Database::failLockedByOther()
{
    if (config_.driver == Driver::Sqlite && !preparing_ && isBeingPrepared(config_.sqliteFile))
        throw DbError(QStringLiteral("Another workstation is preparing the database for this version of the program, "
                                     "so this could not be done.\n"
                                     "Wait until it has finished (on a large database this takes a while), then try again."));
    // The file whose lock this statement, or its step, was refused: one of
    // the program's database and the plant's attached ones.
    const QString file = refusedLocks() != refusedBefore_ ? lastRefusedFile() : lockWait_.file;
    if (!file.isEmpty())
        throw DbError(QStringLiteral("The database file %1 is locked by another program, so this could not be done.\n"
                                     "Wait a moment and try again. If it stays locked, close the other program "
                                     "that has this file open.")
                          .arg(QDir::toNativeSeparators(file)));
    throw DbError(QStringLiteral("The database is locked by another program, so this could not be done.\n"
                                 "Wait a moment and try again. If it stays locked, close the other program "
                                 "that has the database open."));
}

void Database::failFull()
{
    // The file whose write (or its journal's) found its disk full; else one
    // that holds the most pages it may.
    QString file = fullWrites() != fullBefore_ ? lastFullFile() : QString();
    if (file.isEmpty())
        file = fileAtItsLimit(sqliteHandle());
    if (!file.isEmpty())
        throw DbError(QStringLiteral("The database file %1 cannot grow: its disk is full, so this could not be done.\n"
                                     "Make room on that disk (or ask support to), then try again.")
                          .arg(QDir::toNativeSeparators(file)));
    throw DbError(QStringLiteral("A disk of the database is full, so this could not be done.\n"
                                 "Make room on the disk of the database files and of the temporary folder %1 "
                                 "(or ask support to), then try again.")
                      .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

void Database::failReadOnly()
{
    // The first file the engine opened read-only; else the first in a
    // folder where its journal cannot be made.
    QString file;
    QStringList files;
    sqlite3* handle = sqliteHandle();
    sqlite3_stmt* list = nullptr;
    if (handle && sqlite3_prepare_v2(handle, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 2)));
            if (name.isEmpty())
                continue;
            files << name;
            if (file.isEmpty() && sqlite3_db_readonly(handle, reinterpret_cast<const char*>(sqlite3_column_text(list, 1))) == 1)
                file = name;
        }
    }
    sqlite3_finalize(list);
    for (const QString& f : std::as_const(files)) {
        if (file.isEmpty() && !QFileInfo(QFileInfo(f).absolutePath()).isWritable())
            file = f;
    }
    if (file.isEmpty())
        file = config_.sqliteFile;
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    if (waitOutPreparation_)
        throw DbError(QStringLiteral("This user account cannot write the database file %1 or its folder, so the "
                                     "database could not be prepared for this version of the program.\n"
                                     "The new version must first be started once by a user who can write in %2; "
                                     "then start it again here.")
                          .arg(QDir::toNativeSeparators(file), folder));
    throw DbError(QStringLiteral("This user account cannot write the database file %1 or its folder, so this could not "
                                 "be done.\n"
                                 "Ask support to let the program's users write in %2.")
                      .arg(QDir::toNativeSeparators(file), folder));
}

void Database::waitWhenBusy()
{
    // Replaces the driver's busy timeout: the step's time spent waiting is
    // what counts against the limit, not each of the engine's attempts, and
    // the user is told at a statement's first wait that the program is busy.
    // At start-up a workstation preparing the database is waited for to the
    // end.
    sqlite3_busy_handler(
        sqliteHandle(),
        [](void* self, int count) -> int {
            auto* d = static_cast<Database*>(self);
            LockWait& wait = d->lockWait_;
            if (count == 0 && d->busyWait_)
                d->busyWait_();
            if (d->waitOutPreparation_ && !d->preparing_ && (count == 0 || d->markLooked_.hasExpired(100))) {
                d->markLooked_.start();
                if (const std::optional<Preparer> preparer = preparerOf(d->config_.sqliteFile)) {
                    wait.waitedNs = 0;
                    const QString& who = preparer->workstation;
                    if (!wait.toldPreparing || (!who.isEmpty() && who != wait.toldPreparer)) {
                        wait.toldPreparing = true;
                        wait.toldPreparer = who;
                        if (d->preparationWait_)
                            d->preparationWait_(who);
                    }
                }
            }
            if (wait.waitedNs >= qint64(d->config_.busyTimeoutMs) * 1000000) {
                wait.over = true;
                wait.file = lastRefusedFile();
                return 0;
            }
            QElapsedTimer slept;
            slept.start();
            sqlite3_sleep(std::min(1 << std::min(count, 6), 50));
            wait.waitedNs += slept.nsecsElapsed();
            return 1;
        },
        this);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Database::open()
{
    if (reopen_ && depth_ == 0) {
        reopen_ = false;
        close();
    }
    if (isOpen())
        return;
    if (config_.driver == Driver::Sqlite && !config_.createMissingFiles)
        failIfMissing();
    QSqlDatabase db = QSqlDatabase::contains(name_)
        ? QSqlDatabase::database(name_, false)
        : QSqlDatabase::addDatabase(config_.driver == Driver::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), name_);
    if (!db.isValid())
        fail(QStringLiteral("The database driver is not installed."), QString());
    if (config_.driver == Driver::Sqlite) {
        watchFileLocks();
        db.setDatabaseName(config_.sqliteFile);
    } else {
        db.setDatabaseName(config_.odbcConnectionString);
    }
    if (!db.open())
        fail(QStringLiteral("Cannot connect to the database."), db.lastError());
    ++connection_;
    if (config_.driver == Driver::Sqlite)
        waitWhenBusy();
    boundEmbeddedStatements();
    depth_ = 0;
    rollbackOnly_ = false;
    try {
        if (config_.driver == Driver::Sqlite) {
            QStringList schemas{QStringLiteral("main")};
            for (const Attachment& a : config_.attachments) {
                if (!isIdentifier(a.schema))
                    throw DbError(QStringLiteral("Invalid database name: %1").arg(a.schema));
                exec(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(a.schema), {a.file});
                schemas << a.schema;
            }
            // A rollback journal keeps one transaction over the attached files atomic.
            query(QStringLiteral("PRAGMA journal_mode = DELETE"));
            // Files of the older layout become files that standard tools open.
            convertLegacyKeyText(*this, schemas);
        }
        // The connect hooks judge the files as start-up does (the program's
        // tables and the plant's).
        for (const ConnectHook& hook : hooks_)
            hook(*this);
        if (config_.driver == Driver::Sqlite)
            noteTables();
    } catch (const ForeignFileError& e) {
        // Not kept open: the next step opens the file under the name again.
        close();
        refuseFile(e);
    } catch (...) {
        close();
        throw;
    }
    opened_ = true;
}

void Database::close()
{
    for (EmbeddedStatement* st : liveStatements_)
        st->finalize();
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
    rollbackOnly_ = false;
    tablesOf_.clear();
}

sqlite3* Database::sqliteHandle() const
{
    if (config_.driver != Driver::Sqlite || !isOpen())
        return nullptr;
    const QVariant v = QSqlDatabase::database(name_, false).driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void Database::setStatementTimeout(int seconds)
{
    timeout_ = std::max(0, seconds);
}

void Database::boundEmbeddedStatements()
{
    // The engine asks now and then whether the statement may go on: a step
    // that met a lock it waited for in vain stops there, and does not build
    // on in memory what it cannot write.
    if (sqlite3* handle = sqliteHandle())
        sqlite3_progress_handler(
            handle, 1000,
            [](void* self) -> int {
                const auto* d = static_cast<const Database*>(self);
                return d->lockWait_.over || (d->timeout_ > 0 && d->deadline_.hasExpired()) ? 1 : 0;
            },
            this);
}

void Database::noteTimeout(const QSqlError& error)
{
    // The embedded engine stops at the deadline; ODBC reports SQLSTATE HYT00.
    if (timeout_ > 0 && (deadline_.hasExpired() || error.nativeErrorCode() == QLatin1String("HYT00")))
        timedOut_ = true;
}

void Database::boundOdbcStatement(const QSqlQuery& q) const
{
    // The driver cancels the statement after that many seconds; a driver that
    // cannot leaves it unbounded.
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return;
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(h.constData());
    if (statement)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_)), 0);
}

bool Database::execute(QSqlQuery& q, bool prepare, const QString& sql, const Params& params)
{
    startStatement(sql, params);
    bool ok = !prepare || q.prepare(sql);
    // A statement run again is given the bound of this run.
    if (ok && config_.driver == Driver::Odbc && (timeout_ > 0 || !prepare))
        boundOdbcStatement(q);
    if (ok) {
        for (qsizetype i = 0; i < params.size(); ++i)
            q.bindValue(static_cast<int>(i), dialect_->bindable(params[i]));
        ok = q.exec();
    }
    if (!ok)
        noteTimeout(q.lastError());
    return ok;
}

bool Database::reconnectAfter(const QSqlError& error, int attempt)
{
    // A lost connection is reopened once, but never inside a transaction:
    // its earlier statements are gone with the connection.
    if (attempt == 0 && depth_ == 0 && config_.driver == Driver::Odbc && isConnectionLost(error)) {
        close();
        return true;
    }
    return false;
}

QSqlQuery Database::run(const QString& sql, const Params& params, bool forwardOnly)
{
    if (recorder_) {
        ++statements_;
        recorder_(sql, params);
        return QSqlQuery(QSqlDatabase());
    }
    for (int attempt = 0;; ++attempt) {
        open();
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(forwardOnly);
        if (execute(q, true, sql, params))
            return q;
        const QSqlError err = q.lastError();
        if (!reconnectAfter(err, attempt))
            fail(QStringLiteral("The database refused a statement."), err);
    }
}

RowSet Database::query(const QString& sql, const Params& params)
{
    RowSet rs;
    readRows(
        sql, params, [&rs](const QStringList& columns) { rs = RowSet(columns); },
        [&rs](QVector<QVariant>&& row) { rs.addRow(std::move(row)); });
    return rs;
}

void Database::readRows(const QString& sql, const Params& params, const std::function<void(const QStringList&)>& columns,
                        const std::function<void(QVector<QVariant>&&)>& row)
{
    streamRows(sql, params, columns, [&row](const RowView& r) {
        const int n = r.columnCount();
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = r.value(i);
        row(std::move(values));
    });
}

void Database::streamRows(const QString& sql, const Params& params, const std::function<void(const QStringList&)>& columns,
                          const std::function<void(const RowView&)>& row)
{
    if (config_.driver == Driver::Sqlite && !recorder_) {
        streamEmbeddedRows(sql, params, columns, row);
        return;
    }
    QSqlQuery q = run(sql, params, true);
    if (recorder_) {
        // Recorded, not run: no rows.
        columns({});
        return;
    }
    const QSqlRecord rec = q.record();
    QStringList cols;
    cols.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        cols << rec.fieldName(i);
    columns(cols);
    const QueryRowView view(q, rec.count());
    while (q.next())
        row(view);
    if (q.lastError().isValid()) {
        noteTimeout(q.lastError());
        fail(QStringLiteral("The database refused a statement."), q.lastError());
    }
}

void Database::sending(const QString& sql, const Params& params)
{
    ++statements_;
    if (watcher_)
        watcher_(sql, params);
}

void Database::startStatement(const QString& sql, const Params& params)
{
    sending(sql, params);
    refusedBefore_ = refusedLocks();
    fullBefore_ = fullWrites();
    deadline_ = timeout_ > 0 ? QDeadlineTimer(std::chrono::seconds(timeout_)) : QDeadlineTimer(QDeadlineTimer::Forever);
    timedOut_ = false;
    if (depth_ == 0)
        lockWait_ = {};
}

void Database::failEmbedded(const char* step)
{
    if (timeout_ > 0 && deadline_.hasExpired())
        timedOut_ = true;
    sqlite3* handle = sqliteHandle();
    // Taken first: telling it in words may ask the connection more.
    const QString text = QString::fromUtf8(sqlite3_errmsg(handle)) + u' ' + QLatin1String(step);
    throwInWords(sqlite3_extended_errcode(handle));
    fail(QStringLiteral("The database refused a statement."), text);
}

void Database::streamEmbeddedRows(const QString& sql, const Params& params,
                                  const std::function<void(const QStringList&)>& columns,
                                  const std::function<void(const RowView&)>& row)
{
    open();
    startStatement(sql, params);
    EmbeddedStatement st(*this);
    if (!st.prepare(sql))
        failEmbedded("Unable to execute statement");
    if (sqlite3_bind_parameter_count(st.handle()) != params.size())
        fail(QStringLiteral("The database refused a statement."), QStringLiteral("Parameter count mismatch"));
    if (!st.bind(params, *dialect_))
        failEmbedded("Unable to bind parameters");

    const int n = sqlite3_column_count(st.handle());
    QStringList cols;
    cols.reserve(n);
    for (int i = 0; i < n; ++i)
        cols << QString::fromUtf8(sqlite3_column_name(st.handle(), i)).remove(u'"');
    columns(cols);
    EmbeddedRowView view(st.handle(), n);
    for (;;) {
        const int rc = sqlite3_step(st.handle());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            failEmbedded("Unable to fetch row");
        view.rowRead();
        row(view);
    }
}

int Database::exec(const QString& sql, const Params& params)
{
    QSqlQuery q = run(sql, params, true);
    return q.numRowsAffected();
}

qint64 Database::insert(const QString& sql, const Params& params)
{
    QSqlQuery q = run(dialect_->insertReturningIdentity(sql), params, true);
    if (recorder_)
        return 1;
    if (!dialect_->lastIdentity().isEmpty())
        return scalar(dialect_->lastIdentity()).toLongLong();
    do {
        if (q.next())
            return q.value(0).toLongLong();
    } while (q.nextResult());
    fail(QStringLiteral("The database returned no identity for a new row."), QString());
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    QSqlQuery q = run(sql, params, true);
    if (q.next())
        return q.value(0);
    return QVariant();
}

bool Database::hasRow(const QString& fromWhere, const Params& params)
{
    return !query(QStringLiteral("SELECT ") + dialect_->top(1) + QStringLiteral("1 ") + fromWhere + dialect_->limit(1), params)
                .isEmpty();
}

ProcedureResult Database::callProcedure(const QString& procedure, const QList<ProcedureParam>& params, bool returnsValue)
{
    return callStatement(dialect_->procedureCall(procedure, static_cast<int>(params.size()), returnsValue), procedure, params,
                         returnsValue);
}

ProcedureResult Database::callStatement(const QString& sql, const QString& what, const QList<ProcedureParam>& params,
                                        bool returnsValue)
{
    ProcedureResult result;
    Params values;
    for (const ProcedureParam& p : params)
        values << p.value;
    if (recorder_) {
        run(sql, values, true);
        return result;
    }
    for (int attempt = 0;; ++attempt) {
        open();
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        sending(sql, values);
        bool ok = q.prepare(sql);
        if (ok) {
            int i = 0;
            if (returnsValue)
                q.bindValue(i++, QVariant(QMetaType(QMetaType::Int)), QSql::Out);
            for (const ProcedureParam& p : params) {
                if (p.direction == ProcedureParam::In) {
                    q.bindValue(i++, dialect_->bindable(p.value), QSql::In);
                    continue;
                }
                // The driver sizes an output text by the text it is given.
                QVariant v = p.value;
                if (p.size > 0 && (v.isNull() || v.typeId() == QMetaType::QString))
                    v = v.toString().leftJustified(p.size, u' ');
                q.bindValue(i++, v, p.direction == ProcedureParam::Out ? QSql::Out : QSql::InOut);
            }
            ok = q.exec();
        }
        if (ok) {
            // The driver hands the output values over when the call returns;
            // the procedures send no rows before them.
            int i = 0;
            if (returnsValue)
                result.returnValue = q.boundValue(i++);
            for (const ProcedureParam& p : params) {
                QVariant v = q.boundValue(i++);
                if (p.direction != ProcedureParam::In && v.typeId() == QMetaType::QString)
                    v = v.toString().trimmed();
                result.values << v;
            }
            while (q.nextResult()) {
            }
            return result;
        }
        const QSqlError err = q.lastError();
        if (attempt == 0 && depth_ == 0 && config_.driver == Driver::Odbc && isConnectionLost(err)) {
            close();
            continue;
        }
        fail(QStringLiteral("The database refused the call of %1.").arg(what), err);
    }
}

void Database::begin()
{
    if (recorder_) {
        ++depth_;
        return;
    }
    if (depth_ == 0) {
        const auto begun = qScopeGuard([this, was = beginning_] { beginning_ = was; });
        beginning_ = true;
        open();
        if (config_.driver == Driver::Sqlite) {
            // A save goes into the files that stand under their names: one
            // moved or deleted meanwhile (another put in its place) is told
            // before anything is written, also one the save only reads.
            if (aFileMoved())
                failMoved();
            // IMMEDIATE takes the write lock at once, so two workstations wait
            // for each other instead of failing halfway through a save.
            run(QStringLiteral("BEGIN IMMEDIATE"), {}, true);
        } else if (!QSqlDatabase::database(name_, false).transaction()) {
            fail(QStringLiteral("Cannot start a transaction."), QSqlDatabase::database(name_, false).lastError().text());
        }
        rollbackOnly_ = false;
    }
    ++depth_;
}

void Database::commit()
{
    if (depth_ == 0)
        return;
    if (recorder_) {
        if (--depth_ == 0)
            rollbackOnly_ = false;
        return;
    }
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (rollbackOnly_) {
        rollback();
        throw DbError(QStringLiteral("The transaction was rolled back."));
    }
    if (config_.driver == Driver::Sqlite) {
        // Still inside: the commit's wait for the lock is the transaction's.
        try {
            // A file moved or deleted once the save had begun writing takes
            // the rest of it under no name: told, and rolled back.
            if (aFileMoved())
                failMoved();
            run(QStringLiteral("COMMIT"), {}, true);
        } catch (...) {
            rollback();
            throw;
        }
        depth_ = 0;
    } else {
        depth_ = 0;
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (!db.commit()) {
            const QString text = db.lastError().text();
            db.rollback();
            fail(QStringLiteral("Cannot commit the transaction."), text);
        }
    }
    // Saved: what fails from here on leaves the save as it is.
    saveAsked_ = false;
    // A copy: the hook may replace itself.
    if (const std::function<void()> hook = committed_)
        hook();
}

void Database::rollback()
{
    if (depth_ == 0)
        return;
    if (depth_ > 1) {
        // An inner scope gave up: the outermost one will roll back.
        --depth_;
        rollbackOnly_ = true;
        return;
    }
    depth_ = 0;
    rollbackOnly_ = false;
    lockWait_ = {};
    if (!isOpen())
        return;
    if (config_.driver == Driver::Sqlite) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        QSqlDatabase::database(name_, false).rollback();
    }
}

SaveScope::SaveScope(Database& db)
    : db_(db)
    , before_(db.saveAsked_)
{
    db_.saveAsked_ = true;
}

SaveScope::~SaveScope()
{
    // An outer scope's save stays asked for only while nothing committed.
    db_.saveAsked_ = before_ && db_.saveAsked_;
}

Transaction::Transaction(Database& db)
    : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_)
        db_.rollback();
}

void Database::rollbackAll()
{
    if (depth_ == 0)
        return;
    depth_ = 1;
    rollback();
}

void Transaction::commit()
{
    done_ = true;
    db_.commit();
}

PreparedStatement::PreparedStatement(Database& db, QString sql)
    : db_(db)
    , sql_(std::move(sql))
{
}

PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::execEmbedded(const Params& params)
{
    db_.open();
    db_.startStatement(sql_, params);
    // Parsed on the first run and again after the connection was made anew.
    if (!embedded_ || connection_ != db_.connection_) {
        embedded_.reset();
        embedded_ = std::make_unique<EmbeddedStatement>(db_);
        connection_ = db_.connection_;
        if (!embedded_->prepare(sql_)) {
            embedded_.reset();
            db_.failEmbedded("Unable to execute statement");
        }
    }
    embedded_->reset();
    if (sqlite3_bind_parameter_count(embedded_->handle()) != params.size())
        db_.fail(QStringLiteral("The database refused a statement."), QStringLiteral("Parameter count mismatch"));
    if (!embedded_->bind(params, *db_.dialect_))
        db_.failEmbedded("Unable to bind parameters");
    const bool ran = embedded_->run();
    if (!ran) {
        // The message first: the reset would clear it.
        try {
            db_.failEmbedded("Unable to fetch row");
        } catch (...) {
            embedded_->reset();
            throw;
        }
    }
    const int changed = sqlite3_changes(db_.sqliteHandle());
    embedded_->reset();
    return changed;
}

int PreparedStatement::exec(const Params& params)
{
    if (db_.recorder_) {
        db_.run(sql_, params, true);
        return -1;
    }
    if (db_.config_.driver == Driver::Sqlite)
        return execEmbedded(params);
    for (int attempt = 0;; ++attempt) {
        db_.open();
        // Parsed on the first run and again after the connection was made anew.
        const bool parse = !query_ || connection_ != db_.connection_;
        if (parse) {
            query_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(db_.name_, false));
            query_->setForwardOnly(true);
            connection_ = db_.connection_;
        }
        if (db_.execute(*query_, parse, sql_, params))
            return query_->numRowsAffected();
        const QSqlError err = query_->lastError();
        // A statement that failed is parsed again on its next run.
        query_.reset();
        if (!db_.reconnectAfter(err, attempt))
            db_.fail(QStringLiteral("The database refused a statement."), err);
    }
}

StatementTimeout::StatementTimeout(Database& db, int seconds)
    : db_(db)
    , before_(db.statementTimeout())
{
    db_.setStatementTimeout(seconds);
}

StatementTimeout::~StatementTimeout()
{
    db_.setStatementTimeout(before_);
}

} // namespace vesk::db

#include "platform/db/database.h"

#include "platform/db/identifiers.h"
#include "platform/db/sqlite_layout.h"
#include "platform/errors.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace vesk::db {

namespace {

QAtomicInt connectionCounter;

bool isConnectionLost(const QSqlError& e)
{
    return e.type() == QSqlError::ConnectionError || e.nativeErrorCode().startsWith(QLatin1String("08"));
}

// The embedded engine asks now and then whether the statement may go on.
int stopAtDeadline(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// The embedded engine's answer when another connection holds the file.
bool isLockedByOther(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

} // namespace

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
    if (config_.driver == Driver::Sqlite && !timedOut_ && isLockedByOther(error))
        throw DbError(QStringLiteral("The database is locked by another program, so this could not be done.\n"
                                     "Wait a moment and try again. If it stays locked, close the other program "
                                     "that has the database open."));
    fail(what, error.text());
}

void Database::waitWhenBusy()
{
    // Replaces the driver's busy timeout: the same bounded wait, and the
    // user is told at its start that the program is busy.
    sqlite3_busy_handler(
        sqliteHandle(),
        [](void* self, int count) -> int {
            auto* d = static_cast<Database*>(self);
            if (count == 0) {
                d->busySince_.start();
                if (d->busyWait_)
                    d->busyWait_();
            }
            if (d->busySince_.elapsed() >= d->config_.busyTimeoutMs)
                return 0;
            sqlite3_sleep(std::min(1 << std::min(count, 6), 50));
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
    if (isOpen())
        return;
    if (config_.driver == Driver::Sqlite && !config_.createMissingFiles) {
        // Opening a file that is not there would create an empty database.
        QStringList files{config_.sqliteFile};
        for (const Attachment& a : config_.attachments)
            files << a.file;
        for (const QString& f : files) {
            if (!QFileInfo::exists(f))
                throw DbError(QStringLiteral("The database file %1 does not exist.").arg(QDir::toNativeSeparators(f)));
        }
    }
    QSqlDatabase db = QSqlDatabase::contains(name_)
        ? QSqlDatabase::database(name_, false)
        : QSqlDatabase::addDatabase(config_.driver == Driver::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), name_);
    if (!db.isValid())
        fail(QStringLiteral("The database driver is not installed."), QString());
    if (config_.driver == Driver::Sqlite) {
        db.setDatabaseName(config_.sqliteFile);
    } else {
        db.setDatabaseName(config_.odbcConnectionString);
    }
    if (!db.open())
        fail(QStringLiteral("Cannot connect to the database."), db.lastError());
    if (config_.driver == Driver::Sqlite)
        waitWhenBusy();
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
        boundEmbeddedStatements();
        for (const ConnectHook& hook : hooks_)
            hook(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
    rollbackOnly_ = false;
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
    boundEmbeddedStatements();
}

void Database::boundEmbeddedStatements()
{
    if (sqlite3* handle = sqliteHandle())
        sqlite3_progress_handler(handle, timeout_ > 0 ? 1000 : 0, timeout_ > 0 ? stopAtDeadline : nullptr, &deadline_);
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
        ++statements_;
        deadline_ = timeout_ > 0 ? QDeadlineTimer(std::chrono::seconds(timeout_)) : QDeadlineTimer(QDeadlineTimer::Forever);
        timedOut_ = false;
        bool ok = q.prepare(sql);
        if (ok && timeout_ > 0 && config_.driver == Driver::Odbc)
            boundOdbcStatement(q);
        if (ok) {
            for (const QVariant& p : params)
                q.addBindValue(dialect_->bindable(p));
            ok = q.exec();
        }
        if (ok)
            return q;
        const QSqlError err = q.lastError();
        noteTimeout(err);
        // A lost connection is reopened once, but never inside a transaction:
        // its earlier statements are gone with the connection.
        if (attempt == 0 && depth_ == 0 && config_.driver == Driver::Odbc && isConnectionLost(err)) {
            close();
            continue;
        }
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
    const int n = rec.count();
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = q.value(i);
        row(std::move(values));
    }
    if (q.lastError().isValid()) {
        noteTimeout(q.lastError());
        fail(QStringLiteral("The database refused a statement."), q.lastError());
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

ProcedureResult Database::callProcedure(const QString& procedure, const QList<ProcedureParam>& params, bool returnsValue)
{
    return callStatement(dialect_->procedureCall(procedure, static_cast<int>(params.size()), returnsValue), procedure, params,
                         returnsValue);
}

ProcedureResult Database::callStatement(const QString& sql, const QString& what, const QList<ProcedureParam>& params,
                                        bool returnsValue)
{
    ProcedureResult result;
    if (recorder_) {
        Params values;
        for (const ProcedureParam& p : params)
            values << p.value;
        run(sql, values, true);
        return result;
    }
    for (int attempt = 0;; ++attempt) {
        open();
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        ++statements_;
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
        open();
        if (config_.driver == Driver::Sqlite) {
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
    depth_ = 0;
    if (config_.driver == Driver::Sqlite) {
        try {
            run(QStringLiteral("COMMIT"), {}, true);
        } catch (...) {
            depth_ = 1;
            rollback();
            throw;
        }
    } else {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (!db.commit()) {
            const QString text = db.lastError().text();
            db.rollback();
            fail(QStringLiteral("Cannot commit the transaction."), text);
        }
    }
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
    if (!isOpen())
        return;
    if (config_.driver == Driver::Sqlite) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        QSqlDatabase::database(name_, false).rollback();
    }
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

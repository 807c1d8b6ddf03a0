#pragma once

#include "platform/db/dialect.h"
#include "platform/db/file_checks.h"
#include "platform/db/rowset.h"
#include "platform/errors.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;
struct sqlite3;

namespace vesk::db {

class EmbeddedStatement;

struct Attachment {
    QString schema; // the name statements use
    QString file;
};

// How the connection is made; the dialect says what SQL the server speaks.
enum class Driver { Sqlite, Odbc };

struct ConnectionConfig {
    Driver driver = Driver::Odbc;
    // Embedded engine: the program's database file and the attached ones.
    QString sqliteFile;
    QList<Attachment> attachments;
    // How long a statement waits for a database that another program holds
    // locked before it fails.
    int busyTimeoutMs = 10000;
    // Only the set-ups that make a database create its files and the tables
    // of a file that holds none yet; otherwise a missing file fails the
    // open, and a file without any of the program's tables is refused.
    bool createMissingFiles = false;
    // ODBC (SQL Server in production): the whole connection string.
    QString odbcConnectionString;
};

// Values bound to the '?' placeholders of a statement, in order.
using Params = QList<QVariant>;

// A parameter of a stored procedure. Output parameters name the largest
// text they may bring back.
struct ProcedureParam {
    enum Direction { In, Out, InOut };
    QString name; // "@CUST_ID", for messages
    QVariant value;
    Direction direction = In;
    int size = 0; // characters of an output text
};

// What a stored procedure gave back: its return value (Null when it was
// called without one) and the values of its parameters after the call, in
// the order given.
struct ProcedureResult {
    QVariant returnValue;
    QList<QVariant> values;
};

// One row of a result as it streams out of the database, for a reader that
// takes the values it needs as they come; valid only during that reader's
// call. Each value reads as the same value of a RowSet would.
class RowView {
public:
    virtual ~RowView() = default;
    virtual int columnCount() const = 0;
    virtual QVariant value(int col) const = 0;
    virtual bool isNull(int col) const = 0;
    // The value's text as variantText gives it; Null reads as a null text.
    virtual QString text(int col) const = 0;
    // The value as a whole number; Null (or no number) reads as 0.
    virtual qint64 integer(int col) const = 0;
};

// The process's one database connection: opened on first use, kept open,
// reopened when lost. Every value goes into a statement as a bound parameter.
// Failures throw DbError with the driver's text, never the connection string.
class Database {
public:
    using ConnectHook = std::function<void(Database&)>;

    Database(ConnectionConfig config, std::unique_ptr<Dialect> dialect);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Dialect& dialect() const { return *dialect_; }
    Engine engine() const { return dialect_->engine(); }
    const ConnectionConfig& config() const { return config_; }

    // Runs after every open of the connection, in the order added (plant
    // functions, temporary views).
    void addConnectHook(ConnectHook hook) { hooks_.push_back(std::move(hook)); }

    void open();
    bool isOpen() const;
    // Called when a statement starts waiting for a locked database, so that
    // the user sees the program is busy (a busy cursor).
    void onBusyWait(std::function<void()> started) { busyWait_ = std::move(started); }
    void setBusyTimeout(int ms) { config_.busyTimeoutMs = ms; }
    // Called before work that keeps the user waiting with nothing of the
    // program's own on screen (indexes built at start-up over the rows of
    // years), so that the user sees what the program is doing. It is called
    // on the thread that uses the connection.
    void onLongWork(std::function<void()> started) { longWork_ = std::move(started); }
    // Called, on that thread too, when a statement at start-up begins to wait
    // for another workstation's such work, and again when the workstation
    // that does it changes: `preparer` names it as its mark does (empty when
    // the mark cannot tell).
    void onPreparationWait(std::function<void(const QString& preparer)> waiting) { preparationWait_ = std::move(waiting); }
    // How long a statement waits for a locked database counts once per step:
    // a statement of its own, or a transaction from its BEGIN to its end. A
    // step waits the busy limit in all, however often the engine asks for a
    // lock again (building an index that does not fit the engine's cache asks
    // at every spill); once that is spent the step stops at once, and its
    // failure names the locked file.
    //
    // While set (the program is starting), a lock held by a workstation that
    // prepares the database for this version is waited for however long its
    // work takes, and the user is told whose work it waits for; the busy
    // limit counts from the end of that work. While this connection prepares
    // the database itself (it holds the mark), every lock it meets is
    // another program's. Otherwise a statement meets such a lock as any
    // other, and its message says what holds the database. A file this user
    // cannot write is then told as one that the new version must first be
    // started on by a user who can.
    void waitOutPreparation(bool on) { waitOutPreparation_ = on; }
    void noteLongWork() const
    {
        if (longWork_)
            longWork_();
    }
    // Runs right after the outermost transaction's commit has reached the
    // database, before the code that committed goes on: where a test lets
    // another workstation act between a save and what follows it.
    void onCommitted(std::function<void()> hook) { committed_ = std::move(hook); }
    void close();

    RowSet query(const QString& sql, const Params& params = {});
    // Runs a query and hands its rows over as they are read, for a reader
    // that keeps them in a form of its own: first the column names, then
    // each row's values.
    void readRows(const QString& sql, const Params& params, const std::function<void(const QStringList&)>& columns,
                  const std::function<void(QVector<QVariant>&&)>& row);
    // Runs a query and shows each row to `row` as it is read: first the
    // column names, then every row, without keeping any.
    void streamRows(const QString& sql, const Params& params, const std::function<void(const QStringList&)>& columns,
                    const std::function<void(const RowView&)>& row);
    // Runs a statement that returns no rows; the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs an INSERT and returns the identity it created.
    qint64 insert(const QString& sql, const Params& params = {});
    // The first column of the first row, or a Null value.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Whether `fromWhere` ("FROM ... WHERE ...") holds a row. The statement
    // asks for one row (TOP 1 / LIMIT 1), so the engine stops at the first
    // it finds however many match: a question of this kind costs the same
    // whatever the history behind it.
    bool hasRow(const QString& fromWhere, const Params& params = {});
    // Calls a stored procedure (named as the dialect names it) with output
    // parameters and, when asked, a return value, through the ODBC call
    // escape `{? = call name(?, ...)}`.
    ProcedureResult callProcedure(const QString& procedure, const QList<ProcedureParam>& params, bool returnsValue);
    // Runs one call statement as written, with the binding of callProcedure:
    // a return value bound first when asked, output texts bound at their
    // size and read back without the padding, and every result the
    // statement leaves behind drained, so that the connection is free for
    // the next one. `what` names the call in an error.
    ProcedureResult callStatement(const QString& sql, const QString& what, const QList<ProcedureParam>& params,
                                  bool returnsValue);

    // Statements are handed to `recorder` instead of being run: queries give
    // no rows, inserts the identity 1 and procedures nothing. For rendering
    // what the stores send to an engine that is not here.
    using Recorder = std::function<void(const QString& sql, const Params& params)>;
    void recordInsteadOfRunning(Recorder recorder) { recorder_ = std::move(recorder); }
    // Statements are shown to `watcher` as they are sent, and run as ever:
    // for a check of everything a piece of work sends, its writes included.
    void watchStatements(Recorder watcher) { watcher_ = std::move(watcher); }

    // Transactions nest: only the outermost begin and commit reach the
    // database; a rollback anywhere rolls the whole transaction back. On the
    // embedded engine the outermost begin, and the commit, find every file
    // still under its name: a file moved or deleted meanwhile fails the
    // save, rolled back whole.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    // Ends any open transaction with a rollback (the action guard's step).
    void rollbackAll();

    // The embedded engine's handle (nullptr on other engines or when closed).
    sqlite3* sqliteHandle() const;

    // The longest a statement may run, reading its rows included, before it
    // is cancelled and fails: seconds, 0 (the default) for no bound. Set it
    // for a few statements with StatementTimeout.
    int statementTimeout() const { return timeout_; }
    void setStatementTimeout(int seconds);

    // Statements run since the counter was reset; for tests and benchmarks.
    qint64 statementCount() const { return statements_; }

private:
    friend class PreparedStatement;
    friend class EmbeddedStatement;
    friend class PreparationMark;
    friend class SaveScope;
    QSqlQuery run(const QString& sql, const Params& params, bool forwardOnly);
    // streamRows on the embedded engine, straight from its statement.
    void streamEmbeddedRows(const QString& sql, const Params& params, const std::function<void(const QStringList&)>& columns,
                            const std::function<void(const RowView&)>& row);
    // Binds `params` to the query (prepared from `sql` first when `prepare`)
    // and runs it; false with the query's error on failure.
    bool execute(QSqlQuery& q, bool prepare, const QString& sql, const Params& params);
    // After a failed attempt: whether the statement may be tried again on a
    // new connection (which this then leaves closed).
    bool reconnectAfter(const QSqlError& error, int attempt);
    [[noreturn]] void fail(const QString& what, const QString& driverText);
    // As above; a database held locked by another program is told in words
    // a user understands.
    [[noreturn]] void fail(const QString& what, const QSqlError& error);
    [[noreturn]] void failLockedByOther();
    // A write found no room: told with the file and what to do.
    [[noreturn]] void failFull();
    // A write to a file or folder this user account may only read: told with
    // the file and what to do.
    [[noreturn]] void failReadOnly();
    void waitWhenBusy();
    // The embedded engine stops a statement past its bound, or once its
    // step's lock wait ran out.
    void boundEmbeddedStatements();
    void boundOdbcStatement(const QSqlQuery& q) const;
    // Notes whether a failure is the bound's cancellation.
    void noteTimeout(const QSqlError& error);
    // A statement is sent: counted and shown to the watcher.
    void sending(const QString& sql, const Params& params);
    // A statement begins: sent and bounded; outside a transaction, a step of
    // its own.
    void startStatement(const QString& sql, const Params& params);
    // The embedded engine refused the statement at `step` (its words).
    [[noreturn]] void failEmbedded(const char* step);
    // A failure of the embedded engine (its extended code) that the user can
    // act on is thrown in words: a lock, a full disk, a file this user may
    // only read, a file moved or deleted under the open connection, a file
    // that is no database or damaged, a file emptied or written over in its
    // place. Any other code, or a statement past its bound, returns for the
    // caller to tell.
    void throwInWords(int code);

    // The checks of the database files (file_checks.cpp).
    // A file missing from under its name: told with the file, and none is
    // made in its place.
    void failIfMissing();
    // The file was moved or deleted while the connection had it open: told
    // with the file, and the next step outside a transaction opens the file
    // again by its name.
    [[noreturn]] void failMoved();
    // One of the files is no database, or damaged (`code`, the engine's):
    // told with the file where a look at each finds it.
    [[noreturn]] void failUnreadable(int code);
    // A statement found no table where one was: when a file now holds none
    // of the tables it held when it was opened (emptied or written over in
    // its place), told with the file.
    void failIfEmptied();
    // A file found not to be one of the program's (empty, damaged, another
    // program's): it is not kept open, so the next step opens whatever
    // stands under its name then. Once the program runs, the message says
    // what that meant for the step and what to do.
    [[noreturn]] void refuseFile(const ForeignFileError& found);
    // What a failure meant for the step: ", so nothing was saved." (inside a
    // save, or a step the user asked to save) or ", so this could not be
    // done.".
    QString stepOutcome() const;
    // That, and what to do about a file refused.
    QString runningOutcome(ForeignFileError::Kind kind) const;
    // Whether a file of the connection no longer stands under its name.
    bool aFileMoved() const;
    // Notes the tables each file holds, once it passed the test.
    void noteTables();

    ConnectionConfig config_;
    std::unique_ptr<Dialect> dialect_;
    QString name_;
    std::vector<ConnectHook> hooks_;
    std::function<void()> busyWait_;
    std::function<void()> longWork_;
    std::function<void(const QString&)> preparationWait_;
    std::function<void()> committed_;
    bool waitOutPreparation_ = false;
    // A file of the connection was moved or deleted under it, or found not
    // to be the program's: the next open outside a transaction starts a new
    // connection.
    bool reopen_ = false;
    // A connection was made and its files passed the test: the program runs.
    bool opened_ = false;
    // The connection is opened for a transaction (a save) to begin.
    bool beginning_ = false;
    // The user asked for a save that has not committed yet (SaveScope).
    bool saveAsked_ = false;
    // The tables each file held when the connection was made (the schema's
    // name, the tables' names in lower case).
    QList<QPair<QString, QSet<QString>>> tablesOf_;
    // While this connection holds the preparation mark.
    bool preparing_ = false;
    // The running step's waits for locks.
    struct LockWait {
        qint64 waitedNs = 0;
        // Spent: the step stops, and names the file whose lock it was refused.
        bool over = false;
        QString file;
        // Whether the user was told of a workstation preparing the database,
        // and of which.
        bool toldPreparing = false;
        QString toldPreparer;
    };
    LockWait lockWait_;
    // When the preparation mark was last looked at.
    QElapsedTimer markLooked_;
    Recorder recorder_;
    Recorder watcher_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    int timeout_ = 0;
    // The embedded engine's bound: when the running statement must stop.
    QDeadlineTimer deadline_;
    bool timedOut_ = false;
    qint64 statements_ = 0;
    // The locks refused, and the writes that found their disk full, in this
    // thread before the running statement began.
    quint64 refusedBefore_ = 0;
    quint64 fullBefore_ = 0;
    // Counts the opens, so that a statement prepared on an earlier connection
    // is prepared again.
    quint64 connection_ = 0;
    // The embedded engine's statements of this program that are alive.
    std::vector<EmbeddedStatement*> liveStatements_;
};

// A statement parsed once and run many times with new values, such as the
// statement of each row of a save. It lives no longer than the save.
class PreparedStatement {
public:
    PreparedStatement(Database& db, QString sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Runs it with values for its '?' placeholders; the number of rows it
    // changed.
    int exec(const Params& params);

private:
    int execEmbedded(const Params& params);

    Database& db_;
    QString sql_;
    // Parsed for the connection that `connection_` counts.
    std::unique_ptr<QSqlQuery> query_;
    std::unique_ptr<EmbeddedStatement> embedded_;
    quint64 connection_ = 0;
};

// A bound on the statements run while it lives (none when `seconds` is 0);
// the earlier bound comes back at its end.
class StatementTimeout {
public:
    StatementTimeout(Database& db, int seconds);
    ~StatementTimeout();
    StatementTimeout(const StatementTimeout&) = delete;
    StatementTimeout& operator=(const StatementTimeout&) = delete;

private:
    Database& db_;
    int before_;
};

// A step the user asked to save, from its first look at the database (the
// approval's password) to its commit: while it lives, a failure says that
// nothing was saved, also one met before the save's transaction begins. Once
// a transaction has committed, what fails after it (the print that follows a
// save) is told as a step that could not be done.
class SaveScope {
public:
    explicit SaveScope(Database& db);
    ~SaveScope();
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    Database& db_;
    bool before_;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace vesk::db

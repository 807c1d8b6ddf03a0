#include "platform/db/database.h"
#include "platform/db/preparation_mark.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_support.h"
#include "platform/errors.h"
#include "support/held_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QSysInfo>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <thread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::db;

namespace {

// Below the program's file watch, in the place of the engine's own file
// layer (installed before any connection opens, so the watch stands on it):
// while `superJournalFull` is set, the journal that a save over several files
// writes beside the program's file, naming the journals of them all, finds
// its disk full. Every other file works as before.
bool superJournalFull = false;
sqlite3_vfs* engineLayer = nullptr;
sqlite3_vfs fillingLayer;
sqlite3_io_methods fullSuperJournal;

int noRoom(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_FULL;
}

int fillingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = engineLayer->xOpen(engineLayer, name, file, flags, outFlags);
    if (rc == SQLITE_OK && superJournalFull && (flags & SQLITE_OPEN_SUPER_JOURNAL) && file->pMethods) {
        fullSuperJournal = *file->pMethods;
        fullSuperJournal.xWrite = noRoom;
        file->pMethods = &fullSuperJournal;
    }
    return rc;
}

const bool fillingLayerInstalled = [] {
    engineLayer = sqlite3_vfs_find(nullptr);
    if (!engineLayer)
        return false;
    fillingLayer = *engineLayer;
    fillingLayer.pNext = nullptr;
    fillingLayer.zName = "vesk-test-filling";
    fillingLayer.xOpen = fillingOpen;
    return sqlite3_vfs_register(&fillingLayer, 1) == SQLITE_OK;
}();

std::unique_ptr<Database> embedded(const QTemporaryDir& dir)
{
    ConnectionConfig c;
    c.driver = Driver::Sqlite;
    c.sqliteFile = dir.filePath("main.sqlite");
    c.attachments << Attachment{"ZQ", dir.filePath("ZQ.sqlite")};
    c.createMissingFiles = true;
    return std::make_unique<Database>(c, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
}

// How many of this process's open files are `path`.
int openFilesOf(const QString& path)
{
    int n = 0;
    const QDir fds("/proc/self/fd");
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        n += fd.symLinkTarget() == QFileInfo(path).canonicalFilePath() ? 1 : 0;
    return n;
}

Table items()
{
    return Table{"tITEM", {identity("ID"), text("CODE", 20, true), integer("QTY"), dateTime("STAMP")}, {}};
}

} // namespace

TEST(Database, BoundValuesRoundTripAndColumnsIgnoreCase)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    createMissingTables(*db, {items()}, QString());
    const QDateTime stamp(QDate(2026, 12, 14), QTime(8, 5, 9));
    const QString tricky = "O'Brien'); DROP TABLE tITEM; --";
    const qint64 id = db->insert("INSERT INTO tITEM (CODE, QTY, STAMP) VALUES (?, ?, ?)", {tricky, 7, stamp});
    EXPECT_EQ(id, 1);
    EXPECT_EQ(db->insert("INSERT INTO tITEM (CODE, QTY, STAMP) VALUES (?, ?, ?)", {"B", QVariant(), QVariant()}), 2);

    const RowSet rs = db->query("SELECT code, Qty, stamp FROM tITEM WHERE CODE = ?", {tricky});
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "CODE"), tricky);
    EXPECT_EQ(rs.integer(0, "qty"), 7);
    EXPECT_EQ(rs.text(0, "STAMP"), "2026-12-14 08:05:09");
    EXPECT_THROW(rs.value(0, "NOPE"), DbError);
    EXPECT_TRUE(db->query("SELECT QTY FROM tITEM WHERE CODE = 'B'").isNull(0, "QTY"));
}

TEST(Database, KeyTextComparesWithoutCaseAndTrailingBlanks)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    createMissingTables(*db, {items()}, QString());
    for (const char* code : {"abc", "ABD", "Äpfel"})
        db->exec("INSERT INTO tITEM (CODE) VALUES (?)", {code});
    struct Case {
        const char* probe;
        int matches;
    } cases[] = {{"ABC", 1}, {"abc   ", 1}, {" abc", 0}, {"ab", 0}, {"Äpfel", 1}, {"abd", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tITEM WHERE CODE = ?", {c.probe}).toInt(), c.matches) << c.probe;
    // Stored without trailing blanks; ordered without regard to case.
    db->exec("INSERT INTO tITEM (CODE) VALUES (?)", {"abe  "});
    EXPECT_EQ(db->scalar("SELECT CODE FROM tITEM WHERE CODE = 'ABE'").toString(), "abe");
    EXPECT_EQ(db->scalar("SELECT CODE FROM tITEM ORDER BY CODE LIMIT 1 OFFSET 1").toString(), "ABD");
}

// Rows stream straight from the embedded engine: every value reads, and
// every bound value goes in, as through the Qt driver.
TEST(Database, RowsAndBoundValuesAreThoseOfTheQtDriver)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    db->exec("CREATE TABLE tV (ID INTEGER PRIMARY KEY, V)");
    // Values of every kind, repeated, and changing back and forth between
    // rows: a text equal to the one above shares it.
    const QList<QVariant> stored{QVariant(), QString(""), QString("LOT A"), QString("LOT A"), QString("LOT B"),
                                 QString("LOT A"), QString(""), QVariant(), QString("Äpfel \u2713"), qint64(1) << 40,
                                 7, 2.5, QByteArray("\x00\x01z", 3), QString("LOT A")};
    for (const QVariant& v : stored)
        db->exec("INSERT INTO tV (V) VALUES (?)", {v});

    QSqlDatabase qt = QSqlDatabase::addDatabase("QSQLITE", "qt-reference");
    qt.setDatabaseName(dir.filePath("main.sqlite"));
    ASSERT_TRUE(qt.open());
    {
        QSqlQuery q(qt);
        q.setForwardOnly(true);
        ASSERT_TRUE(q.exec("SELECT V, ID FROM tV ORDER BY ID"));
        const RowSet rs = db->query("SELECT V, ID FROM tV ORDER BY ID");
        EXPECT_EQ(rs.columns(), QStringList({"V", "ID"}));
        int rows = 0;
        db->streamRows("SELECT V FROM tV ORDER BY ID", {}, [](const QStringList&) {}, [&](const RowView& r) {
            ASSERT_TRUE(q.next());
            const QVariant expected = q.value(0);
            const QVariant read = rs.value(rows, 0);
            EXPECT_EQ(read.typeId(), expected.typeId()) << rows;
            EXPECT_EQ(read.isNull(), expected.isNull()) << rows;
            EXPECT_EQ(read, expected) << rows;
            EXPECT_EQ(read.toString().isNull(), expected.toString().isNull()) << rows;
            EXPECT_EQ(r.value(0), expected) << rows;
            EXPECT_EQ(r.isNull(0), expected.isNull()) << rows;
            EXPECT_EQ(r.text(0), variantText(expected)) << rows;
            EXPECT_EQ(r.text(0).isNull(), expected.isNull()) << rows;
            EXPECT_EQ(r.integer(0), expected.isNull() ? 0 : expected.toLongLong()) << rows;
            ++rows;
        });
        EXPECT_EQ(rows, stored.size());
        EXPECT_FALSE(q.next());
    }
    // The values as bound: each one echoed by both.
    const QList<QVariant> bound{QVariant(), QString(), QString(""), QString("trail  "), QString("Äpfel"), 7, qint64(1) << 40,
                                2.5, true, QDate(2026, 12, 14), QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)),
                                QByteArray("ab"), QVariant::fromValue(uint(9))};
    for (const QVariant& v : bound) {
        QSqlQuery q(qt);
        ASSERT_TRUE(q.prepare("SELECT ?, typeof(?)"));
        const QVariant b = db->dialect().bindable(v);
        q.addBindValue(b);
        q.addBindValue(b);
        ASSERT_TRUE(q.exec() && q.next());
        const RowSet rs = db->query("SELECT ?, typeof(?)", {v, v});
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.value(0, 0), q.value(0)) << v.typeName();
        EXPECT_EQ(rs.text(0, 1), q.value(1).toString()) << v.typeName();
    }
    EXPECT_THROW(db->query("SELECT ?", {1, 2}), DbError);
    EXPECT_THROW(db->query("SELECT * FROM tNOPE"), DbError);
    qt.close();
    qt = QSqlDatabase();
    QSqlDatabase::removeDatabase("qt-reference");
}

// One statement run again and again with new values: the rows of a save.
TEST(Database, APreparedStatementRunsAgainWithNewValues)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    createMissingTables(*db, {Table{"tITEM", {identity("ID"), text("CODE", 20, true), integer("QTY")}, {{"UX_CODE", {"CODE"}, true}}}},
                        QString());
    {
        PreparedStatement add(*db, "INSERT INTO tITEM (CODE, QTY) VALUES (?, ?)");
        PreparedStatement more(*db, "UPDATE tITEM SET QTY = QTY + ? WHERE CODE = ?");
        Transaction tx(*db);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(add.exec({QString("C%1").arg(i), i}), 1);
        EXPECT_EQ(more.exec({10, "c2 "}), 1);
        EXPECT_EQ(more.exec({10, "none"}), 0);
        // A refused row fails alone; the statement goes on.
        EXPECT_THROW(add.exec({"C1", 9}), DbError);
        EXPECT_EQ(add.exec({"C4", QVariant()}), 1);
        tx.commit();
        // Closed for good, its statements with it; then parsed again on the
        // new connection.
        db->close();
        EXPECT_EQ(openFilesOf(dir.filePath("main.sqlite")), 0);
        EXPECT_EQ(add.exec({"C5", 5}), 1);
        {
            Transaction undone(*db);
            EXPECT_EQ(add.exec({"C6", 6}), 1);
        }
    }
    const RowSet rs = db->query("SELECT CODE, QTY FROM tITEM ORDER BY ID");
    QStringList rows;
    for (int i = 0; i < rs.size(); ++i)
        rows << rs.text(i, "CODE") + "=" + rs.text(i, "QTY");
    EXPECT_EQ(rows, QStringList({"C1=1", "C2=12", "C3=3", "C4=", "C5=5"}));

    // Recorded, not run: every run is sent.
    QStringList sent;
    db->recordInsteadOfRunning([&](const QString& sql, const Params& params) { sent << sql + " " + params.value(0).toString(); });
    PreparedStatement add(*db, "INSERT INTO tITEM (CODE) VALUES (?)");
    add.exec({"X"});
    add.exec({"Y"});
    EXPECT_EQ(sent, QStringList({"INSERT INTO tITEM (CODE) VALUES (?) X", "INSERT INTO tITEM (CODE) VALUES (?) Y"}));
}

// A watcher is shown every statement with its values, whichever way it is
// sent, and the statement still runs.
TEST(Database, AWatcherSeesEveryStatementThatRuns)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    createMissingTables(*db, {items()}, QString());
    QStringList seen;
    db->watchStatements([&](const QString& sql, const Params& params) {
        QStringList values;
        for (const QVariant& v : params)
            values << v.toString();
        seen << sql + " [" + values.join(',') + "]";
    });
    db->insert("INSERT INTO tITEM (CODE, QTY) VALUES (?, ?)", {"A", 1});
    PreparedStatement add(*db, "INSERT INTO tITEM (CODE, QTY) VALUES (?, 2)");
    add.exec({"B"});
    db->exec("UPDATE tITEM SET QTY = QTY + ? WHERE CODE = ?", {10, "A"});
    const QVariant total = db->scalar("SELECT SUM(QTY) FROM tITEM WHERE CODE <> ?", {"Z"});
    const RowSet rows = db->query("SELECT CODE FROM tITEM WHERE QTY > ? ORDER BY CODE", {0});
    int streamed = 0;
    db->streamRows("SELECT ID FROM tITEM WHERE ID > ?", {0}, [](const QStringList&) {}, [&](const RowView&) { ++streamed; });
    db->watchStatements(nullptr);
    db->exec("DELETE FROM tITEM WHERE CODE = 'B'");

    EXPECT_EQ(total.toInt(), 13);
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(streamed, 2);
    const QStringList expected = {"INSERT INTO tITEM (CODE, QTY) VALUES (?, ?) [A,1]", "INSERT INTO tITEM (CODE, QTY) VALUES (?, 2) [B]",
                                  "UPDATE tITEM SET QTY = QTY + ? WHERE CODE = ? [10,A]",
                                  "SELECT SUM(QTY) FROM tITEM WHERE CODE <> ? [Z]",
                                  "SELECT CODE FROM tITEM WHERE QTY > ? ORDER BY CODE [0]", "SELECT ID FROM tITEM WHERE ID > ? [0]"};
    // The engine's own way of returning the new identity may follow an
    // insert; every statement sent is there, in order.
    QStringList sent = seen;
    sent.removeIf([&](const QString& s) { return !expected.contains(s); });
    EXPECT_EQ(sent.join('\n').toStdString(), expected.join('\n').toStdString());
}

// A registered function is deterministic: its results are kept by their
// arguments, also past the bound on what is kept.
TEST(Database, AFunctionsResultsAreTheSameWhenKept)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    db->open();
    int calls = 0;
    registerScalarFunction(db->sqliteHandle(), "fx_TWICE", 1, [&calls](const QVariantList& args) -> QVariant {
        ++calls;
        if (args.value(0).isNull())
            return QVariant();
        if (args.value(0).typeId() == QMetaType::LongLong)
            return args.value(0).toLongLong() * 2;
        return args.value(0).toString() + args.value(0).toString();
    });
    db->exec("CREATE TABLE tN (N)");
    db->exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) INSERT INTO tN SELECT x FROM c");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tN WHERE fx_TWICE(N) = 2 * N").toInt(), 5000);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tN WHERE fx_TWICE('a' || N) = 'a' || N || 'a' || N").toInt(), 5000);
    }
    EXPECT_EQ(db->query("SELECT fx_TWICE(?), fx_TWICE(?), fx_TWICE(NULL)", {"x", QString("\u00e9")}).text(0, 1),
              QString("\u00e9\u00e9"));
    EXPECT_TRUE(db->scalar("SELECT fx_TWICE(NULL)").isNull());
    EXPECT_EQ(db->scalar("SELECT fx_TWICE('ab')").toString(), "abab");
    // Texts with a zero byte come back whole.
    EXPECT_EQ(db->scalar("SELECT length(CAST(fx_TWICE(CAST(x'610062' AS TEXT)) AS BLOB))").toInt(), 6);
    // Each argument asked once while it is kept.
    const int before = calls;
    db->scalar("SELECT fx_TWICE(1) + fx_TWICE(1) + fx_TWICE(2)");
    EXPECT_EQ(calls, before);
}

TEST(Database, AFileOfTheOlderLayoutIsConvertedWithoutLosingARow)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    // The older layout: text columns under the program's own collation, values
    // with trailing blanks, a unique key, a computed column, identities
    // already handed out.
    Table t{"tITEM", {identity("ID"), text("CODE", 20, true), integer("QTY"), computed("TWICE", "QTY * 2")},
            {{"UX_tITEM_CODE", {"CODE"}, true}}};
    db->open();
    registerLegacyKeyTextCollation(db->sqliteHandle());
    for (const QString& schema : {QString(), QString("ZQ")}) {
        for (QString stmt : sqliteDdl(t, schema))
            db->exec(stmt.replace("COLLATE NOCASE", "COLLATE VESKTEXT"));
        const QString table = schema.isEmpty() ? "tITEM" : schema + ".tITEM";
        db->exec("INSERT INTO " + table + " (CODE, QTY) VALUES ('abc  ', 1), ('ABD', 2), ('gone', 3)");
        db->exec("DELETE FROM " + table + " WHERE CODE = 'gone'");
    }
    db->close();

    db->open();
    for (const QString& table : {QString("main.tITEM"), QString("ZQ.tITEM")}) {
        const QString schema = table.section('.', 0, 0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM " + schema + ".sqlite_master WHERE sql LIKE '%VESKTEXT%'").toInt(), 0);
        const RowSet rows = db->query("SELECT ID, CODE, TWICE FROM " + table + " ORDER BY ID");
        ASSERT_EQ(rows.size(), 2) << table.toStdString();
        EXPECT_EQ(rows.text(0, "CODE"), "abc");
        EXPECT_EQ(rows.integer(1, "TWICE"), 4);
        EXPECT_EQ(db->scalar("SELECT ID FROM " + table + " WHERE CODE = ?", {"ABC "}).toInt(), 1);
        EXPECT_THROW(db->exec("INSERT INTO " + table + " (CODE) VALUES (?)", {"abd"}), DbError); // still unique
        EXPECT_EQ(db->insert("INSERT INTO " + table + " (CODE) VALUES (?)", {"new"}), 4); // 3 was handed out
    }
}

TEST(Database, NestedTransactionsCommitOnceAndRollBackWhole)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    createMissingTables(*db, {items()}, QString());
    auto count = [&] { return db->scalar("SELECT COUNT(*) FROM tITEM").toInt(); };
    // The commit hook: once per outermost commit, with the rows already in.
    QList<int> committed;
    db->onCommitted([&] { committed << count(); });

    {
        Transaction outer(*db);
        db->exec("INSERT INTO tITEM (CODE) VALUES ('a')");
        {
            Transaction inner(*db);
            db->exec("INSERT INTO tITEM (CODE) VALUES ('b')");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(count(), 2);

    {
        Transaction outer(*db);
        db->exec("INSERT INTO tITEM (CODE) VALUES ('c')");
        {
            Transaction inner(*db);
            db->exec("INSERT INTO tITEM (CODE) VALUES ('d')");
        } // gives up
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db->inTransaction());

    // A failing statement inside a transaction: the guard's rollback undoes all.
    db->begin();
    db->exec("INSERT INTO tITEM (CODE) VALUES ('e')");
    EXPECT_THROW(db->exec("INSERT INTO tITEM (CODE) VALUES (NULL)"), DbError);
    db->rollbackAll();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(committed, QList<int>{2});
}

TEST(Database, ReopensAfterCloseAndRunsItsConnectHooksEachTime)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    int opened = 0;
    db->addConnectHook([&](Database& d) {
        ++opened;
        d.exec("CREATE TEMP VIEW IF NOT EXISTS vONE AS SELECT 1 AS ONE");
    });
    EXPECT_EQ(db->scalar("SELECT ONE FROM vONE").toInt(), 1);
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_EQ(db->scalar("SELECT ONE FROM vONE").toInt(), 1);
    EXPECT_EQ(opened, 2);
}

TEST(Database, AMissingFileIsNeverCreatedAndALockedOneIsToldInPlainWords)
{
    QTemporaryDir dir;
    for (const char* missing : {"main.sqlite", "ZQ.sqlite"}) {
        auto created = embedded(dir);
        created->exec("CREATE TABLE t (QTY INTEGER)");
        created->close();
        ASSERT_TRUE(QFile::remove(dir.filePath(missing)));
        ConnectionConfig c = created->config();
        c.createMissingFiles = false;
        Database db(c, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        try {
            db.open();
            ADD_FAILURE() << "opened without " << missing;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(dir.filePath(missing)) + " does not exist"))
                << e.text().toStdString();
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(missing)));
        QFile::remove(dir.filePath("main.sqlite"));
        QFile::remove(dir.filePath("ZQ.sqlite"));
    }

    // Another program holds one of the files in the middle of a write: the
    // message names that file, whichever statement met the lock.
    {
        auto created = embedded(dir);
        created->exec("CREATE TABLE t (QTY INTEGER)");
        created->exec("CREATE TABLE ZQ.z (QTY INTEGER)");
        created->exec("INSERT INTO t (QTY) VALUES (7)");
    }
    for (const char* locked : {"main.sqlite", "ZQ.sqlite"}) {
        SCOPED_TRACE(locked);
        const bool mainLocked = QLatin1String(locked) == QLatin1String("main.sqlite");
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(locked)).constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ConnectionConfig c = embedded(dir)->config();
        c.busyTimeoutMs = 200;
        Database second(c, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        int waits = 0;
        second.onBusyWait([&] { ++waits; });
        const QString other = mainLocked ? "ZQ.sqlite" : "main.sqlite";
        for (const auto& attempt :
             {std::function<void()>([&] { second.query(mainLocked ? "SELECT QTY FROM t" : "SELECT QTY FROM ZQ.z"); }),
              std::function<void()>([&] {
                  Transaction tx(second);
                  second.exec("INSERT INTO t (QTY) VALUES (8)");
                  tx.commit();
              })}) {
            try {
                attempt();
                ADD_FAILURE() << "went through the lock";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().startsWith("The database file ")) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QString::fromLatin1(locked) + " is locked by another program"))
                    << e.text().toStdString();
                EXPECT_FALSE(e.text().contains(other)) << e.text().toStdString();
                EXPECT_FALSE(e.text().contains("Unable to fetch row")) << e.text().toStdString();
            }
        }
        EXPECT_GE(waits, 2);
        // Once the other program lets go, the same connection goes on.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        EXPECT_EQ(second.scalar("SELECT QTY FROM t").toInt(), 7);
    }
}

namespace {

// Takes half a millisecond a row, as a statement over many rows does.
void slowly(sqlite3_context* context, int, sqlite3_value** values)
{
    QThread::usleep(500);
    sqlite3_result_value(context, values[0]);
}

} // namespace

// A save waits for locks the busy limit in all, from its first wait to its
// end, however often the engine asks for a lock again: after a wait for
// another workstation's save at its start, its commit waits for a report
// tool reading the plant file only for what is left of the limit; a
// statement that writes more than the engine's cache holds asks at every
// spill, and stops once the limit is spent, not at its end; one that ends
// before the engine asks whether it may go on has gone on in memory, and the
// save's next statement stops, though it asks for no lock itself. Then the
// reader's file is named, and nothing of the save stays.
TEST(Database, ASaveWaitsForLocksTheBusyLimitInAll)
{
    struct Case {
        const char* what;
        bool otherSave; // another workstation saves for 1.2 s as it starts
        const char* statement;
        const char* then = nullptr; // the save's next statement
    };
    const Case cases[] = {
        {"a wait at its start and one at its commit", true, "INSERT INTO ZQ.z (TXT) VALUES ('one')"},
        {"a statement that spills the cache", false,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
         "INSERT INTO ZQ.z (TXT) SELECT slowly(printf('%0200d', i)) FROM n"},
        {"a row larger than the cache, then a count", false, "INSERT INTO ZQ.z (TXT) VALUES (hex(randomblob(200000)))",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) SELECT COUNT(*) FROM n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        {
            auto created = embedded(dir);
            created->exec("CREATE TABLE t (QTY INTEGER)");
            created->exec("CREATE TABLE ZQ.z (TXT TEXT)");
        }
        sqlite3* saving = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("main.sqlite")).constData(), &saving), SQLITE_OK);
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("ZQ.sqlite")).constData(), &reader), SQLITE_OK);
        auto closeHolders = qScopeGuard([&] {
            sqlite3_close(saving);
            sqlite3_close(reader);
        });
        if (c.otherSave) {
            ASSERT_EQ(sqlite3_exec(saving, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM z", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread saved([&] {
            QThread::msleep(1200);
            sqlite3_exec(saving, "COMMIT", nullptr, nullptr, nullptr);
        });

        ConnectionConfig config = embedded(dir)->config();
        config.busyTimeoutMs = 2000;
        Database db(config, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        db.exec("PRAGMA ZQ.cache_size = 10");
        ASSERT_EQ(sqlite3_create_function_v2(db.sqliteHandle(), "slowly", 1, SQLITE_UTF8, nullptr, slowly, nullptr, nullptr,
                                             nullptr),
                  SQLITE_OK);
        const test::FirstLockWait waited(db);
        QString text;
        try {
            Transaction tx(db);
            db.exec(c.statement);
            if (c.then)
                db.scalar(c.then);
            tx.commit();
        } catch (const DbError& e) {
            text = e.text();
        }
        const qint64 ms = waited.ms();
        saved.join();
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        EXPECT_TRUE(text.contains("ZQ.sqlite is locked by another program")) << text.toStdString();
        EXPECT_GE(ms, 2000);
        EXPECT_LT(ms, 2800);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZQ.z").toInt(), 0);
    }
}

// A workstation that prepares the database for a new version marks its
// work: a statement of another workstation that meets its lock is told so
// (not that another program holds the file), and while a workstation starts
// it waits for that work however long it takes, also when the mark's first
// name is taken by something it cannot use (a folder of that name, a file
// that another program holds locked); the mark names the workstation, with
// the user account as the system names it. A mark file left behind by a
// preparation that ended without removing it, or one that cannot be
// opened, holds nobody up; nor does the connection's own mark while it
// prepares: the lock it meets then is another program's.
TEST(Database, ALockOfAWorkstationPreparingTheDatabaseIsToldAsSuchAndWaitedOutAtStartUp)
{
    // The environment names another account, or none.
    QList<std::pair<const char*, std::optional<QByteArray>>> environment;
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        environment.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qunsetenv(name);
    }
    auto restore = qScopeGuard([&] {
        for (const auto& [name, value] : environment)
            value ? qputenv(name, *value) : qunsetenv(name);
    });
    qputenv("USER", "someone-else");
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const QString accountName = QString::fromLocal8Bit(account->pw_name);

    QTemporaryDir dir;
    {
        auto created = embedded(dir);
        created->exec("CREATE TABLE ZQ.z (QTY INTEGER)");
        created->exec("INSERT INTO ZQ.z (QTY) VALUES (7)");
    }
    const QString preparing = "Another workstation is preparing the database for this version of the program, "
                              "so this could not be done.\n"
                              "Wait until it has finished (on a large database this takes a while), then try again.";
    enum class Mark { Held, HeldPastAFolder, HeldPastAForeignLock, LeftBehind, AFolder, OwnWork, None };
    struct Case {
        const char* what;
        Mark mark;
        bool startingUp;
        bool answered; // else the text
        QString text;
    };
    const Case cases[] = {
        {"signed in, a preparation under way", Mark::Held, false, false, preparing},
        {"starting, a preparation under way", Mark::Held, true, true, {}},
        {"starting, a preparation under way past a folder of the mark's name", Mark::HeldPastAFolder, true, true, {}},
        {"starting, a preparation under way past another program's lock on the mark's name", Mark::HeldPastAForeignLock,
         true, true, {}},
        {"starting, a mark left behind", Mark::LeftBehind, true, false, "ZQ.sqlite is locked by another program"},
        {"starting, a folder of the mark's name", Mark::AFolder, true, false, "ZQ.sqlite is locked by another program"},
        {"preparing, another program", Mark::OwnWork, true, false, "ZQ.sqlite is locked by another program"},
        {"starting, another program", Mark::None, true, false, "ZQ.sqlite is locked by another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other workstation (or program) holds the plant file in the
        // middle of its work, longer than the busy limit.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("ZQ.sqlite")).constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString markFile = preparationMarkFile(dir.filePath("main.sqlite"));
        if (c.mark == Mark::HeldPastAFolder || c.mark == Mark::AFolder) {
            ASSERT_TRUE(QDir().mkdir(markFile));
        }
        sqlite3* foreign = nullptr;
        auto closeForeign = qScopeGuard([&] { sqlite3_close(foreign); });
        if (c.mark == Mark::HeldPastAForeignLock) {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(markFile).constData(), &foreign), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(foreign, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        std::optional<PreparationMark> mark;
        if (c.mark == Mark::Held || c.mark == Mark::HeldPastAFolder || c.mark == Mark::HeldPastAForeignLock) {
            mark.emplace(dir.filePath("main.sqlite"));
            ASSERT_TRUE(mark->held());
        }
        if (c.mark == Mark::LeftBehind) {
            QFile left(markFile);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        }
        std::thread done([&] {
            QThread::msleep(500);
            mark.reset();
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        });

        ConnectionConfig config = embedded(dir)->config();
        config.busyTimeoutMs = 200;
        Database db(config, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        db.waitOutPreparation(c.startingUp);
        std::optional<PreparationMark> ownMark;
        if (c.mark == Mark::OwnWork) {
            ownMark.emplace(db);
            ASSERT_TRUE(ownMark->held());
        }
        int notices = 0;
        QString preparer;
        db.onLongWork([&] { ADD_FAILURE() << "told of work of its own"; });
        db.onPreparationWait([&](const QString& who) {
            ++notices;
            preparer = who;
        });
        QElapsedTimer waited;
        waited.start();
        QString text;
        try {
            EXPECT_EQ(db.scalar("SELECT QTY FROM ZQ.z").toInt(), 7);
        } catch (const DbError& e) {
            text = e.text();
        }
        const qint64 ms = waited.elapsed();
        ownMark.reset();
        done.join();
        closeForeign.dismiss();
        sqlite3_close(foreign);
        QFile::remove(markFile);
        QDir().rmdir(markFile);
        if (c.answered) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_GE(ms, 400);
            EXPECT_EQ(notices, 1);
            // The mark names the workstation that prepares.
            EXPECT_TRUE(preparer.startsWith(QSysInfo::machineHostName() + ", user " + accountName + ", "))
                << preparer.toStdString();
            EXPECT_TRUE(preparer.endsWith(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
                << preparer.toStdString();
        } else {
            EXPECT_TRUE(text.contains(c.text)) << text.toStdString();
            EXPECT_LT(ms, 400);
            EXPECT_EQ(notices, 0);
        }
    }
}

// A write that finds its disk full is refused whole; the message names the
// file and says what to do, not in the engine's words. The disk fills under
// the file itself (it may hold no more pages) or under its journal (a
// device that takes no byte, where the process may make one), through
// either kind of statement.
TEST(Database, AFullDiskIsToldWithItsFileAndWhatToDo)
{
    QTemporaryDir probe;
    const bool devices = mknod(QFile::encodeName(probe.filePath("full")).constData(), S_IFCHR | 0644, makedev(1, 7)) == 0;
    if (!devices)
        std::cerr << "No device files here: a full journal is not tried.\n";
    for (const char* full : {"main.sqlite", "ZQ.sqlite"})
        for (const bool journal : {false, true})
            for (const bool prepared : {false, true}) {
                if (journal && !devices)
                    continue;
                SCOPED_TRACE(std::string(full) + (journal ? " journal" : " file") + (prepared ? " prepared" : ""));
                QTemporaryDir dir;
                auto db = embedded(dir);
                db->exec("CREATE TABLE t (DATA BLOB)");
                db->exec("CREATE TABLE ZQ.z (DATA BLOB)");
                db->exec("INSERT INTO t (DATA) VALUES (x'01')");
                db->exec("INSERT INTO ZQ.z (DATA) VALUES (x'01')");
                const bool mainFull = QLatin1String(full) == QLatin1String("main.sqlite");
                const QString path = dir.filePath(full);
                if (journal)
                    ASSERT_EQ(mknod(QFile::encodeName(path + "-journal").constData(), S_IFCHR | 0644, makedev(1, 7)), 0);
                else
                    db->exec(mainFull ? "PRAGMA main.max_page_count = 1" : "PRAGMA ZQ.max_page_count = 1");
                try {
                    Transaction tx(*db);
                    // The other file takes its row; then the full one grows.
                    db->exec(mainFull ? "INSERT INTO ZQ.z (DATA) VALUES (x'02')" : "INSERT INTO t (DATA) VALUES (x'02')");
                    const QString growing = mainFull ? "INSERT INTO t (DATA) VALUES (zeroblob(100000))"
                                                     : "INSERT INTO ZQ.z (DATA) VALUES (zeroblob(100000))";
                    if (prepared)
                        PreparedStatement(*db, growing).exec({});
                    else
                        db->exec(growing);
                    tx.commit();
                    ADD_FAILURE() << "grew on a full disk";
                } catch (const DbError& e) {
                    EXPECT_TRUE(e.text().startsWith("The database file " + QDir::toNativeSeparators(path) +
                                                    " cannot grow: its disk is full"))
                        << e.text().toStdString();
                    EXPECT_TRUE(e.text().contains("Make room on that disk")) << e.text().toStdString();
                    EXPECT_FALSE(e.text().contains("database or disk is full")) << e.text().toStdString();
                }
                QFile::remove(path + "-journal");
                // Nothing of it stayed, in either file.
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM t").toInt(), 1);
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ZQ.z").toInt(), 1);
            }
}

// A save that changes both files has the engine write one more journal
// beside the program's file, naming the journals of both; a disk too full
// for it is told with the program's file, in whose folder it stands, and
// nothing of the save stays.
TEST(Database, AFullDiskUnderTheJournalOfASaveOverBothFilesNamesTheProgramsFile)
{
    ASSERT_TRUE(fillingLayerInstalled);
    QTemporaryDir dir;
    auto db = embedded(dir);
    db->exec("CREATE TABLE t (DATA BLOB)");
    db->exec("CREATE TABLE ZQ.z (DATA BLOB)");
    try {
        Transaction tx(*db);
        db->exec("INSERT INTO t (DATA) VALUES (x'01')");
        db->exec("INSERT INTO ZQ.z (DATA) VALUES (x'01')");
        superJournalFull = true;
        tx.commit();
        ADD_FAILURE() << "committed on a full disk";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith("The database file " + QDir::toNativeSeparators(dir.filePath("main.sqlite")) +
                                        " cannot grow: its disk is full"))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Make room on that disk")) << e.text().toStdString();
    }
    superJournalFull = false;
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ZQ.z").toInt(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList({"*-mj*"}, QDir::Files), QStringList());
    // With room again, the same save goes through.
    Transaction tx(*db);
    db->exec("INSERT INTO t (DATA) VALUES (x'01')");
    db->exec("INSERT INTO ZQ.z (DATA) VALUES (x'01')");
    tx.commit();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM t").toInt() + db->scalar("SELECT COUNT(*) FROM ZQ.z").toInt(), 2);
}

namespace {

// The program's file with the table t and the plant's with z, a row each;
// how the program connects to them (a missing file is never made).
ConnectionConfig twoFilesOfOneRow(const QTemporaryDir& dir)
{
    auto made = embedded(dir);
    made->exec("CREATE TABLE t (QTY INTEGER)");
    made->exec("CREATE TABLE ZQ.z (QTY INTEGER)");
    made->exec("INSERT INTO t (QTY) VALUES (1)");
    made->exec("INSERT INTO ZQ.z (QTY) VALUES (1)");
    ConnectionConfig c = made->config();
    c.createMissingFiles = false;
    return c;
}

} // namespace

namespace {

// The rows in a file, looked at by a connection of its own; -1 where it
// cannot be read.
int rowsIn(const QString& file, const char* sql)
{
    sqlite3* h = nullptr;
    int n = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

} // namespace

// A file deleted, or replaced by another, while the connection has it open:
// the engine refuses the write with a code of the read-only kind, but the
// rights are fine. The message names that file and says that nothing was
// saved; nothing of the save stays in either file, and the next step opens
// whatever stands under the name then (nothing: told as missing).
TEST(Database, AFileMovedOrDeletedWhileOpenIsToldAsSuchAndOpenedAgainByItsName)
{
    for (const char* moved : {"main.sqlite", "ZQ.sqlite"})
        for (const bool replaced : {false, true})
            for (const bool prepared : {false, true}) {
                SCOPED_TRACE(std::string(moved) + (replaced ? " replaced" : " deleted") + (prepared ? " prepared" : ""));
                QTemporaryDir dir;
                Database db(twoFilesOfOneRow(dir), makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
                const bool mainMoved = QLatin1String(moved) == QLatin1String("main.sqlite");
                const QString table = mainMoved ? "t" : "ZQ.z";
                EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + table).toInt(), 1);

                // The file the connection has open stays readable under a
                // second name; its own name is gone, or leads to another file.
                const QString path = dir.filePath(moved);
                const QString kept = path + ".kept";
                ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
                ASSERT_TRUE(QFile::remove(path));
                if (replaced) {
                    ASSERT_TRUE(QFile::copy(kept, path));
                }

                const QString insert = "INSERT INTO " + table + " (QTY) VALUES (2)";
                try {
                    Transaction tx(db);
                    // The other file takes its row first.
                    db.exec(mainMoved ? "INSERT INTO ZQ.z (QTY) VALUES (2)" : "INSERT INTO t (QTY) VALUES (2)");
                    if (prepared)
                        PreparedStatement(db, insert).exec({});
                    else
                        db.exec(insert);
                    tx.commit();
                    ADD_FAILURE() << "saved into a file that was moved";
                } catch (const DbError& e) {
                    EXPECT_TRUE(e.text().startsWith("The database file " + QDir::toNativeSeparators(path)
                                                    + " was moved or deleted while the program was running, so nothing "
                                                      "was saved.\n"))
                        << e.text().toStdString();
                    EXPECT_FALSE(e.text().contains("cannot write")) << e.text().toStdString();
                }
                db.rollbackAll(); // as the action's guard does

                EXPECT_EQ(rowsIn(kept, mainMoved ? "SELECT COUNT(*) FROM t" : "SELECT COUNT(*) FROM z"), 1);
                EXPECT_EQ(rowsIn(dir.filePath(mainMoved ? "ZQ.sqlite" : "main.sqlite"),
                                 mainMoved ? "SELECT COUNT(*) FROM z" : "SELECT COUNT(*) FROM t"),
                          1);

                if (!replaced) {
                    // Still gone: told as a missing file, and none is made.
                    try {
                        db.exec(insert);
                        ADD_FAILURE() << "saved without the file";
                    } catch (const DbError& e) {
                        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path) + " does not exist"))
                            << e.text().toStdString();
                    }
                    EXPECT_FALSE(QFile::exists(path));
                    // Put back.
                    ASSERT_TRUE(QFile::rename(kept, path));
                }
                // The next try saves into the file under the name.
                db.exec(insert);
                EXPECT_EQ(rowsIn(path, mainMoved ? "SELECT COUNT(*) FROM t" : "SELECT COUNT(*) FROM z"), 2);
            }
}

// A file moved away (or another put in its place) once a save has written
// its first rows: the engine goes on writing the rest into the file the
// connection holds, under no name. The commit is refused and the save
// rolled back, naming the file: nothing of it is in either file, and once
// the file is back under its name the same save goes into it, once.
TEST(Database, AFileMovedAfterASavesFirstRowIsToldBeforeItsCommitAndNothingIsSaved)
{
    for (const char* moved : {"main.sqlite", "ZQ.sqlite"})
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(std::string(moved) + (replaced ? " replaced" : " renamed"));
            QTemporaryDir dir;
            Database db(twoFilesOfOneRow(dir), makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
            const QString path = dir.filePath(moved);
            const QString away = path + ".moved";
            // A row into each file, the file moved, nine more rows.
            const auto save = [&](const std::function<void()>& afterFirstRow) {
                Transaction tx(db);
                db.exec("INSERT INTO ZQ.z (QTY) VALUES (2)");
                db.exec("INSERT INTO t (QTY) VALUES (2)");
                afterFirstRow();
                PreparedStatement row(db, "INSERT INTO t (QTY) VALUES (?)");
                for (int i = 3; i <= 11; ++i)
                    row.exec({i});
                tx.commit();
            };
            try {
                save([&] {
                    ASSERT_TRUE(QFile::rename(path, away));
                    if (replaced) {
                        ASSERT_TRUE(QFile::copy(away, path));
                    }
                });
                ADD_FAILURE() << "saved into a file that was moved";
            } catch (const DbError& e) {
                EXPECT_EQ(e.text(), "The database file " + QDir::toNativeSeparators(path)
                                        + " was moved or deleted while the program was running, so nothing was saved.\n"
                                          "Ask support to put the database file back in its place, then try again.");
            }
            db.rollbackAll(); // as the action's guard does
            const bool mainMoved = QLatin1String(moved) == QLatin1String("main.sqlite");
            const QString other = dir.filePath(mainMoved ? "ZQ.sqlite" : "main.sqlite");
            EXPECT_EQ(rowsIn(mainMoved ? away : other, "SELECT COUNT(*) FROM t"), 1);
            EXPECT_EQ(rowsIn(mainMoved ? other : away, "SELECT COUNT(*) FROM z"), 1);
            if (replaced) {
                EXPECT_EQ(rowsIn(path, mainMoved ? "SELECT COUNT(*) FROM t" : "SELECT COUNT(*) FROM z"), 1);
                ASSERT_TRUE(QFile::remove(path));
            }

            // Back under its name: the save goes into it, once.
            ASSERT_TRUE(QFile::rename(away, path));
            save([] {});
            EXPECT_EQ(rowsIn(dir.filePath("main.sqlite"), "SELECT COUNT(*) FROM t"), 11);
            EXPECT_EQ(rowsIn(dir.filePath("ZQ.sqlite"), "SELECT COUNT(*) FROM z"), 2);
        }
}

// A step the user asked to save says that nothing was saved wherever it
// fails, also before its transaction begins (the approval's password read
// first); a look-up says that it could not be done, and so does what fails
// once the save has committed (the print after it).
TEST(Database, AStepTheUserAskedToSaveSaysThatNothingWasSaved)
{
    QTemporaryDir dir;
    Database db(twoFilesOfOneRow(dir), makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    const QString path = dir.filePath("main.sqlite");
    const QString away = path + ".away";
    const auto gone = [&] {
        db.close();
        ASSERT_TRUE(QFile::rename(path, away));
    };
    const auto back = [&] { ASSERT_TRUE(QFile::rename(away, path)); };
    const auto looked = [&] {
        try {
            return db.scalar("SELECT COUNT(*) FROM t").toString();
        } catch (const DbError& e) {
            return e.text();
        }
    };
    const QString missing = "The database file " + QDir::toNativeSeparators(path) + " does not exist";
    const QString advice = "\nAsk support to put the database file back in its place, then try again.";
    const QString notSaved = missing + ", so nothing was saved." + advice;
    const QString notDone = missing + ", so this could not be done." + advice;

    EXPECT_EQ(looked(), "1");
    gone();
    EXPECT_EQ(looked(), notDone) << "a look-up";
    {
        SaveScope saving(db);
        EXPECT_EQ(looked(), notSaved) << "before the save's transaction";
        {
            SaveScope inner(db);
        }
        EXPECT_EQ(looked(), notSaved) << "after a scope inside it ended";
        back();
        {
            Transaction tx(db);
            db.exec("INSERT INTO t (QTY) VALUES (2)");
            tx.commit();
        }
        gone();
        EXPECT_EQ(looked(), notDone) << "after the save committed";
    }
    back();
    {
        SaveScope saving(db);
    }
    gone();
    EXPECT_EQ(looked(), notDone) << "after the scope ended";
    back();
    EXPECT_EQ(looked(), "2");
}

// A file of the open connection emptied, cut short or written over in its
// place (the same file, so the engine reads the new bytes): the first step
// that meets it names the file and what was found; the connection is made
// anew at the next step, which judges the file as start-up does (a connect
// hook that stands for the program's), and once the right file is back under
// the name the next save goes into it, once.
TEST(Database, AFileEmptiedOrDamagedInItsPlaceIsNamedAndOpenedAgainByItsName)
{
    enum Change { Emptied, CutShort, OtherProgram, RandomBytes };
    for (const char* changed : {"main.sqlite", "ZQ.sqlite"})
        for (const Change change : {Emptied, CutShort, OtherProgram, RandomBytes}) {
            SCOPED_TRACE(std::string(changed) + " " + std::to_string(change));
            QTemporaryDir dir;
            Database db(twoFilesOfOneRow(dir), makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
            db.addConnectHook([](Database& d) {
                createMissingTables(d, {Table{"t", {integer("QTY")}, {}}}, QString());
                createMissingTables(d, {Table{"z", {integer("QTY")}, {}}}, "ZQ");
            });
            const bool mainChanged = QLatin1String(changed) == QLatin1String("main.sqlite");
            const QString table = mainChanged ? "t" : "ZQ.z";
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + table).toInt(), 1);

            const QString path = dir.filePath(changed);
            const QString kept = path + ".kept";
            ASSERT_TRUE(QFile::copy(path, kept));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                const qint64 size = f.size();
                QByteArray bytes;
                if (change == OtherProgram) {
                    const QString other = dir.filePath("other.sqlite");
                    sqlite3* h = nullptr;
                    ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &h), SQLITE_OK);
                    // Its header's counts of writes and of changes to its
                    // tables differ from the right file's: what the engine
                    // tells a file changed under it by (with the same counts
                    // it would read the other file's pages as its own).
                    EXPECT_EQ(sqlite3_exec(h, "CREATE TABLE notes (body TEXT); CREATE TABLE tags (name TEXT); "
                                              "INSERT INTO notes VALUES ('a'); INSERT INTO notes VALUES ('b');",
                                           nullptr, nullptr, nullptr),
                              SQLITE_OK);
                    sqlite3_close(h);
                    QFile o(other);
                    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
                    bytes = o.readAll();
                } else if (change == RandomBytes) {
                    bytes = QByteArray(static_cast<int>(size), '\x5a');
                }
                ASSERT_TRUE(f.resize(change == CutShort ? size / 2 : 0));
                ASSERT_EQ(f.write(bytes), bytes.size());
            }
            const QString name = QDir::toNativeSeparators(path);
            const QString finding = change == CutShort
                ? "The database file " + name + " is damaged: it is cut short or malformed"
                : change == RandomBytes ? "The file " + name + " is not a database of the program: it is damaged, or another program's file"
                                        : "The file " + name + " is not a database of the program: it holds none of the program's tables";
            const auto told = [](const std::function<void()>& step) {
                try {
                    step();
                } catch (const ForeignFileError& e) {
                    return e.text();
                } catch (const DbError& e) {
                    return "not named: " + e.text();
                }
                return QString("done");
            };
            const auto save = [&] {
                Transaction tx(db);
                db.exec("INSERT INTO " + table + " (QTY) VALUES (2)");
                tx.commit();
            };
            // Met by a read, then by a save on a connection made anew.
            const QString read = told([&] { db.scalar("SELECT COUNT(*) FROM " + table); });
            EXPECT_TRUE(read.startsWith(finding)) << read.toStdString();
            EXPECT_TRUE(read.contains(", so this could not be done.\nAsk support to put ")) << read.toStdString();
            db.rollbackAll();
            const QString saved = told(save);
            EXPECT_TRUE(saved.startsWith(finding)) << saved.toStdString();
            EXPECT_TRUE(saved.contains(", so nothing was saved.\nAsk support to put ")) << saved.toStdString();
            db.rollbackAll();
            EXPECT_FALSE(db.isOpen());

            // The right file back under the name.
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::rename(kept, path));
            EXPECT_EQ(told(save), "done");
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + table).toInt(), 2);
        }
}

TEST(Database, ErrorsNeverCarryThePassword)
{
    ConnectionConfig c;
    c.driver = Driver::Odbc;
    c.odbcConnectionString = "DRIVER={No Such Driver};SERVER=nowhere;DATABASE=x;UID=sa;PWD={Top;Secret}";
    Database db(c, makeSqlServerDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    try {
        db.open();
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().contains("Top;Secret")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("PWD=")) << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty());
    }
}

// The production path (QODBC) exercised through the SQLite ODBC driver.
TEST(Database, OdbcConnectionRunsBoundStatementsAndTransactions)
{
    QTemporaryDir dir;
    ConnectionConfig c;
    c.driver = Driver::Odbc;
    c.odbcConnectionString = "DRIVER=SQLite3;Database=" + dir.filePath("odbc.sqlite");
    Database db(c, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    db.exec("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT, QTY INTEGER)");
    EXPECT_EQ(db.insert("INSERT INTO t (NAME, QTY) VALUES (?, ?)", {"it's", 3}), 1);
    {
        Transaction tx(db);
        db.exec("INSERT INTO t (NAME, QTY) VALUES (?, ?)", {"gone", 4});
    }
    const RowSet rs = db.query("SELECT name, qty FROM t WHERE NAME = ?", {"it's"});
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, "QTY"), 3);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
}

// A statement that would run for many minutes, counting to four thousand million.
const QString kEndless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000) "
                                        "SELECT COUNT(*) FROM c");

TEST(Database, AStatementPastItsBoundIsCancelledAndTheConnectionGoesOn)
{
    QTemporaryDir dir;
    auto db = embedded(dir);
    EXPECT_EQ(db->statementTimeout(), 0);
    {
        StatementTimeout bound(*db, 1);
        EXPECT_EQ(db->statementTimeout(), 1);
        try {
            db->scalar(kEndless);
            FAIL() << "not cancelled";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), "The database did not answer within 1 seconds, so the statement was cancelled.");
        }
        // The bound is each statement's own.
        EXPECT_EQ(db->scalar("SELECT 42").toInt(), 42);
        {
            StatementTimeout none(*db, 0);
            EXPECT_EQ(db->statementTimeout(), 0);
        }
        EXPECT_EQ(db->statementTimeout(), 1);
    }
    EXPECT_EQ(db->statementTimeout(), 0);
    // A reopened connection keeps the bound.
    db->setStatementTimeout(1);
    db->close();
    EXPECT_THROW(db->scalar(kEndless), DbError);
    db->setStatementTimeout(0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM (SELECT 1 UNION ALL SELECT 2)").toInt(), 2);
}

// The ODBC driver is given the bound with each statement.
TEST(Database, AnOdbcStatementRunsUnderItsBound)
{
    QTemporaryDir dir;
    ConnectionConfig c;
    c.driver = Driver::Odbc;
    c.odbcConnectionString = "DRIVER=SQLite3;Database=" + dir.filePath("odbc.sqlite");
    Database db(c, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    StatementTimeout bound(db, 30);
    db.exec("CREATE TABLE t (QTY INTEGER)");
    db.exec("INSERT INTO t (QTY) VALUES (?)", {7});
    EXPECT_EQ(db.scalar("SELECT QTY FROM t").toInt(), 7);
}

TEST(Schema, SqlServerScriptAndEmbeddedDdlComeFromOneTable)
{
    Table t{"tX", {identity("ID"), text("CODE", 20, true), integer("QTY"), bit("FLAG"), date("DAY"), decimal("PRICE", 12, 2),
                   withDefault(Column{"RET", ColumnType::Bit, 0, 0, 0, true, {}}, "0")},
            {{"UX_tX_CODE", {"CODE"}, true}}};
    const QString tsql = sqlServerScript("g", {t});
    EXPECT_TRUE(tsql.contains("IF OBJECT_ID(N'dbo.tX', N'U') IS NULL"));
    EXPECT_TRUE(tsql.contains("ID int IDENTITY(1,1) PRIMARY KEY"));
    EXPECT_TRUE(tsql.contains("CODE varchar(20) NOT NULL"));
    EXPECT_TRUE(tsql.contains("PRICE decimal(12, 2) NULL"));
    EXPECT_TRUE(tsql.contains("RET bit NOT NULL DEFAULT 0"));
    EXPECT_TRUE(tsql.contains("CREATE UNIQUE INDEX UX_tX_CODE ON dbo.tX (CODE);"));
    const QStringList lite = sqliteDdl(t, "ZQ");
    ASSERT_EQ(lite.size(), 2);
    EXPECT_TRUE(lite[0].startsWith("CREATE TABLE IF NOT EXISTS ZQ.tX"));
    EXPECT_TRUE(lite[0].contains("CODE TEXT COLLATE NOCASE NOT NULL"));
    EXPECT_EQ(lite[1], "CREATE UNIQUE INDEX IF NOT EXISTS ZQ.UX_tX_CODE ON tX (CODE)");
}

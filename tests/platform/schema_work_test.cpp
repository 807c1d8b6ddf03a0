#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/preparation_mark.h"
#include "platform/db/sqlite_layout.h"
#include "platform/db/sqlite_support.h"
#include "platform/errors.h"
#include "support/held_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vesk;
using namespace vesk::db;

namespace {

// The lots as this version defines them, and as an older one did: one
// index fewer, the open lots' index on another condition.
Table lotsNow()
{
    return Table{"tLOT",
                 {text("CODE", 20, true), integer("QTY"), integer("PICK")},
                 {Index{"ux_tLOT", {"CODE"}, true}, Index{"ix_tLOT_qty", {"QTY"}, false},
                  Index{"ix_tLOT_open", {"CODE"}, false, "QTY - PICK > 0"}}};
}

Table lotsBefore()
{
    Table t = lotsNow();
    t.indexes = {Index{"ux_tLOT", {"CODE"}, true}, Index{"ix_tLOT_open", {"CODE"}, false, "QTY > 0"}};
    return t;
}

// The program's file and the plant's ZQ file in `dir`.
ConnectionConfig filesIn(const QTemporaryDir& dir)
{
    ConnectionConfig config;
    config.driver = Driver::Sqlite;
    config.sqliteFile = dir.filePath("main.sqlite");
    config.attachments << Attachment{"ZQ", dir.filePath("ZQ.sqlite")};
    config.createMissingFiles = true;
    return config;
}

// Each index of the lots of the file of `schema` by name, as the file
// defines it.
QMap<QString, QString> indexesOf(Database& db, const QString& schema = "ZQ")
{
    QMap<QString, QString> out;
    const RowSet rows = db.query(QString("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = 'tLOT'")
                                     .arg(schema.isEmpty() ? "main" : schema));
    for (int r = 0; r < rows.size(); ++r)
        out.insert(rows.text(r, 0), rows.text(r, 1).simplified());
    return out;
}

} // namespace

// Start-up brings a file's tables to this version's definitions: what is
// missing is made, an index defined otherwise is replaced, the rows stay;
// only indexes built over rows already there give the long-work notice,
// before they are built; a file that is current costs no statement.
TEST(SchemaWork, StartUpMakesWhatIsMissingReplacesWhatChangedAndTellsOfSlowWorkFirst)
{
    struct Case {
        const char* file;
        std::optional<Table> table; // as it stands, when it does
        int rows;
        bool notice;
    };
    const Case cases[] = {
        {"new", std::nullopt, 0, false},
        {"older, empty", lotsBefore(), 0, false},
        {"older, with rows", lotsBefore(), 3, true},
        {"current, with rows", lotsNow(), 3, false},
    };
    QMap<QString, QString> current;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        Database db(filesIn(dir), makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        if (c.table) {
            for (const QString& stmt : sqliteDdl(*c.table, "ZQ"))
                db.exec(stmt);
            for (int i = 0; i < c.rows; ++i)
                db.exec("INSERT INTO ZQ.tLOT (CODE, QTY, PICK) VALUES (?, 10, ?)", {QString::number(i), i * 5});
        }
        const QMap<QString, QString> before = indexesOf(db);
        int notices = 0;
        db.onLongWork([&] {
            ++notices;
            EXPECT_EQ(indexesOf(db), before) << "told after the work began";
        });

        createMissingTables(db, {lotsNow()}, "ZQ");
        EXPECT_EQ(notices, c.notice ? 1 : 0);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZQ.tLOT").toInt(), c.rows);
        // Every file ends as a new one is made.
        if (current.isEmpty())
            current = indexesOf(db);
        EXPECT_EQ(indexesOf(db), current);
        EXPECT_EQ(current.size(), 3);
        EXPECT_TRUE(current.value("ix_tLOT_open").endsWith("WHERE QTY - PICK > 0")) << current.value("ix_tLOT_open").toStdString();
        EXPECT_TRUE(schemaWork(db, {lotsNow()}, "ZQ").statements.isEmpty());
        if (c.rows > 0) {
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZQ.tLOT INDEXED BY ix_tLOT_open WHERE CODE > '' AND QTY - PICK > 0").toInt(), 2);
        }
    }
}

namespace {

// Two workstations starting together: `first` does `start` and, once its
// work has begun (holding the lock, for longer than the busy limit), the
// second starts and does the same. What each sends is kept as `sends` names
// it (an empty name keeps nothing).
struct StartedTogether {
    QStringList firstSent, secondSent;
    QString secondFailure;
    int secondWaits = 0;
    bool markSeen = false; // the mark was held while the first worked
};

StartedTogether startTogether(Database& first, const ConnectionConfig& config, const PlantNames& plant,
                              const std::function<QString(const QString&)>& sends,
                              const std::function<void(Database&)>& start)
{
    StartedTogether seen;
    const auto watch = [&sends](Database& db, QStringList& sent) {
        db.watchStatements([&sends, &sent](const QString& sql, const Params&) {
            if (const QString name = sends(sql); !name.isEmpty())
                sent << name;
        });
    };
    std::thread second;
    first.waitOutPreparation(true);
    watch(first, seen.firstSent);
    first.onLongWork([&] {
        seen.markSeen = isBeingPrepared(config.sqliteFile);
        second = std::thread([&] {
            Database db(config, makeSqliteDialect(plant));
            db.waitOutPreparation(true);
            db.onLongWork([&] { ADD_FAILURE() << "the second did work of its own"; });
            db.onPreparationWait([&](const QString&) { ++seen.secondWaits; });
            watch(db, seen.secondSent);
            try {
                start(db);
            } catch (const std::exception& e) {
                seen.secondFailure = QString::fromLocal8Bit(e.what());
            }
        });
        QThread::msleep(600);
    });
    start(first);
    second.join();
    // What the first is asked afterwards is the test's own.
    first.watchStatements({});
    first.onLongWork({});
    return seen;
}

} // namespace

// Workstations starting together on a file of the older version: the first
// to take the write lock reads the definitions under it and does the work,
// marked for the others; one that starts meanwhile shows the notice, waits
// for that work past its busy limit, then reads the definitions again under
// the lock and finds nothing left to do. Each index is built once.
TEST(SchemaWork, OfWorkstationsStartingTogetherTheFirstDoesTheWorkAndTheOthersWaitForIt)
{
    QTemporaryDir dir;
    ConnectionConfig config = filesIn(dir);
    config.busyTimeoutMs = 200;
    const PlantNames plant{"ZQ", "MES", "dbo.", "F1", "F2"};
    {
        Database older(config, makeSqliteDialect(plant));
        for (const QString& stmt : sqliteDdl(lotsBefore(), "ZQ"))
            older.exec(stmt);
        for (int i = 0; i < 3; ++i)
            older.exec("INSERT INTO ZQ.tLOT (CODE, QTY, PICK) VALUES (?, 10, ?)", {QString::number(i), i * 5});
    }
    // What each workstation sends that changes a definition.
    const auto sends = [](const QString& sql) {
        return sql.startsWith("CREATE") || sql.startsWith("DROP") ? sql.section(" ON ", 0, 0) : QString();
    };
    Database first(config, makeSqliteDialect(plant));
    const StartedTogether seen = startTogether(first, config, plant, sends,
                                               [](Database& db) { createMissingTables(db, {lotsNow()}, "ZQ"); });

    EXPECT_TRUE(seen.markSeen);
    EXPECT_TRUE(seen.secondFailure.isEmpty()) << seen.secondFailure.toStdString();
    EXPECT_EQ(seen.secondWaits, 1);
    EXPECT_EQ(seen.firstSent.size(), 3) << seen.firstSent.join('\n').toStdString();
    EXPECT_TRUE(seen.secondSent.isEmpty()) << seen.secondSent.join('\n').toStdString();
    EXPECT_TRUE(indexesOf(first).value("ix_tLOT_open").endsWith("WHERE QTY - PICK > 0"));
    EXPECT_FALSE(isBeingPrepared(config.sqliteFile));
    EXPECT_FALSE(QFileInfo::exists(preparationMarkFile(config.sqliteFile)));
}

// Workstations starting together on files of the older layout: the first to
// take the write lock reads the older tables under it and converts them,
// marked for the others; one that starts meanwhile waits for it past its busy
// limit, then reads the tables again under the lock and finds nothing left to
// convert. Every row stays.
TEST(SchemaWork, OfWorkstationsStartingTogetherOnTheOlderLayoutTheFirstConvertsAndTheOthersWaitForIt)
{
    QTemporaryDir dir;
    ConnectionConfig config = filesIn(dir);
    config.busyTimeoutMs = 200;
    const PlantNames plant{"ZQ", "MES", "dbo.", "F1", "F2"};
    {
        Database older(config, makeSqliteDialect(plant));
        older.open();
        registerLegacyKeyTextCollation(older.sqliteHandle());
        for (QString stmt : sqliteDdl(lotsNow(), "ZQ"))
            older.exec(stmt.replace("COLLATE NOCASE", "COLLATE " + QString::fromLatin1(kLegacyKeyTextCollation)));
        for (int i = 0; i < 3; ++i)
            older.exec("INSERT INTO ZQ.tLOT (CODE, QTY, PICK) VALUES (?, 10, ?)", {QString::number(i) + "  ", i * 5});
    }
    const auto sends = [](const QString& sql) {
        return sql.startsWith("ALTER") || sql.startsWith("CREATE") || sql.startsWith("DROP") || sql.startsWith("INSERT")
                   ? sql.section(" (", 0, 0)
                   : QString();
    };
    Database first(config, makeSqliteDialect(plant));
    const StartedTogether seen = startTogether(first, config, plant, sends, [](Database& db) { db.open(); });

    EXPECT_TRUE(seen.markSeen);
    EXPECT_TRUE(seen.secondFailure.isEmpty()) << seen.secondFailure.toStdString();
    EXPECT_EQ(seen.secondWaits, 1);
    EXPECT_TRUE(seen.firstSent.contains("ALTER TABLE \"ZQ\".\"tLOT\" RENAME TO \"tLOT__older_layout\""))
        << seen.firstSent.join('\n').toStdString();
    EXPECT_TRUE(seen.secondSent.isEmpty()) << seen.secondSent.join('\n').toStdString();
    EXPECT_EQ(first.scalar("SELECT COUNT(*) FROM ZQ.sqlite_master WHERE sql LIKE ?",
                           {"%" + QString::fromLatin1(kLegacyKeyTextCollation) + "%"})
                  .toInt(),
              0);
    EXPECT_EQ(first.scalar("SELECT COUNT(*) FROM ZQ.tLOT WHERE CODE IN ('0', '1', '2')").toInt(), 3);
    EXPECT_FALSE(isBeingPrepared(config.sqliteFile));
    EXPECT_FALSE(QFileInfo::exists(preparationMarkFile(config.sqliteFile)));
}

namespace {

// Sleeps a while at the first row it is asked about: an index whose work
// goes on for seconds, as on a file of millions of lots.
void slowly(sqlite3_context* context, int, sqlite3_value** values)
{
    if (!std::exchange(*static_cast<bool*>(sqlite3_user_data(context)), true))
        QThread::msleep(6000);
    sqlite3_result_value(context, values[0]);
}

} // namespace

// A reader (a report tool, an sqlite3 shell) holds the file whose indexes
// start-up replaces, and building them spills the engine's cache to that
// file again and again: the lock is waited for 10 s from the first wait on,
// then the work stops and the file is named, however much of it was left.
// Nothing of it stays. The plant's file and the program's alike.
TEST(SchemaWork, AReaderHoldingTheFileIsNamedTenSecondsAfterTheFirstWait)
{
    for (const QString schema : {"ZQ", ""}) {
        SCOPED_TRACE(schema.isEmpty() ? "the program's file" : "the plant's file");
        QTemporaryDir dir;
        const ConnectionConfig config = filesIn(dir);
        ASSERT_EQ(config.busyTimeoutMs, 10000);
        const QString file = schema.isEmpty() ? config.sqliteFile : config.attachments.at(0).file;
        const QString prefix = schema.isEmpty() ? QString() : schema + '.';
        Database db(config, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
        for (const QString& stmt : sqliteDdl(lotsBefore(), schema))
            db.exec(stmt);
        db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                        "INSERT INTO %1tLOT (CODE, QTY, PICK) SELECT printf('L%07d', i), i % 97, i % 5 FROM n")
                    .arg(prefix));
        // An engine cache that holds a few pages.
        db.exec(QString("PRAGMA %1.cache_size = 10").arg(schema.isEmpty() ? "main" : schema));
        bool slept = false;
        ASSERT_EQ(sqlite3_create_function_v2(db.sqliteHandle(), "slowly", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &slept,
                                             slowly, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        Table now = lotsNow();
        now.indexes << Index{"ix_tLOT_later", {"slowly(QTY)"}, false};
        const QMap<QString, QString> before = indexesOf(db, schema);

        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &reader), SQLITE_OK);
        auto closeReader = qScopeGuard([&] { sqlite3_close(reader); });
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM tLOT", nullptr, nullptr, nullptr), SQLITE_OK);
        db.waitOutPreparation(true);
        const test::FirstLockWait waited(db);
        QString text;
        try {
            createMissingTables(db, {now}, schema);
        } catch (const DbError& e) {
            text = e.text();
        }
        const qint64 ms = waited.ms();
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        std::printf("told %lld ms after the first wait\n", ms);

        EXPECT_TRUE(text.contains(QString("The database file %1 is locked by another program").arg(QDir::toNativeSeparators(file))))
            << text.toStdString();
        EXPECT_GE(ms, 10000);
        EXPECT_LE(ms, 15000);
        EXPECT_EQ(indexesOf(db, schema), before);
        EXPECT_FALSE(isBeingPrepared(config.sqliteFile));
    }
}

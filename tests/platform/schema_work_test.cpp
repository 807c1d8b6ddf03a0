#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/preparation_mark.h"
#include "platform/db/sqlite_layout.h"
#include "platform/db/sqlite_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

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

// Each index of the file's lots by name, as the file defines it.
QMap<QString, QString> indexesOf(Database& db)
{
    QMap<QString, QString> out;
    const RowSet rows = db.query("SELECT name, sql FROM ZQ.sqlite_master WHERE type = 'index' AND tbl_name = 'tLOT'");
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

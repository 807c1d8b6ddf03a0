#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QTemporaryDir>
#include <functional>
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
        ConnectionConfig config;
        config.driver = Driver::Sqlite;
        config.sqliteFile = dir.filePath("main.sqlite");
        config.attachments << Attachment{"ZQ", dir.filePath("ZQ.sqlite")};
        config.createMissingFiles = true;
        Database db(config, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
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

#include "editions/program.h"
#include "platform/db/schema.h"

#include "platform/errors.h"
#include "support/plain_db.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vesk;

// The T-SQL scripts for the DBA are written from the same table definitions
// as the embedded database; this keeps the checked-in copies current.
TEST(SchemaFiles, SqlServerScriptsMatchTheTableDefinitions)
{
    const QString source = QStringLiteral(VESK_SOURCE_DIR);
    db::SchemaRegistry registry;
    registerAllSchemas(registry);
    for (const QString& group : registry.groups()) {
        QFile f(QDir(source).filePath("schema/sqlserver/" + group + ".sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << group.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()), db::sqlServerScript(group, registry.tables(group)))
            << "run: build/src/editions/vesk_sqlserver_schema schema/sqlserver (" << group.toStdString() << ")";
    }
}

TEST(SchemaFiles, EveryOwnTableIsDefinedOnce)
{
    db::SchemaRegistry registry;
    registerAllSchemas(registry);
    QStringList names;
    for (const auto& e : registry.entries()) {
        EXPECT_FALSE(names.contains(e.second.name, Qt::CaseInsensitive)) << e.second.name.toStdString();
        names << e.second.name;
    }
    for (const char* t : {"tSYS_USER_LOGIN", "tQA2_ERROR_MASTER", "tQA2_QA2_DETAILS", "tQA2_SUMMARY", "tQA2_PL_MASTER",
                          "tQA2_PACKING_ADVICE_MASTER2", "tQA2_PACKING_ADVICE_DETAILS2"})
        EXPECT_NE(registry.find(t), nullptr) << t;
}

namespace {

// sqlglot's verdict on each filter (empty when SQL Server takes it) over
// the plain columns of `table`.
QStringList sqlglotVerdicts(const db::Table& table, const QStringList& filters)
{
    QJsonArray columns;
    for (const db::Column& c : table.columns) {
        if (c.type != db::ColumnType::Computed)
            columns << c.name;
    }
    QJsonArray items;
    for (const QString& f : filters)
        items << QJsonObject{{"filter", f}, {"columns", columns}};
    QTemporaryDir dir;
    QFile input(dir.filePath("filters.json"));
    if (!input.open(QIODevice::WriteOnly) || input.write(QJsonDocument(items).toJson()) < 0)
        return {};
    input.close();
    QProcess python;
    python.start(QStringLiteral(VESK_PYTHON3),
                 {QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath("tests/editions/filtered_index.py"), input.fileName()});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "the T-SQL parser did not run: " << python.readAllStandardError().toStdString();
        return {};
    }
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out << v.toString();
    return out;
}

const QRegularExpression kCreateIndex(QStringLiteral("^    CREATE (UNIQUE )?INDEX (\\w+) ON dbo\\.(\\w+) \\(([^)]*)\\)(?: WHERE (.*))?;$"),
                                      QRegularExpression::MultilineOption);

} // namespace

// SQL Server takes a filtered index only on a few conditions: a script holds
// no other, and an index whose condition it does not take covers every
// row, or is refused when it is unique. Each verdict is held against
// sqlglot's reading of the condition.
TEST(SchemaFiles, EveryFilteredIndexHasAConditionSqlServerTakes)
{
    using namespace db;
    const Table lots{"tLOT",
                     {text("CODE", 20, true), text("STATUS", 1), integer("QTY"), integer("PICK"), computed("OPEN_QTY", "QTY - PICK")},
                     {}};
    const QStringList filters = {
        "STATUS = 'C'", "STATUS <> 'C' AND QTY > 0", "(QTY IS NOT NULL) AND CODE IN ('A', N'B')", "[QTY] >= -1.5",
        "CODE = 'A AND B' and PICK is null", "QTY != 3",
        "COALESCE(STATUS, '') <> 'C'", "QTY - PICK > 0", "QTY > PICK", "STATUS = 'C' OR QTY > 0", "CODE LIKE 'A%'",
        "QTY BETWEEN 1 AND 2", "UPPER(CODE) = 'A'", "NOPE = 1", "OPEN_QTY > 0", "0 < QTY", "CODE NOT IN ('A')", "QTY = NULL",
        "STATUS = 'C' AND (QTY > 0 OR PICK > 0)",
    };
    const QStringList verdicts = sqlglotVerdicts(lots, filters);
    ASSERT_EQ(verdicts.size(), filters.size());
    Table indexed = lots;
    for (qsizetype i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(sqlServerTakesFilter(lots, filters[i]), verdicts[i].isEmpty())
            << filters[i].toStdString() << ": " << verdicts[i].toStdString();
        indexed.indexes << Index{QStringLiteral("ix_tLOT_%1").arg(i), {"CODE"}, false, filters[i]};
    }

    // The scripts in the folder and one of every condition above: each
    // filter written is one sqlglot finds SQL Server takes; each index is
    // there, filtered or not.
    QString scripts = sqlServerScript("lots", {indexed});
    db::SchemaRegistry registry;
    registerAllSchemas(registry);
    for (const QString& group : registry.groups())
        scripts += sqlServerScript(group, registry.tables(group));
    QStringList written;
    for (auto m = kCreateIndex.globalMatch(scripts); m.hasNext();) {
        const QRegularExpressionMatch create = m.next();
        if (create.captured(3) == u"tLOT") {
            EXPECT_TRUE(create.captured(5).isEmpty() || verdicts[create.captured(2).section('_', 2).toInt()].isEmpty())
                << create.captured(0).toStdString();
        }
        if (!create.captured(5).isEmpty())
            written << create.captured(5);
    }
    for (qsizetype i = 0; i < filters.size(); ++i)
        EXPECT_TRUE(scripts.contains(QStringLiteral("CREATE INDEX ix_tLOT_%1 ON dbo.tLOT (CODE)").arg(i))) << i;
    const QStringList writtenVerdicts = sqlglotVerdicts(lots, written);
    EXPECT_EQ(writtenVerdicts.join(QString()), QString()) << written.join('\n').toStdString();
    EXPECT_FALSE(written.isEmpty());

    // A unique index without its condition would refuse rows that the
    // program writes.
    Table unique = lots;
    unique.indexes << Index{"ux_tLOT_open", {"CODE"}, true, "QTY - PICK > 0"};
    EXPECT_THROW(sqlServerScript("lots", {unique}), VeskError);
}

// A DBA runs a script again on tables that may hold years of rows: each
// script says first what building a missing index costs and what stops a
// unique one, and above each unique index stands the query that lists the
// rows in its way, which runs on the program's tables.
TEST(SchemaFiles, EachScriptTellsTheDbaWhatBuildingAnIndexCostsAndWhatStopsAUniqueOne)
{
    test::TestDb t;
    db::SchemaRegistry registry;
    registerAllSchemas(registry);
    int unique = 0;
    for (const QString& group : registry.groups()) {
        SCOPED_TRACE(group.toStdString());
        const QString script = db::sqlServerScript(group, registry.tables(group));
        const QString header = script.section(QStringLiteral("\n\n"), 0, 0);
        for (const char* says : {"built offline", "years of", "every write to that table waits", "UNIQUE index",
                                 "same key", "settle them", "run the script again"})
            EXPECT_TRUE(header.simplified().contains(QLatin1String(says))) << says << "\n" << header.toStdString();
        const QStringList lines = script.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch create = kCreateIndex.match(lines[i]);
            if (!create.hasMatch() || create.captured(1).isEmpty())
                continue;
            ++unique;
            const QString above = lines.value(i - 2);
            ASSERT_TRUE(above.startsWith("-- Rows with the same key: ")) << lines[i].toStdString();
            QString query = above.section(QStringLiteral(": "), 1);
            EXPECT_TRUE(query.contains("GROUP BY " + create.captured(4) + " HAVING COUNT(*) > 1")) << query.toStdString();
            // The same tables on the embedded engine, without SQL Server's schema.
            query.replace(QLatin1String("dbo."), QString()).chop(1);
            EXPECT_NO_THROW(t.db().query(query)) << query.toStdString();
        }
    }
    EXPECT_GT(unique, 0);
}

namespace {

// The comparison of SQL Server's default collation, for stand-in tables:
// letter case and trailing blanks do not count; leading blanks do.
int compareAsSqlServer(void*, int na, const void* a, int nb, const void* b)
{
    const auto text = [](const void* p, int n) {
        QString s = QString::fromUtf8(static_cast<const char*>(p), n);
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    const int c = text(a, na).compare(text(b, nb), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A unique index of a script in the folder and the query above it.
struct UniqueKey {
    QString table;
    QStringList columns;
    QString query;
};

QList<UniqueKey> uniqueKeysOfTheScripts()
{
    QList<UniqueKey> keys;
    const QDir folder(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("schema/sqlserver")));
    for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << name.toStdString();
            continue;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch create = kCreateIndex.match(lines[i]);
            if (!create.hasMatch() || create.captured(1).isEmpty())
                continue;
            const QString above = lines.value(i - 2);
            EXPECT_TRUE(above.startsWith(QStringLiteral("-- Rows with the same key: "))) << name.toStdString() << ": " << lines[i].toStdString();
            keys << UniqueKey{create.captured(3), create.captured(4).split(QStringLiteral(", ")), above.section(QStringLiteral(": "), 1)};
        }
    }
    return keys;
}

// The value of key column `c` of the rows of group `g`, written one of the
// ways SQL Server takes for one key: 0 capitals, 1 small letters, 2 mixed
// with trailing blanks; 3 is another key (a leading blank, the next number).
QString keyValue(const db::Column& column, int g, int c, int way)
{
    if (column.type != db::ColumnType::Text)
        return QString::number(g * 100 + c + (way == 3 ? 50 : 0));
    const QString base = QStringLiteral("Key%1-%2").arg(g).arg(c);
    switch (way) {
    case 0: return u'\'' + base.toUpper() + u'\'';
    case 1: return u'\'' + base.toLower() + u'\'';
    case 2: return u'\'' + base + QStringLiteral("   '");
    default: return QStringLiteral("' ") + base + u'\'';
    }
}

// A result row of the query, its key texts as SQL Server compares them.
QString foundKey(const db::RowSet& rs, int r)
{
    QStringList values;
    for (int c = 0; c < rs.columnCount(); ++c)
        values << rs.text(r, c).toLower().trimmed();
    return values.join(u'|');
}

} // namespace

// The query above each unique index lists the rows that stop it: run as
// written over its table holding rows of one key in the letters and trailing
// blanks SQL Server takes as equal, it finds each such key once with its
// number of rows, and nothing where every key differs (a leading blank or
// one column of a longer key is enough).
TEST(SchemaFiles, TheQueryAboveAUniqueIndexFindsExactlyTheRowsOfOneKey)
{
    db::SchemaRegistry registry;
    registerAllSchemas(registry);
    const QList<UniqueKey> keys = uniqueKeysOfTheScripts();
    EXPECT_GE(keys.size(), 8);
    for (const UniqueKey& key : keys) {
        SCOPED_TRACE(key.query.toStdString());
        const db::Table* table = registry.find(key.table);
        ASSERT_NE(table, nullptr);
        QList<db::Column> keyColumns;
        for (const QString& name : key.columns) {
            const auto it = std::find_if(table->columns.begin(), table->columns.end(),
                                         [&](const db::Column& c) { return c.name == name; });
            ASSERT_NE(it, table->columns.end()) << name.toStdString();
            ASSERT_TRUE(it->type == db::ColumnType::Text || it->type == db::ColumnType::Int) << name.toStdString();
            keyColumns << *it;
        }

        // The table in a schema of SQL Server's name, its texts compared as
        // SQL Server compares them.
        test::PlainDb plain;
        db::Database& db = plain.db();
        db.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS dbo"));
        ASSERT_EQ(sqlite3_create_collation_v2(db.sqliteHandle(), "SQLSERVER", SQLITE_UTF8, nullptr, compareAsSqlServer, nullptr),
                  SQLITE_OK);
        QStringList columns;
        for (const db::Column& c : table->columns) {
            if (c.type != db::ColumnType::Computed)
                columns << c.name + (c.type == db::ColumnType::Text ? QStringLiteral(" TEXT COLLATE SQLSERVER") : QString());
        }
        db.exec(QStringLiteral("CREATE TABLE dbo.%1 (%2)").arg(key.table, columns.join(QStringLiteral(", "))));
        const auto insert = [&](int g, int way, int otherIn = -1) {
            QStringList values;
            for (int c = 0; c < keyColumns.size(); ++c)
                values << keyValue(keyColumns[c], g, c, c == otherIn ? 3 : way);
            db.exec(QStringLiteral("INSERT INTO dbo.%1 (%2) VALUES (%3)")
                        .arg(key.table, key.columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        };
        const auto expectedKey = [&](int g, int count) {
            QStringList values;
            for (int c = 0; c < keyColumns.size(); ++c)
                values << keyValue(keyColumns[c], g, c, 1).remove(u'\'');
            return values.join(u'|') + u'|' + QString::number(count);
        };
        const auto found = [&]() -> std::string {
            db::RowSet rs;
            try {
                rs = db.query(key.query);
            } catch (const DbError& e) {
                return "the query fails: " + e.text().toStdString();
            }
            EXPECT_EQ(rs.columnCount(), keyColumns.size() + 1);
            QStringList out;
            for (int r = 0; r < rs.size(); ++r)
                out << foundKey(rs, r);
            out.sort();
            return out.join(u' ').toStdString();
        };

        // Key 1 three times, key 2 twice, key 3 once, and rows of key 1 but
        // for one column each.
        insert(1, 0);
        insert(1, 1);
        insert(1, 2);
        insert(2, 1);
        insert(2, 2);
        insert(3, 2);
        for (int c = 0; c < keyColumns.size(); ++c)
            insert(1, 0, c);
        EXPECT_EQ(found(), (expectedKey(1, 3) + u' ' + expectedKey(2, 2)).toStdString());

        // Every key once.
        db.exec(QStringLiteral("DELETE FROM dbo.%1").arg(key.table));
        insert(1, 2);
        insert(2, 0);
        insert(3, 1);
        for (int c = 0; c < keyColumns.size(); ++c)
            insert(1, 2, c);
        EXPECT_EQ(found(), "");
    }
}

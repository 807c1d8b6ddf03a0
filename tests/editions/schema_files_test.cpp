#include "editions/program.h"
#include "platform/db/schema.h"

#include "platform/errors.h"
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

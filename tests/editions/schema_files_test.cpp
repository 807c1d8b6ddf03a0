#include "editions/program.h"
#include "platform/db/schema.h"

#include <QDir>
#include <QFile>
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

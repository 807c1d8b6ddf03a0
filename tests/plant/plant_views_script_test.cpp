/*
 * Checks that the SQL Server views script holds, whitespace aside, a CREATE VIEW ... GO block for
 * each of the three views plant::ownViews builds for a SQL Server dialect whose ZQ database is
 * named ZQ.
 */
#include "plant/plant.h"
#include "platform/db/dialect.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString normalised(QString s)
{
    // Runs of any whitespace become one space, so line breaks and indentation may differ; all
    // other text, case included, must match.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return s.replace(blanks, QStringLiteral(" ")).trimmed();
}

} // namespace

// The DBA's script holds the same view statements that the embedded engine
// runs, with the plant database named ZQ.
TEST(PlantViewsScript, SqlServerScriptHoldsTheEmbeddedViews)
{
    QFile f(QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("schema/sqlserver/plant_views.sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString script = normalised(QString::fromUtf8(f.readAll()));

    db::PlantNames names;
    names.zqDatabase = QStringLiteral("ZQ");
    const auto dialect = db::makeSqlServerDialect(names);
    const QList<plant::OwnView> views = plant::ownViews(*dialect);
    // Adding a view means changing this count and the script together.
    ASSERT_EQ(views.size(), 3);
    for (const plant::OwnView& v : views) {
        const QString create = normalised(QStringLiteral("CREATE VIEW dbo.%1 AS\n%2\nGO").arg(v.name, v.select));
        EXPECT_TRUE(script.contains(create)) << "schema/sqlserver/plant_views.sql lacks or differs in " << v.name.toStdString()
                                             << ":\n" << create.toStdString();
    }
}

#include "editions/demo.h"
#include "frame/startup.h"
#include "platform/db/database.h"
#include "platform/inifile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Runs the standard sqlite3 shell on a file: stdout, or the error it stopped on.
QString shell(const QString& file, const QString& sql, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
    if (!p.waitForStarted()) {
        *ok = false;
        return QStringLiteral("the sqlite3 shell is not installed");
    }
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished();
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

// A support engineer or a single-workstation plant queries and mends its own
// database with standard tools; the program then reads what they did.
TEST(SqliteShell, OpensTheDemoDatabaseForAKeyedSelectAnUpdateAndAnInsert)
{
    QTemporaryDir dir;
    ASSERT_TRUE(prepareDemoFolder(dir.path(), false));
    const QString file = QDir(dir.path()).filePath("vesk.sqlite");
    bool ok = false;

    // Keys compare without regard to case, on the program's tables and the plant's.
    QString out = shell(file, "SELECT LOGIN_ID FROM tSYS_USER_LOGIN WHERE LOGIN_ID = 'CLERK';\n"
                              "ATTACH '" + QDir(dir.path()).filePath("ZQ.sqlite") + "' AS ZQ;\n"
                              "SELECT SHIP_LOT_NO FROM ZQ.tZQ_FG_INVENTORY WHERE SHIP_LOT_NO = 'kz2600001a';\n",
                        &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    EXPECT_EQ(out, "clerk\nKZ2600001A\n");

    out = shell(file, "UPDATE tQA2_DIMENSION_MASTER SET NAME = 'B12X' WHERE code = 'kz-s';\n"
                      "INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, IS_ACTIVE) VALUES ('shift', 'Night Shift', 1);\n"
                      "SELECT changes();\n",
                &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    // The unique key holds against another letter case.
    out = shell(file, "INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, NAME, IS_ACTIVE) VALUES ('SHIFT', 'Twice', 1);\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(out.contains("UNIQUE")) << out.toStdString();

    cINI ini;
    ini.setFileName(QDir(dir.path()).filePath("vesk.ini"));
    auto db = createDatabase(readSettings(ini), dir.path());
    EXPECT_EQ(db->scalar("SELECT NAME FROM tQA2_DIMENSION_MASTER WHERE code = ?", {"KZ-S"}).toString(), "B12X");
    EXPECT_EQ(db->scalar("SELECT NAME FROM tSYS_USER_LOGIN WHERE LOGIN_ID = ?", {"Shift "}).toString(), "Night Shift");
}

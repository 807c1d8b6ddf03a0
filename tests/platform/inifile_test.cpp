/*
 * Checks cINI against files the test writes. GetValue matches sections and keys without regard to
 * case, trims the blanks around a value, keeps the first of duplicate keys, cuts a value to 99
 * characters and returns an empty string for a missing file, section or key. SetValue replaces an
 * existing key, or adds a new key or section, while keeping the lines before it, a leading comment
 * included.
 */
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vesk::cINI;

namespace {

// Writes the bytes exactly as given, CRLF line ends included, to vesk.ini in the temporary folder
// and returns that path for setFileName.
QString writeIni(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("vesk.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

TEST(SettingsFile, ReadsValuesWithProfileFileRules)
{
    QTemporaryDir dir;
    // 120 characters, longer than the 99 a read value keeps, so the cut shows.
    const QByteArray longValue(120, 'x');
    cINI ini;
    // [Other] repeats HostName with another value, so a lookup in [Database] must not reach past
    // its own section.
    ini.setFileName(writeIni(dir, "[Database]\r\nHostName = srv01 \r\nPassword=a;b\r\n\r\n[linkedserver]\r\nschema=MESDB.dbo.\r\n"
                                  "[FillLot]\r\nField1=" + longValue + "\r\nField1=second\r\n[Other]\r\nHostName=wrong\r\n"));

    // Each case gives the section and key to look up and the text expected back.
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"Database", "HostName", "srv01"},             // blanks around the value go
        {"DATABASE", "hostname", "srv01"},             // section and key ignore case
        {"Database", "Password", "a;b"},               // used as read
        {"LinkedServer", "Schema", "MESDB.dbo."},
        {"FillLot", "Field1", QString(99, u'x')},      // cut to 99 characters, first key wins
        {"Database", "User", ""},                      // missing key
        {"Missing", "HostName", ""},                   // missing section
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetValue(QLatin1String(c.section), QLatin1String(c.key)), c.expected) << c.section << "/" << c.key;
}

TEST(SettingsFile, MissingFileReadsEmpty)
{
    cINI ini;
    ini.setFileName(QStringLiteral("/nonexistent/folder/vesk.ini"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Database"), QStringLiteral("HostName")), QString());
}

TEST(SettingsFile, SetValueReplacesOrAddsAndKeepsTheRest)
{
    QTemporaryDir dir;
    cINI ini;
    ini.setFileName(writeIni(dir, "; comment\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    // The lowercase "a" and uppercase "X" name the existing x under [A], so its value is replaced
    // rather than a second key added.
    ini.SetValue(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    ini.SetValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    // [C] does not exist yet, so the section is added along with its key.
    ini.SetValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("10"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("A"), QStringLiteral("z")), QStringLiteral("3"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("B"), QStringLiteral("y")), QStringLiteral("2"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("C"), QStringLiteral("w")), QStringLiteral("4"));
    QFile f(ini.FileName());
    f.open(QIODevice::ReadOnly);
    // The comment and the [A] header still lead the file after all three writes.
    EXPECT_TRUE(f.readAll().startsWith("; comment\r\n[A]\r\n"));
}

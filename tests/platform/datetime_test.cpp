// The one decoder of dates and times read from either engine.
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk::db;

namespace {

// One row of the table: a value as a driver could hand it, the text forms the decoder may accept,
// and the result expected, where empty means null or undecodable.
struct DecodeCase {
    QVariant value;
    DateTexts texts;
    std::optional<DateTime> expected;
};

// Time parts left out are zero, so at(2015, 11, 18) is 2015-11-18 00:00:00.000, the same as a date
// with no time.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTime{QDate(y, mo, d), QTime(h, mi, s, ms)};
}

// Labels a failed case with its variant's type, or "null" when there is none, and its text, so the
// message points at the row that broke.
std::string describe(const QVariant& v)
{
    return (QString::fromLatin1(v.typeName() ? v.typeName() : "null") + QStringLiteral(" '") + v.toString() +
            QStringLiteral("'"))
        .toStdString();
}

TEST(DateTimeDecoder, FormsOfBothEnginesNullAndGarbage)
{
    // Database accepts only the forms the engines store. AlsoEntered also accepts the day-first
    // forms users type, such as "18/11/2015" and "25-Nov-2015".
    constexpr DateTexts db = DateTexts::Database;
    constexpr DateTexts typed = DateTexts::AlsoEntered;
    const std::optional<DateTime> none;
    // The table pins the rules. Fractions past milliseconds are cut, not rounded, so ".999999999"
    // gives 999. A single digit counts as tenths, so ".5" gives 500. Ten fraction digits, 24:00
    // and February 29 of 2015 are refused. A two-digit year of 29 means 2029 and 30 means 1930.
    const DecodeCase cases[] = {
        // the embedded engine's text
        {QStringLiteral("2015-11-18"), db, at(2015, 11, 18)},
        {QStringLiteral("2015-11-18 15:04:05"), db, at(2015, 11, 18, 15, 4, 5)},
        {QStringLiteral("2015-11-18 15:04"), db, at(2015, 11, 18, 15, 4)},
        {QStringLiteral("2015-11-18T15:04:05.250"), db, at(2015, 11, 18, 15, 4, 5, 250)},
        {QStringLiteral("2015-11-18 15:04:05.5"), db, at(2015, 11, 18, 15, 4, 5, 500)},
        {QStringLiteral("  2015-11-18 15:04:05 "), db, at(2015, 11, 18, 15, 4, 5)},
        {QByteArray("2016-02-29"), db, at(2016, 2, 29)},
        // SQL Server through ODBC: typed values, or text where the driver
        // does not know the type (datetime2, datetime, smalldatetime, date)
        {QDateTime(QDate(2015, 11, 18), QTime(15, 4, 5, 123)), db, at(2015, 11, 18, 15, 4, 5, 123)},
        {QDateTime(QDate(2015, 11, 18), QTime(0, 0)), db, at(2015, 11, 18)},
        {QDate(2015, 11, 18), db, at(2015, 11, 18)},
        {QStringLiteral("2015-11-18 15:04:05.1234567"), db, at(2015, 11, 18, 15, 4, 5, 123)},
        {QStringLiteral("2015-11-18 15:04:05.999999999"), db, at(2015, 11, 18, 15, 4, 5, 999)},
        {QStringLiteral("2015-11-18 15:04:05.123"), db, at(2015, 11, 18, 15, 4, 5, 123)},
        {QStringLiteral("2015-11-18 15:04:00"), db, at(2015, 11, 18, 15, 4)},
        {QStringLiteral("2015-11-18 00:00:00.000"), db, at(2015, 11, 18)},
        // Null in every shape
        {QVariant(), db, none},
        {QVariant(QMetaType(QMetaType::QDateTime)), db, none},
        {QVariant(QMetaType(QMetaType::QString)), db, none},
        {QStringLiteral(""), typed, none},
        {QStringLiteral("   "), typed, none},
        // garbage and impossible dates or times
        {QStringLiteral("not a date"), typed, none},
        {QStringLiteral("2015-13-01"), db, none},
        {QStringLiteral("2015-02-29"), db, none},
        {QStringLiteral("2015-11-18 24:00:00"), db, none},
        {QStringLiteral("2015-11-18 15:60"), db, none},
        {QStringLiteral("2015-11-18 15:04:05."), db, none},
        {QStringLiteral("2015-11-18 15:04:05.1234567890"), db, none},
        {QStringLiteral("2015-11-18 15:4"), db, none},
        {QStringLiteral("2015-11-18 garbage"), db, none},
        {QStringLiteral("2015-11-18X15:04"), db, none},
        {QStringLiteral("20151118"), typed, none},
        {QStringLiteral("2015-1-18"), typed, none},
        {QVariant(20151118), typed, none},
        {QVariant(42.5), typed, none},
        // day-first texts that windows stored and users type: only when asked for
        {QStringLiteral("25-Nov-2015"), db, none},
        {QStringLiteral("18/11/2015"), db, none},
        {QStringLiteral("25-Nov-2015"), typed, at(2015, 11, 25)},
        {QStringLiteral("5-jan-2016"), typed, at(2016, 1, 5)},
        {QStringLiteral("25-NOV-2015 15:04:05"), typed, at(2015, 11, 25, 15, 4, 5)},
        {QStringLiteral("25-Nov-15"), typed, at(2015, 11, 25)},
        {QStringLiteral("25-Nov-29"), typed, at(2029, 11, 25)},
        {QStringLiteral("25-Nov-30"), typed, at(1930, 11, 25)},
        {QStringLiteral("18/11/2015"), typed, at(2015, 11, 18)},
        {QStringLiteral("18/11/2015 15:04:05"), typed, at(2015, 11, 18, 15, 4, 5)},
        {QStringLiteral("1/2/2015 9:05:07"), typed, at(2015, 2, 1, 9, 5, 7)},
        {QStringLiteral("2015-11-18 15:04:05"), typed, at(2015, 11, 18, 15, 4, 5)},
        {QStringLiteral("31/02/2015"), typed, none},
        {QStringLiteral("11/18/2015"), typed, none},
        {QStringLiteral("25-Foo-2015"), typed, none},
        {QStringLiteral("25-Nov-201"), typed, none},
        {QStringLiteral("18/11/2015 15:04:05.250"), typed, none},
        {QStringLiteral("18/11/2015 garbage"), typed, none},
    };
    for (const DecodeCase& c : cases) {
        const auto got = decodeDateTime(c.value, c.texts);
        // Checks presence first, so a case whose sides disagree stops before the expected value is
        // dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << describe(c.value);
        if (got) {
            // Date and time are compared apart, so a failure shows which half differs.
            EXPECT_EQ(got->date, c.expected->date) << describe(c.value);
            EXPECT_EQ(got->time, c.expected->time) << describe(c.value);
        }
    }
}

// Round trip through an SQLite file in a temporary folder. Row one binds a QDateTime and a QDate;
// row two stores SQLite's own datetime() text and a NULL day.
TEST(DateTimeDecoder, ValuesBoundToTheEmbeddedEngineReadBackAsBound)
{
    QTemporaryDir dir;
    ConnectionConfig config;
    config.driver = Driver::Sqlite;
    config.sqliteFile = dir.filePath(QStringLiteral("main.sqlite"));
    config.createMissingFiles = true;
    Database db(config, makeSqliteDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    // The identity ID makes ORDER BY ID return the rows in insert order.
    createMissingTables(db, {Table{"tSTAMP", {identity("ID"), dateTime("STAMP"), date("DAY")}, {}}}, QString());
    const QDateTime stamp(QDate(2026, 12, 14), QTime(8, 5, 9));
    db.exec(QStringLiteral("INSERT INTO tSTAMP (STAMP, DAY) VALUES (?, ?)"), {stamp, QDate(2026, 12, 20)});
    db.exec(QStringLiteral("INSERT INTO tSTAMP (STAMP, DAY) VALUES (datetime('2026-12-14 08:05:09'), NULL)"));
    const RowSet rs = db.query(QStringLiteral("SELECT STAMP, DAY FROM tSTAMP ORDER BY ID"));
    ASSERT_EQ(rs.size(), 2);
    for (int r = 0; r < 2; ++r) {
        const auto got = decodeDateTime(rs.value(r, 0));
        ASSERT_TRUE(got.has_value());
        // Both forms must decode to the same local moment that was bound.
        EXPECT_EQ(got->toLocal(), stamp);
    }
    // The bound QDate reads back as midnight of that day, and the NULL day decodes to no value.
    EXPECT_EQ(decodeDateTime(rs.value(0, 1)), at(2026, 12, 20));
    EXPECT_FALSE(decodeDateTime(rs.value(1, 1)).has_value());
}

} // namespace

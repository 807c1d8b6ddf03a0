/*
 * Checks the shared helpers one by one: rounding up to a 32-bit whole number, turning text into a
 * null or trimmed value, writing one error-log row, listing and looking up customers, and reading
 * the server clock, each on a fresh test database where one is needed.
 */
#include "frame/shared_procedures.h"

#include "platform/errors.h"
#include "support/test_db.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vesk;

TEST(RoundUp, IsTheCeilingAsA32BitWholeNumber)
{
    const struct {
        double in;
        qint32 out;
    } cases[] = {{2, 2}, {2.1, 3}, {2.9, 3}, {0, 0}, {-2.5, -2}, {-2.9, -2}, {-0.5, 0}, {2147483647.0, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundUp(c.in), c.out) << c.in;
    // 2147483647.5 rounds up to 2147483648, one past the qint32 maximum, so it throws, and so does
    // infinity.
    EXPECT_THROW(RoundUp(2147483647.5), VeskError);
    EXPECT_THROW(RoundUp(std::numeric_limits<double>::infinity()), VeskError);
}

TEST(NullIfEmpty, OnlyTheEmptyTextIsNull)
{
    EXPECT_TRUE(NullIfEmpty("").isNull());
    // Blanks only trim to an empty but non-null string.
    EXPECT_EQ(NullIfEmpty("   "), QVariant(QString("")));
    EXPECT_EQ(NullIfEmpty("  a b "), QVariant(QString("a b")));
}

TEST(ErrorLog, WritesOneRowWithTheCallersValues)
{
    test::TestDb t;
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 30, 5));
    // The quote in the user id must reach the row unchanged.
    WriteErrorLog(t.db(), when, "SR26120000000001", "3", "Duplicated Box ID Scanned!\r\nError log created.", "o'neil");
    const auto rows = t.db().query("SELECT ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID FROM tQA2_ERROR_MASTER");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "ERROR_DATE"), "2026-12-14 09:30:05");
    EXPECT_EQ(rows.text(0, "SHIP_NO"), "SR26120000000001");
    EXPECT_EQ(rows.text(0, "OUTER_BOX"), "3");
    EXPECT_EQ(rows.text(0, "ERROR_MSG"), "Duplicated Box ID Scanned!\r\nError log created.");
    EXPECT_EQ(rows.text(0, "USER_ID"), "o'neil");
}

TEST(Customers, ListAndLookup)
{
    test::TestDb t;
    // The customer master's name comes from the database dialect rather than being written here.
    const QString master = t.db().dialect().zqObject("tzq_customer_master");
    for (const auto& c : {QStringList{"KZ", "Kay Zed", "USD"}, QStringList{"O'BR", "O'Brien", "EUR"}, QStringList{"AB", "Ab", "MYR"}})
        t.db().exec("INSERT INTO " + master + " (cust_id, cust_name, currency_code) VALUES (?, ?, ?)", {c[0], c[1], c[2]});

    // Ids come back sorted by id, whatever order they were inserted in.
    EXPECT_EQ(CustomerIds(t.db()), (QStringList{"AB", "KZ", "O'BR"}));

    const auto info = GetCustomerInfo(t.db(), "O'BR");
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.text(0, "cust_name"), "O'Brien");
    EXPECT_EQ(info.text(0, "currency_code"), "EUR");
    EXPECT_TRUE(GetCustomerInfo(t.db(), "nobody").isEmpty());
}

TEST(ServerDate, ComesFromTheDatabase)
{
    test::TestDb t;
    const QDateTime d = GetServerDate(t.db());
    EXPECT_TRUE(d.isValid());
    // Allows five seconds between the database clock and the local one.
    EXPECT_LE(qAbs(d.secsTo(QDateTime::currentDateTime())), 5);
}

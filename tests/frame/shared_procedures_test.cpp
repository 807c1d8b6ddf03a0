#include "frame/shared_procedures.h"

#include "platform/errors.h"
#include "support/test_db.h"

#include <QComboBox>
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
    EXPECT_THROW(RoundUp(2147483647.5), VeskError);
    EXPECT_THROW(RoundUp(std::numeric_limits<double>::infinity()), VeskError);
}

TEST(NewPickingListNo, CountsThePickingListsOfTheMonthOverAllInvoices)
{
    test::TestDb t;
    const QDate today(2026, 12, 14);
    EXPECT_EQ(NewPickingListNo(t.db(), today), "P261200001"); // first of the month

    auto add = [&](const QString& plNo) { t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {plNo}); };
    add("INV000001P261200007");
    add("INV000777P261200012"); // another invoice: the sequence is shared
    add("INV000001P261100098"); // another month does not count
    add("INV000001P251200099"); // nor the same month of another year
    EXPECT_EQ(NewPickingListNo(t.db(), today), "P261200013"); // highest as a number, plus one
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2026, 11, 3)), "P261100099");
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2027, 1, 1)), "P270100001");

    add("INV000001P261200041");
    EXPECT_EQ(NewPickingListNo(t.db(), today), "P261200042");
}

TEST(NewPickingListNo, RefusesToRunPast99999InAMonth)
{
    test::TestDb t;
    t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {"INV000001P261299998"});
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2026, 12, 1)), "P261299999");
    t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {"INV000001P261299999"});
    try {
        NewPickingListNo(t.db(), QDate(2026, 12, 1));
        FAIL() << "no error";
    } catch (const VeskError& e) {
        EXPECT_TRUE(e.text().contains("99999"));
    }
}

TEST(NullIfEmpty, OnlyTheEmptyTextIsNull)
{
    EXPECT_TRUE(NullIfEmpty("").isNull());
    EXPECT_EQ(NullIfEmpty("   "), QVariant(QString("")));
    EXPECT_EQ(NullIfEmpty("  a b "), QVariant(QString("a b")));
}

TEST(ErrorLog, WritesOneRowWithTheCallersValues)
{
    test::TestDb t;
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 30, 5));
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
    const QString master = t.db().dialect().zqObject("tzq_customer_master");
    for (const auto& c : {QStringList{"KZ", "Kay Zed", "USD"}, QStringList{"O'BR", "O'Brien", "EUR"}, QStringList{"AB", "Ab", "MYR"}})
        t.db().exec("INSERT INTO " + master + " (cust_id, cust_name, currency_code) VALUES (?, ?, ?)", {c[0], c[1], c[2]});

    QComboBox combo;
    combo.addItem("stale");
    FillCustomerCombo(t.db(), &combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{"AB", "KZ", "O'BR"}));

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
    EXPECT_LE(qAbs(d.secsTo(QDateTime::currentDateTime())), 5);
}

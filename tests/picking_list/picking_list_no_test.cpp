/*
 * Checks that NewPickingListNo builds a month's number from "P", the date as yyMM and a five-digit
 * sequence, taking the highest number of that month across all invoices' picking lists. It also
 * checks that a VeskError is raised once the sequence would pass 99999.
 */
#include "picking_list/picking_list_no.h"

#include "platform/errors.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using namespace vesk;
using picking_list::NewPickingListNo;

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
    // Under 2612 the stored sequences are 00007 and 00012, so 00013 follows; the 2611 and 2512
    // rows are passed over.
    EXPECT_EQ(NewPickingListNo(t.db(), today), "P261200013"); // highest as a number, plus one
    // November 2026 holds only 00098, giving 00099; January 2027 holds none, so it starts at
    // 00001.
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2026, 11, 3)), "P261100099");
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2027, 1, 1)), "P270100001");

    add("INV000001P261200041");
    EXPECT_EQ(NewPickingListNo(t.db(), today), "P261200042");
}

TEST(NewPickingListNo, RefusesToRunPast99999InAMonth)
{
    test::TestDb t;
    t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {"INV000001P261299998"});
    // With 99998 stored the next is 99999; once 99999 exists no number is left, so the call must
    // throw and its text must name the limit.
    EXPECT_EQ(NewPickingListNo(t.db(), QDate(2026, 12, 1)), "P261299999");
    t.db().exec("INSERT INTO tQA2_PL_MASTER (pl_no) VALUES (?)", {"INV000001P261299999"});
    try {
        NewPickingListNo(t.db(), QDate(2026, 12, 1));
        FAIL() << "no error";
    } catch (const VeskError& e) {
        EXPECT_TRUE(e.text().contains("99999"));
    }
}

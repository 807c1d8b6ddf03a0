// The FGI QA2 summary's statement takes each shipment's last outer box and
// quantity from one grouped pass over the shipments its criteria can list;
// it returns exactly the rows, in the same order, of the statement with a
// look-up per row that it replaces.
#include "platform/db/database.h"
#include "qa2_fixture.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"
#include "support/statement_rows.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

// The statement with a look-up per row: the last outer box, the quantity and
// the error mark asked again for every scanned row.
QString lookupPerRowSelect(const db::Dialect&)
{
    return QStringLiteral("SELECT A.SHIP_NO AS SHIPID, A.CREATE_DATE AS COMPLETEDATE, B.INVOICE_NO AS INVOICE, "
                          "B.PA_SHIP_DATE AS SHIPDATE, B.PA_DEVICE_TYPE AS DEVICETYPE, "
                          "B.PA_TOTAL_ORDER_QTY AS ORDERQTY, "
                          "(SELECT MAX(OUTER_BOX) FROM tQA2_QA2_DETAILS DTL WHERE DTL.ship_no=A.ship_no) AS OUTERBOX, "
                          "(SELECT SUM(QTY) FROM tQA2_QA2_DETAILS DTL WHERE DTL.ship_no=A.ship_no) AS QTY, "
                          "SCAN_BY AS SCANBY, "
                          "CASE  WHEN (SELECT COUNT(*) FROM tQA2_ERROR_MASTER ERROR WHERE ERROR.SHIP_NO=A.SHIP_NO) > 0 THEN 'Y' "
                          "Else 'N' END AS ERROR "
                          "FROM tQA2_QA2_DETAILS A "
                          "INNER JOIN tQA2_PACKING_ADVICE_MASTER B ON A.SHIP_NO = B.SHIP_NO "
                          "WHERE 1 =1");
}

QDateTime at(int day, int h, int m, int s)
{
    return QDateTime(QDate(2015, 11, day), QTime(h, m, s));
}

QStringList rowsOf(db::Database& db, const db::BoundStatement& q)
{
    return test::statementRows(db, q.sql, q.params);
}

} // namespace

TEST(FgiQa2Statement, ReturnsTheRowsOfTheLookupPerRow)
{
    test::TestDb t;
    db::Database& db = t.db();
    // A: boxes 1 to 10 over two days by two operators; the first rows of the
    // first day tie on their stamp; an error logged. Some of its rows went
    // in under its number in small letters.
    QList<test::ScanRow> a;
    for (int box = 1; box <= 10; ++box) {
        const bool late = box >= 9;
        a << test::ScanRow{box, QStringLiteral("IBA%1").arg(box), QStringLiteral("LOTA"), 100 + box,
                           box % 2 ? QStringLiteral("OP2") : QStringLiteral("OP1"), late ? at(2, 8, 0, 0) : at(1, 9, 0, 0)};
    }
    test::addShipment(db, QStringLiteral("SR-A"), QStringLiteral("INV-A"), a);
    db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                           "VALUES ('sr-a', 9, 'IBA9B', 'LOTA', 7, 'OP3', ?)"),
            {at(2, 7, 0, 0)});
    test::addError(db, QStringLiteral("SR-A"), QStringLiteral("3"), QStringLiteral("Overpack!"), at(1, 8, 0, 0));
    test::addError(db, QStringLiteral("SR-A"), QStringLiteral("4"), QStringLiteral("Overpack!"), at(1, 8, 5, 0));
    // B: one box, no error. C: its rows only on the first day. No advice:
    // scanned, never listed.
    test::addShipment(db, QStringLiteral("SR-B"), QStringLiteral("INV-B"),
                      {{1, QStringLiteral("IBB1"), QStringLiteral("LOTB"), 40, QStringLiteral("OP1"), at(2, 23, 59, 59)}});
    test::addShipment(db, QStringLiteral("SR-C"), QStringLiteral("INV-C"),
                      {{2, QStringLiteral("IBC2"), QStringLiteral("LOTC"), 5, QStringLiteral("OP4"), at(1, 10, 0, 0)},
                       {1, QStringLiteral("IBC1"), QStringLiteral("LOTC"), 6, QStringLiteral("OP5"), at(1, 10, 0, 0)}});
    test::addError(db, QStringLiteral("SR-C"), QStringLiteral("1"), QStringLiteral("Invalid Box ID!"), at(1, 9, 0, 0));
    // D: scanned on the first day; its last box went in on the third under
    // its number in small letters, the only row of that day.
    test::addShipment(db, QStringLiteral("SR-D"), QStringLiteral("INV-D"),
                      {{1, QStringLiteral("IBD1"), QStringLiteral("LOTD"), 20, QStringLiteral("OP6"), at(1, 11, 0, 0)},
                       {2, QStringLiteral("IBD2"), QStringLiteral("LOTD"), 30, QStringLiteral("OP6"), at(1, 11, 5, 0)}});
    db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                           "VALUES ('sr-d', 3, 'IBD3', 'LOTD', 40, 'OP7', ?)"),
            {at(3, 6, 0, 0)});
    db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                           "VALUES ('SR-NONE', 1, 'IBN1', 'LOTN', 1, 'OP1', ?)"),
            {at(1, 9, 0, 0)});

    const PrintDialogDescriptor grouped = printFGIQA2Dialog();
    PrintDialogDescriptor perRow = grouped;
    perRow.select = fixedSelect(lookupPerRowSelect);
    const QDate nov1(2015, 11, 1);
    const QDate nov2(2015, 11, 2);
    struct Case {
        const char* what;
        Criteria criteria;
        int rows; // besides the column names
    };
    const QDate nov3(2015, 11, 3);
    const Case cases[] = {
        {"every shipment", {{QString()}, false, {}, {}}, 17},
        {"one shipment", {{QStringLiteral("SR-A")}, false, {}, {}}, 11},
        {"the number in small letters", {{QStringLiteral("sr-a")}, false, {}, {}}, 11},
        {"the number in mixed letters", {{QStringLiteral("Sr-D")}, false, {}, {}}, 3},
        {"a shipment without advice", {{QStringLiteral("SR-NONE")}, false, {}, {}}, 0},
        {"the second day", {{QString()}, true, nov2, nov2}, 4},
        {"the first day", {{QString()}, true, nov1, nov1}, 12},
        {"the third day: one row under the small letters", {{QString()}, true, nov3, nov3}, 1},
        {"the first three days", {{QString()}, true, nov1, nov3}, 17},
        {"one shipment on the second day", {{QStringLiteral("SR-A")}, true, nov2, nov2}, 3},
        {"the small letters on the third day", {{QStringLiteral("sr-d")}, true, nov3, nov3}, 1},
        {"the capitals on the third day", {{QStringLiteral("SR-D")}, true, nov3, nov3}, 1},
        {"a day without scans", {{QString()}, true, QDate(2015, 10, 31), QDate(2015, 10, 31)}, 0},
        {"the range the wrong way round", {{QString()}, true, nov3, nov1}, 0},
    };
    for (const Case& c : cases) {
        const db::BoundStatement reference = composeQuery(perRow, c.criteria, db.dialect());
        const db::BoundStatement statement = composeQuery(grouped, c.criteria, db.dialect());
        ASSERT_NE(statement.sql, reference.sql) << c.what;
        const QStringList expected = rowsOf(db, reference);
        const QStringList rows = rowsOf(db, statement);
        EXPECT_EQ(rows.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << c.what;
        EXPECT_EQ(rows.size() - 1, c.rows) << c.what;
    }
    // The line of A: box 10 is the last, every row counts, the rows that tie
    // on the earliest stamp give the first one's operator.
    const QStringList a1 = rowsOf(db, composeQuery(grouped, {{QStringLiteral("SR-A")}, false, {}, {}}, db.dialect()));
    EXPECT_EQ(a1.value(1).toStdString(),
              "SR-A|2015-11-01 09:00:00|INV-A|2015-11-25|QX-2209 SOIC8|5000|10|1062|OP2|Y");
    // The line of D on its last day: every row of the shipment counts, those
    // of the first day and under the capitals too.
    const QStringList d3 = rowsOf(db, composeQuery(grouped, {{QString()}, true, nov3, nov3}, db.dialect()));
    EXPECT_EQ(d3.value(1).toStdString(), "sr-d|2015-11-03 06:00:00|INV-D|2015-11-25|QX-2209 SOIC8|5000|3|90|OP7|N");
}

// The FGI QA2 summary's statement takes each shipment's last outer box and
// quantity from one grouped pass over the shipments its criteria can list;
// it returns exactly the rows, in the same order, of the statement with a
// look-up per row that it replaces, written out here whole with its own
// criteria, range and order.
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
// the error mark asked again for every scanned row; the ship number as
// typed; the range from the first millisecond of the From day to 23:59:59.000
// of the To day; the shipments by number and each shipment's rows in the
// order they were saved, so that its first row is its earliest scan.
db::BoundStatement lookupPerRow(const QString& shipNo, const QDate& from = QDate(), const QDate& to = QDate())
{
    db::BoundStatement q{QStringLiteral("SELECT A.SHIP_NO AS SHIPID, A.CREATE_DATE AS COMPLETEDATE, B.INVOICE_NO AS INVOICE, "
                                        "B.PA_SHIP_DATE AS SHIPDATE, B.PA_DEVICE_TYPE AS DEVICETYPE, "
                                        "B.PA_TOTAL_ORDER_QTY AS ORDERQTY, "
                                        "(SELECT MAX(OUTER_BOX) FROM tQA2_QA2_DETAILS DTL WHERE DTL.ship_no=A.ship_no) AS OUTERBOX, "
                                        "(SELECT SUM(QTY) FROM tQA2_QA2_DETAILS DTL WHERE DTL.ship_no=A.ship_no) AS QTY, "
                                        "SCAN_BY AS SCANBY, "
                                        "CASE  WHEN (SELECT COUNT(*) FROM tQA2_ERROR_MASTER ERROR WHERE ERROR.SHIP_NO=A.SHIP_NO) > 0 "
                                        "THEN 'Y' Else 'N' END AS ERROR "
                                        "FROM tQA2_QA2_DETAILS A "
                                        "INNER JOIN tQA2_PACKING_ADVICE_MASTER B ON A.SHIP_NO = B.SHIP_NO "
                                        "WHERE 1 =1"),
                         {}};
    if (!shipNo.isEmpty()) {
        q.sql += QStringLiteral(" AND A.SHIP_NO = ? ");
        q.params << shipNo;
    }
    if (from.isValid()) {
        q.sql += QStringLiteral(" AND A.CREATE_DATE BETWEEN ? AND ? ");
        q.params << from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.001")
                 << to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.000");
    }
    q.sql += QStringLiteral(" ORDER BY A.SHIP_NO, A.CREATE_DATE, A.ID");
    return q;
}

QDateTime at(int day, int h, int m, int s)
{
    return QDateTime(QDate(2015, 11, day), QTime(h, m, s));
}

QStringList rowsOf(db::Database& db, const db::BoundStatement& q)
{
    return test::statementRows(db, q.sql, q.params);
}

void addScan(db::Database& db, const QString& shipNo, int box, int qty, const QString& scanBy, const QDateTime& when)
{
    db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                           "VALUES (?, ?, ?, 'LOTX', ?, ?, ?)"),
            {shipNo, box, QStringLiteral("IB-%1-%2").arg(shipNo).arg(box), qty, scanBy, when});
}

} // namespace

TEST(FgiQa2Statement, ReturnsTheRowsOfTheLookupPerRow)
{
    test::TestDb t;
    db::Database& db = t.db();
    // A: boxes 1 to 8 on the first day, all at 09:00 (their stamps tie), by
    // two operators; boxes 9 and 10 on the second day at 08:00. Saved after
    // them, under the number in small letters, a box 9 scanned at 07:00 on
    // the second day: the earliest scan of that day, with the highest id.
    // Two errors logged; box 10 is the greatest by number.
    QList<test::ScanRow> a;
    for (int box = 1; box <= 10; ++box) {
        const bool late = box >= 9;
        a << test::ScanRow{box, QStringLiteral("IBA%1").arg(box), QStringLiteral("LOTA"), 100 + box,
                           box % 2 ? QStringLiteral("OP2") : QStringLiteral("OP1"), late ? at(2, 8, 0, 0) : at(1, 9, 0, 0)};
    }
    test::addShipment(db, QStringLiteral("SR-A"), QStringLiteral("INV-A"), a);
    addScan(db, QStringLiteral("sr-a"), 9, 7, QStringLiteral("OP3"), at(2, 7, 0, 0));
    test::addError(db, QStringLiteral("SR-A"), QStringLiteral("3"), QStringLiteral("Overpack!"), at(1, 8, 0, 0));
    test::addError(db, QStringLiteral("SR-A"), QStringLiteral("4"), QStringLiteral("Overpack!"), at(1, 8, 5, 0));
    // B: one box in the last second of the second day, no error. C: two
    // rows with one stamp on the first day, box 2 saved first; an error.
    test::addShipment(db, QStringLiteral("SR-B"), QStringLiteral("INV-B"),
                      {{1, QStringLiteral("IBB1"), QStringLiteral("LOTB"), 40, QStringLiteral("OP1"), at(2, 23, 59, 59)}});
    test::addShipment(db, QStringLiteral("SR-C"), QStringLiteral("INV-C"),
                      {{2, QStringLiteral("IBC2"), QStringLiteral("LOTC"), 5, QStringLiteral("OP4"), at(1, 10, 0, 0)},
                       {1, QStringLiteral("IBC1"), QStringLiteral("LOTC"), 6, QStringLiteral("OP5"), at(1, 10, 0, 0)}});
    test::addError(db, QStringLiteral("SR-C"), QStringLiteral("1"), QStringLiteral("Invalid Box ID!"), at(1, 9, 0, 0));
    // D: scanned on the first day; its last box went in on the third under
    // its number in small letters, the only row of that day but E's; its
    // error was logged under the small letters too.
    test::addShipment(db, QStringLiteral("SR-D"), QStringLiteral("INV-D"),
                      {{1, QStringLiteral("IBD1"), QStringLiteral("LOTD"), 20, QStringLiteral("OP6"), at(1, 11, 0, 0)},
                       {2, QStringLiteral("IBD2"), QStringLiteral("LOTD"), 30, QStringLiteral("OP6"), at(1, 11, 5, 0)}});
    addScan(db, QStringLiteral("sr-d"), 3, 40, QStringLiteral("OP7"), at(3, 6, 0, 0));
    test::addError(db, QStringLiteral("sr-d"), QStringLiteral("3"), QStringLiteral("Overpack!"), at(3, 5, 0, 0));
    // E: one box at the midnight opening the second day, in no day's range
    // of its own; one a second after the midnight opening the third.
    test::addShipment(db, QStringLiteral("SR-E"), QStringLiteral("INV-E"),
                      {{1, QStringLiteral("IBE1"), QStringLiteral("LOTE"), 11, QStringLiteral("OP8"), at(2, 0, 0, 0)},
                       {2, QStringLiteral("IBE2"), QStringLiteral("LOTE"), 12, QStringLiteral("OP9"), at(3, 0, 0, 1)}});
    // Scanned without a packing advice: never listed.
    addScan(db, QStringLiteral("SR-NONE"), 1, 1, QStringLiteral("OP1"), at(1, 9, 0, 0));

    const PrintDialogDescriptor dialog = printFGIQA2Dialog();
    const QDate oct31(2015, 10, 31);
    const QDate nov1(2015, 11, 1);
    const QDate nov2(2015, 11, 2);
    const QDate nov3(2015, 11, 3);
    struct Case {
        const char* what;
        QString shipNo;
        QDate from;
        QDate to;
        int rows; // besides the column names
    };
    const Case cases[] = {
        {"every shipment", {}, {}, {}, 19},
        {"one shipment", QStringLiteral("SR-A"), {}, {}, 11},
        {"the number in small letters", QStringLiteral("sr-a"), {}, {}, 11},
        {"the number in mixed letters", QStringLiteral("Sr-D"), {}, {}, 3},
        {"a shipment without advice", QStringLiteral("SR-NONE"), {}, {}, 0},
        {"the first day", {}, nov1, nov1, 12},
        {"the second day: not its opening midnight", {}, nov2, nov2, 4},
        {"the third day: one row under the small letters", {}, nov3, nov3, 2},
        {"the first three days", {}, nov1, nov3, 19},
        {"one shipment on the second day", QStringLiteral("SR-A"), nov2, nov2, 3},
        {"the small letters on the third day", QStringLiteral("sr-d"), nov3, nov3, 1},
        {"the capitals on the third day", QStringLiteral("SR-D"), nov3, nov3, 1},
        {"a shipment only at the opening midnight", QStringLiteral("SR-E"), nov2, nov2, 0},
        {"a day without scans", {}, oct31, oct31, 0},
        {"the range the wrong way round", {}, nov3, nov1, 0},
    };
    for (const Case& c : cases) {
        const Criteria criteria{{c.shipNo}, c.from.isValid(), c.from, c.to};
        const QStringList expected = rowsOf(db, lookupPerRow(c.shipNo, c.from, c.to));
        const QStringList rows = rowsOf(db, composeQuery(dialog, criteria, db.dialect()));
        EXPECT_EQ(rows.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << c.what;
        EXPECT_EQ(rows.size() - 1, c.rows) << c.what;
    }

    // The lines the summary prints: the first row of each shipment.
    const auto firstRow = [&](const QString& shipNo, const QDate& from = QDate(), const QDate& to = QDate()) {
        return rowsOf(db, composeQuery(dialog, {{shipNo}, from.isValid(), from, to}, db.dialect())).value(1).toStdString();
    };
    // A: box 10 is the last, every row counts, the rows that tie on the
    // earliest stamp give the first one's operator.
    EXPECT_EQ(firstRow(QStringLiteral("SR-A")), "SR-A|2015-11-01 09:00:00|INV-A|2015-11-25|QX-2209 SOIC8|5000|10|1062|OP2|Y");
    // On the second day A starts at its 07:00 scan, saved after the 08:00 ones.
    EXPECT_EQ(firstRow(QStringLiteral("SR-A"), nov2, nov2),
              "sr-a|2015-11-02 07:00:00|INV-A|2015-11-25|QX-2209 SOIC8|5000|10|1062|OP3|Y");
    // C's tie goes to the row saved first.
    EXPECT_EQ(firstRow(QStringLiteral("SR-C")), "SR-C|2015-11-01 10:00:00|INV-C|2015-11-25|QX-2209 SOIC8|5000|2|11|OP4|Y");
    // D on its last day: every row of the shipment counts, those of the first
    // day and under the capitals too; its error under the small letters.
    EXPECT_EQ(firstRow(QString(), nov3, nov3), "sr-d|2015-11-03 06:00:00|INV-D|2015-11-25|QX-2209 SOIC8|5000|3|90|OP7|Y");
}

// The picking list statement looks up the plant's invoiced rows of each lot
// by their key; it returns exactly the rows, in the same order, of the
// statement that grouped the plant's whole view and joined the groups,
// written out here whole with its own criteria, range, order and statuses.
#include "pl_documents_fixture.h"
#include "reports/picking_list_reports.h"
#include "reports/print_dialog.h"
#include "reports/reports_2012.h"
#include "support/statement_rows.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

// The statement over the plant's whole invoice view, grouped by invoice and
// lot, as the embedded engine of the tests reads it (the plant's objects
// attached as ZQ, its functions under their own names). A lot is OPEN
// without an invoiced row, QTY NOT TALLY-OPEN while its invoiced quantity
// differs from its transfer quantity, else CLOSED; the invoice status holds
// the list's total against the lot's invoiced quantity alike.
QString wholeViewSelect(bool lotIdOnLabel)
{
    return QStringLiteral(
               "select a.id, a.pl_no, a.invoice_no, a.line_item, a.device_type, a.cust_po_no, "
               "a.cust_part_no, a.currency, a.date_order_receive, a.cust_id, a.cust_pl_no, "
               "a.ship_to, a.ship_date, a.total_ship_qty, a.unit_price, a.special_label_req, "
               "a.si_ship_lot_no, a.si_std_qty, a.si_split_qty, a.si_balance_qty, a.combine_instruction, "
               "b.ship_lot_no, b.cust_lot_no, b.date_code, "
               "b.trace_code, b.shelf_no, b.package, b.lead_count, b.open_qty, "
               "b.partial_box_qty, b.ship_transfer_qty, b.balance_qty, b.total_inner_carton, "
               "b.ship_partial_box_qty, b.pack_method, c.ship_qty, b.coo, "
               "a.remark, (a.cust_id || ' PICKLIST REPORT') as title, a.created_by, a.sales_order, "
               "case when c.invoice_no is null then 'OPEN' "
               "when b.ship_transfer_qty <> ifnull(c.ship_qty, 0) and ifnull(c.invoice_no, '') <> '' then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as lot_pl_status, "
               "case when c.invoice_no is null then 'OPEN' "
               "when a.total_ship_qty <> c.ship_qty then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as inv_pl_status%1"
               "from tQA2_PL_MASTER a INNER JOIN tQA2_PL_DETAILS b on a.id = b.pl_id "
               "left outer join (select invoice_no, ship_lot_no, SUM(ship_qty) as ship_qty from ZQ.vZQ_FGI_DETAILS "
               "group by invoice_no, ship_lot_no) c on a.invoice_no = c.invoice_no "
               "and b.ship_lot_no = c.ship_lot_no "
               "where 1 = 1 ")
        .arg(lotIdOnLabel ? QStringLiteral(", CASE WHEN a.cust_id='KX' THEN (CASE WHEN substr(b.ship_lot_no, 10, 1)='C' "
                                           "THEN fx_ZQ_GET_LOTID_ON_LABEL(b.ship_lot_no) ELSE b.trace_code END) "
                                           "ELSE '' END As LOTID_ON_LABEL ")
                          : QStringLiteral(" "));
}

// What the print dialog chose.
struct Chosen {
    QString plNo;
    QString invoiceNo;
    QDate from; // none: no range
    QDate to;
};

// The dialog's statement over the whole view: the boxes as typed, the range
// from the first millisecond of the From day to 23:59:59.000 of the To day,
// the lists by number and line, each list's lots in their saved order.
db::BoundStatement wholeViewQuery(bool lotIdOnLabel, const Chosen& c)
{
    db::BoundStatement q{wholeViewSelect(lotIdOnLabel), {}};
    if (!c.plNo.isEmpty()) {
        q.sql += QStringLiteral(" and a.pl_no = ? ");
        q.params << c.plNo;
    }
    if (!c.invoiceNo.isEmpty()) {
        q.sql += QStringLiteral(" and a.invoice_no = ? ");
        q.params << c.invoiceNo;
    }
    if (c.from.isValid()) {
        q.sql += QStringLiteral(" and a.date_created between ? and ? ");
        q.params << c.from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.001")
                 << c.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.000");
    }
    q.sql += QStringLiteral("ORDER BY a.pl_no, a.line_item, b.id ");
    return q;
}

class PickingListStatement : public test::PlDocuments {};

} // namespace

TEST_F(PickingListStatement, ReturnsTheRowsOfTheStatementOverTheWholeView)
{
    const QDateTime dec1(QDate(2026, 12, 1), QTime(9, 0));
    const QDateTime dec2(QDate(2026, 12, 2), QTime(9, 0));
    // A (total 1550): a lot invoiced in two rows that add up to its transfer
    // quantity, one not invoiced, one invoiced short, one under the invoice
    // and lot in small letters, one without a quantity, one listed twice; the
    // plant's rows of another invoice do not count.
    pickingList(QStringLiteral("PLA"),
                {{"SLA01", 100, 2}, {"SLA02", 200, 2}, {"SLA03", 300, 2}, {"SLA04", 400, 2}, {"SLA05", 500, 2}, {"SLA01", 50, 1}},
                QStringLiteral("KX"), dec1, QStringLiteral("INV-A"));
    invoiced(QStringLiteral("INV-A"), QStringLiteral("SLA01"), 60);
    invoiced(QStringLiteral("INV-A"), QStringLiteral("SLA01"), 40);
    invoiced(QStringLiteral("INV-A"), QStringLiteral("SLA03"), 150);
    invoiced(QStringLiteral("inv-a"), QStringLiteral("sla04"), 400);
    db().exec("INSERT INTO " + db().dialect().zqObject("vZQ_FGI_DETAILS") + " (invoice_no, ship_lot_no) VALUES ('INV-A', 'SLA05')");
    invoiced(QStringLiteral("INV-OTHER"), QStringLiteral("SLA02"), 200);
    // B: every lot invoiced as listed, a day later. C: an empty invoice
    // number that the plant has rows for. D: no invoice number at all.
    pickingList(QStringLiteral("PLB"), {{"SLB01", 100, 2}, {"SLB02", 200, 2}}, QStringLiteral("QUARN"), dec2,
                QStringLiteral("INV-B"));
    invoiced(QStringLiteral("INV-B"), QStringLiteral("SLB01"), 100);
    invoiced(QStringLiteral("INV-B"), QStringLiteral("SLB02"), 200);
    pickingList(QStringLiteral("PLC"), {{"SLC01", 100, 2}}, QStringLiteral("QUARN"), dec2, QStringLiteral("INV-C"));
    db().exec("UPDATE tQA2_PL_MASTER SET invoice_no = '' WHERE pl_no = 'PLC'");
    invoiced(QString(""), QStringLiteral("SLC01"), 70);
    pickingList(QStringLiteral("PLD"), {{"SLD01", 100, 2}}, QStringLiteral("QUARN"), dec2, QStringLiteral("INV-D"));
    db().exec("UPDATE tQA2_PL_MASTER SET invoice_no = NULL WHERE pl_no = 'PLD'");
    // E (total 300), in the last second of the second day: a lot invoiced
    // above its transfer quantity and equal to the list's total, one
    // invoiced in two rows one piece above the total, one invoiced as
    // transferred and below the total, whose label carries the plant's lot
    // id (its tenth character is C).
    pickingList(QStringLiteral("PLE"), {{"SLE01", 100, 2}, {"SLE02", 150, 2}, {"SLE000003C", 50, 1}}, QStringLiteral("KX"),
                QDateTime(QDate(2026, 12, 2), QTime(23, 59, 59)), QStringLiteral("INV-E"));
    invoiced(QStringLiteral("INV-E"), QStringLiteral("SLE01"), 300);
    invoiced(QStringLiteral("INV-E"), QStringLiteral("SLE02"), 200);
    invoiced(QStringLiteral("INV-E"), QStringLiteral("SLE02"), 101);
    invoiced(QStringLiteral("INV-E"), QStringLiteral("SLE000003C"), 50);
    // F: at the midnight opening the second day, in no day's range of its own.
    pickingList(QStringLiteral("PLF"), {{"SLF01", 100, 2}}, QStringLiteral("QUARN"), QDateTime(QDate(2026, 12, 2), QTime(0, 0)),
                QStringLiteral("INV-F"));

    struct Case {
        const char* what;
        Chosen chosen;
        int rows; // besides the column names
    };
    const QDate day1 = dec1.date();
    const QDate day2 = dec2.date();
    const Case cases[] = {
        {"every picking list", {}, 14},
        {"one picking list", {QStringLiteral("PLA")}, 6},
        {"by its invoice in small letters", {QString(), QStringLiteral("inv-a")}, 6},
        {"by its number and invoice", {QStringLiteral("PLB"), QStringLiteral("INV-B")}, 2},
        {"a number and another list's invoice", {QStringLiteral("PLA"), QStringLiteral("INV-B")}, 0},
        {"the empty invoice", {QStringLiteral("PLC")}, 1},
        {"the first day", {QString(), QString(), day1, day1}, 6},
        {"the second day, to its last second", {QString(), QString(), day2, day2}, 7},
        {"a list only at the opening midnight", {QStringLiteral("PLF"), QString(), day2, day2}, 0},
        {"a day without picking lists", {QString(), QString(), QDate(2026, 11, 1), QDate(2026, 11, 1)}, 0},
    };
    const db::Dialect& d = db().dialect();
    for (const bool lotIdOnLabel : {true, false}) {
        const PrintDialogDescriptor dialog = lotIdOnLabel ? printPickingListDialog() : printPickingListDialog2012();
        for (const Case& c : cases) {
            const Criteria criteria{{c.chosen.plNo, c.chosen.invoiceNo}, c.chosen.from.isValid(), c.chosen.from, c.chosen.to};
            const db::BoundStatement q = composeQuery(dialog, criteria, d);
            const db::BoundStatement expected = wholeViewQuery(lotIdOnLabel, c.chosen);
            const QStringList rows = test::statementRows(db(), q.sql, q.params);
            EXPECT_EQ(rows.join(u'\n').toStdString(), test::statementRows(db(), expected.sql, expected.params).join(u'\n').toStdString())
                << c.what << (lotIdOnLabel ? "" : " (2012)");
            EXPECT_EQ(rows.size() - 1, c.rows) << c.what;
        }
        // The windows' print of one picking list.
        for (const char* plNo : {"PLA", "PLC", "PLD", "PLE"}) {
            const db::BoundStatement q = lotIdOnLabel ? pickingListQuery(d, plNo) : pickingListQuery2012(d, plNo);
            EXPECT_EQ(test::statementRows(db(), q.sql, q.params).join(u'\n').toStdString(),
                      test::statementRows(db(), wholeViewSelect(lotIdOnLabel) + "and a.pl_no = ? ORDER BY b.id ", {plNo})
                          .join(u'\n')
                          .toStdString())
                << plNo;
        }
    }
    // The statuses of the lots: added rows tally, short ones do not, a row
    // without a quantity counts as none; a lot invoiced above what was
    // transferred, or above the list's total, does not tally either.
    const auto statuses = [&](const QString& plNo) {
        const db::BoundStatement q = pickingListQuery(d, plNo);
        return test::statementRows(db(), "SELECT ship_lot_no, ship_qty, lot_pl_status, inv_pl_status, LOTID_ON_LABEL FROM (" + q.sql + ") x",
                                   q.params)
            .mid(1)
            .join(u'\n')
            .toStdString();
    };
    EXPECT_EQ(statuses(QStringLiteral("PLA")), "SLA01|100|CLOSED|QTY NOT TALLY-OPEN|T-SLA01\n"
                                               "SLA02|<null>|OPEN|OPEN|T-SLA02\n"
                                               "SLA03|150|QTY NOT TALLY-OPEN|QTY NOT TALLY-OPEN|T-SLA03\n"
                                               "SLA04|400|CLOSED|QTY NOT TALLY-OPEN|T-SLA04\n"
                                               "SLA05|<null>|QTY NOT TALLY-OPEN|CLOSED|T-SLA05\n"
                                               "SLA01|100|QTY NOT TALLY-OPEN|QTY NOT TALLY-OPEN|T-SLA01");
    EXPECT_EQ(statuses(QStringLiteral("PLE")), "SLE01|300|QTY NOT TALLY-OPEN|CLOSED|T-SLE01\n"
                                               "SLE02|301|QTY NOT TALLY-OPEN|QTY NOT TALLY-OPEN|T-SLE02\n"
                                               "SLE000003C|50|CLOSED|QTY NOT TALLY-OPEN|SLE000003");
}

// The picking list statement looks up the plant's invoiced rows of each lot
// by their key; it returns exactly the rows, in the same order, of the
// statement that grouped the plant's whole view and joined the groups.
#include "pl_documents_fixture.h"
#include "reports/picking_list_reports.h"
#include "reports/print_dialog.h"
#include "reports/reports_2012.h"
#include "support/statement_rows.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

// The statement over the plant's whole view, grouped by invoice and lot.
QString wholeViewStatement(const db::Dialect& dialect, bool lotIdOnLabel)
{
    const QString lotId = QStringLiteral(", CASE WHEN a.cust_id='KX' THEN (CASE WHEN %1='C' THEN %2(b.ship_lot_no) ELSE b.trace_code END) "
                                         "ELSE '' END As LOTID_ON_LABEL ")
                              .arg(dialect.substring(QStringLiteral("b.ship_lot_no"), 10, 1),
                                   dialect.zqFunction(QStringLiteral("fx_ZQ_GET_LOTID_ON_LABEL")));
    return QStringLiteral(
               "select a.id, a.pl_no, a.invoice_no, a.line_item, a.device_type, a.cust_po_no, "
               "a.cust_part_no, a.currency, a.date_order_receive, a.cust_id, a.cust_pl_no, "
               "a.ship_to, a.ship_date, a.total_ship_qty, a.unit_price, a.special_label_req, "
               "a.si_ship_lot_no, a.si_std_qty, a.si_split_qty, a.si_balance_qty, a.combine_instruction, "
               "b.ship_lot_no, b.cust_lot_no, b.date_code, "
               "b.trace_code, b.shelf_no, b.package, b.lead_count, b.open_qty, "
               "b.partial_box_qty, b.ship_transfer_qty, b.balance_qty, b.total_inner_carton, "
               "b.ship_partial_box_qty, b.pack_method, c.ship_qty, b.coo, "
               "a.remark, %1 as title, a.created_by, a.sales_order, "
               "case when c.invoice_no is null then 'OPEN' "
               "when b.ship_transfer_qty <> COALESCE(c.ship_qty, 0) and COALESCE(c.invoice_no, '') <> '' then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as lot_pl_status, "
               "case when c.invoice_no is null then 'OPEN' "
               "when a.total_ship_qty <> c.ship_qty then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as inv_pl_status%2"
               "from tQA2_PL_MASTER a INNER JOIN tQA2_PL_DETAILS b on a.id = b.pl_id "
               "left outer join (select invoice_no, ship_lot_no, SUM(ship_qty) as ship_qty from %3 "
               "group by invoice_no, ship_lot_no) c on a.invoice_no = c.invoice_no "
               "and b.ship_lot_no = c.ship_lot_no "
               "where 1 = 1 ")
        .arg(dialect.concat({QStringLiteral("a.cust_id"), QStringLiteral("' PICKLIST REPORT'")}),
             lotIdOnLabel ? lotId : QStringLiteral(" "), dialect.zqObject(QStringLiteral("vZQ_FGI_DETAILS")));
}

class PickingListStatement : public test::PlDocuments {};

} // namespace

TEST_F(PickingListStatement, ReturnsTheRowsOfTheStatementOverTheWholeView)
{
    const QDateTime dec1(QDate(2026, 12, 1), QTime(9, 0));
    const QDateTime dec2(QDate(2026, 12, 2), QTime(9, 0));
    // A: a lot invoiced in two rows that add up, one not invoiced, one short,
    // one under the invoice and lot in small letters, one without a quantity,
    // one listed twice; the plant's rows of another invoice do not count.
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

    struct Case {
        const char* what;
        Criteria criteria;
        int rows; // besides the column names
    };
    const Case cases[] = {
        {"every picking list", {{QString(), QString()}, false, {}, {}}, 10},
        {"one picking list", {{QStringLiteral("PLA"), QString()}, false, {}, {}}, 6},
        {"by its invoice in small letters", {{QString(), QStringLiteral("inv-a")}, false, {}, {}}, 6},
        {"the empty invoice", {{QStringLiteral("PLC"), QString()}, false, {}, {}}, 1},
        {"by the creation day", {{QString(), QString()}, true, dec2.date(), dec2.date()}, 4},
        {"a day without picking lists", {{QString(), QString()}, true, QDate(2026, 11, 1), QDate(2026, 11, 1)}, 0},
    };
    const db::Dialect& d = db().dialect();
    for (const bool lotIdOnLabel : {true, false}) {
        PrintDialogDescriptor keyed = lotIdOnLabel ? printPickingListDialog() : printPickingListDialog2012();
        PrintDialogDescriptor wholeView = keyed;
        wholeView.select = fixedSelect([lotIdOnLabel](const db::Dialect& dialect) { return wholeViewStatement(dialect, lotIdOnLabel); });
        for (const Case& c : cases) {
            const db::BoundStatement q = composeQuery(keyed, c.criteria, d);
            const db::BoundStatement expected = composeQuery(wholeView, c.criteria, d);
            const QStringList rows = test::statementRows(db(), q.sql, q.params);
            EXPECT_EQ(rows.join(u'\n').toStdString(), test::statementRows(db(), expected.sql, expected.params).join(u'\n').toStdString())
                << c.what << (lotIdOnLabel ? "" : " (2012)");
            EXPECT_EQ(rows.size() - 1, c.rows) << c.what;
        }
        // The windows' print of one picking list.
        for (const char* plNo : {"PLA", "PLC", "PLD"}) {
            const db::BoundStatement q = lotIdOnLabel ? pickingListQuery(d, plNo) : pickingListQuery2012(d, plNo);
            EXPECT_EQ(test::statementRows(db(), q.sql, q.params),
                      test::statementRows(db(), wholeViewStatement(d, lotIdOnLabel) + "and a.pl_no = ? ORDER BY b.id ", {plNo}))
                << plNo;
        }
    }
    // The statuses of A's lots: added rows tally, short ones do not, a row
    // without a quantity counts as none.
    const db::BoundStatement a = pickingListQuery(d, QStringLiteral("PLA"));
    QStringList statuses;
    for (const QString& row : test::statementRows(db(), "SELECT ship_lot_no, ship_qty, lot_pl_status, inv_pl_status FROM (" + a.sql + ") x",
                                                   a.params)
                                  .mid(1))
        statuses << row;
    EXPECT_EQ(statuses, (QStringList{"SLA01|100|CLOSED|QTY NOT TALLY-OPEN", "SLA02|<null>|OPEN|OPEN",
                                     "SLA03|150|QTY NOT TALLY-OPEN|QTY NOT TALLY-OPEN", "SLA04|400|CLOSED|QTY NOT TALLY-OPEN",
                                     "SLA05|<null>|QTY NOT TALLY-OPEN|CLOSED", "SLA01|100|QTY NOT TALLY-OPEN|QTY NOT TALLY-OPEN"}));
}

/*
 * Builds the SQL for the QA2 and pack-scan reports and the descriptors of the three shipment print
 * dialogs that run them. Each select ends in an always-true where clause, so a dialog's box
 * clauses and range can follow with AND and the matching order function goes last. qa2ReportQuery
 * and pickListQa2Query instead bind one key straight into a complete statement. The two QA2
 * dialogs start from qa2Layout and differ in window, box clauses, range column and statement. The
 * packing-advice dialog keeps the descriptor's default frame.
 */
#include "reports/shipment_dialogs.h"

#include "reports/packing_advice_report.h"
#include "reports/qa2_report.h"

namespace vesk::reports {

namespace {

// The layout the two QA2 dialogs share: the boxes further right and higher
// than the common arrangement.
PrintDialogDescriptor qa2Layout()
{
    // Fields not set here keep the descriptor's defaults; the two callers add window, caption,
    // boxes, range column, select and order.
    PrintDialogDescriptor d;
    d.firstRowTop = 240;
    d.boxLeft = 1800;
    d.boxWidth = 4335;
    d.rangeCaption = QStringLiteral("COMPLETION DATE:");
    d.pickerName = QStringLiteral("dtpShipDate");
    d.firstPickerIndex = 2;
    d.toLabelLeft = 3960;
    d.toPickerLeft = 4320;
    d.checkLeft = 6240;
    d.checkHeight = 255;
    d.exportBase = QStringLiteral("QA2");
    // A new QA2 report is made for each print, whatever the context.
    d.report = [](const AppContext&) { return std::make_unique<QA2>(); };
    return d;
}

} // namespace

QString qa2Select(const db::Dialect& dialect)
{
    // The text ends in WHERE 1=1 and two blanks, so each appended clause starts with AND. SCAN_BY1
    // is the dialect's concatenation of the scanner with ' on'. The customer ship request is
    // left-joined, so a shipment without one still lists, with its C columns empty.
    return QStringLiteral("SELECT A.SHIP_NO, A.INVOICE_NO, A.PA_SO_NO AS SALES_ORDER, A.PA_LINE AS LINE_ITEM, C.CUST_PART_NO, "
                          "A.PA_DATE, A.PA_SHIP_DATE, C.CUST_PO_NO, A.PA_SHIP_TO AS SHIPTO_CUST, A.PA_CURRENCY AS CURRENCY_CODE, "
                          "A.PA_DEVICE_TYPE AS DEVICE_TYPE, A.PA_TOTAL_ORDER_QTY AS TOTAL_QTY, B.OUTER_BOX, "
                          "B.BOX_ID, B.LOT_NO, B.QTY, B.SCAN_BY, %1 as SCAN_BY1 , B.CREATE_DATE "
                          "FROM tQA2_PACKING_ADVICE_MASTER A INNER JOIN tQA2_QA2_DETAILS B "
                          "ON A.SHIP_NO = B.SHIP_NO "
                          "LEFT OUTER JOIN %2 C "
                          "ON C.SHIP_NO = A.SHIP_NO WHERE 1=1  ")
        .arg(dialect.concat({QStringLiteral("B.SCAN_BY"), QStringLiteral("' on'")}),
             dialect.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
}

QString packScanSelect(const db::Dialect& dialect)
{
    // Rows of the B2B pack scan are saved under the customer picking list
    // number, those of the non-B2B pack scan under the invoice number.
    return packScanStatement(dialect, true);
}

QString packScanStatement(const db::Dialect& dialect, bool invoiceRows)
{
    // QString::arg fills placeholders by number, not by position, so %3 and %4 take the third and
    // fourth arguments though they come first. With invoiceRows false, sales_order is a.cust_po_no
    // and a QA2 row joins only under the customer picking list number. With true, a row saved
    // under the invoice number joins as well.
    return QStringLiteral("select a.cust_pl_no as ship_no, a.invoice_no, %3 as sales_order, a.line_item, a.cust_part_no, "
                          "a.date_order_receive as pa_date, a.ship_date as pa_ship_date, a.cust_po_no, a.ship_to as shipto_cust, "
                          "a.currency as currency_code, "
                          "a.device_type, a.total_ship_qty as total_qty, c.outer_box, "
                          "c.box_id, c.lot_no, c.qty, c.scan_by, %1 as scan_by1, c.create_date "
                          "from tqa2_pl_master a inner join tqa2_packing_advice_master2 b on a.pl_no = b.pl_no "
                          "inner join tqa2_qa2_details c on %4 "
                          "left outer join %2 d "
                          "on d.ship_no = a.cust_pl_no "
                          "where 1 = 1 ")
        .arg(dialect.concat({QStringLiteral("c.scan_by"), QStringLiteral("' on '")}),
             dialect.zqObject(QStringLiteral("tzq_customer_ship_request")),
             invoiceRows ? QStringLiteral("a.sales_order") : QStringLiteral("a.cust_po_no"),
             invoiceRows ? QStringLiteral("(a.cust_pl_no = c.ship_no) or  (a.invoice_no = c.ship_no)")
                         : QStringLiteral("a.cust_pl_no = c.ship_no"));
}

QString qa2Order()
{
    // Within an outer box, B.ID keeps the rows in the order they were saved.
    return QStringLiteral("ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID ");
}

QString packScanOrder()
{
    // The same order, led by the customer picking list number that the statement returns as
    // ship_no.
    return QStringLiteral("ORDER BY A.cust_pl_no, c.OUTER_BOX, c.ID ");
}

db::BoundStatement qa2ReportQuery(const db::Dialect& dialect, const QString& shipNo)
{
    // For example, shipNo S1 gives the select, then AND A.SHIP_NO = ?, then the order, with S1 as
    // the one bound value.
    return {qa2Select(dialect) + QStringLiteral("AND A.SHIP_NO = ? ") + qa2Order(), {shipNo}};
}

db::BoundStatement pickListQa2Query(const db::Dialect& d, PickListKey key, const QString& value)
{
    // The scan windows' own statement: the picking list's customer PO number
    // as the sales order, " on " with its blank, the boxes of the one key.
    const QString column = key == PickListKey::CustPlNo ? QStringLiteral("a.cust_pl_no") : QStringLiteral("a.invoice_no");
    // The chosen column fills both %2 places, so one key both joins the QA2 rows and filters the
    // picking lists. For InvoiceNo the text reads ON a.invoice_no = c.ship_no … WHERE a.invoice_no
    // = ?, with value bound once. It already carries its order, so it takes no further clauses.
    return {QStringLiteral("SELECT a.cust_pl_no AS ship_no, a.invoice_no, a.cust_po_no AS sales_order, a.line_item, a.cust_part_no, "
                           "a.date_order_receive AS pa_date, a.ship_date AS pa_ship_date, a.cust_po_no, a.ship_to AS shipto_cust, "
                           "a.currency AS currency_code, a.device_type, a.total_ship_qty AS total_qty, c.outer_box, "
                           "c.box_id, c.lot_no, c.qty, c.scan_by, %1 AS scan_by1, c.create_date "
                           "FROM tQA2_PL_MASTER a INNER JOIN tQA2_PACKING_ADVICE_MASTER2 b ON a.pl_no = b.pl_no "
                           "INNER JOIN tQA2_QA2_DETAILS c ON %2 = c.ship_no "
                           "LEFT OUTER JOIN %3 d ON d.ship_no = a.cust_pl_no WHERE %2 = ? "
                           "ORDER BY a.cust_pl_no, c.outer_box, c.ID")
                .arg(d.concat({QStringLiteral("c.scan_by"), QStringLiteral("' on '")}), column,
                     d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))),
            {value}};
}

PrintDialogDescriptor printQA2Dialog()
{
    PrintDialogDescriptor d = qa2Layout();
    d.window = QStringLiteral("frmPrintQA2");
    d.caption = QStringLiteral("QEL VESK - PRINT QA2");
    // Each clause begins with AND to follow WHERE 1=1. PT NO tests the left-joined C, so a
    // shipment without a customer ship request never matches a typed part number.
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtshipno"), QStringLiteral("AND A.SHIP_NO = ? ")},
               {QStringLiteral("PT NO:"), QStringLiteral("txtPtno"), QStringLiteral("AND C.CUST_PART_NO = ? ")}};
    // The time each QA2 row was saved.
    d.rangeColumn = QStringLiteral("B.CREATE_DATE");
    d.select = fixedSelect(qa2Select);
    // Within an outer box, the boxes in the order they were scanned.
    d.orderBy = qa2Order();
    return d;
}

PrintDialogDescriptor printPackScanDialog()
{
    PrintDialogDescriptor d = qa2Layout();
    d.window = QStringLiteral("frmPrintPackScan");
    d.caption = QStringLiteral("QEL VESK - PRINT PACK SCAN");
    // SHIP NO compares a.cust_pl_no, the column printed as the ship number, so what is typed
    // matches what the report shows.
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtshipno"), QStringLiteral("AND a.cust_pl_no = ? ")},
               {QStringLiteral("PT NO:"), QStringLiteral("txtPtno"), QStringLiteral("AND A.CUST_PART_NO = ? ")}};
    // C is the QA2 details row here, so the range selects by when each box was saved.
    d.rangeColumn = QStringLiteral("C.CREATE_DATE");
    d.select = fixedSelect(packScanSelect);
    d.orderBy = packScanOrder();
    return d;
}

PrintDialogDescriptor printPackingAdviceDialog()
{
    // The common arrangement of the criteria frame.
    PrintDialogDescriptor d;
    d.window = QStringLiteral("frmPrintPackingAdvice");
    d.caption = QStringLiteral("QEL VESK - PRINT PACKING ADVICE");
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtship"), QStringLiteral("AND A.SHIP_NO = ? ")},
               {QStringLiteral("PT NO:"), QStringLiteral("txtptno"), QStringLiteral(" AND C.CUST_PART_NO = ? ")}};
    d.rangeCaption = QStringLiteral("CREATE DATE:");
    d.pickerName = QStringLiteral("dtpShipDate");
    d.firstPickerIndex = 2;
    // The time the packing advice was first saved, not its ship date.
    d.rangeColumn = QStringLiteral("A.CREATE_DATE");
    d.exportBase = QStringLiteral("PackingAdvice");
    d.select = fixedSelect(packingAdviceSelect);
    d.orderBy = packingAdviceOrder();
    // A new PackingAdvice report is made for each print.
    d.report = [](const AppContext&) { return std::make_unique<PackingAdvice>(); };
    return d;
}

} // namespace vesk::reports

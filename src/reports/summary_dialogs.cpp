#include "reports/summary_dialogs.h"

#include "reports/summary_reports.h"

namespace vesk::reports {

PrintDialogDescriptor pickingListLayout()
{
    PrintDialogDescriptor d;
    d.rangeCaption = QStringLiteral("CREATE DATE:");
    d.pickerName = QStringLiteral("dtpCreateDate");
    d.firstPickerIndex = 0;
    return d;
}

namespace {

// The two FGI summaries: one ship number box in a lower frame, the ship
// date pickers dtpShipDate(2) and (3) on the second row.
PrintDialogDescriptor fgiLayout()
{
    PrintDialogDescriptor d;
    d.height = 2730;
    d.frameTop = 0;
    d.frameHeight = 2175;
    d.toLabelLeft = 3600;
    d.pickerName = QStringLiteral("dtpShipDate");
    d.firstPickerIndex = 2;
    d.buttonsTop = 2280;
    return d;
}

} // namespace

QString plSummarySelect(const db::Dialect&)
{
    return QStringLiteral("select date_created , cust_pl_no, invoice_no, line_item as line, "
                          "pl_no, ship_to, ship_date, device_type, total_ship_qty, "
                          "created_by, cust_po_no  "
                          "from tqa2_pl_master "
                          "where 1 = 1 ");
}

QString paSummarySelect(const db::Dialect&)
{
    return QStringLiteral("select a.date_created , a.pl_no, b.cust_pl_no, b.line_item as line, "
                          "b.invoice_no, b.ship_to, b.ship_date, b.device_type, "
                          "b.total_ship_qty, a.created_by "
                          "from tqa2_packing_advice_master2 a inner join tqa2_pl_master b "
                          "on a.pl_no = b.pl_no "
                          "where 1 = 1 ");
}

QString fgiPackingAdviceSelect(const db::Dialect&)
{
    return QStringLiteral("SELECT CREATE_DATE, SHIP_NO as SHIPID,INVOICE_NO as INVOICE,"
                          " PA_SHIP_DATE AS SHIPDATE, PA_DEVICE_TYPE AS DEVICETYPE,"
                          " PA_TOTAL_ORDER_QTY As ORDERQTY, USER_ID"
                          " FROM tQA2_PACKING_ADVICE_MASTER a WHERE 1=1");
}

QString fgiQa2Statement(const db::Dialect& dialect, const QString& shipments)
{
    // Each shipment's last outer box and quantity come from one pass over
    // the scanned rows, grouped by shipment, rather than from two look-ups
    // for every row; they cover all of the shipment's rows, also those the
    // criteria leave out. The last outer box is the greatest by number, so
    // box 10 comes after 9. The grouped part comes first and is joined to
    // the rows by the condition in the where clause: each of its shipments
    // then finds its rows by their index, whatever the engine's choice.
    return QStringLiteral("SELECT A.SHIP_NO AS SHIPID, A.CREATE_DATE AS COMPLETEDATE, B.INVOICE_NO AS INVOICE, "
                          "B.PA_SHIP_DATE AS SHIPDATE, B.PA_DEVICE_TYPE AS DEVICETYPE, "
                          "B.PA_TOTAL_ORDER_QTY AS ORDERQTY, "
                          "T.OUTERBOX AS OUTERBOX, T.QTY AS QTY, "
                          "A.SCAN_BY AS SCANBY, "
                          "CASE WHEN EXISTS (SELECT 1 FROM tQA2_ERROR_MASTER ERR WHERE ERR.SHIP_NO = A.SHIP_NO) THEN 'Y' "
                          "ELSE 'N' END AS ERROR "
                          "FROM (SELECT DTL.SHIP_NO, MAX(%1) AS OUTERBOX, SUM(DTL.QTY) AS QTY "
                          "FROM tQA2_QA2_DETAILS DTL %2GROUP BY DTL.SHIP_NO) T "
                          "CROSS JOIN tQA2_QA2_DETAILS A "
                          "INNER JOIN tQA2_PACKING_ADVICE_MASTER B ON A.SHIP_NO = B.SHIP_NO "
                          "WHERE A.SHIP_NO = T.SHIP_NO")
        .arg(dialect.toInt(QStringLiteral("DTL.OUTER_BOX")), shipments);
}

db::BoundStatement fgiQa2Select(const PrintDialogDescriptor& d, const Criteria& c, const db::Dialect& dialect)
{
    // The grouped part takes only the shipments the criteria can list: the
    // one typed (compared as the column compares it), or those with a row
    // saved in the range.
    if (!c.boxes.value(0).isEmpty())
        return {fgiQa2Statement(dialect, QStringLiteral("WHERE DTL.SHIP_NO = ? ")), {c.boxes.value(0)}};
    if (c.range) {
        return {fgiQa2Statement(dialect, QStringLiteral("WHERE DTL.SHIP_NO IN (SELECT R.SHIP_NO FROM tQA2_QA2_DETAILS R "
                                                        "WHERE R.CREATE_DATE > ? AND R.CREATE_DATE <= ?) ")),
                rangeBounds(d, c)};
    }
    return {fgiQa2Statement(dialect, QString()), {}};
}

PrintDialogDescriptor printPLSummaryDialog()
{
    PrintDialogDescriptor d = pickingListLayout();
    d.window = QStringLiteral("frmPrintPLSummary");
    d.caption = QStringLiteral("QEL VESK - PRINT PICKING LIST SUMMARY");
    d.boxes = {{QStringLiteral("PL NO:"), QStringLiteral("txtPLNo"), QStringLiteral(" and pl_no = ? ")},
               {QStringLiteral("INVOICE NO:"), QStringLiteral("txtInvoiceNo"), QStringLiteral(" and invoice_no = ? ")}};
    d.rangeColumn = QStringLiteral("date_created");
    d.exportBase = QStringLiteral("PLSummary");
    d.select = fixedSelect(plSummarySelect);
    d.orderBy = QStringLiteral("ORDER BY pl_no ");
    d.report = [](const AppContext&) { return std::make_unique<PLSummary>(); };
    return d;
}

PrintDialogDescriptor printPASummaryDialog()
{
    PrintDialogDescriptor d = pickingListLayout();
    d.window = QStringLiteral("frmPrintPASummary");
    d.caption = QStringLiteral("QEL VESK - PRINT PACKING ADVICE SUMMARY");
    d.boxes = {{QStringLiteral("PL NO:"), QStringLiteral("txtPLNo"), QStringLiteral(" and a.pl_no = ? ")},
               {QStringLiteral("INVOICE NO:"), QStringLiteral("txtInvoiceNo"), QStringLiteral(" and b.invoice_no = ? ")}};
    // The packing advice's own creation day, not its picking list's.
    d.rangeColumn = QStringLiteral("a.date_created");
    d.rangeOfDays = true;
    d.exportBase = QStringLiteral("PASummary");
    d.select = fixedSelect(paSummarySelect);
    d.orderBy = QStringLiteral("ORDER BY a.pl_no ");
    d.report = [](const AppContext&) { return std::make_unique<PASummary>(); };
    return d;
}

PrintDialogDescriptor printFGIPackingAdviceSummaryDialog()
{
    PrintDialogDescriptor d = fgiLayout();
    d.window = QStringLiteral("frmPrintFGIPackingAdviceSummary");
    d.caption = QStringLiteral("QEL VESK - PRINT FGI PACKING ADVICE SUMMARY");
    d.width = 7320;
    d.frameWidth = 7095;
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtship"), QStringLiteral(" AND a.SHIP_NO = ? ")}};
    d.rangeCaption = QStringLiteral("CREATE DATE:");
    // The moment the packing advice was first saved.
    d.rangeColumn = QStringLiteral("a.CREATE_DATE");
    d.exitLeft = 5880;
    d.exportBase = QStringLiteral("FGIPackingAdviceSummary");
    // The Excel file keeps its short name; every file is announced by the
    // name it was written under, and only the PDF's message names the folder.
    d.exportNaming = [](reporting::ExportType type) {
        if (type == reporting::ExportType::Excel)
            return ExportNaming{QStringLiteral("FGIPackinAdviceSummary"), false};
        return ExportNaming{QStringLiteral("FGIPackingAdviceSummary"), type == reporting::ExportType::Pdf};
    };
    d.select = fixedSelect(fgiPackingAdviceSelect);
    d.orderBy = QStringLiteral(" ORDER BY a.SHIP_NO");
    d.report = [](const AppContext&) { return std::make_unique<FGIPackinAdvice>(); };
    return d;
}

PrintDialogDescriptor printFGIQA2Dialog()
{
    PrintDialogDescriptor d = fgiLayout();
    d.window = QStringLiteral("frmPrintFGIQA2");
    d.caption = QStringLiteral("QEL VESK - PRINT FGI QA2  SUMMARY");
    d.boxLeft = 1680;
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtship"), QStringLiteral(" AND A.SHIP_NO = ? ")}};
    d.rangeCaption = QStringLiteral("COMPETED DATE:");
    d.rangeColumn = QStringLiteral("A.CREATE_DATE");
    d.toPickerLeft = 3960;
    d.checkLeft = 5880;
    d.exportListLeft = 4200;
    d.exitLeft = 6000;
    d.exportBase = QStringLiteral("FGIQA2Summary");
    d.select = fgiQa2Select;
    // A shipment's line shows its earliest scan: within a shipment the rows
    // come in the order they were saved.
    d.orderBy = QStringLiteral(" ORDER BY A.SHIP_NO, A.CREATE_DATE, A.ID");
    d.report = [](const AppContext&) { return std::make_unique<FGIQA2>(); };
    return d;
}

} // namespace vesk::reports

/*
 * Gives the 2012 report set its own dialogs, direct prints and picking list summary layout. Each
 * dialog descriptor starts from the common one and replaces only its select, its report factory or
 * both, so the criteria boxes, date range, order and export naming stay shared. The selects are
 * fixed text, and composeQuery still appends the criteria's conditions and the order to them. The
 * direct prints bind one picking list number to a 2012 select and preview a new report; which
 * picking list report is made depends on whether the login is an administrator.
 */
#include "reports/reports_2012.h"

#include "frame/app_state.h"
#include "frame/rights.h"
#include "platform/db/database.h"
#include "platform/reporting/formats.h"
#include "reports/packing_advice2_report.h"
#include "reports/qa2_report.h"
#include "reports/ruled_table.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"

namespace vesk::reports {

std::unique_ptr<reporting::Report> qa2Report2012()
{
    // AsReturned prints PA_DATE in the general date form rather than as DD/MM/YYYY.
    return std::make_unique<QA2>(QA2::PaDate::AsReturned);
}

PrintDialogDescriptor printQA2Dialog2012()
{
    PrintDialogDescriptor d = printQA2Dialog();
    // A lambda, so each run builds a new report; the select, criteria and order stay the common
    // QA2 dialog's.
    d.report = [](const AppContext&) { return qa2Report2012(); };
    return d;
}

QString packScanSelect2012(const db::Dialect& dialect)
{
    return packScanStatement(dialect, false);
}

PrintDialogDescriptor printPackScanDialog2012()
{
    PrintDialogDescriptor d = printPackScanDialog();
    d.select = fixedSelect(packScanSelect2012);
    // The pack-scan dialog prints the same 2012 QA2 report, so its select must supply the fields
    // QA2 declares.
    d.report = [](const AppContext&) { return qa2Report2012(); };
    return d;
}

// ---- picking list summary

PLSummary2012::PLSummary2012()
    : Report(QStringLiteral("PLSummary"))
{
    using namespace reporting;
    declareField(QStringLiteral("DATE_CREATED"), {}, asGeneralDate);
    for (const char* name : {"CUST_PL_NO", "INVOICE_NO", "PL_NO", "SHIP_TO", "SHIP_DATE", "DEVICE_TYPE", "TOTAL_SHIP_QTY",
                             "CREATED_BY", "LINE"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("Picking List Summary");
    l.page = landscape(QPageSize::Legal, 360, 360, 360, 360, 17175);
    // Only the paper follows the printer; the orientation stays landscape.
    l.page.printersPaper = true; // where it is as wide
    l.pageHeader.height = 1425;
    l.pageHeader.add(label(QStringLiteral("QELM - FGI PICKLIST REPORT"), 90, 90, 3600, 360).size(12).bold());
    l.detail.height = 285;
    l.pageFooter.height = 360;
    const QList<RuledColumn> columns = {
        {"CREATED DATE & TIME", 71, 2126, "DATE_CREATED", 71, 2055, nullptr},
        {"SHIP ID", 2197, 1701, "CUST_PL_NO", 2197, 1630, nullptr},
        {"LINE", 3898, 496, "LINE", 3898, 567, nullptr},
        {"INVOICE", 4535, 1347, "INVOICE_NO", 4535, 1347, nullptr},
        {"PICKLIST NO.", 6300, 1620, "PL_NO", 6300, 1620, nullptr},
        {"SHIP TO", 7920, 1260, "SHIP_TO", 7937, 3402, nullptr},
        {"SHIP DATE", 11339, 1133, "SHIP_DATE", 11339, 1133, "dd/MM/yyyy"},
        {"DEVICE TYPE", 12472, 1985, "DEVICE_TYPE", 12472, 1985, nullptr},
        {"SHIP QTY", 14457, 1134, "TOTAL_SHIP_QTY", 14457, 1134, nullptr},
        {"PREPARED BY", 15591, 1511, "CREATED_BY", 15591, 1511, nullptr},
    };
    // Each inner rule falls at the next column's left edge and the last at 17102; the head's list
    // then gains a first edge at 94 and the rows' at 90.
    const QList<int> edges = {2197, 3898, 4535, 6300, 7920, 11339, 12472, 14457, 15591, 17102};
    ruledTable(l, columns, 945, 1417, QList<int>{94} + edges, QList<int>{90} + edges, 17102, 270);
    // The values stand 283 high over the row's rule at 270; the picking list
    // number keeps to the row.
    for (Control& c : l.detail.controls)
        if (c.kind == ControlKind::Field && c.field != QStringLiteral("PL_NO"))
            c.height = 283;
    wholeKey(l.detail, QStringLiteral("PL_NO"));
}

QString plSummarySelect2012(const db::Dialect&)
{
    // The always-true where clause lets the criteria's conditions be appended after it; line_item
    // is renamed so it fills the declared LINE field.
    return QStringLiteral("select date_created , cust_pl_no, invoice_no, line_item as line, "
                          "pl_no, ship_to, ship_date, device_type, total_ship_qty, "
                          "created_by "
                          "from tqa2_pl_master "
                          "where 1 = 1 ");
}

PrintDialogDescriptor printPLSummaryDialog2012()
{
    PrintDialogDescriptor d = printPLSummaryDialog();
    d.select = fixedSelect(plSummarySelect2012);
    d.report = [](const AppContext&) { return std::make_unique<PLSummary2012>(); };
    return d;
}

// ---- packing advice by picking list

QString packingAdvice2Select2012(const db::Dialect& dialect)
{
    return packingAdvice2Statement(dialect, false);
}

db::BoundStatement packingAdvice2Query2012(const db::Dialect& dialect, const QString& plNo)
{
    // The picking list number is a bound value; rows come in picking list order, then by c.id.
    return {packingAdvice2Select2012(dialect) + QStringLiteral("and a.pl_no = ? ORDER BY a.pl_no, c.id "), {plNo}};
}

bool PrintPackingAdvice2_2012(AppContext& ctx, QWidget* parent, const QString& plNo)
{
    PackingAdvice2 report;
    const db::BoundStatement q = packingAdvice2Query2012(ctx.db.dialect(), plNo);
    report.setRecordSource(q.sql, q.params);
    return previewReport(ctx, report, parent);
}

PrintDialogDescriptor printPackingAdvice2Dialog2012()
{
    // Only the select changes; the report factory stays the common dialog's.
    PrintDialogDescriptor d = printPackingAdvice2Dialog();
    d.select = fixedSelect(packingAdvice2Select2012);
    return d;
}

// ---- picking list

PickingList2012::PickingList2012()
    : PickingListReport(QStringLiteral("PickingList"), true, true)
{
}

// Differs from PickingList2012 only in the first flag passed to PickingListReport, false here.
UserPickingList2012::UserPickingList2012()
    : PickingListReport(QStringLiteral("UserPickingList"), false, true)
{
}

std::unique_ptr<reporting::Report> pickingListReport2012For(const QString& loginId)
{
    // Administrators get PickingList2012; every other login gets UserPickingList2012.
    if (rights::isAdministrator(loginId))
        return std::make_unique<PickingList2012>();
    return std::make_unique<UserPickingList2012>();
}

QString pickingListSelect2012(const db::Dialect& dialect)
{
    return pickingListStatement(dialect, false);
}

db::BoundStatement pickingListQuery2012(const db::Dialect& dialect, const QString& plNo)
{
    return {pickingListSelect2012(dialect) + QStringLiteral("and a.pl_no = ? ORDER BY b.id "), {plNo}};
}

bool PrintPickingList2012(AppContext& ctx, QWidget* parent, const QString& plNo)
{
    // The report is chosen by the login at the moment of printing.
    std::unique_ptr<reporting::Report> report = pickingListReport2012For(ctx.state.loginId);
    const db::BoundStatement q = pickingListQuery2012(ctx.db.dialect(), plNo);
    report->setRecordSource(q.sql, q.params);
    return previewReport(ctx, *report, parent);
}

PrintDialogDescriptor printPickingListDialog2012()
{
    PrintDialogDescriptor d = printPickingListDialog();
    d.select = fixedSelect(pickingListSelect2012);
    // The login is read on each run, so one descriptor serves administrators and users alike.
    d.report = [](const AppContext& ctx) { return pickingListReport2012For(ctx.state.loginId); };
    return d;
}

} // namespace vesk::reports

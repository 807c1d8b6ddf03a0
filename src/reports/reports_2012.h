#pragma once

// The 2012 report set: the report queries and layouts where the 2012 edition
// differs from the reference set. What is not here is the reference one.

#include "platform/db/bound_statement.h"
#include "platform/db/dialect.h"
#include "platform/reporting/report.h"
#include "reports/picking_list_reports.h"
#include "reports/print_dialog.h"

#include <memory>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::reports {

// The QA2 report with PA_DATE as the query returns it.
std::unique_ptr<reporting::Report> qa2Report2012();

// frmPrintQA2 with that report.
PrintDialogDescriptor printQA2Dialog2012();
// frmPrintPackScan: the picking list's customer PO number as the sales
// order, and only the QA2 rows saved under its customer picking list number.
PrintDialogDescriptor printPackScanDialog2012();
QString packScanSelect2012(const db::Dialect& dialect);

// The picking list summary without the customer PO number: ten columns on
// a print width of 17175 twips, rows 285 high.
class PLSummary2012 : public reporting::Report {
public:
    PLSummary2012();
};
QString plSummarySelect2012(const db::Dialect& dialect);
PrintDialogDescriptor printPLSummaryDialog2012();

// The packing advice by picking list: every line of the packing advice once,
// with the customer lot number stored on it (no picking list lines joined).
QString packingAdvice2Select2012(const db::Dialect& dialect);
db::BoundStatement packingAdvice2Query2012(const db::Dialect& dialect, const QString& plNo);
bool PrintPackingAdvice2_2012(AppContext& ctx, QWidget* parent, const QString& plNo);
PrintDialogDescriptor printPackingAdvice2Dialog2012();

// The picking list layouts of 2012.
class PickingList2012 : public PickingListReport {
public:
    PickingList2012();
};
class UserPickingList2012 : public PickingListReport {
public:
    UserPickingList2012();
};
std::unique_ptr<reporting::Report> pickingListReport2012For(const QString& loginId);
// The picking list statement without the lot id on the label.
QString pickingListSelect2012(const db::Dialect& dialect);
db::BoundStatement pickingListQuery2012(const db::Dialect& dialect, const QString& plNo);
bool PrintPickingList2012(AppContext& ctx, QWidget* parent, const QString& plNo);
PrintDialogDescriptor printPickingListDialog2012();

} // namespace vesk::reports

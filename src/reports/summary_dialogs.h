#pragma once

#include "reports/print_dialog.h"

namespace vesk::reports {

// The dialogs of the picking-list documents and summaries: the common
// arrangement, picking list and invoice boxes, and the creation date pickers
// dtpCreateDate(0) and (1).
PrintDialogDescriptor pickingListLayout();

// The print dialogs of the four summaries on the Reports menu.
// frmPrintPLSummary: saved picking lists by number, invoice and creation.
PrintDialogDescriptor printPLSummaryDialog();
// frmPrintPASummary: packing advices by picking list by picking list number,
// invoice and the packing advice's creation day.
PrintDialogDescriptor printPASummaryDialog();
// frmPrintFGIPackingAdviceSummary: packing advices by ship request by ship
// number and creation.
PrintDialogDescriptor printFGIPackingAdviceSummaryDialog();
// frmPrintFGIQA2: shipments checked in QA2 or a pack scan that have a
// packing advice, by ship number and the time their rows were saved.
PrintDialogDescriptor printFGIQA2Dialog();

// The summaries' statements up to their where clauses, which the criteria extend.
QString plSummarySelect(const db::Dialect& dialect);
QString paSummarySelect(const db::Dialect& dialect);
QString fgiPackingAdviceSelect(const db::Dialect& dialect);
// The FGI QA2 summary's statement with `shipments` (a where clause on DTL,
// ending in a blank, or empty) inside its grouped part.
QString fgiQa2Statement(const db::Dialect& dialect, const QString& shipments);
// Its select for the criteria: the grouped part holds the shipments they can
// list, with their bound values.
db::BoundStatement fgiQa2Select(const PrintDialogDescriptor& d, const Criteria& c, const db::Dialect& dialect);

} // namespace vesk::reports

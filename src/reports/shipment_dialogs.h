#pragma once

#include "platform/db/bound_statement.h"
#include "reports/print_dialog.h"

namespace vesk::reports {

// The print dialogs of the shipment documents on the Reports menu.
// frmPrintQA2: the QA2 report of ship requests that have a packing advice.
PrintDialogDescriptor printQA2Dialog();
// frmPrintPackScan: the QA2 report of the pack scans of picking lists that
// have a packing advice by picking list.
PrintDialogDescriptor printPackScanDialog();
// frmPrintPackingAdvice: the packing instruction of saved packing advices.
PrintDialogDescriptor printPackingAdviceDialog();

// The QA2 report's statements up to their always-true where clauses, and
// their orders: shipment, outer box, then the boxes as they were saved.
QString qa2Select(const db::Dialect& dialect);
QString qa2Order();
QString packScanSelect(const db::Dialect& dialect);
// The same, or (2012) with the customer PO number as the sales order and the
// rows under the customer picking list number alone.
QString packScanStatement(const db::Dialect& dialect, bool invoiceRows);
QString packScanOrder();

// The QA2 report of the saved boxes of one ship request, by its packing
// advice (QA2, and the B2B pack scan without a picking list, after a save).
db::BoundStatement qa2ReportQuery(const db::Dialect& dialect, const QString& shipNo);

// The QA2 report of the boxes a pack scan saved under a picking list, by
// the picking list's customer picking list number (B2B pack scan with a
// picking list) or its invoice number (non-B2B pack scan), after a save.
enum class PickListKey { CustPlNo, InvoiceNo };
db::BoundStatement pickListQa2Query(const db::Dialect& dialect, PickListKey key, const QString& value);

} // namespace vesk::reports

#pragma once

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

// The QA2 report's statements up to their always-true where clauses.
QString qa2Select(const db::Dialect& dialect);
QString packScanSelect(const db::Dialect& dialect);

} // namespace vesk::reports

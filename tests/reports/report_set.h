#pragma once

// The report set of the reference edition, as the composition root chooses
// it, for tests that build the Reports menu's dialogs themselves.

#include "editions/descriptors.h"
#include "reports/module.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"

namespace vesk::test {

inline Module reportsModule()
{
    using namespace reports;
    return reports::module(editions::quarn_new,
                           {printPackingAdviceDialog, printQA2Dialog, printPackScanDialog, printFGIPackingAdviceSummaryDialog,
                            printFGIQA2Dialog, printPLSummaryDialog, printPASummaryDialog, printPickingListDialog,
                            printPackingAdvice2Dialog});
}

} // namespace vesk::test

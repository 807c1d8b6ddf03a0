/*
 * Builds the reports module: a hook that registers one print dialog window for each descriptor in
 * the report set, and the fixed list of Reports menu items that open those windows.
 */
#include "reports/module.h"

#include "frame/window_registry.h"

namespace vesk::reports {

Module module(const Edition&, const ReportSet& reportSet)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("reports");
    // The report set is captured by value, so the hook can run after the caller's list is gone.
    // Each descriptor function runs once here to read its window name, and again on every factory
    // call, so each dialog that opens gets a freshly built descriptor.
    m.windows = [reportSet](WindowRegistry& registry) {
        for (const auto& descriptor : reportSet)
            registry.add(descriptor().window, [descriptor](AppContext& ctx) { return new PrintDialog(ctx, descriptor()); });
    };
    // The fifth value of each item is a window name, the kind a descriptor's window field holds;
    // for example, printPackingAdvice2Dialog sets frmPrintPackingAdvice2. M::Modal or M::OwnWindow
    // chooses how that window opens.
    m.menuItems = {
        {"&Reports", "Packing Advice", "mnuReportsPackingAdvice", 3, "frmPrintPackingAdvice", M::Modal},
        {"&Reports", "Packing Advice2", "mnuPackingAdvice2", 3, "frmPrintPackingAdvice2", M::Modal},
        {"&Reports", "QA2", "mnuReportsQA2", 4, "frmPrintQA2", M::Modal},
        {"&Reports", "Pack Scan", "mnuPackScan", -1, "frmPrintPackScan", M::OwnWindow},
        {"&Reports", "FGI Packing Advice Summary", "mnuReportsFGIPackingAdvice", 3, "frmPrintFGIPackingAdviceSummary", M::Modal},
        {"&Reports", "FGI QA2 Summary", "mnuReportFGIQA2", 3, "frmPrintFGIQA2", M::Modal},
        {"&Reports", "Print Picking List", "mnuPrintPL", -1, "frmPrintPickingList", M::Modal},
        {"&Reports", "Print Pick List Summary", "mnuPrintPLSummary", -1, "frmPrintPLSummary", M::Modal},
        {"&Reports", "Print Packing Advice Summary", "mnuPASummary", -1, "frmPrintPASummary", M::OwnWindow},
    };
    return m;
}

} // namespace vesk::reports

/*
 * Registers the report print windows under their form names. Each entry is a factory that,
 * whenever it runs, builds a new PrintDialog from the caller's AppContext and one report's dialog
 * description. Apart from the frame's registry, every window here shares that one dialog class.
 */
#include "reports/windows.h"

#include "frame/window_registry.h"
#include "reports/print_dialog.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"

namespace vesk::reports {

void registerWindows(WindowRegistry& registry)
{
    // The key is the name a window is opened by. The lambda runs once per opening, so no dialog is
    // kept between openings.
    registry.add(QStringLiteral("frmPrintPackingAdvice"),
                 [](AppContext& ctx) { return new PrintDialog(ctx, printPackingAdviceDialog()); });
    registry.add(QStringLiteral("frmPrintQA2"), [](AppContext& ctx) { return new PrintDialog(ctx, printQA2Dialog()); });
    registry.add(QStringLiteral("frmPrintPackScan"), [](AppContext& ctx) { return new PrintDialog(ctx, printPackScanDialog()); });
    registry.add(QStringLiteral("frmPrintFGIPackingAdviceSummary"),
                 [](AppContext& ctx) { return new PrintDialog(ctx, printFGIPackingAdviceSummaryDialog()); });
    registry.add(QStringLiteral("frmPrintFGIQA2"), [](AppContext& ctx) { return new PrintDialog(ctx, printFGIQA2Dialog()); });
    registry.add(QStringLiteral("frmPrintPLSummary"), [](AppContext& ctx) { return new PrintDialog(ctx, printPLSummaryDialog()); });
    registry.add(QStringLiteral("frmPrintPASummary"), [](AppContext& ctx) { return new PrintDialog(ctx, printPASummaryDialog()); });
}

} // namespace vesk::reports

/*
 * Describes the verification module: its schema, demo data and menu entries. It also registers the
 * settings window and the three scan windows under the names the menu items open. Each scan window
 * is built with its own policy factory and gets the same QA2 report factory before the registry
 * receives it.
 */
#include "verification/module.h"

#include "frame/window_registry.h"
#include "verification/demo_data.h"
#include "verification/frmPackScanSetting.h"
#include "verification/schema.h"

namespace vesk::verification {

Module module(const Edition&, const ScanPolicies& policies)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("verification");
    m.tables = registerSchema;
    // The policies are captured by value because the registry runs this callback later, when the
    // caller's argument may be gone.
    m.windows = [policies](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmPackScanSetting"), [](AppContext& ctx) { return new frmPackScanSetting(ctx); });
        const auto r = policies.qa2Report;
        // The report factory is copied into this lambda, so every scan window created later gets
        // the same one.
        const auto withReport = [r](ScanWindow* w) {
            w->setQa2Report(r);
            return w;
        };
        registry.add(QStringLiteral("frmQA2"), [f = policies.qa2, withReport](AppContext& ctx) { return withReport(new frmQA2(ctx, f)); });
        registry.add(QStringLiteral("frmPackScan"),
                     [f = policies.b2b, withReport](AppContext& ctx) { return withReport(new frmPackScan(ctx, f)); });
        registry.add(QStringLiteral("frmPackScan2"),
                     [f = policies.nonB2b, withReport](AppContext& ctx) { return withReport(new frmPackScan2(ctx, f)); });
    };
    m.menuItems = {
        {"&File", "Pack Scan Setting", "mnuPackScanSetting", 6, "frmPackScanSetting", M::MdiChild},
        {"&Transactions", "&QA2", "mnuTransactionsQA2", 2, "frmQA2", M::MdiChild},
        {"&Transactions", "Pack Scan", "mnuPackScanReport", -1, "frmPackScan", M::MdiChild},
        {"&Transactions", "Non B2B Pack Scan", "mnuNonB2BPackScan", -1, "frmPackScan2", M::MdiChild},
    };
    m.demoData = loadDemoData;
    return m;
}

} // namespace vesk::verification

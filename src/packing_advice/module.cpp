/*
 * Declares the packing advice module: its name, its table schema, factories for the two packing
 * advice windows by their registry names, two menu items under Transactions that open those
 * windows as MDI children, and its demo data loader. The Edition argument is not used.
 */
#include "packing_advice/module.h"

#include "frame/window_registry.h"
#include "packing_advice/demo_data.h"
#include "packing_advice/frmPackingAdvice.h"
#include "packing_advice/schema.h"

namespace vesk::packing_advice {

Module module(const Edition&)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("packing_advice");
    m.tables = registerSchema;
    m.windows = [](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmPackingAdvice"), [](AppContext& ctx) { return new frmPackingAdvice(ctx); });
        registry.add(QStringLiteral("frmPackingAdvice2"), [](AppContext& ctx) { return new frmPackingAdvice2(ctx); });
    };
    // Each item's window name must match a name added to the registry above.
    m.menuItems = {
        {"&Transactions", "&Packing Advice", "mnuTransactionsPackingAdvice", 0, "frmPackingAdvice", M::MdiChild},
        {"&Transactions", "Packing Advice (Manual)", "mnuTransactionsPackingAdvice2", 1, "frmPackingAdvice2", M::MdiChild},
    };
    m.demoData = loadDemoData;
    return m;
}

} // namespace vesk::packing_advice

/*
 * Builds the module: its name, its schema registration, a window factory that makes
 * frmPackingAdvice4 with the print passed on, and two Transactions menu items that both open that
 * window.
 */
#include "packing_advice_pl/module.h"

#include "frame/window_registry.h"
#include "packing_advice_pl/frmPackingAdvice4.h"
#include "packing_advice_pl/schema.h"

namespace vesk::packing_advice_pl {

Module module(const Edition&, PrintPackingAdvicePL print)
{
    using M = OpenMode;
    Module m;
    m.name = QStringLiteral("packing_advice_pl");
    m.tables = registerSchema;
    // The print is captured by value in both lambdas, so each window made later gets the same
    // print.
    m.windows = [print](WindowRegistry& registry) {
        registry.add(QStringLiteral("frmPackingAdvice4"), [print](AppContext& ctx) { return new frmPackingAdvice4(ctx, print); });
    };
    m.menuItems = {
        {"&Transactions", "PA2", "mnuPackingAdvicePL", -1, "frmPackingAdvice4", M::OwnWindow},
        {"&Transactions", "Packing Advice for PL (Manual)", "mnuPAForPLM", -1, "frmPackingAdvice4", M::OwnWindow, false, true},
    };
    return m;
}

} // namespace vesk::packing_advice_pl

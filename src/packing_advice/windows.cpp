/*
 * Registers both packing advice windows by name; each factory builds a new window on the given
 * context.
 */
#include "packing_advice/windows.h"

#include "frame/window_registry.h"
#include "packing_advice/frmPackingAdvice.h"

namespace vesk::packing_advice {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmPackingAdvice"), [](AppContext& ctx) { return new frmPackingAdvice(ctx); });
    registry.add(QStringLiteral("frmPackingAdvice2"), [](AppContext& ctx) { return new frmPackingAdvice2(ctx); });
}

} // namespace vesk::packing_advice

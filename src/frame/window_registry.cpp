/*
 * Looks up window factories by name. create calls the stored factory with the context, or returns
 * nullptr for an unknown name. names sorts the keys, since QHash keeps no order.
 */
#include "frame/window_registry.h"

namespace vesk {

QWidget* WindowRegistry::create(const QString& window, AppContext& ctx) const
{
    const auto it = factories_.constFind(window);
    return it == factories_.constEnd() ? nullptr : (*it)(ctx);
}

QStringList WindowRegistry::names() const
{
    QStringList out = factories_.keys();
    out.sort();
    return out;
}

} // namespace vesk

/*
 * Opens the find dialog on the carton query that DimensionStore builds for a pack method and
 * customer. The dialog shows four columns, code, name, pack method and total inner, and the
 * function returns the picked code.
 */
#include "master_data/carton_find.h"

#include "master_data/dimension_store.h"
#include "frame/frmFind.h"
#include "platform/widgets/grid.h"

namespace vesk {

QString FindCartonCode(AppContext& ctx, QWidget* parent, const QString& packMethod, const QString& custCode,
                       const QString& current)
{
    const QStringList names{QStringLiteral("Carton Code"), QStringLiteral("Name"), QStringLiteral("Pack Method"),
                            QStringLiteral("Total Inner")};
    frmFind find(ctx, parent);
    find.Initialize(DimensionStore::cartonSearch(packMethod, custCode), names,
                    {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("pack_method"), QStringLiteral("total_inner")},
                    names, 4, {1400, 2000, 1400, 1400},
                    {widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter,
                     widgets::flexAlignLeftCenter});
    find.exec();
    // exec blocks until the dialog closes. An empty ReturnValue, as when nothing is picked, keeps
    // the caller's current code, so the field never gets cleared.
    return find.ReturnValue().isEmpty() ? current : find.ReturnValue();
}

} // namespace vesk

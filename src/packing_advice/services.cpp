/*
 * Entry points for other windows. Each either builds a store from the AppContext for a single
 * query or runs the find dialog over the saved packing advices.
 */
#include "packing_advice/services.h"

#include "frame/app_state.h"
#include "frame/frmFind.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/ship_request_store.h"
#include "platform/widgets/grid.h"

namespace vesk::packing_advice {

QString FindPackingAdviceShipNo(AppContext& ctx, QWidget* parent, const QString& current)
{
    const QStringList names{QStringLiteral("SHIP NO"), QStringLiteral("INVOICE NO"), QStringLiteral("SHIP TO")};
    frmFind find(ctx, parent);
    // Captions and display names share one list. The field names match findStatement's columns,
    // including its SHIP_TO alias, and the three columns get the given widths, all aligned left.
    find.Initialize(PackingAdviceStore::findStatement(), names,
                    {QStringLiteral("SHIP_NO"), QStringLiteral("INVOICE_NO"), QStringLiteral("SHIP_TO")}, names, 3,
                    {2000, 1400, 3000},
                    {widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter});
    find.exec();
    return find.ReturnValue().isEmpty() ? current : find.ReturnValue();
}

qint64 GetShipLotQuantity(AppContext& ctx, const QString& shipNo, const QString& shipLotNo)
{
    return ShipRequestStore(ctx).GetShipLotQuantity(shipNo, shipLotNo);
}

bool IsPickListInPackingAdvice2(AppContext& ctx, const QString& plNo)
{
    return PackingAdviceStore(ctx.db).IsPickListInPackingAdvice2(plNo);
}

} // namespace vesk::packing_advice

/*
 * Opens the shared find dialog over one of the store's two find statements. The chosen number
 * comes back to the caller, and the caller's current number is kept when nothing is chosen.
 */
#include "picking_list/services.h"

#include "frame/app_state.h"
#include "frame/frmFind.h"
#include "picking_list/picking_list_store.h"
#include "platform/widgets/grid.h"

namespace vesk::picking_list {

QString FindInvoiceNo(AppContext& ctx, QWidget* parent, const QString& current)
{
    // These captions are passed twice, once on each side of the field names. The field names must
    // be the columns that invoiceFindStatement returns.
    const QStringList names{QStringLiteral("Invoice No"), QStringLiteral("Invoice Date")};
    frmFind find(ctx, parent);
    find.Initialize(PickingListStore::invoiceFindStatement(ctx.db.dialect()), names,
                    {QStringLiteral("invoice_no"), QStringLiteral("invoice_date")}, names, 2, {2000, 1400},
                    {widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter});
    find.exec();
    // An empty pick gives back `current`, so the caller's field keeps its number.
    return find.ReturnValue().isEmpty() ? current : find.ReturnValue();
}

QString FindPickingListNo(AppContext& ctx, QWidget* parent, const QString& current)
{
    // The caption "Invoice Date" heads the date_order_receive column of the statement.
    const QStringList names{QStringLiteral("PL No"), QStringLiteral("Customer"), QStringLiteral("Invoice No"),
                            QStringLiteral("Invoice Date")};
    frmFind find(ctx, parent);
    find.Initialize(PickingListStore::pickingListFindStatement(ctx.db.dialect()), names,
                    {QStringLiteral("pl_no"), QStringLiteral("cust_id"), QStringLiteral("invoice_no"),
                     QStringLiteral("date_order_receive")},
                    names, 4, {2000, 3000, 2000, 1400},
                    {widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter, widgets::flexAlignLeftCenter,
                     widgets::flexAlignLeftCenter});
    find.exec();
    return find.ReturnValue().isEmpty() ? current : find.ReturnValue();
}

} // namespace vesk::picking_list

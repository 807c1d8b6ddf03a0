#pragma once

#include <QString>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::picking_list {

// The find dialogs of the picking list. Each returns the number the user
// picks, or `current` when nothing was picked; a database failure throws.

// The invoices of the plant system that no picking list names yet.
QString FindInvoiceNo(AppContext& ctx, QWidget* parent, const QString& current);
// The saved picking lists whose invoice the plant system has.
QString FindPickingListNo(AppContext& ctx, QWidget* parent, const QString& current);

} // namespace vesk::picking_list

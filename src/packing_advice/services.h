#pragma once

#include <QString>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::packing_advice {

// The shared procedures around the packing advice by ship request. Each
// throws on a database failure; callers run them inside their guard.

// The ship number of a saved packing advice that the user picks in the find
// dialog, or `current` when nothing was picked.
QString FindPackingAdviceShipNo(AppContext& ctx, QWidget* parent, const QString& current);

// The pieces of a lot on a ship request of the plant system; 0 when the
// request does not name the lot.
qint64 GetShipLotQuantity(AppContext& ctx, const QString& shipNo, const QString& shipLotNo);

// Whether a picking list already has a packing advice by picking list.
bool IsPickListInPackingAdvice2(AppContext& ctx, const QString& plNo);

} // namespace vesk::packing_advice

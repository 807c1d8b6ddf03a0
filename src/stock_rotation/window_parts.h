#pragma once

#include <QtGlobal>

class QComboBox;
class QWidget;

namespace vesk {
struct AppContext;
}

// What the stock rotation windows share.
namespace vesk::stock_rotation {

// Fills the combo box with every customer id; its text starts empty.
void FillCustomerList(AppContext& ctx, QComboBox* combo);
// Previews the printed note `id` as saved (StockRotationNote).
void previewNote(AppContext& ctx, qint64 id, QWidget* parent);

} // namespace vesk::stock_rotation

#pragma once

#include "picking_list/frmPickingList.h"

namespace vesk::picking_list {

// The picking list window of the 2012 edition: the remark typed or picked
// in the remark list, a lot grid of 19 columns, and the 2012 listing,
// Sales Order and splitting instruction.
class frmPickingList2012 : public frmPickingList {
    Q_OBJECT
public:
    explicit frmPickingList2012(AppContext& ctx, PrintPickingList print = {}, QWidget* parent = nullptr);
};

} // namespace vesk::picking_list

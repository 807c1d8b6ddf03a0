/*
 * Builds the 2012 window: the base window's protected constructor gets a PickingListSession2012
 * and Rules::Rules2012.
 */
#include "picking_list/frmPickingList2012.h"

#include "picking_list/picking_list_session_2012.h"

namespace vesk::picking_list {

frmPickingList2012::frmPickingList2012(AppContext& ctx, PrintPickingList print, QWidget* parent)
    : frmPickingList(ctx, std::move(print), std::make_unique<PickingListSession2012>(ctx), Rules::Rules2012, parent)
{
}

} // namespace vesk::picking_list

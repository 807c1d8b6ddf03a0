#pragma once

#include "picking_list/picking_list_session.h"

namespace vesk::picking_list {

namespace texts {
inline const QString lotQuantityNull = QStringLiteral("Lot Quantity Is NULL value. Please check");
} // namespace texts

// The picking list of the 2012 edition: the ship request's own lots first
// and the open inventory only when it names none, no FG Code, a Sales Order
// that the invoice does not fill, and the splitting instruction of the
// first partly taken lot. Save, load and cancel are the reference's.
class PickingListSession2012 : public PickingListSession {
public:
    using PickingListSession::PickingListSession;

    void ListLotsAndAllocate() override;
    void BuildSplitInstruction() override;
    void LoadPickingList() override;

protected:
    void fillHeader(const InvoiceHeader& h) override;
};

} // namespace vesk::picking_list

#pragma once

#include "picking_list/allocation.h"

namespace vesk::picking_list {

// The lot grid after a listing of the 2012 picking list: no FG Code and no
// lots marked as named by the ship request.
struct Allocation2012 {
    QList<LotLine> lines;
    qint64 totalTransferQty = 0;
    // The standard quantity the listing ends with: the chosen one, or 0 once
    // a lot without a standard quantity was listed.
    qint64 stdQty = 0;
    // The row where a ship-request lot without a quantity stopped the
    // listing (listed up to its open quantity), or -1.
    int stoppedAt = -1;
};

// The 2012 listing, lot by lot in the order of their query. In ship-request
// mode each lot takes the ship request's quantity whatever the total;
// otherwise each takes what it has until `totalShipQty` is used up. An
// on-hold lot takes its share but is neither ticked nor counted. `stdQty`
// is the chosen standard quantity (at least 1).
Allocation2012 allocate2012(const QList<LotRow>& lots, qint64 totalShipQty, qint64 stdQty, bool shipRequestMode);

// The 2012 splitting instruction: the first lot, ticked or not, that ships
// pieces and keeps some (an on-hold lot the listing partly allocated too);
// empty when there is none.
SplitRow splitInstruction2012(const QList<LotLine>& lines, qint64 stdQty);

} // namespace vesk::picking_list

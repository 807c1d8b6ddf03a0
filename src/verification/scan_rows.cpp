/*
 * Keeps the grid's rows with running sums: count folds each row into every tally once, append adds
 * one row's share, and assign and clear rebuild the tallies from nothing, so they always match the
 * list.
 */
#include "verification/scan_rows.h"

#include "platform/numeric.h"

namespace vesk::verification {

void ScanRows::count(const ScanRow& row)
{
    const QString boxId = FoldedScanKey(row.value(2));
    const int outerBox = toWholeNumber(row.value(1)).value_or(0);
    const qint64 qty = toWholeNumber(row.value(4)).value_or(0);
    total_ += qty;
    Tally& box = byOuterBox_[outerBox];
    box.qty += qty;
    ++box.rows;
    Tally& id = byBoxId_[boxId];
    id.qty += qty;
    ++id.rows;
    // Keyed by the OUTER BOX text as scanned, not its number: "01" and "1" count apart here.
    ++byBoxIdOuterBox_[{boxId, row.value(1)}];
    const QPair<QString, int> lotInBox{FoldedScanKey(row.value(3)), outerBox};
    byLotOuterBox_[lotInBox] += qty;
    ++boxIdsOfLotOuterBox_[lotInBox][boxId];
    ++boxIdsOfOuterBox_[outerBox][boxId];
}

void ScanRows::append(const ScanRow& row)
{
    rows_.append(row);
    count(row);
}

void ScanRows::assign(const QList<ScanRow>& rows)
{
    // Clear raises the generation, so even an assign of the same rows marks the journal out of
    // step.
    clear();
    rows_ = rows;
    for (const ScanRow& r : rows_)
        count(r);
}

void ScanRows::clear()
{
    rows_.clear();
    ++generation_;
    total_ = 0;
    byOuterBox_.clear();
    byBoxId_.clear();
    byBoxIdOuterBox_.clear();
    byLotOuterBox_.clear();
    boxIdsOfLotOuterBox_.clear();
    boxIdsOfOuterBox_.clear();
}

int ScanRows::lastOuterBox() const
{
    return rows_.isEmpty() ? 0 : toWholeNumber(rows_.back().value(1)).value_or(0);
}

} // namespace vesk::verification

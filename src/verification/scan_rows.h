#pragma once

#include "verification/scan_journal.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace vesk::verification {

// The rows of a scan grid, with the sums that the balances and the checks
// read kept as running totals: a scan costs the same at the first box and at
// the ten-thousandth. Each row counts as the grid sums read it: QTY and OUTER
// BOX as whole numbers, a QTY that is no number adding nothing, an OUTER BOX
// that is no number counting as box 0.
class ScanRows {
public:
    const QList<ScanRow>& list() const { return rows_; }
    operator const QList<ScanRow>&() const { return rows_; }
    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const ScanRow& operator[](qsizetype i) const { return rows_[i]; }
    const ScanRow& front() const { return rows_.front(); }
    const ScanRow& back() const { return rows_.back(); }
    QList<ScanRow>::const_iterator begin() const { return rows_.begin(); }
    QList<ScanRow>::const_iterator end() const { return rows_.end(); }

    void append(const ScanRow& row);
    void assign(const QList<ScanRow>& rows);
    void clear();
    // Changes whenever the rows change other than by append: a journal that
    // was in step with the rows can only be extended while it stays the same.
    quint64 generation() const { return generation_; }

    // Pieces of all rows; of one outer box; of one box id; of one lot in one
    // outer box.
    qint64 totalQty() const { return total_; }
    qint64 qtyByOuterBox(int outerBox) const { return byOuterBox_.value(outerBox).qty; }
    qint64 qtyByBoxId(const QString& boxId) const { return byBoxId_.value(FoldedScanKey(boxId)).qty; }
    qint64 qtyByLotOuterBox(int outerBox, const QString& lot) const
    {
        return byLotOuterBox_.value({FoldedScanKey(lot), outerBox});
    }
    // Rows of one outer box, whatever their QTY.
    int rowsInOuterBox(int outerBox) const { return byOuterBox_.value(outerBox).rows; }
    // Rows of a box id: in any outer box; in the outer box of that text.
    int rowsOfBoxId(const QString& boxId) const { return byBoxId_.value(FoldedScanKey(boxId)).rows; }
    int rowsOfBoxIdInOuterBox(const QString& boxId, const QString& outerBoxText) const
    {
        return byBoxIdOuterBox_.value({FoldedScanKey(boxId), outerBoxText});
    }
    // The box ids of a lot in an outer box, as FoldedScanKey spells them,
    // each with its rows (COMBINE LOT takes one up to three times); ... of
    // an outer box.
    QHash<QString, int> boxIdsOfLotInOuterBox(int outerBox, const QString& lot) const
    {
        return boxIdsOfLotOuterBox_.value({FoldedScanKey(lot), outerBox});
    }
    QHash<QString, int> boxIdsInOuterBox(int outerBox) const { return boxIdsOfOuterBox_.value(outerBox); }
    // OUTER BOX of the last row; 0 without rows.
    int lastOuterBox() const;

private:
    struct Tally {
        qint64 qty = 0;
        int rows = 0;
    };
    void count(const ScanRow& row);

    QList<ScanRow> rows_;
    quint64 generation_ = 0;
    qint64 total_ = 0;
    QHash<int, Tally> byOuterBox_;
    QHash<QString, Tally> byBoxId_;
    QHash<QPair<QString, QString>, int> byBoxIdOuterBox_;
    QHash<QPair<QString, int>, qint64> byLotOuterBox_;
    QHash<QPair<QString, int>, QHash<QString, int>> boxIdsOfLotOuterBox_;
    QHash<int, QHash<QString, int>> boxIdsOfOuterBox_;
};

inline bool operator==(const ScanRows& a, const QList<ScanRow>& b)
{
    return a.list() == b;
}

} // namespace vesk::verification

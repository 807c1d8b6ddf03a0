#pragma once

#include "verification/scan_journal.h"
#include "platform/db/rowset.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

namespace vesk::db {
class Database;
class Dialect;
}

namespace vesk::verification {

// A column that a saved scan row carries besides the scan row's own.
struct ExtraColumn {
    QString name;
    QVariant value;
    // What the value is made of, as told when it is too long for its column.
    QString madeOf = {};
};
// The extra columns of the saved row of one scan row.
using RowExtras = std::function<QList<ExtraColumn>(const ScanRow& row)>;

// SQL of the scan windows: the saved scans, the order in the
// manufacturing-execution view or in the picking lists, the packing advice by
// ship request and the packing advice by picking list.
class ScanStore {
public:
    explicit ScanStore(db::Database& db) : db_(db) {}

    db::Database& database() const { return db_; }
    const db::Dialect& dialect() const;

    // A saved row of this key and outer box exists.
    bool IsOuterBoxScanned(const QString& key, int outerBox);
    // Pieces of the order in the view.
    qint64 GetTotalQtyByShipId(const QString& shipId);
    // Pieces the packing advice puts into one outer box of the ship.
    qint64 GetTotalQtyByShipIdOuterBox(const QString& shipId, int outerBox);
    // ... of one lot only.
    qint64 GetTotalQtyByShipIdOuterBoxLOTNO(const QString& shipId, int outerBox, const QString& lot);
    // Pieces already saved for the key.
    qint64 GetDBQA2QtyByShipId(const QString& key);
    // The order header of a ship request in the view (first row), or empty.
    db::RowSet lookupOrder(const QString& shipId);
    // The box is an inner box of the ship request in the view, and some
    // packing advice by ship request puts its lot into this outer box.
    bool IsValidBoxId(const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
                      const QString& lot);
    // Where IsValidBoxId holds for every inner box of the ship request at
    // once (a shipment's scans judged together): the outer boxes and lots
    // it takes each box id in, by FoldedScanKey.
    using BoxPlaces = QHash<QString, QSet<QPair<int, QString>>>;
    BoxPlaces validBoxPlaces(const QString& shipId, int lotStart, int lotLength);
    // Pieces the view gives an inner box in the ship request's order: what
    // its quantity label must say. (A box shipped again after its return
    // stands in the view under each ship request.)
    qint64 GetLotQtyByBoxId(const QString& boxId, const QString& shipId);
    // ... for every inner box of the ship request at once, by FoldedScanKey.
    QHash<QString, qint64> lotQtyByBoxIds(const QString& shipId);
    // Pieces the packing advice by ship request puts into all the outer
    // boxes of the ship.
    qint64 GetTotalQtyByShipIdPackingAdvice(const QString& shipId);

    // Picking lists with a packing advice by picking list (the pack scans).
    // The order header of such a picking list of the customer's ship id
    // (cust_pl_no), or of the invoice number; first row, or empty.
    db::RowSet lookupPickListOrderByShipId(const QString& custPlNo);
    db::RowSet lookupPickListOrderByInvoice(const QString& invoiceNo);
    // Pieces that the packing advices of the ship id's picking lists put into
    // one outer box; ... of one lot only.
    qint64 GetPickListQtyByShipIdOuterBox(const QString& custPlNo, int outerBox);
    qint64 GetPickListQtyByShipIdOuterBoxLOTNO(const QString& custPlNo, int outerBox, const QString& lot);
    // ... into all the outer boxes.
    qint64 GetPickListQtyByShipId(const QString& custPlNo);
    // Pieces that the packing advice of the invoice's picking list puts into
    // one outer box; ... of one lot only.
    qint64 GetTotalQtyByInvoiceOuterBox(const QString& invoiceNo, int outerBox);
    qint64 GetTotalPackingAdviceByLotId(const QString& lot, const QString& invoiceNo, int outerBox);
    // ... into all the outer boxes.
    qint64 GetTotalQtyByInvoice(const QString& invoiceNo);
    // ... of one lot, with the inner boxes it puts there (a part box counted
    // as one; 0 where a line of the lot there does not say).
    struct PlannedLot {
        qint64 pieces = 0;
        qint64 innerBoxes = 0;
    };
    PlannedLot lotOfOuterBoxByInvoice(const QString& lot, const QString& invoiceNo, int outerBox);
    // ... of the whole outer box.
    PlannedLot outerBoxByInvoice(const QString& invoiceNo, int outerBox);
    // The box is an inner box of the ship id in the view, and some packing
    // advice by picking list puts its lot into this outer box.
    bool IsValidBoxIdByPickList(const QString& boxId, const QString& shipId, int outerBox, int lotStart, int lotLength,
                                const QString& lot);
    // ... for every inner box of the ship request at once, as validBoxPlaces.
    BoxPlaces validBoxPlacesByPickList(const QString& shipId, int lotStart, int lotLength);
    // The view has a row of the invoice for the scanned outer-box label under
    // the picking list of a packing advice by picking list that puts the lot
    // into this outer box.
    bool IsValidBoxIdByInvoice(const QString& outerBoxLabel, const QString& invoiceNo, int outerBox, const QString& lot);
    // The outer-box labels for which IsValidBoxIdByInvoice holds: where a
    // scan's label is no longer known (its journal taken up), the labels the
    // same check takes.
    QStringList outerBoxLabelsByInvoice(const QString& invoiceNo, int outerBox, const QString& lot);

    enum class SaveResult { Saved, AlreadyScanned, NoLongerFits };
    // Asked inside the save's transaction, once the outer boxes are found
    // unsaved: whether the rows still fit the order as it stands then.
    using StillFits = std::function<bool()>;
    // Writes the scan rows and their summary rows in one transaction. Each
    // row is stamped with the clock as it is written (to the second), unless
    // `fixedTime` is given, and carries the `extras` of its scan row, asked
    // inside the transaction. Checked inside the transaction: when any outer
    // box of the rows is saved under the key already, nothing is written
    // (AlreadyScanned), nor when `stillFits` says no (NoLongerFits). Two
    // workstations' saves of one shipment run one after the other, so
    // exactly one of them lands.
    SaveResult Save(const QString& key, const QList<ScanRow>& rows, const QString& invoiceNo, const QString& scanBy,
                    const QDateTime& fixedTime = QDateTime(), const RowExtras& extras = {}, const StillFits& stillFits = {});

private:
    qint64 sum(const QString& sql, const QList<QVariant>& params);
    db::Database& db_;
};

} // namespace vesk::verification

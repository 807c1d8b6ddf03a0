#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTypeInfo>
#include <optional>

namespace vesk::picking_list {

// An invoice of the plant system with its ship request, as the header of the
// picking list window takes it. Texts of Null columns are empty.
struct InvoiceHeader {
    QString invoiceNo;
    QString lineItem;
    QString deviceType;
    QString custPoNo;
    QString custPartNo;
    QString currency;
    std::optional<QDate> invoiceDate;
    QString sorDnNo; // the ship request (ShipId)
    QString custId;
    QString shipToId;
    QString salesOrder;
    std::optional<QDate> etd;
    QString qty = QStringLiteral("0");          // "0" without a ship request row
    QString unitPrice = QStringLiteral("0.00"); // as stored, unformatted
};

// A finished-goods lot that may serve an invoice: a row of the ship
// request's lots or of the open inventory.
struct LotRow {
    QString shipLotNo;
    QString custLotNo;
    std::optional<QString> dateCode;
    std::optional<QString> traceCode;
    QString shelfNo;
    QString pkgAbbr;
    QString leadCount;
    qint64 openQty = 0;
    QString packMethod;
    std::optional<qint64> stdQty;
    QString onHoldFlag;
    QString coo;
    // The ship request's quantity of the lot; the inventory's transfer
    // quantity for inventory lots (not used).
    qint64 lotQuantity = 0;
    bool lotQuantityNull = false; // the ship request has no quantity for it
    // The plant system's look-ups: the FG code of the date code (for KW) and
    // the lot id on the label (for KX); empty when not looked up or Null.
    QString fgCode;
    QString lotIdOnLabel;
};

// The splitting instruction: which lot's inner carton is opened, the pieces
// in it, the pieces taken and the pieces left.
struct SplitRow {
    QString shipLotNo;
    QString boxQty;
    QString splitQty;
    QString balanceQty;
    bool isEmpty() const { return shipLotNo.isEmpty() && boxQty.isEmpty() && splitQty.isEmpty() && balanceQty.isEmpty(); }
    bool operator==(const SplitRow&) const = default;
};

// One lot of a picking list (tQA2_PL_DETAILS).
struct PickingListDetail {
    qint64 id = 0;
    qint64 plId = 0;
    QString shipLotNo;
    QString custLotNo;
    std::optional<QString> dateCode;
    std::optional<QString> traceCode;
    QString shelfNo;
    QString package;
    QString leadCount;
    qint64 openQty = 0;
    qint64 partialBoxQty = 0;
    qint64 shipTransferQty = 0;
    qint64 balanceQty = 0;
    qint64 totalInnerCarton = 0;
    qint64 shipPartialBoxQty = 0;
    QString packMethod;
    QString coo;
    // Read back with the row: the plant system's look-ups of its date code
    // and lot (see LotRow).
    QString fgCode;
    QString lotIdOnLabel;
};

// The master row of a picking list (tQA2_PL_MASTER) as its readers take it:
// texts of Null columns are empty, numbers of Null columns absent.
struct PickingListMaster {
    qint64 id = 0;
    QString plNo;
    QString invoiceNo;
    QString lineItem;
    QString deviceType;
    QString custPoNo;
    QString custPartNo;
    QString currency;
    std::optional<QDate> dateOrderReceive;
    QString custId;
    QString custPlNo;
    QString shipTo;
    std::optional<QDate> shipDate;
    QString totalShipQty;
    QString unitPrice;
    QString specialLabelReq;
    QString siShipLotNo;
    std::optional<qint64> siStdQty;
    std::optional<qint64> siSplitQty;
    std::optional<qint64> siBalanceQty;
    QString combineInstruction;
    std::optional<qint64> stdQty;
    QString salesOrder;
};

// A picking list to be saved, as the window shows it. The save writes the
// texts in the forms of the records (most upper-cased).
struct NewPickingList {
    QString plNo; // empty: the save numbers it
    QString invoiceNo;
    QString lineItem;
    QString deviceType;
    QString custPoNo;
    QString custPartNo;
    QString currency;
    QDate dateOrderReceive;
    QString custId;
    QString custPlNo;
    QString shipTo;
    QDate shipDate;
    qint64 totalShipQty = 0;
    double unitPrice = 0;
    bool specialLabel = false;
    // Written only when the splitting instruction names a lot, and with it
    // the remark.
    SplitRow split;
    QString remark;
    qint64 stdQty = 0;
    QString salesOrder;
    QList<PickingListDetail> details;
    QString loginId;
    QDateTime created; // the workstation's clock
};

// What a committed save made.
struct SavedPickingList {
    qint64 id = 0;
    QString plNo;
    QString combineInstruction; // empty when the list has no lines
    QList<qint64> detailIds;    // in the order of the lines
};

} // namespace vesk::picking_list

// Lists of many lots grow by moving their bytes.
Q_DECLARE_TYPEINFO(vesk::picking_list::LotRow, Q_RELOCATABLE_TYPE);

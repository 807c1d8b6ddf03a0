#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

namespace vesk::packing_advice {

// The system's own texts of the packing advice windows and dialogs.
namespace texts {
inline const QString title = QStringLiteral("QEL VESK - PACKING ADVICE");
inline const QString invalidShipId = QStringLiteral("Invalid Ship Id! Please try again.");
inline const QString lotQuantityNotMatch = QStringLiteral("LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!");
inline const QString printQuestion = QStringLiteral("Do you want to print the Packing Advice?");
inline const QString emptyNotInteger = QStringLiteral("Empty value must be in integer");
inline const QString notInteger = QStringLiteral("From Inner Box, To Inner Box, Empty and Qty must be in integer!");
inline const QString cooNotMatchFg = QStringLiteral("COO NOT MATCH WITH FG INVENTORY! PLEASE CHECK AGAIN!");
inline const QString unknownLocation = QStringLiteral("UNKNOWN");
// A line's pieces and an order's total are whole numbers of at least one.
inline const QString qtyNotPositive = QStringLiteral("Qty must be a whole number of at least 1!");
inline const QString totalOrderQtyNotPositive = QStringLiteral("Total Order Qty must be a whole number of at least 1!");
// Once QA2 or a pack scan has saved boxes under the ship id.
inline const QString qa2Started
    = QStringLiteral("QA2 has already started for this Ship Id! The Packing Advice can no longer be saved.");
// Another workstation saved the advice after this window loaded it.
inline const QString savedElsewhere
    = QStringLiteral("This Packing Advice was saved on another workstation after you loaded it, so it was not saved. "
                     "Enter the Ship Id again to load the saved Packing Advice.");
} // namespace texts

// Which window edits the advice: the header read from the plant's ship
// request, or typed by the clerk.
enum class AdviceKind { ShipRequest, Manual };

// One line of the grid: a range of inner cartons of one lot in one outer box,
// each cell as the grid shows it.
struct AdviceLine {
    QString outerBox;
    QString fromInner;
    QString toInner;
    QString empty;
    QString lotNo;
    QString qty;
    QString location;
    // Null when the line has no country of origin (a manual line).
    QVariant coo;

    QString cooText() const { return coo.isNull() ? QString() : coo.toString(); }
    bool operator==(const AdviceLine& o) const
    {
        return outerBox == o.outerBox && fromInner == o.fromInner && toInner == o.toInner && empty == o.empty
            && lotNo == o.lotNo && qty == o.qty && location == o.location && coo.isNull() == o.coo.isNull()
            && cooText() == o.cooText();
    }
};

// One of the four outer carton sizes of a shipment: the carton list text,
// the number of cartons as typed and the carton's VW ("0.00" or empty).
struct CartonSlot {
    QString dimension;
    QString box;
    QString vw;
    bool operator==(const CartonSlot&) const = default;
};

inline constexpr int kCartonSlots = 4;

// What a save writes into the master row.
struct AdviceRecord {
    QString shipNo;
    QString invoiceNo;
    QString shipTo;
    QDate shipDate; // null: none
    QString currency;
    QString salesOrderNo;
    QString line;
    QString deviceType;
    QVariant totalOrderQty; // a whole number, or Null
    QString htsCode;
    QString eccn;
    QString licenNo;
    std::array<CartonSlot, kCartonSlots> cartons;
    QString userId;
};

} // namespace vesk::packing_advice

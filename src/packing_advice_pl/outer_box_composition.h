#pragma once

#include "packing_advice_pl/advice_pl_store.h"
#include "packing_advice_pl/advice_rules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {
struct AppContext;
}

namespace vesk::packing_advice_pl {

namespace texts {
inline const QString selectCartonFirst = QStringLiteral("Please select carton code first.");
inline const QString emptyBoxTooBig = QStringLiteral("Empty Box Value can not greater than Balance Inner Cartons!");
inline const QString noInnerBoxQty = QStringLiteral("No inner box qty, please select ship lot again.");
inline const QString fullyShipped = QStringLiteral("Ship Lot already fully shipped!");
inline const QString lotNotOnPickList = QStringLiteral("Ship Lot %1 is not on PickList No %2.");
inline const QString unknownCarton = QStringLiteral("There is no carton with Carton Code %1 for customer %2.");
inline const QString emptyBoxNotWhole = QStringLiteral("Please enter the Empty Box as a whole number of inner cartons.");
} // namespace texts

class PackingAdvicePlSession;

// What the outer box dialog holds and does, without widgets: the carton of
// the box being composed, its empty places, and the lot choice under the
// inner-carton rule; OK appends the row to the packing advice window's rows.
// Every value is the text its control shows.
class OuterBoxComposition {
public:
    // Takes the picking list, customer, standard quantity and pack method
    // of the window's picking list; composes box `outerBox`.
    OuterBoxComposition(PackingAdvicePlSession& advice, int outerBox);

    AppContext& context();

    QString CustCode;
    QString PickListNo;
    qint64 StdQty = 0;
    QString PackMethod;

    QString outerBox;          // "Outer Box:"
    QString cartonCode;        // "Carton Code:"
    QString totalInnerCartons; // "Total Inner Cartons:"
    QString emptyBox;          // "Empty Box:"
    QString shipLot;           // "Ship Lot:"
    QStringList shipLots;      // the lot list
    QString totalTransferQty;  // "Ship Qty:"
    QString balanceQty;        // "Balance Qty:"
    QString balInnerCartons;   // "Bal. Inner Cartons:"
    QString innerCartonsUsed;  // hidden
    QString innerBoxQty;       // "Inner Box Qty:" (hidden)
    QString custLot;           // "Cust Lot:" (hidden)
    QString length;            // hidden
    QString height;
    QString width;
    QString volumeWeight; // hidden, "0.0000"

    // The lots of the picking list that still have inner cartons to pack.
    void LoadShipLots();

    // The carton find gave `code` ("" when nothing was picked).
    void CartonPicked(const QString& code);
    // Carton Code left: a typed code other than the carton's is looked up.
    // False (with its message) when no carton has it.
    bool CartonCodeLeft();
    // Empty Box left: the box's free places drop by the entry, once. False
    // (with its message) for an entry that is no whole number or exceeds the
    // free places.
    bool EmptyBoxLeft();

    enum class LotCheck { Pass, Refused, CartonFirst };
    // Ship Lot left: the lot's share of the box under the inner-carton rule.
    LotCheck ShipLotLeft();

    enum class Added { Refused, SameBox, NextBox };
    // OK: appends the row; the box goes on while it has free places, else
    // the next box begins with every entry empty.
    Added Ok();
    // Cancel: every entry and value emptied; the box number stays.
    void ClearDialog();

private:
    bool loadCarton(const QString& code);
    void applyEmptyEntry();
    void chooseLot();
    void clearLot();
    void show();

    PackingAdvicePlSession& advice_;
    std::optional<CartonDimension> carton_;
    qint64 places_ = 0;     // free places of the box before the lot choice
    qint64 emptyTaken_ = 0; // the Empty Box entry taken off them
    struct Lot {
        QString shipLotNo;
        QString custLotNo;
        qint64 shipTransferQty = 0;
    };
    std::optional<Lot> lot_;
    std::optional<InnerCartonChoice> choice_;
};

} // namespace vesk::packing_advice_pl

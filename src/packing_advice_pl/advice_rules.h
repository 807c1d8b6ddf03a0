#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk::packing_advice_pl {

// One row of a packing advice by picking list: one ship lot in one outer
// box, as the grid shows it and the details table keeps it.
struct AdviceRow {
    QString cartonCode;        // "Carton Code"
    QString outerBoxCarton;    // "Outer Carton No"
    QString totalInnerCartons; // "Total Inner Boxes"
    QString emptyBox;          // "Empty"
    QString shipLotNo;         // "Ship Lot No"
    QString custLotNo;         // "Cust Lot No"
    QString innerBoxQty;       // "Qty"
    QString length;
    QString height;
    QString width;
    QString volumeWeight;

    // Grid columns 1 to 11.
    QStringList cells() const;
    bool operator==(const AdviceRow&) const = default;
};

// Lot and picking list numbers compare as the plant's database compares
// them: letter case and trailing blanks do not count.
bool sameKey(const QString& a, const QString& b);

// The pieces of the rows: the Qty cells that are numeric, as whole numbers.
qint64 packedQuantity(const QList<AdviceRow>& rows);
// The pieces of one lot in the rows.
qint64 lotQuantity(const QList<AdviceRow>& rows, const QString& lot);
// The inner cartons of one lot in the rows.
qint64 lotInnerCartons(const QList<AdviceRow>& rows, const QString& lot);

// The number of the next outer box: one more than the last row's numeric
// box number, 1 when no row has one.
int nextOuterBox(const QList<AdviceRow>& rows);

// REMOVE on the row at `index`: the index of the first row whose box number
// is that row's or higher, from which every row goes. Nothing when the row
// has no box number.
std::optional<int> removalStart(const QList<AdviceRow>& rows, int index);

// What one lot choice puts into the box: the inner-carton rule of the
// standard quantity.
struct InnerCartonChoice {
    qint64 innerBoxQty = 0;      // pieces of the lot for this row
    qint64 innerCartonsUsed = 0; // inner cartons of the lot for this row
    qint64 balInnerCartons = 0;  // free places of the box afterwards
    qint64 balanceQty = 0;       // "Balance Qty" afterwards
    bool operator==(const InnerCartonChoice&) const = default;
};
// `balanceQty` pieces of a lot not yet packed, `freePlaces` inner-carton
// places free in the box, `stdQty` pieces per inner carton. A balance that
// fills the free places takes them all; otherwise only whole inner cartons
// go in while the balance exceeds one carton, and the last, partial carton
// goes in on its own row.
InnerCartonChoice innerCartonRule(qint64 balanceQty, qint64 freePlaces, qint64 stdQty);

// A number as a fixed-point pattern ("0.00") shows it: halves away from
// zero, on the number as it reads in 15 digits.
QString fixedText(double value, int places);
// The volume weight of a carton: length x height x width / 6000.
double volumeWeight(double length, double height, double width);

// A lot of the picking list as the automatic split packs it.
struct SplitLot {
    QString shipLotNo;
    QString custLotNo;
    qint64 shipTransferQty = 0;
    qint64 totalInnerCarton = 0;
};

// A carton type of the customer and pack method, its values as stored.
struct CartonType {
    QString code;
    QString length;
    QString height;
    QString width;
    QString vw;
    qint64 totalInner = 0;
};

struct SplitResult {
    enum class Status { Done, StdQtyNotSet, NoCartonFits };
    Status status = Status::Done;
    QList<AdviceRow> rows;
};

// The automatic carton split of a picking list's lots (in the order given)
// into outer cartons of the carton types (smallest capacity first): every
// outer carton of the largest type filled to its capacity, the last one of
// the smallest type that holds what remains. A carton's code and number
// stand on its first row only. A standard quantity of 0 or less is not set;
// without a carton type that holds an inner carton nothing fits.
SplitResult splitCartons(QList<SplitLot> lots, qint64 stdQty, const QList<CartonType>& types);

// The rows as they are stored: every row carries its carton's code and
// number, so that whoever selects rows by box number finds all of them.
QList<AdviceRow> withCartonOnEveryRow(QList<AdviceRow> rows);

} // namespace vesk::packing_advice_pl

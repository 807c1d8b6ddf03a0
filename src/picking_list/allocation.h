#pragma once

#include "picking_list/records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace vesk::db {
class RowSet;
}

namespace vesk::picking_list {

// The back colour of a lot row's cells 1 to 17: a listed lot is white, or
// red when on hold; a loaded row keeps the grid's colour.
enum class RowColour { Default, White, Red };

// One row of the lot grid: what the listing or the load put there and what
// the ticks made of it. Quantities are whole pieces (cartons for the inner
// box count).
struct LotLine {
    QString shipLotNo;
    QString custLotNo;
    QString dateCode;  // "N/A" when the lot has none
    QString traceCode; // "N/A" when the lot has none
    QString shelfNo;
    QString package;
    QString leadCount; // four digits
    qint64 openQty = 0;
    qint64 partialBoxQty = 0;
    qint64 shipQty = 0;
    qint64 balanceQty = 0;
    bool ticked = false;
    qint64 totalInnerBox = 0;
    qint64 shipPartialBoxQty = 0;
    QString packMethod;
    QString id; // the saved detail row's id, empty until saved
    QString onHold;
    QString coo;
    QString fgCode;
    RowColour colour = RowColour::Default;
    bool named = false; // named by the ship request: its tick cell is green

    bool isOnHold() const { return onHold.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }
};

// "0000" put in front of the trimmed lead count, the last four characters
// kept: 8 gives "0008", 12345 gives "2345".
QString leadCountText(const QString& leadCount);

// The FG Code cell: for customer "KW" the FG code of the date code (empty
// without a date code), for "KX" the lot id on the label of a lot whose tenth
// character is "C" and the trace code ("N/A" when none) of any other lot,
// empty for other customers. Customer ids compare exactly.
QString fgCodeCell(const QString& custId, const QString& shipLotNo, const std::optional<QString>& dateCode,
                   const std::optional<QString>& traceCode, const QString& fgCode, const QString& lotIdOnLabel);

// A lot as the listing writes it, up to its open quantity; nothing shipped.
LotLine listedLotLine(const LotRow& lot, const QString& custId);

// The carton figures of a row that ships `shipQty` pieces out of its open
// quantity in inner cartons of `stdQty` (at least 1): Partial Box Qty, Bal
// Qty, Total Inner Box and Ship Partial Box Qty.
void setShipQty(LotLine& line, qint64 shipQty, qint64 stdQty);

// A listed row's colour and tick: red and unticked on hold, else white and
// ticked when it ships a piece. Returns what it adds to Total Transfer Qty.
qint64 markListed(LotLine& line);

// The lot grid after a listing: the lots in the order of their query,
// allocated first in, first out (or the ship request's quantities), ticked
// and coloured, and the total of the ticked quantities.
struct Allocation {
    QList<LotLine> lines;
    qint64 totalTransferQty = 0;
};

// The allocation made lot by lot, in the order of the lots' query, as they
// are read. `stdQty` is at least 1. In ship-request mode every lot takes the
// ship request's quantity; otherwise each takes what it has until
// `totalShipQty` is used up. An on-hold lot takes its share but is neither
// ticked nor counted; a lot of `namedLots` (equal text) gets a green tick
// cell and is ticked, unless it is on hold.
class FifoAllocation {
public:
    FifoAllocation(const QString& custId, qint64 totalShipQty, qint64 stdQty, bool shipRequestMode, QSet<QString> namedLots);
    void add(const LotRow& lot);
    Allocation take() { return std::move(result_); }

private:
    QString custId_;
    qint64 remaining_;
    qint64 stdQty_;
    bool shipRequestMode_;
    QSet<QString> named_;
    Allocation result_;
    // The last lead count and its text.
    QString leadCount_;
    QString leadCountText_;
};

// All lots at once.
Allocation allocate(const QList<LotRow>& lots, const QString& custId, qint64 totalShipQty, qint64 stdQty,
                    bool shipRequestMode, const QSet<QString>& namedLots);

// Whether the clerk may change the tick of a row: not in ship-request mode,
// not on hold, and not without a standard quantity.
bool mayChangeTick(const LotLine& line, bool shipRequestMode, qint64 stdQty);

// A tick just set or cleared: the row takes what is still to ship (never
// less than 0) or gives its quantity back. Returns the new total transfer
// quantity.
qint64 changeTick(LotLine& line, bool ticked, qint64 totalShipQty, qint64 totalTransferQty, qint64 stdQty);

// The splitting instruction of a lot that ships part of what it has: the
// carton to open, the pieces taken from it and the pieces left.
SplitRow splitOf(const LotLine& line, qint64 stdQty);

// The splitting instruction: the first ticked lot that is only partly taken,
// the carton to open and the pieces to take from it; empty when there is none.
SplitRow splitInstruction(const QList<LotLine>& lines, qint64 stdQty);

// Whether a grid row becomes a line of the saved picking list: ticked, with
// pieces to ship.
bool isSavedLine(const LotLine& line);

// The combine instruction of a saved picking list from its lines in their
// saved order: the first line with pieces left decides. Nothing when the
// list has no lines.
std::optional<QString> combineInstruction(const QList<PickingListDetail>& lines, const QString& splitQty);

// The standard quantity that a listing works with, from the rows of
// GetStdQtyOptions (id, std_qty, pack_method): none, the only one, or the
// one the clerk picks among several. A pick of id 0 (the picker closed) or a
// standard quantity below 1 counts as not set.
struct StdQtyChoice {
    qint64 id = 0;
    qint64 stdQty = 0;
    bool isSet() const { return id > 0 && stdQty > 0; }
};
using StdQtyPicker = std::function<StdQtyChoice(const db::RowSet& options)>;
StdQtyChoice chooseStdQty(const db::RowSet& options, const StdQtyPicker& picker);

} // namespace vesk::picking_list

Q_DECLARE_TYPEINFO(vesk::picking_list::LotLine, Q_RELOCATABLE_TYPE);

/*
 * Builds and edits the rows of the lot grid. listedLine copies a queried lot, setShipQty derives
 * its carton figures, and markListed colours and ticks it. FifoAllocation runs these lot by lot
 * while lowering what is still to allocate, and allocate feeds it a whole list. changeTick later
 * moves pieces in or out of the total; the split, combine and standard quantity helpers derive
 * what the window shows.
 */
#include "picking_list/allocation.h"

#include "frame/shared_procedures.h"
#include "platform/db/rowset.h"
#include "platform/numeric.h"

#include <algorithm>

namespace vesk::picking_list {

namespace {

// ⌊a / b⌋ for b >= 1.
qint64 floorDiv(qint64 a, qint64 b)
{
    // Division truncates toward zero, so a negative quotient with a remainder comes out one too
    // high: -7/2 gives -3, which is corrected to -4. For a >= 0 this is plain a / b.
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

QString orNA(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("N/A");
}

} // namespace

QString leadCountText(const QString& leadCount)
{
    return (QStringLiteral("0000") + leadCount.trimmed()).right(4);
}

QString fgCodeCell(const QString& custId, const QString& shipLotNo, const std::optional<QString>& dateCode,
                   const std::optional<QString>& traceCode, const QString& fgCode, const QString& lotIdOnLabel)
{
    if (custId == QLatin1String("KW"))
        return dateCode ? fgCode : QString();
    // mid gives an empty string for a lot number of nine characters or fewer, so such lots fall to
    // the trace code.
    if (custId == QLatin1String("KX"))
        return shipLotNo.mid(9, 1) == QLatin1String("C") ? lotIdOnLabel : orNA(traceCode);
    return QString();
}

namespace {

// A listed lot with the four-digit text of its lead count.
LotLine listedLine(const LotRow& lot, const QString& custId, const QString& leadCount)
{
    LotLine l;
    l.shipLotNo = lot.shipLotNo;
    l.custLotNo = lot.custLotNo;
    l.dateCode = orNA(lot.dateCode);
    l.traceCode = orNA(lot.traceCode);
    l.shelfNo = lot.shelfNo;
    l.package = lot.pkgAbbr;
    l.leadCount = leadCount;
    l.openQty = lot.openQty;
    l.packMethod = lot.packMethod;
    l.onHold = lot.onHoldFlag;
    l.coo = lot.coo;
    l.fgCode = fgCodeCell(custId, lot.shipLotNo, lot.dateCode, lot.traceCode, lot.fgCode, lot.lotIdOnLabel);
    return l;
}

} // namespace

LotLine listedLotLine(const LotRow& lot, const QString& custId)
{
    return listedLine(lot, custId, leadCountText(lot.leadCount));
}

void setShipQty(LotLine& line, qint64 shipQty, qint64 stdQty)
{
    // A standard quantity of 0 or less counts as 1, so nothing divides by zero.
    const qint64 s = std::max<qint64>(stdQty, 1);
    const qint64 o = line.openQty;
    line.shipQty = shipQty;
    // Open 250, standard 100, 180 shipped: partial box 50, balance 70, ship partial box 80, and
    // inner boxes are RoundUp of 1.8.
    line.partialBoxQty = shipQty != 0 ? o - s * floorDiv(o, s) : 0;
    line.balanceQty = o - shipQty;
    line.shipPartialBoxQty = shipQty - s * floorDiv(shipQty, s);
    line.totalInnerBox = RoundUp(static_cast<double>(shipQty) / static_cast<double>(s));
}

qint64 markListed(LotLine& line)
{
    if (line.isOnHold()) {
        line.colour = RowColour::Red;
        return 0;
    }
    line.colour = RowColour::White;
    line.ticked = line.shipQty >= 1;
    return line.ticked ? line.shipQty : 0;
}

FifoAllocation::FifoAllocation(const QString& custId, qint64 totalShipQty, qint64 stdQty, bool shipRequestMode,
                               QSet<QString> namedLots)
    : custId_(custId)
    , remaining_(totalShipQty)
    , stdQty_(stdQty)
    , shipRequestMode_(shipRequestMode)
    , named_(std::move(namedLots))
{
}

void FifoAllocation::add(const LotRow& lot)
{
    // The lots of one listing mostly share their lead count.
    if (leadCountText_.isNull() || lot.leadCount != leadCount_) {
        leadCount_ = lot.leadCount;
        leadCountText_ = leadCountText(lot.leadCount);
    }
    LotLine l = listedLine(lot, custId_, leadCountText_);
    // Outside ship-request mode, 300 to ship over lots open 200, 150 and 100 gives 200, 100 and 0.
    const qint64 take = shipRequestMode_ ? lot.lotQuantity : std::max<qint64>(0, std::min(l.openQty, remaining_));
    setShipQty(l, take, stdQty_);
    // An on-hold lot takes its share too: the lots behind it get less.
    remaining_ -= take;
    result_.totalTransferQty += markListed(l);
    if (!named_.isEmpty() && named_.contains(l.shipLotNo)) {
        l.named = true;
        // Named but on hold: green, never ticked.
        if (!l.isOnHold())
            l.ticked = true;
    }
    result_.lines.append(std::move(l));
}

Allocation allocate(const QList<LotRow>& lots, const QString& custId, qint64 totalShipQty, qint64 stdQty,
                    bool shipRequestMode, const QSet<QString>& namedLots)
{
    FifoAllocation a(custId, totalShipQty, stdQty, shipRequestMode, namedLots);
    for (const LotRow& lot : lots)
        a.add(lot);
    return a.take();
}

bool mayChangeTick(const LotLine& line, bool shipRequestMode, qint64 stdQty)
{
    return !shipRequestMode && !line.isOnHold() && stdQty >= 1;
}

qint64 changeTick(LotLine& line, bool ticked, qint64 totalShipQty, qint64 totalTransferQty, qint64 stdQty)
{
    line.ticked = ticked;
    if (ticked) {
        // With 500 to ship, 420 transferred and 100 open, the row takes 80 and the total becomes
        // 500.
        const qint64 take = std::max<qint64>(0, std::min(line.openQty, totalShipQty - totalTransferQty));
        setShipQty(line, take, stdQty);
        return totalTransferQty + take;
    }
    // The row's pieces leave the total and its figures reset, so its whole open quantity becomes
    // balance.
    const qint64 given = line.shipQty;
    line.shipQty = 0;
    line.partialBoxQty = 0;
    line.totalInnerBox = 0;
    line.shipPartialBoxQty = 0;
    line.balanceQty = line.openQty;
    return totalTransferQty - given;
}

SplitRow splitOf(const LotLine& l, qint64 stdQty)
{
    qint64 box = 0;
    qint64 split = 0;
    // Standard 100: open and partial both 60 opens the 60 and takes all shipped; partial 50 under
    // ship partial 80 opens 100, takes 30, leaves 70; partial 50 over 20 opens 50, takes 20.
    if (l.openQty == l.partialBoxQty) {
        // Less than one standard carton in the lot.
        box = l.openQty;
        split = l.shipQty;
    } else if (l.partialBoxQty < l.shipPartialBoxQty) {
        // The lot's partial carton goes whole; a full one is opened for the rest.
        box = stdQty;
        split = l.shipPartialBoxQty - l.partialBoxQty;
    } else {
        box = l.partialBoxQty;
        split = l.shipPartialBoxQty;
    }
    return SplitRow{l.shipLotNo, QString::number(box), QString::number(split), QString::number(box - split)};
}

SplitRow splitInstruction(const QList<LotLine>& lines, qint64 stdQty)
{
    for (const LotLine& l : lines) {
        if (l.ticked && l.shipQty > 0 && l.balanceQty > 0)
            return splitOf(l, stdQty);
    }
    return {};
}

bool isSavedLine(const LotLine& line)
{
    return line.ticked && line.shipQty > 0;
}

std::optional<QString> combineInstruction(const QList<PickingListDetail>& lines, const QString& splitQty)
{
    if (lines.isEmpty())
        return std::nullopt;
    for (const PickingListDetail& d : lines) {
        // The first line with pieces left decides; a list with none left gives "NO COMBINE".
        if (d.balanceQty <= 0)
            continue;
        if (d.partialBoxQty < d.shipPartialBoxQty)
            return QStringLiteral("SPLIT QTY (%1 PCS) + PARTIAL BOX QTY (%2 PCS) \r\n = %3 PCS")
                .arg(splitQty)
                .arg(d.partialBoxQty)
                .arg(d.shipPartialBoxQty);
        return QStringLiteral("NO COMBINE");
    }
    return QStringLiteral("NO COMBINE");
}

StdQtyChoice chooseStdQty(const db::RowSet& options, const StdQtyPicker& picker)
{
    StdQtyChoice c;
    // A single option is taken without asking. Several go to the picker only when one is given. No
    // options, or several without a picker, leave the choice unset.
    if (options.size() == 1) {
        c.id = options.integer(0, QStringLiteral("id"));
        c.stdQty = options.integer(0, QStringLiteral("std_qty"));
    } else if (options.size() > 1 && picker) {
        c = picker(options);
    }
    // A partly set pick, such as an id with standard quantity 0, comes back as a default choice.
    if (!c.isSet())
        return {};
    return c;
}

} // namespace vesk::picking_list

/*
 * Holds the line typed in one opening of an inner-carton dialog as plain strings, checks it and
 * appends it to the AdviceSession. By ship request the lots come from the ship request store
 * without those already packed to their quantity, the country of origin is checked against the
 * outer box and the inventory, the lot's quantity caps the line, and the session balance drops by
 * the pieces. The manual path checks only that the numbers are numbers. A failed check shows a
 * message and returns where the focus should go, and a line that is added clears the inputs and
 * returns From.
 */
#include "packing_advice/inner_carton_entry.h"

#include "frame/edition.h"
#include "frame/app_state.h"
#include "packing_advice/advice_session.h"
#include "packing_advice/ship_request_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

namespace vesk::packing_advice {

using widgets::Buttons;
using widgets::Icon;

namespace {

// Strips trailing spaces only, not tabs or leading spaces: "US  " becomes "US", so COO values with
// padding compare as equal.
QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

} // namespace

InnerCartonEntry::InnerCartonEntry(AdviceSession& advice, int box)
    : outerBox(QString::number(box))
    , advice_(advice)
{
}

bool InnerCartonEntry::isManual() const
{
    return advice_.isManual();
}

void InnerCartonEntry::Open()
{
    // Lots are appended to lotList, so this must run once per opening.
    if (!isManual()) {
        lotList << ShipRequestStore(advice_.context()).ShipLots(advice_.shipId);
        // Every entry of a lot that the lines already complete goes.
        QStringList complete;
        for (const QString& l : lotList) {
            // A blank lot is never treated as complete. Complete lots are collected first and
            // removed afterwards, so the list is not changed while it is being read.
            if (!l.isEmpty() && advice_.GetTotalQtyByShipIdLotNo(advice_.shipId, l) == advice_.GetShipLotQuantity(l))
                complete << l;
        }
        for (const QString& l : complete)
            lotList.removeOne(l);
    }
    // The first line of each opening starts at inner carton 1.
    from = QStringLiteral("1");
}

void InnerCartonEntry::LotChosen(const QString& lotNo)
{
    lot = lotNo;
    AppContext& ctx = advice_.context();
    ShipRequestStore store(ctx);
    location = store.GetLotLocation(lot);
    const CooRules& rules = ctx.edition.cooRules;
    if (!rules.enabled)
        return;
    // The session's EU COO wins; only when it is empty is the ship request's COO used, mapped to
    // two letters when the rules ask, and kept as is when no mapping is found.
    coo = advice_.GetEUCOO(lot);
    if (!coo.isEmpty())
        return;
    const auto requestCoo = store.ShipLotCoo(advice_.shipId, lot);
    if (!requestCoo)
        coo.clear();
    else if (rules.mapToTwoLetters)
        coo = store.TwoLetterCoo(*requestCoo).value_or(*requestCoo);
    else
        coo = *requestCoo;
}

void InnerCartonEntry::QtyEntered()
{
    location = ShipRequestStore(advice_.context()).GetLotLocation(lot);
}

InnerCartonEntry::Focus InnerCartonEntry::NextInnerCtns()
{
    return isManual() ? nextManualLine() : nextShipRequestLine();
}

InnerCartonEntry::Focus InnerCartonEntry::nextShipRequestLine()
{
    AppContext& ctx = advice_.context();
    const QString ship = advice_.shipId;
    // EMPTY may be blank; any other non-numeric text is wiped and the focus goes back to it.
    if (!empty.isEmpty() && !isNumeric(empty)) {
        ctx.messages.show(texts::emptyNotInteger, Icon::Information);
        empty.clear();
        return Focus::Empty;
    }
    const CooRules& rules = ctx.edition.cooRules;
    if (rules.enabled) {
        // One country of origin per outer box, where the customer's rule says so.
        const QString boxCoo = advice_.GetCOOByShipIdLotNo(ship, toWholeNumber(outerBox).value_or(0));
        // The check applies only once the box already has a COO; the first line of a box sets it.
        if (!boxCoo.isEmpty() && trimRight(boxCoo) != trimRight(coo)) {
            ctx.messages.show(QString::fromLatin1(rules.boxMismatchMessage), Icon::Information, Buttons::Ok, texts::title);
            return Focus::Stay;
        }
        // The COO shown must be the lot's plant in the inventory.
        const QString fgCoo = advice_.GetFGCOOByShipIdLotNo(lot);
        // A blank COO skips the inventory check unless fgCheckOnBlankLabel is set.
        const bool check = rules.fgCheckOnBlankLabel || !coo.trimmed().isEmpty();
        if (check && trimRight(fgCoo) != trimRight(coo)) {
            ctx.messages.show(texts::cooNotMatchFg, Icon::Information, Buttons::Ok, texts::title);
            return Focus::Stay;
        }
    }
    const auto fromNo = toWholeNumber(from);
    const auto toNo = toWholeNumber(to);
    if (!fromNo || !toNo || !isNumeric(qty)) {
        ctx.messages.show(texts::notInteger, Icon::Information);
        return Focus::Stay;
    }
    const auto pieces = positiveQuantity(qty);
    if (!pieces) {
        ctx.messages.show(texts::qtyNotPositive, Icon::Information);
        return Focus::Qty;
    }
    const qint64 packed = advice_.GetTotalQtyByShipIdLotNo(ship, lot);
    // For example, with 300 already packed and a lot quantity of 500, a QTY of 250 gives 550 and
    // is refused, while 200 gives exactly 500 and is accepted.
    if (packed + *pieces > advice_.GetShipLotQuantity(lot)) {
        ctx.messages.show(texts::lotQuantityNotMatch, Icon::Information, Buttons::Ok, texts::title);
        return Focus::Qty;
    }
    // The balance changes only when it parses as a whole number: "1000" minus 200 pieces becomes
    // "800"; any other text is left alone.
    if (const auto bal = toWholeNumber(advice_.balance))
        advice_.balance = QString::number(static_cast<qint64>(*bal) - *pieces);
    // When COO rules are on, a null coo is stored as an empty string; when they are off, the line
    // gets a null QVariant.
    const QVariant lineCoo = rules.enabled ? QVariant(coo.isNull() ? QStringLiteral("") : coo) : QVariant();
    // FROM and TO are stored as parsed numbers, so "007" is stored as "7".
    advice_.appendLine({outerBox, QString::number(*fromNo), QString::number(*toNo), empty, lot, QString::number(*pieces),
                        location, lineCoo});
    // A lot the line completes leaves the list; otherwise the next line
    // starts without a lot.
    if (packed + *pieces == advice_.GetShipLotQuantity(lot))
        lotList.removeOne(lot);
    else
        lot.clear();
    clearLineInputs();
    // Unlike the manual path, the lot's location and COO do not carry over to the next line.
    location.clear();
    coo.clear();
    return Focus::From;
}

InnerCartonEntry::Focus InnerCartonEntry::nextManualLine()
{
    AppContext& ctx = advice_.context();
    // A blank QTY is treated as 0 rather than failing the number check.
    if (qty.isEmpty())
        qty = QStringLiteral("0");
    if (!empty.isEmpty() && !isNumeric(empty)) {
        ctx.messages.show(texts::emptyNotInteger, Icon::Information);
        empty.clear();
        return Focus::Empty;
    }
    // FROM and TO only need to be numeric here and are appended exactly as typed.
    if (!isNumeric(from) || !isNumeric(to) || !isNumeric(qty)) {
        ctx.messages.show(texts::notInteger, Icon::Information);
        return Focus::Stay;
    }
    const auto pieces = positiveQuantity(qty);
    if (!pieces) {
        ctx.messages.show(texts::qtyNotPositive, Icon::Information);
        return Focus::Qty;
    }
    if (const auto bal = toWholeNumber(advice_.balance))
        advice_.balance = QString::number(static_cast<qint64>(*bal) - *pieces);
    // The texts as typed; the lot and its location stay for the next line.
    advice_.appendLine({outerBox, from, to, empty, lot, QString::number(*pieces), location, QVariant()});
    clearLineInputs();
    return Focus::From;
}

void InnerCartonEntry::clearLineInputs()
{
    from.clear();
    to.clear();
    empty.clear();
    qty.clear();
}

// Manual entries may always close. By ship request, a lot packed to less than its quantity blocks
// closing and shows a message.
bool InnerCartonEntry::MayClose()
{
    if (isManual())
        return true;
    // A lot on show must be packed to its quantity before the dialog goes.
    if (advice_.GetTotalQtyByShipIdLotNo(advice_.shipId, lot) == advice_.GetShipLotQuantity(lot))
        return true;
    advice_.context().messages.show(texts::lotQuantityNotMatch, Icon::Information, Buttons::Ok, texts::title);
    return false;
}

} // namespace vesk::packing_advice

/*
 * Composition of one outer box. A carton chosen by code gives the box its inner places, and an
 * Empty Box entry takes places off. A ship lot from the picking list gets its inner carton share
 * from innerCartonRule, worked out from the lot's balance, the free places and Std Qty. show turns
 * the current choice into display strings. Ok appends one AdviceRow to the session; the box stays
 * open while places remain, and otherwise the outer box number advances and the dialog clears.
 * carton_, places_, emptyTaken_, lot_ and choice_ carry the state between these steps.
 */
#include "packing_advice_pl/outer_box_composition.h"

#include "frame/app_state.h"
#include "packing_advice_pl/advice_pl_session.h"
#include "picking_list/picking_list_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

#include <QRegularExpression>
#include <algorithm>

namespace vesk::packing_advice_pl {

using widgets::Icon;

namespace {

// The detail lots of the picking list found by number. A number with no master gives an empty
// list, so no lot matches.
QList<picking_list::PickingListDetail> lotsOf(AppContext& ctx, const QString& plNo)
{
    picking_list::PickingListStore store(ctx.db, ctx.edition);
    const auto m = store.GetPickingListMaster(plNo);
    return m ? store.GetPickingListDetails(m->id) : QList<picking_list::PickingListDetail>{};
}

// An Empty Box entry: blank is none, otherwise digits only.
std::optional<qint64> emptyPlaces(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // One to nine digits only, so toLongLong cannot overflow, and entries such as "-1", "2.5" or
    // "3a" are refused. For example, "12" gives 12 and a blank gives 0.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

double number(const QString& text)
{
    // Text that is not a number counts as 0.
    return numericValue(text).value_or(0.0);
}

} // namespace

// The customer, the loaded number and Std Qty are taken from the session when the composition is
// built.
OuterBoxComposition::OuterBoxComposition(PackingAdvicePlSession& advice, int box)
    : CustCode(advice.header.custId)
    , PickListNo(advice.loadedPlNo())
    , StdQty(advice.stdQty())
    , outerBox(QString::number(box))
    , advice_(advice)
{
}

AppContext& OuterBoxComposition::context()
{
    return advice_.context();
}

void OuterBoxComposition::LoadShipLots()
{
    shipLots.clear();
    const QList<AdviceRow>& rows = advice_.rows;
    for (const picking_list::PickingListDetail& d : lotsOf(context(), PickListNo)) {
        const bool inRows
            = std::any_of(rows.begin(), rows.end(), [&](const AdviceRow& r) { return sameKey(r.shipLotNo, d.shipLotNo); });
        // A lot is listed while no row holds it, or while its rows hold fewer inner cartons than
        // the lot's total. For example, a lot of 10 inner cartons with 6 in the rows stays listed,
        // and with 10 in the rows it drops out.
        if (!inRows || lotInnerCartons(rows, d.shipLotNo) < d.totalInnerCarton)
            shipLots << d.shipLotNo;
    }
}

void OuterBoxComposition::CartonPicked(const QString& code)
{
    if (code.isEmpty())
        return;
    cartonCode = code;
    loadCarton(code);
}

bool OuterBoxComposition::CartonCodeLeft()
{
    const QString code = cartonCode.trimmed();
    // Passing through the box keeps the box's places as they are.
    if (code.isEmpty() || (carton_ && sameKey(code, carton_->code)))
        return true;
    // An unknown code is refused, and carton_ keeps the earlier carton, because loadCarton changes
    // nothing before it finds one.
    if (!loadCarton(code)) {
        context().messages.show(texts::unknownCarton.arg(code, CustCode), Icon::Information);
        return false;
    }
    // The typed code is replaced by the carton's stored code.
    cartonCode = carton_->code;
    return true;
}

bool OuterBoxComposition::loadCarton(const QString& code)
{
    const auto d = PackingAdvicePlStore(context().db).GetCartonDimension(code, CustCode);
    if (!d)
        return false;
    carton_ = d;
    totalInnerCartons = QString::number(d->totalInner);
    // A new carton restarts the free places at its total, and any Empty Box entry is then taken
    // off again.
    places_ = d->totalInner;
    emptyTaken_ = 0;
    length = d->length;
    height = d->height;
    width = d->width;
    // The volume weight is shown at four decimals; Ok later stores it at two.
    volumeWeight = fixedText(packing_advice_pl::volumeWeight(number(d->length), number(d->height), number(d->width)), 4);
    applyEmptyEntry();
    // A lot already chosen is worked out again against the new places.
    if (lot_)
        chooseLot();
    show();
    return true;
}

void OuterBoxComposition::applyEmptyEntry()
{
    // An entry made before this carton counts when it fits the carton.
    const auto e = emptyPlaces(emptyBox);
    // For example, a carton of 12 places with Empty Box "3" leaves places_ at 9 and emptyTaken_ at
    // 3. An entry of "15" or "x" is cleared instead.
    if (e && *e <= places_) {
        places_ -= *e;
        emptyTaken_ = *e;
    } else {
        emptyBox.clear();
    }
}

bool OuterBoxComposition::EmptyBoxLeft()
{
    const auto e = emptyPlaces(emptyBox);
    if (!e) {
        context().messages.show(texts::emptyBoxNotWhole, Icon::Information);
        return false;
    }
    if (!carton_)
        return true; // taken off when the carton is chosen
    // The entry replaces the one taken before: the places drop by the final
    // entry once, however often it is corrected.
    const qint64 free = places_ + emptyTaken_;
    // For example, with places_ at 9 and emptyTaken_ at 3, an entry of 5 gives free = 12 and
    // leaves 7 places. An entry of 13 is refused.
    if (*e > free) {
        context().messages.show(texts::emptyBoxTooBig, Icon::Information);
        return false;
    }
    places_ = free - *e;
    emptyTaken_ = *e;
    if (lot_)
        chooseLot();
    show();
    return true;
}

OuterBoxComposition::LotCheck OuterBoxComposition::ShipLotLeft()
{
    const QString text = shipLot.trimmed();
    if (text.isEmpty())
        return LotCheck::Pass;
    // A lot is only looked up once a carton is chosen, because its share depends on the box's
    // places.
    if (cartonCode.trimmed().isEmpty() || !carton_) {
        context().messages.show(texts::selectCartonFirst, Icon::Information);
        return LotCheck::CartonFirst;
    }
    // The figures on show belong to the lot of the last look-up: another
    // text empties them first, so that a look-up that cannot finish leaves
    // none of them beside it.
    if (lot_ && !sameKey(lot_->shipLotNo, text)) {
        clearLot();
        show();
    }
    std::optional<Lot> found;
    for (const picking_list::PickingListDetail& d : lotsOf(context(), PickListNo)) {
        if (sameKey(d.shipLotNo, text)) {
            found = Lot{d.shipLotNo, d.custLotNo, d.shipTransferQty};
            break;
        }
    }
    // lot_ takes the result even when nothing was found, so a failed look-up leaves no lot chosen.
    lot_ = found;
    if (!lot_) {
        clearLot();
        show();
        context().messages.show(texts::lotNotOnPickList.arg(text, PickListNo), Icon::Information);
        return LotCheck::Refused;
    }
    // The typed text is replaced by the lot number as stored on the picking list.
    shipLot = lot_->shipLotNo;
    chooseLot();
    show();
    return LotCheck::Pass;
}

void OuterBoxComposition::chooseLot()
{
    // Worked out afresh from the box's places each time, so choosing the
    // same lot again takes its places once.
    custLot = lot_->custLotNo;
    totalTransferQty = QString::number(lot_->shipTransferQty);
    // The balance is the lot's transfer quantity less its quantity already in the rows. For
    // example, 500 shipped with 300 in rows passes 200 to innerCartonRule.
    const qint64 balance = lot_->shipTransferQty - lotQuantity(advice_.rows, lot_->shipLotNo);
    choice_ = innerCartonRule(balance, places_, StdQty);
}

void OuterBoxComposition::clearLot()
{
    lot_.reset();
    choice_.reset();
    custLot.clear();
    totalTransferQty.clear();
    balanceQty.clear();
    innerBoxQty.clear();
    innerCartonsUsed.clear();
}

void OuterBoxComposition::show()
{
    // Without a carton there is no balance to show. Without a lot choice the free places show.
    balInnerCartons = !carton_ ? QString() : QString::number(choice_ ? choice_->balInnerCartons : places_);
    innerBoxQty = choice_ ? QString::number(choice_->innerBoxQty) : QString();
    innerCartonsUsed = choice_ ? QString::number(choice_->innerCartonsUsed) : QString();
    balanceQty = choice_ ? QString::number(choice_->balanceQty) : QString();
}

OuterBoxComposition::Added OuterBoxComposition::Ok()
{
    if (!choice_ || !lot_ || !carton_) {
        context().messages.show(texts::noInnerBoxQty, Icon::Information);
        return Added::Refused;
    }
    // A share of zero inner box quantity or less means the lot has nothing left to pack.
    if (choice_->innerBoxQty <= 0) {
        context().messages.show(texts::fullyShipped, Icon::Information);
        return Added::Refused;
    }
    AdviceRow row;
    row.cartonCode = carton_->code;
    row.outerBoxCarton = outerBox;
    row.totalInnerCartons = QString::number(choice_->innerCartonsUsed);
    row.emptyBox = emptyBox.trimmed();
    row.shipLotNo = lot_->shipLotNo;
    row.custLotNo = lot_->custLotNo;
    row.innerBoxQty = QString::number(choice_->innerBoxQty);
    row.length = length;
    row.height = height;
    row.width = width;
    // The row keeps the volume weight rounded to two decimals.
    row.volumeWeight = fixedText(number(volumeWeight), 2);
    advice_.appendRow(row);

    // The row's share takes its places. For example, 9 free places with 4 used leaves 5, and the
    // box stays open with only the lot cleared. At 0 places, the outer box number moves on from
    // "3" to "4" and the dialog clears.
    places_ = choice_->balInnerCartons;
    Added added = Added::SameBox;
    if (places_ != 0) {
        shipLot.clear();
        clearLot();
        show();
    } else {
        outerBox = QString::number(outerBox.toLongLong() + 1);
        ClearDialog();
        added = Added::NextBox;
    }
    // The lot list is refreshed after the new row, so a lot whose inner cartons are all in rows
    // drops out.
    LoadShipLots();
    return added;
}

void OuterBoxComposition::ClearDialog()
{
    // Everything but the outer box number is reset, so the same box number carries on with a fresh
    // carton.
    carton_.reset();
    places_ = 0;
    emptyTaken_ = 0;
    cartonCode.clear();
    totalInnerCartons.clear();
    emptyBox.clear();
    shipLot.clear();
    clearLot();
    length.clear();
    height.clear();
    width.clear();
    volumeWeight.clear();
    balInnerCartons.clear();
}

} // namespace vesk::packing_advice_pl

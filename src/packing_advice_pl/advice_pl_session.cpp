/*
 * Runs the packing advice by picking list without widgets. The session loads a picking list with
 * its saved rows, keeps the balance still to pack, and checks, saves or deletes. Load records the
 * saved state before it reads the rows. Ok hands that state to SaveAndOfferPrint, which replaces
 * it with what the save wrote, and ClearForm drops it. SaveAndOfferPrint and DeletePackingAdvice
 * take the context directly and handle their own errors: on a VeskError each rolls back every open
 * transaction and shows the error text.
 */
#include "packing_advice_pl/advice_pl_session.h"

#include "frame/app_state.h"
#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/picking_list_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

#include <QDate>

namespace vesk::packing_advice_pl {

using widgets::Icon;

namespace {

// No date gives an empty string; otherwise the day, month and year are written with two, two and
// four digits.
QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

PickListHeader headerOf(const picking_list::PickingListMaster& m)
{
    PickListHeader h;
    h.invoiceNo = m.invoiceNo;
    h.custPlNo = m.custPlNo;
    h.lineItem = m.lineItem;
    h.deviceType = m.deviceType;
    h.custPoNo = m.custPoNo;
    h.custPartNo = m.custPartNo;
    h.plDate = dateText(m.dateOrderReceive);
    h.shipDate = dateText(m.shipDate);
    h.shipTo = m.shipTo;
    h.currency = m.currency;
    h.totalShipQty = m.totalShipQty;
    h.stdQty = m.stdQty ? QString::number(*m.stdQty) : QStringLiteral("0");
    h.custId = m.custId;
    h.salesOrder = m.salesOrder;
    return h;
}

PackingAdvicePlSession::PackingAdvicePlSession(AppContext& ctx)
    : ctx_(ctx)
{
}

bool PackingAdvicePlSession::showsTypedPickList() const
{
    // True only when a picking list is loaded and the trimmed typed number matches it by sameKey.
    // Typing another number without leaving PL No makes this false.
    return hasPickingList() && sameKey(plNo.trimmed(), loaded_);
}

void PackingAdvicePlSession::ClearForm()
{
    plNo.clear();
    header = PickListHeader{};
    balToComplete.clear();
    rows.clear();
    currentRow = -1;
    loaded_.clear();
    loadedId_ = 0;
    loadedState_.clear();
}

void PackingAdvicePlSession::PLNoLeft()
{
    if (plNo.trimmed().isEmpty()) {
        ClearForm();
        return;
    }
    // The trimmed text is what gets loaded.
    Load(plNo.trimmed());
}

void PackingAdvicePlSession::PickListPicked(const QString& picked)
{
    plNo = picked;
    PLNoLeft();
}

void PackingAdvicePlSession::Load(const QString& number)
{
    const auto m = picking_list::PickingListStore(ctx_.db, ctx_.edition).GetPickingListMaster(number);
    // A number of no picking list leaves the window as it was.
    if (!m)
        return;
    PackingAdvicePlStore store(ctx_.db);
    // The state first: a save in between makes this window's save refuse,
    // never overwrite what it did not show.
    loadedState_ = store.SavedState(m->plNo);
    header = headerOf(*m);
    // The stored number is kept rather than the typed text; Ok saves and prints under it.
    loaded_ = m->plNo;
    loadedId_ = m->id;
    rows = store.LoadPackingAdviceDetails(m->plNo);
    // The selection is dropped because the rows were replaced, then the balance is recomputed.
    currentRow = -1;
    UpdateBalance();
}

int PackingAdvicePlSession::nextOuterBox() const
{
    return packing_advice_pl::nextOuterBox(rows);
}

qint64 PackingAdvicePlSession::stdQty() const
{
    // Std Qty text that is not a whole number counts as 0.
    return toWholeNumber(header.stdQty).value_or(0);
}

QString PackingAdvicePlSession::GetPackMethod()
{
    if (!hasPickingList())
        return QString();
    const QList<picking_list::PickingListDetail> lots
        = picking_list::PickingListStore(ctx_.db, ctx_.edition).GetPickingListDetails(loadedId_);
    // The pack method comes from the first detail row; it is empty when the picking list has no
    // lots.
    return lots.isEmpty() ? QString() : lots.first().packMethod;
}

void PackingAdvicePlSession::appendRow(const AdviceRow& row)
{
    rows.append(row);
    UpdateBalance();
}

void PackingAdvicePlSession::UpdateBalance()
{
    if (!hasPickingList()) {
        balToComplete.clear();
        return;
    }
    // The total ship quantity less what packedQuantity counts in the rows, so 1000 with 600 packed
    // shows 400. Total text that is not a whole number counts as 0.
    balToComplete = QString::number(toWholeNumber(header.totalShipQty).value_or(0) - packedQuantity(rows));
}

void PackingAdvicePlSession::Remove()
{
    if (currentRow < 0 || currentRow >= rows.size())
        return;
    // When removalStart gives nullopt, the message is shown and nothing is removed. Otherwise
    // every row from that start to the end goes.
    const auto start = removalStart(rows, currentRow);
    if (!start) {
        ctx_.messages.show(texts::selectOuterBoxRow, Icon::Information);
        return;
    }
    rows.erase(rows.begin() + *start, rows.end());
    currentRow = -1;
    UpdateBalance();
}

bool PackingAdvicePlSession::Ok()
{
    const QString typed = plNo.trimmed();
    if (typed.isEmpty()) {
        ctx_.messages.show(texts::choosePickList, Icon::Information);
        return false;
    }
    // What is saved is the picking list on show, under its own number.
    if (!showsTypedPickList()) {
        ctx_.messages.show(texts::noPickingList.arg(typed), Icon::Information);
        return false;
    }
    const auto balance = toWholeNumber(balToComplete);
    // A balance that does not parse, empty included, also blocks the save; only exactly 0 passes.
    if (!balance || *balance != 0) {
        ctx_.messages.show(texts::stillHaveBalance, Icon::Information);
        return false;
    }
    if (ctx_.messages.show(texts::saveQuestion, Icon::None, widgets::Buttons::YesNo) != widgets::Answer::Yes)
        return false;

    AdviceToSave a;
    // The advice is saved under the loaded number, upper-cased, and the user is upper-cased as
    // well.
    a.plNo = loaded_.trimmed().toUpper();
    a.user = ctx_.state.loginId.toUpper();
    a.today = QDate::currentDate();
    a.loadedState = loadedState_;
    // Rows are copied, so upper-casing the carton code and lot numbers leaves the window's own
    // rows unchanged.
    for (AdviceRow r : rows) {
        r.cartonCode = r.cartonCode.toUpper();
        r.shipLotNo = r.shipLotNo.toUpper();
        r.custLotNo = r.custLotNo.toUpper();
        a.rows << r;
    }
    // loadedState_ is passed by reference and replaced on success, so the next OK is checked
    // against this save.
    return SaveAndOfferPrint(ctx_, a, loaded_, loadedState_, printPackingAdvice).has_value();
}

std::optional<qint64> SaveAndOfferPrint(AppContext& ctx, const AdviceToSave& advice, const QString& plNo,
                                        QByteArray& loadedState,
                                        const std::function<void(const QString& plNo)>& print)
{
    SavedAdvice saved;
    try {
        saved = PackingAdvicePlStore(ctx.db).SavePackingAdvice(advice);
    } catch (const VeskError& e) {
        // On failure loadedState stays as it was, so a retry is still checked against the state
        // first loaded.
        ctx.db.rollbackAll();
        ctx.messages.show(e.text(), Icon::Information);
        return std::nullopt;
    }
    // Never read again after the commit: another workstation's save in
    // between would pass for this one, and the next OK would overwrite it.
    loadedState = saved.state;
    // An empty print callback skips the question. The id is returned whether or not the print is
    // taken.
    if (print && ctx.messages.show(texts::printQuestion, Icon::None, widgets::Buttons::YesNo) == widgets::Answer::Yes)
        print(plNo);
    return saved.id;
}

void PackingAdvicePlSession::Delete()
{
    // The form clears only when the delete went through, not when it was declined or failed.
    if (DeletePackingAdvice(ctx_, plNo))
        ClearForm();
}

bool DeletePackingAdvice(AppContext& ctx, const QString& plNo)
{
    const QString number = plNo.trimmed();
    if (number.isEmpty()) {
        ctx.messages.show(texts::selectToDelete, Icon::Information);
        return false;
    }
    // Declining the question returns false without touching the database.
    if (!ctx.messages.askBeforeDeleting(texts::deleteQuestion))
        return false;
    try {
        PackingAdvicePlStore(ctx.db).DeletePackingAdvice(number);
    } catch (const VeskError& e) {
        ctx.db.rollbackAll();
        ctx.messages.show(e.text(), Icon::Information);
        return false;
    }
    return true;
}

} // namespace vesk::packing_advice_pl

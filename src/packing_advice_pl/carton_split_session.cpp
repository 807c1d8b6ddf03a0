/*
 * Session behind the automatic carton split window. Leaving PickList No (PLNoLeft) loads the
 * picking list master and remembers its id, number and saved state. It then runs GenerateCartons
 * at once, which reads the detail lots and the customer's carton types for the first detail's pack
 * method and hands them to splitCartons. Ok checks that the number in the box still names the
 * loaded list, asks, and saves the rows with the loaded state through SaveAndOfferPrint. Delete
 * removes the saved advice and clears the form. A plId_ of -1 means nothing is loaded, and it
 * blocks both the split and the save.
 */
#include "packing_advice_pl/carton_split_session.h"

#include "frame/app_state.h"
#include "packing_advice_pl/advice_pl_store.h"
#include "picking_list/picking_list_session.h"
#include "picking_list/picking_list_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

#include <QDate>

namespace vesk::packing_advice_pl {

using widgets::Icon;

CartonSplitSession::CartonSplitSession(AppContext& ctx)
    : ctx_(ctx)
{
}

void CartonSplitSession::ClearForm()
{
    plNo.clear();
    header = PickListHeader{};
    id.clear();
    rows.clear();
    plId_ = -1;
    loaded_.clear();
    // Clearing the private load markers too means Ok refuses until a picking list is loaded again.
    loadedState_.clear();
}

void CartonSplitSession::PLNoLeft()
{
    // Reset before the look-up, so a blank or unknown number leaves nothing loaded and Ok refuses,
    // even while an earlier header still shows.
    plId_ = -1;
    const QString number = plNo.trimmed();
    if (number.isEmpty()) {
        ClearForm();
        return;
    }
    const auto m = picking_list::PickingListStore(ctx_.db, ctx_.edition).GetPickingListMaster(number);
    // A number of no picking list leaves the window as it was.
    if (!m)
        return;
    plId_ = m->id;
    loaded_ = m->plNo;
    // The saved state read at load goes to the save later, together with the loaded number.
    loadedState_ = PackingAdvicePlStore(ctx_.db).SavedState(m->plNo);
    header = headerOf(*m);
    // This window shows the dates and quantities as stored.
    header.plDate = m->dateOrderReceive ? m->dateOrderReceive->toString(Qt::ISODate) : QString();
    header.stdQty = m->stdQty ? QString::number(*m->stdQty) : QString();
    // Cleared before the split, so when GenerateCartons returns early for a list without details
    // the grid is left empty.
    rows.clear();
    GenerateCartons(m->custId);
}

void CartonSplitSession::GenerateCartons(const QString& custId)
{
    if (plId_ == -1)
        return;
    const QList<picking_list::PickingListDetail> details
        = picking_list::PickingListStore(ctx_.db, ctx_.edition).GetPickingListDetails(plId_);
    if (details.isEmpty())
        return;
    QList<SplitLot> lots;
    for (const picking_list::PickingListDetail& d : details)
        lots.append({d.shipLotNo, d.custLotNo, d.shipTransferQty, d.totalInnerCarton});
    // Every lot is split with the pack method of the first detail, and the carton types are those
    // of the customer for that method.
    const QString packMethod = details.first().packMethod;
    const QList<CartonType> types = PackingAdvicePlStore(ctx_.db).GetDimensionList(custId, packMethod);
    // A blank or non-whole Std Qty goes in as 0. The rows are taken whatever the status, and the
    // message only informs.
    const SplitResult split = splitCartons(lots, toWholeNumber(header.stdQty).value_or(0), types);
    rows = split.rows;
    switch (split.status) {
    case SplitResult::Status::StdQtyNotSet:
        ctx_.messages.show(picking_list::texts::stdQtyNotSet, Icon::Information);
        break;
    case SplitResult::Status::NoCartonFits:
        ctx_.messages.show(texts::noCartonFits.arg(custId, packMethod), Icon::Information);
        break;
    case SplitResult::Status::Done:
        break;
    }
}

bool CartonSplitSession::Ok()
{
    const QString number = plNo.trimmed();
    // A number typed after the load that is not the same key as the loaded one is refused. The
    // message tells a blank box from an unknown number.
    if (plId_ == -1 || !sameKey(number, loaded_)) {
        ctx_.messages.show(number.isEmpty() ? texts::choosePickList : texts::noPickingList.arg(number),
                           Icon::Information);
        return false;
    }
    if (ctx_.messages.show(texts::saveQuestion, Icon::None, widgets::Buttons::YesNo) != widgets::Answer::Yes)
        return false;
    AdviceToSave a;
    a.plNo = number;
    a.user = ctx_.state.loginId;
    a.today = QDate::currentDate();
    a.loadedState = loadedState_;
    a.rows = withCartonOnEveryRow(rows);
    const std::optional<qint64> saved = SaveAndOfferPrint(ctx_, a, loaded_, loadedState_, printPackingAdvice);
    if (!saved)
        return false;
    // The id is set only when the save returns one, so a No to the question or a failed save
    // leaves it as it was.
    id = QString::number(*saved);
    return true;
}

void CartonSplitSession::Delete()
{
    if (DeletePackingAdvice(ctx_, plNo))
        ClearForm();
}

} // namespace vesk::packing_advice_pl

/*
 * Holds the picking list window's state without widgets and runs its actions: choosing an invoice
 * fills the header, lists lots and allocates them first-in first-out; ticks adjust the transfer
 * total and split instruction; OK saves, Find loads a saved list and Cancel removes one.
 * filledFrom_ records which invoice the header came from: OK refuses unless the typed number still
 * matches it, and a failed look-up uses it to drop another invoice's figures. Save, reload and
 * cancel failures roll back all work and show an icon chosen by the error's type. okEnabled goes
 * off after a save or find and on after New or a cancel.
 */
#include "picking_list/picking_list_session.h"

#include "frame/app_state.h"
#include "packing_advice/packing_advice_store.h"
#include "picking_list/fg_inventory_store.h"
#include "picking_list/picking_list_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

#include <QSet>

namespace vesk::picking_list {

using widgets::Icon;

namespace {

// A save or cancel that the state of the database does not allow is told
// as the window tells its other refusals; a failure (a full disk, a file
// locked, a statement refused) as every save of the program tells one, with
// the error icon.
Icon iconFor(const VeskError& e)
{
    return dynamic_cast<const SaveRefused*>(&e) ? Icon::Information : Icon::Critical;
}

} // namespace

PickingListSession::PickingListSession(AppContext& ctx)
    : ctx_(ctx)
{
}

void PickingListSession::ClearPickingList()
{
    header = Header{};
    // Both dates start at the workstation's date.
    header.dateOrderReceive = QDate::currentDate();
    header.shipDate = QDate::currentDate();
    specialLabel = false;
    FillRemarkCombo();
    lines.clear();
    // -1 marks no unfinished row.
    unfinishedRow = -1;
    split = SplitRow{};
    // The text and the number of the transfer total are kept in step: "0" and 0.
    totalTransfer = QStringLiteral("0");
    totalTransferQty = 0;
    combineInstruction.clear();
    // With no invoice recorded, OK refuses until an invoice is chosen again.
    filledFrom_.clear();
}

void PickingListSession::New()
{
    ClearPickingList();
    okEnabled = true;
}

void PickingListSession::FillRemarkCombo()
{
    const QStringList found = PickingListStore(ctx_.db, ctx_.edition).GetPickingListRemarks();
    // Without any remark the list keeps what it had.
    if (!found.isEmpty())
        remarks = found;
}

void PickingListSession::InvoicePicked(const QString& picked)
{
    header.invoiceNo = picked;
    if (!header.invoiceNo.trimmed().isEmpty()) {
        ChooseInvoice();
        return;
    }
    // A blank pick skips the invoice look-up but still relists lots for the header's current
    // customer and device type.
    ListLotsAndAllocate();
    BuildSplitInstruction();
}

void PickingListSession::InvoiceNoLeft()
{
    // Leaving a blank box only warns; nothing is listed.
    if (header.invoiceNo.trimmed().isEmpty()) {
        ctx_.messages.show(texts::invalidInvoiceNo, Icon::Information);
        return;
    }
    ChooseInvoice();
}

void PickingListSession::ChooseInvoice()
{
    // Taken before the look-up, because fillHeader overwrites filledFrom_.
    const QString shown = filledFrom_;
    try {
        // An invoice that is not there, or already has a picking list, leaves
        // the header as it was; the listing runs on it all the same.
        if (const auto h = PickingListStore(ctx_.db, ctx_.edition).GetInvoiceForPickingList(header.invoiceNo))
            fillHeader(*h);
        ListLotsAndAllocate();
        BuildSplitInstruction();
    } catch (...) {
        // A look-up that could not finish leaves no other invoice's header
        // and lots beside the number (nor half of this one's).
        if (!shown.isEmpty() && header.invoiceNo.trimmed().compare(shown, Qt::CaseInsensitive) != 0)
            dropInvoiceFigures();
        throw;
    }
}

void PickingListSession::dropInvoiceFigures()
{
    // Empties what an invoice's look-up fills: the header's figures, as a
    // clear leaves them, and the lots with their totals and split. The rest
    // stays as a passed look-up leaves it: the picking list's own number, id
    // and combine instruction (Cancel still finds a list on show), the special
    // label, and the last listing's standard quantity and mode, which the
    // next listing sets.
    InvoiceHeader none;
    // fillHeader skips empty dates, so both are set here to reset them to today rather than keep
    // the old ones.
    none.invoiceDate = none.etd = QDate::currentDate();
    // fillHeader also sets filledFrom_ from none.
    fillHeader(none);
    lines.clear();
    unfinishedRow = -1;
    split = SplitRow{};
    totalTransfer = QStringLiteral("0");
    totalTransferQty = 0;
}

void PickingListSession::fillHeader(const InvoiceHeader& h)
{
    header.lineItem = h.lineItem;
    header.deviceType = h.deviceType;
    header.custPoNo = h.custPoNo;
    header.custPartNo = h.custPartNo;
    // A missing invoice date or ETD keeps the date already shown.
    if (h.invoiceDate)
        header.dateOrderReceive = *h.invoiceDate;
    header.currency = h.currency;
    header.custPlNo = h.sorDnNo;
    header.custId = h.custId;
    header.shipTo = h.shipToId;
    header.salesOrder = h.salesOrder;
    if (h.etd)
        header.shipDate = *h.etd;
    header.totalShipQty = h.qty;
    header.unitPrice = h.unitPrice;
    filledFrom_ = h.invoiceNo;
}

qint64 PickingListSession::stdQtyValue() const
{
    // A standard quantity that is no whole number counts as 0.
    return toWholeNumber(stdQty).value_or(0);
}

std::optional<StdQtyChoice> PickingListSession::chooseListingStdQty()
{
    FgInventoryStore inventory(ctx_.db, ctx_.edition);
    // pickStdQty is handed on to chooseStdQty with the options read for the customer and device
    // type.
    const StdQtyChoice chosen = chooseStdQty(inventory.GetStdQtyOptions(header.custId, header.deviceType), pickStdQty);
    // With no choice the listing stops and the lines stay as they were.
    if (!chosen.isSet()) {
        ctx_.messages.show(texts::stdQtyNotSet, Icon::Information);
        return std::nullopt;
    }
    return chosen;
}

void PickingListSession::ListLotsAndAllocate()
{
    const auto choice = chooseListingStdQty();
    if (!choice)
        return;
    const StdQtyChoice chosen = *choice;
    FgInventoryStore inventory(ctx_.db, ctx_.edition);
    const Header& h = header;
    // The ship request's own lots, read once: the lots of ship-request mode,
    // and in inventory mode the lots whose ticks are green.
    const QList<LotRow> named = inventory.GetShipRequestLots(h.custId, h.custPlNo, h.deviceType, chosen.id);
    const bool engQual = inventory.HasEngQualLot(h.custId, h.custPlNo, h.deviceType);
    // Ship-request mode only when the request names lots and none is an engineering-qualification
    // lot; otherwise the lots come from the inventory.
    const bool byRequest = !engQual && !named.isEmpty();
    QSet<QString> names;
    for (const LotRow& r : named)
        names.insert(r.shipLotNo);

    // The inventory lots are allocated as they are read.
    FifoAllocation fifo(h.custId, toWholeNumber(h.totalShipQty).value_or(0), chosen.stdQty, byRequest, names);
    if (byRequest) {
        for (const LotRow& r : named)
            fifo.add(r);
    } else {
        // Inventory lots are streamed to the allocation one at a time through the callback.
        inventory.OpenFGInventoryLots(h.custId, h.deviceType, chosen.id, [&fifo](const LotRow& r) { fifo.add(r); });
    }
    Allocation a = fifo.take();
    lines = std::move(a.lines);
    unfinishedRow = -1;
    totalTransferQty = a.totalTransferQty;
    totalTransfer = QString::number(totalTransferQty);
    shipRequestMode = byRequest;
    // The chosen standard quantity replaces the typed one, so later ticks and splits use it.
    stdQty = QString::number(chosen.stdQty);
}

void PickingListSession::BuildSplitInstruction()
{
    split = splitInstruction(lines, stdQtyValue());
}

bool PickingListSession::mayTick(int index) const
{
    // An index outside the lines is never tickable.
    return index >= 0 && index < lines.size() && mayChangeTick(lines[index], shipRequestMode, stdQtyValue());
}

void PickingListSession::TickChanged(int index, bool ticked)
{
    if (index < 0 || index >= lines.size())
        return;
    // changeTick updates the line and returns the new transfer total from the ship total (0 when
    // no number), the old total and the standard quantity.
    totalTransferQty = changeTick(lines[index], ticked, toWholeNumber(header.totalShipQty).value_or(0), totalTransferQty,
                                  stdQtyValue());
    totalTransfer = QString::number(totalTransferQty);
    BuildSplitInstruction();
}

void PickingListSession::Ok()
{
    if (!okEnabled)
        return;
    // The question comes first; the checks below run only after Yes.
    if (ctx_.messages.show(texts::saveQuestion, Icon::None, widgets::Buttons::YesNo) != widgets::Answer::Yes)
        return;
    // What is saved is the invoice whose header is shown.
    if (filledFrom_.isEmpty()) {
        ctx_.messages.show(texts::noInvoiceChosen, Icon::Information);
        return;
    }
    // Trimmed and case-insensitive: typing the shown invoice in other letter case still passes.
    if (header.invoiceNo.trimmed().compare(filledFrom_, Qt::CaseInsensitive) != 0) {
        ctx_.messages.show(texts::otherInvoice.arg(filledFrom_, header.invoiceNo.trimmed()), Icon::Information);
        return;
    }
    const auto ship = toWholeNumber(header.totalShipQty);
    const auto transfer = toWholeNumber(totalTransfer);
    // Both totals must be whole numbers and equal; a ship total of 5000 against 4800 transferred
    // refuses.
    if (!ship || !transfer || *ship != *transfer) {
        ctx_.messages.show(texts::totalsDiffer, Icon::Information);
        return;
    }
    // A failed save leaves OK on, so the user may correct and save again.
    if (!SavePickingList())
        return;
    okEnabled = false;
    // Printing is offered only when a print was given; it prints the number the save has just set.
    if (printPickingList
        && ctx_.messages.show(texts::printQuestion, Icon::None, widgets::Buttons::YesNo) == widgets::Answer::Yes)
        printPickingList(header.plNo);
}

bool PickingListSession::SavePickingList()
{
    NewPickingList l;
    l.plNo = header.plNo;
    l.invoiceNo = header.invoiceNo.trimmed();
    l.lineItem = header.lineItem;
    l.deviceType = header.deviceType;
    l.custPoNo = header.custPoNo;
    l.custPartNo = header.custPartNo;
    l.currency = header.currency;
    l.dateOrderReceive = header.dateOrderReceive;
    l.custId = header.custId;
    l.custPlNo = header.custPlNo;
    l.shipTo = header.shipTo;
    l.shipDate = header.shipDate;
    l.specialLabel = specialLabel;
    l.split = split;
    l.remark = header.remark;
    l.salesOrder = header.salesOrder;
    l.loginId = ctx_.state.loginId;
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds precision: the milliseconds are dropped.
    l.created = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));

    const auto total = toWholeNumber(header.totalShipQty);
    const auto price = numericValue(header.unitPrice);
    const auto std = toWholeNumber(stdQty);
    if (!total || !price || !std) {
        // The first field that fails, in the order total, price, standard quantity, is named.
        const QString what = !total ? QStringLiteral("Total Ship Qty") : !price ? QStringLiteral("Unit Price") : QStringLiteral("Std Qty");
        QString text = !total ? header.totalShipQty : !price ? header.unitPrice : stdQty;
        // A pasted page of text is named by its start.
        constexpr int kShown = 30;
        // Example: a 40-character text is shown as its first 30 characters and "...".
        if (text.size() > kShown)
            text = text.left(kShown) + QStringLiteral("...");
        ctx_.messages.show(texts::notANumber.arg(what, text), Icon::Information);
        return false;
    }
    l.totalShipQty = *total;
    l.unitPrice = *price;
    l.stdQty = *std;

    // Only the ticked lots with pieces to ship become lines.
    QList<int> savedRows;
    for (int i = 0; i < lines.size(); ++i) {
        const LotLine& g = lines[i];
        if (!isSavedLine(g))
            continue;
        PickingListDetail d;
        d.shipLotNo = g.shipLotNo;
        d.custLotNo = g.custLotNo;
        d.dateCode = g.dateCode;
        d.traceCode = g.traceCode;
        d.shelfNo = g.shelfNo;
        d.package = g.package;
        d.leadCount = g.leadCount;
        d.openQty = g.openQty;
        d.partialBoxQty = g.partialBoxQty;
        d.shipTransferQty = g.shipQty;
        d.balanceQty = g.balanceQty;
        d.totalInnerCarton = g.totalInnerBox;
        d.shipPartialBoxQty = g.shipPartialBoxQty;
        d.packMethod = g.packMethod;
        d.coo = g.coo;
        l.details << d;
        // savedRows maps the k-th saved detail to its grid row, so the detail ids returned in the
        // same order go back to the right lines.
        savedRows << i;
    }

    SavedPickingList saved;
    try {
        saved = PickingListStore(ctx_.db, ctx_.edition).SavePickingList(l);
    } catch (const VeskError& e) {
        ctx_.db.rollbackAll();
        ctx_.messages.show(e.text(), iconFor(e));
        return false;
    }
    header.plNo = saved.plNo;
    header.id = QString::number(saved.id);
    for (int k = 0; k < savedRows.size(); ++k)
        lines[savedRows[k]].id = QString::number(saved.detailIds.value(k));
    combineInstruction = saved.combineInstruction;

    // Saved is saved: a failed reload is told, and the list stays saved.
    try {
        // The reload replaces the grid with the saved lines, so unsaved lots disappear from view.
        LoadPickingList();
    } catch (const VeskError& e) {
        ctx_.db.rollbackAll();
        // The reload's failure is only told; true still reports the save.
        ctx_.messages.show(e.text(), iconFor(e));
    }
    return true;
}

void PickingListSession::PickPickingList(const QString& plNo)
{
    // Finding a list turns OK off even before anything loads.
    okEnabled = false;
    header.plNo = plNo;
    // An empty number loads nothing and leaves the window as it was.
    if (!header.plNo.isEmpty())
        LoadPickingList();
}

void PickingListSession::LoadPickingList()
{
    PickingListStore store(ctx_.db, ctx_.edition);
    const auto m = store.GetPickingListMaster(header.plNo);
    // The remarks are refreshed even when the list is not found.
    FillRemarkCombo();
    // An unknown list clears only the transfer text; the rest of the header stays.
    if (!m) {
        totalTransfer.clear();
        return;
    }
    const QList<PickingListDetail> details = store.GetPickingListDetails(m->id);

    header.id = QString::number(m->id);
    header.invoiceNo = m->invoiceNo;
    header.lineItem = m->lineItem;
    header.deviceType = m->deviceType;
    header.custPoNo = m->custPoNo;
    header.custPartNo = m->custPartNo;
    header.currency = m->currency;
    header.custPlNo = m->custPlNo;
    header.custId = m->custId;
    header.shipTo = m->shipTo;
    header.salesOrder = m->salesOrder;
    if (m->dateOrderReceive)
        header.dateOrderReceive = *m->dateOrderReceive;
    if (m->shipDate)
        header.shipDate = *m->shipDate;
    header.totalShipQty = m->totalShipQty;
    header.unitPrice = m->unitPrice;
    combineInstruction = m->combineInstruction;
    // A list with no standard quantity shows "0".
    stdQty = m->stdQty ? QString::number(*m->stdQty) : QStringLiteral("0");
    // Only "Y", in either letter case, sets the special label.
    specialLabel = m->specialLabelReq.toUpper() == QLatin1String("Y");
    auto number = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); };
    // Missing split numbers show as empty texts.
    split = SplitRow{m->siShipLotNo, number(m->siStdQty), number(m->siSplitQty), number(m->siBalanceQty)};
    filledFrom_ = m->invoiceNo;

    lines.clear();
    unfinishedRow = -1;
    qint64 sum = 0;
    for (const PickingListDetail& d : details) {
        LotLine l;
        l.shipLotNo = d.shipLotNo;
        l.custLotNo = d.custLotNo;
        // Missing codes show as "N/A", while fgCodeCell gets the stored values as they are.
        l.dateCode = d.dateCode.value_or(QStringLiteral("N/A"));
        l.traceCode = d.traceCode.value_or(QStringLiteral("N/A"));
        l.shelfNo = d.shelfNo;
        l.package = d.package;
        l.leadCount = leadCountText(d.leadCount);
        l.openQty = d.openQty;
        l.partialBoxQty = d.partialBoxQty;
        l.shipQty = d.shipTransferQty;
        l.balanceQty = d.balanceQty;
        // Every saved line was a ticked lot, so all loaded lines come ticked.
        l.ticked = true;
        l.totalInnerBox = d.totalInnerCarton;
        l.shipPartialBoxQty = d.shipPartialBoxQty;
        l.packMethod = d.packMethod;
        l.id = QString::number(d.id);
        l.coo = d.coo;
        l.fgCode = fgCodeCell(header.custId, l.shipLotNo, d.dateCode, d.traceCode, d.fgCode, d.lotIdOnLabel);
        sum += d.shipTransferQty;
        lines.append(l);
    }
    totalTransferQty = sum;
    // A list without details shows an empty total, though the number is 0.
    totalTransfer = details.isEmpty() ? QString() : QString::number(sum);
}

void PickingListSession::Cancel()
{
    // Needs a list on show: a number and an id that is a whole number.
    if (header.plNo.trimmed().isEmpty() || !toWholeNumber(header.id)) {
        ctx_.messages.show(texts::selectToCancel, Icon::Information);
        return;
    }
    // Checked before asking; the store reports the same case, covering a conversion between this
    // check and the cancel.
    if (packing_advice::PackingAdviceStore(ctx_.db).IsPickListInPackingAdvice2(header.plNo)) {
        ctx_.messages.show(texts::convertedToPackingAdvice, Icon::Information);
        return;
    }
    if (!ctx_.messages.askBeforeDeleting(texts::cancelQuestion))
        return;
    CancelOutcome outcome;
    try {
        // The dereference relies on the id check at the start of the method.
        outcome = PickingListStore(ctx_.db, ctx_.edition).CancelPickingList(*toWholeNumber(header.id));
    } catch (const VeskError& e) {
        ctx_.db.rollbackAll();
        ctx_.messages.show(e.text(), iconFor(e));
        return;
    }
    switch (outcome) {
    // Already gone: the window keeps showing the list and OK stays as it was.
    case CancelOutcome::Gone:
        ctx_.messages.show(texts::cancelledElsewhere.arg(header.plNo), Icon::Information);
        return;
    case CancelOutcome::HasPackingAdvice:
        ctx_.messages.show(texts::convertedToPackingAdvice, Icon::Information);
        return;
    case CancelOutcome::Cancelled:
        break;
    }
    // Only a real cancel clears the window and turns OK back on.
    ClearPickingList();
    okEnabled = true;
}

} // namespace vesk::picking_list

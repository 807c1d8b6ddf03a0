/*
 * Holds the state of one packing-advice window, by ship request or manual, apart from its widgets:
 * the ship id, header texts keyed by column, carton slots, advice lines with a current line, and
 * the balance left to pack. Validating a ship id clears all of it, then loads the header, the
 * saved lines and the saved state, and takes the packed lines off the balance. Save requires the
 * lines to add up to the total order quantity, hands the record and lines to the store with the
 * state read at load, and clears the window when it succeeds.
 */
#include "packing_advice/advice_session.h"

#include "frame/edition.h"
#include "frame/app_state.h"
#include "master_data/dimension_rules.h"
#include "packing_advice/field_text.h"
#include "packing_advice/packing_advice_store.h"
#include "packing_advice/ship_request_store.h"
#include "platform/numeric.h"
#include "platform/widgets/messages.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace vesk::packing_advice {

using widgets::Buttons;
using widgets::Icon;

namespace {

// The header columns of the window by ship request, as its labels show them.
const char* const kShipRequestColumns[] = {"SHIPTO_CUST", "INVOICE_NO", "CURRENCY_CODE", "SALES_ORDER", "LINE_ITEM",
                                           "CUST_PART_NO", "CUST_PO_NO", "COUNTRY_OF_SHIPMENT", "DEVICE_TYPE", "QTY",
                                           "UNIT_PRICE", "HTS_CODE", "ECCN", "LICENSE_NO"};

// The master's header columns, typed in the manual window.
const char* const kManualColumns[] = {"PA_SHIP_TO", "PA_CURRENCY", "INVOICE_NO", "PA_SO_NO", "PA_LINE",
                                      "PA_DEVICE_TYPE", "PA_TOTAL_ORDER_QTY", "PA_HTS_CODE", "PA_ECCN", "PA_LICEN_NO"};

QString col(const char* name)
{
    return QString::fromLatin1(name);
}

// Reads the first row's value, or gives an empty text when the result has no such column, since
// the ship-request and master results carry different columns.
QString textOf(const db::RowSet& rs, const QString& column)
{
    return rs.hasColumn(column) ? fieldText(rs.value(0, column)) : QString();
}

// Slots count from 0 but columns from 1: slot 0 of "BOX" is BOX_1.
QString slotColumn(const char* prefix, int slot)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(slot + 1);
}

} // namespace

QString totalAmount(const QVariant& qty, const QVariant& unitPrice, int scale)
{
    // Either value Null or not a number gives an empty amount rather than 0.
    if (qty.isNull() || unitPrice.isNull())
        return QString();
    bool okQty = false;
    bool okPrice = false;
    const double q = qty.toDouble(&okQty);
    const double p = unitPrice.toDouble(&okPrice);
    if (!okQty || !okPrice)
        return QString();
    // The price as it reads in 15 digits, so that 1.005 rounds up as the
    // database's decimal conversion does.
    const double factor = std::pow(10.0, scale);
    const double scaled = QLocale::c().toDouble(QLocale::c().toString(p * factor, 'g', 15));
    const double rounded = std::round(scaled) / factor;
    // The product is cut to 15 digits as well: qty 3 at price 1.005 with scale 2 gives 1.01, then
    // 3.03.
    return dimension::plainNumber(QLocale::c().toDouble(QLocale::c().toString(q * rounded, 'g', 15)));
}

AdviceSession::AdviceSession(AppContext& ctx, AdviceKind kind)
    : ctx_(ctx)
    , kind_(kind)
{
}

void AdviceSession::Load()
{
    ClearControls();
    if (isManual())
        shipDate = QDate::currentDate();
    FillDimensionLists();
}

void AdviceSession::ClearControls()
{
    shipId.clear();
    header.clear();
    for (CartonSlot& c : cartons)
        c = CartonSlot{};
    balance.clear();
}

void AdviceSession::FillDimensionLists()
{
    const Edition& edition = ctx_.edition;
    // Only the ship-request window narrows the list to the customer's cartons, and only when the
    // edition asks for it.
    const bool customerOnly = !isManual() && edition.dimensionListScope == DimensionListScope::CustomerCartons;
    const QStringList items
        = PackingAdviceStore(ctx_.db).DimensionListItems(customerOnly ? std::optional<QString>(custId) : std::nullopt);
    // The manual window, or an edition that keeps no entries, replaces the list outright.
    if (isManual() || !edition.dimensionListFill.keepEntries) {
        dimensionItems = items;
        return;
    }
    // Each carton once: the cartons of customers loaded earlier stay on
    // offer, and a fill adds only what the lists lack.
    for (const QString& item : items) {
        if (!dimensionItems.contains(item))
            dimensionItems << item;
    }
}

QString AdviceSession::totalOrderQty() const
{
    return header.value(isManual() ? QStringLiteral("PA_TOTAL_ORDER_QTY") : QStringLiteral("QTY"));
}

bool AdviceSession::ValidateShipId()
{
    // ClearControls also clears shipId, so the typed text is kept aside and put back.
    const QString typed = shipId;
    ClearControls();
    shipId = typed;
    if (isManual()) {
        validateManual();
        return true;
    }
    return validateShipRequest();
}

bool AdviceSession::validateShipRequest()
{
    // An empty ship id is accepted and leaves the window cleared.
    if (shipId.isEmpty())
        return true;
    const db::RowSet rs = ShipRequestStore(ctx_).ShipRequestHeader(shipId);
    if (rs.isEmpty()) {
        ctx_.messages.show(texts::invalidShipId, Icon::None);
        // An unknown ship id is reported, then wiped from the entry, and false tells the caller it
        // was refused.
        shipId.clear();
        return false;
    }
    PackingAdviceStore store(ctx_.db);
    // Read before the advice itself: a save in between makes this window's
    // save refuse rather than overwrite it.
    loadedState = store.SavedState(shipId);
    FillHeaderFromRecord(rs);
    // SAVE stays off once QA2 has started on this ship.
    saveEnabled = !store.IsQA2Started(shipId);
    lines = store.LoadPackingAdviceDetails(shipId);
    currentLine = -1;
    // FillHeaderFromRecord set the balance to the full total; with the lines now loaded, the
    // packed quantity comes off: a total of 500 with lines of 200 and 120 leaves 180.
    if (!balance.isEmpty()) {
        if (const auto total = toWholeNumber(totalOrderQty()))
            balance = QString::number(*total - GetTotalQtyByShipId(shipId));
    }
    // The lists offer the customer just loaded at once.
    if (ctx_.edition.dimensionListFill.afterShipId)
        FillDimensionLists();
    return true;
}

void AdviceSession::validateManual()
{
    PackingAdviceStore store(ctx_.db);
    loadedState = store.SavedState(shipId);
    lines = store.LoadPackingAdviceDetails(shipId);
    currentLine = -1;
    // A ship with no saved master leaves the header empty, so the balance stays empty and is not
    // recomputed.
    FillHeaderFromRecord(store.LoadPackingAdviceMaster(shipId));
    if (!balance.isEmpty()) {
        if (const auto total = toWholeNumber(totalOrderQty()))
            balance = QString::number(*total - GetTotalQtyByShipId(shipId));
    }
    saveEnabled = !store.IsQA2Started(shipId);
}

void AdviceSession::FillHeaderFromRecord(const db::RowSet& rs)
{
    // An empty result changes nothing, not even the balance.
    if (rs.isEmpty())
        return;
    if (isManual()) {
        for (const char* c : kManualColumns)
            header.insert(col(c), textOf(rs, col(c)));
        // A ship date that is no date leaves the picker where it was.
        const QDate d = dateOf(rs.value(0, QStringLiteral("PA_SHIP_DATE")));
        if (d.isValid())
            shipDate = d;
    } else {
        for (const char* c : kShipRequestColumns)
            header.insert(col(c), textOf(rs, col(c)));
        // ETD always replaces the ship date here, even when it holds no valid date.
        shipDate = dateOf(rs.value(0, QStringLiteral("ETD")));
        header.insert(QStringLiteral("ETD"), dateLabel(shipDate));
        header.insert(QStringLiteral("TOTAL_AMT"),
                      totalAmount(rs.value(0, QStringLiteral("QTY")), rs.value(0, QStringLiteral("UNIT_PRICE")),
                                  ctx_.edition.unitPriceScale));
        // Customer and LD_NOTE3 feed the dimension list and the COO rules; a Plain header leaves
        // them as they were.
        if (ctx_.edition.shipRequestHeader != ShipRequestHeader::Plain) {
            custId = textOf(rs, QStringLiteral("CUST_ID"));
            ldNote3 = textOf(rs, QStringLiteral("LD_NOTE3"));
        }
    }
    for (int i = 0; i < kCartonSlots; ++i) {
        cartons[i].box = textOf(rs, slotColumn("BOX", i));
        cartons[i].dimension = textOf(rs, slotColumn("DIMENSION", i));
        cartons[i].vw = textOf(rs, slotColumn("VW", i));
    }
    // Set to the full total; the callers that load lines take those off afterwards.
    balance = totalOrderQty();
}

void AdviceSession::dimensionChosen(int slot, const QString& item)
{
    cartons[slot].dimension = item;
    // The VW is looked up by the carton name taken from the chosen item.
    cartons[slot].vw = GetDimensionVW(GetDimensionName(item));
}

void AdviceSession::dimensionTextChanged(int slot, const QString& text)
{
    cartons[slot].dimension = text;
    // Typing keeps the last VW unless the box is emptied.
    if (text.isEmpty())
        cartons[slot].vw.clear();
}

QString AdviceSession::GetDimensionName(const QString& item)
{
    // "A - 40 X 30 X 20": the name ends before the blank ahead of the first "-".
    const qsizetype dash = item.indexOf(u'-');
    // No dash, or a dash at the very start, gives no name.
    if (dash < 1)
        return QString();
    return item.left(dash - 1).trimmed();
}

QString AdviceSession::GetDimensionVW(const QString& name)
{
    return PackingAdviceStore(ctx_.db).GetDimensionVW(name);
}

void AdviceSession::setTotalOrderQty(const QString& text)
{
    header.insert(QStringLiteral("PA_TOTAL_ORDER_QTY"), text);
    // The balance restarts at the new total without taking off the lines already entered.
    balance = text;
}

bool AdviceSession::TotalOrderQtyLeft()
{
    const QString text = totalOrderQty();
    // Nothing typed yet: nothing to refuse (SAVE waits for a total), and the
    // clerk can leave, CANCEL included.
    if (positiveQuantity(text) || text.isEmpty())
        return true;
    // A text that is no number is reset to "0", balance included; a number that is not positive
    // stays as typed. Either way the clerk is told and may not leave.
    if (!isNumeric(text))
        setTotalOrderQty(QStringLiteral("0"));
    ctx_.messages.show(texts::totalOrderQtyNotPositive, Icon::Information);
    return false;
}

int AdviceSession::proposeNewOuterBox()
{
    // With no lines box 1 is proposed; otherwise the last line becomes the current one.
    if (lines.isEmpty())
        return 1;
    currentLine = static_cast<int>(lines.size()) - 1;
    // One past the highest box, so that a box in use is never proposed.
    qint64 highest = 0;
    for (const AdviceLine& l : lines)
        highest = std::max<qint64>(highest, toWholeNumber(l.outerBox).value_or(0));
    return static_cast<int>(std::min<qint64>(highest + 1, std::numeric_limits<qint32>::max()));
}

int AdviceSession::proposeInnerOuterBox() const
{
    // With fewer than two lines or no current line, box 1 is proposed; otherwise the current
    // line's box, or 1 if its text is no whole number.
    if (lines.size() < 2 || currentLine < 0 || currentLine >= lines.size())
        return 1;
    return toWholeNumber(lines[currentLine].outerBox).value_or(1);
}

bool AdviceSession::RemoveLine()
{
    if (currentLine < 0 || currentLine >= lines.size())
        return false;
    const auto bal = toWholeNumber(balance);
    const auto qty = toWholeNumber(lines[currentLine].qty);
    if (!bal || !qty)
        return false;
    // The removed quantity goes back to the balance: 180 plus a line of 120 gives 300.
    balance = QString::number(static_cast<qint64>(*bal) + *qty);
    lines.removeAt(currentLine);
    // Removing the last line selects the new last one, or none (-1) once the list is empty.
    if (currentLine >= lines.size())
        currentLine = static_cast<int>(lines.size()) - 1;
    return true;
}

AdviceRecord AdviceSession::record() const
{
    AdviceRecord r;
    r.shipNo = shipId;
    r.shipDate = shipDate;
    const auto h = [this](const char* c) { return header.value(col(c)); };
    if (isManual()) {
        r.invoiceNo = h("INVOICE_NO");
        r.shipTo = h("PA_SHIP_TO");
        r.currency = h("PA_CURRENCY");
        r.salesOrderNo = h("PA_SO_NO");
        r.line = h("PA_LINE");
        r.deviceType = h("PA_DEVICE_TYPE");
        r.htsCode = h("PA_HTS_CODE");
        r.eccn = h("PA_ECCN");
        r.licenNo = h("PA_LICEN_NO");
    } else {
        r.invoiceNo = h("INVOICE_NO");
        r.shipTo = h("SHIPTO_CUST");
        r.currency = h("CURRENCY_CODE");
        r.salesOrderNo = h("SALES_ORDER");
        r.line = h("LINE_ITEM");
        r.deviceType = h("DEVICE_TYPE");
        r.htsCode = h("HTS_CODE");
        r.eccn = h("ECCN");
        r.licenNo = h("LICENSE_NO");
    }
    if (const auto total = toWholeNumber(totalOrderQty()))
        r.totalOrderQty = *total;
    r.cartons = cartons;
    r.userId = ctx_.state.loginId;
    return r;
}

AdviceSession::SaveStep AdviceSession::Save()
{
    const QString total = totalOrderQty();
    // With no total typed, nothing happens and no message is shown.
    if (total.isEmpty())
        return SaveStep::Nothing;
    const auto order = toWholeNumber(total);
    // The lines must add up exactly to the total order quantity; 500 ordered with 480 packed is
    // refused.
    if (!order || GetTotalQtyByShipId(shipId) != *order) {
        ctx_.messages.show(texts::lotQuantityNotMatch, Icon::Information, Buttons::Ok, texts::title);
        return SaveStep::Refused;
    }
    // A copy is saved, so clearing COO for editions that do not store it leaves the window's own
    // lines untouched.
    QList<AdviceLine> saved = lines;
    if (!ctx_.edition.cooRules.saveLineCoo) {
        for (AdviceLine& l : saved)
            l.coo = QVariant();
    }
    // Passing the state read at load lets the store refuse when the advice was saved elsewhere in
    // the meantime.
    switch (PackingAdviceStore(ctx_.db).SavePackingAdvice(record(), saved, QDateTime::currentDateTime(), loadedState)) {
    case SaveResult::QA2Started:
        saveEnabled = false;
        ctx_.messages.show(texts::qa2Started, Icon::Information, Buttons::Ok, texts::title);
        return SaveStep::Refused;
    case SaveResult::ChangedElsewhere:
        ctx_.messages.show(texts::savedElsewhere, Icon::Information, Buttons::Ok, texts::title);
        return SaveStep::Refused;
    case SaveResult::Saved:
        break;
    }
    // The ship id is kept for printing, since ClearControls wipes it.
    const QString savedShip = shipId;
    ClearControls();
    lines.clear();
    currentLine = -1;
    // The print hook runs only on Yes, and only when the window has set one.
    if (ctx_.messages.show(texts::printQuestion, Icon::None, Buttons::YesNo) == widgets::Answer::Yes && printPackingAdvice)
        printPackingAdvice(savedShip);
    return SaveStep::Saved;
}

qint64 AdviceSession::GetTotalQtyByShipId(const QString& ship) const
{
    // Only the ship loaded here has lines, so any other ship totals 0; a line whose quantity is no
    // whole number adds 0.
    if (ship != shipId)
        return 0;
    qint64 sum = 0;
    for (const AdviceLine& l : lines)
        sum += toWholeNumber(l.qty).value_or(0);
    return sum;
}

qint64 AdviceSession::GetTotalQtyByShipIdLotNo(const QString& ship, const QString& lotNo) const
{
    if (ship != shipId)
        return 0;
    qint64 sum = 0;
    for (const AdviceLine& l : lines) {
        if (l.lotNo == lotNo)
            sum += toWholeNumber(l.qty).value_or(0);
    }
    return sum;
}

QString AdviceSession::GetCOOByShipIdLotNo(const QString& ship, qint64 outerBox) const
{
    const CooRules& rules = ctx_.edition.cooRules;
    // A COO by box applies only with COO rules enabled, and only for customer KY with a VMI label
    // or for KZ when the edition has the box rule.
    const bool vmiLabel = custId == QLatin1String("KY") && ldNote3 == QLatin1String("VMI Label");
    const bool kz = rules.boxRuleForKZ && custId == QLatin1String("KZ");
    if (!rules.enabled || (!vmiLabel && !kz) || ship != shipId)
        return QString();
    // The first line in the same outer box that has a COO text gives the answer.
    for (const AdviceLine& l : lines) {
        const auto box = toWholeNumber(l.outerBox);
        if (box && *box == outerBox && !l.cooText().isEmpty())
            return l.cooText();
    }
    return QString();
}

QString AdviceSession::GetFGCOOByShipIdLotNo(const QString& lotNo)
{
    const auto plant = ShipRequestStore(ctx_).AssemblyPlant(lotNo);
    // No assembly-plant row gives no COO; a row with a Null plant falls back to the edition's
    // default plant.
    if (!plant)
        return QString();
    if (plant->isNull())
        return QString::fromLatin1(ctx_.edition.defaultAssemblyPlant);
    return plant->toString();
}

QString AdviceSession::GetEUCOO(const QString& lotNo)
{
    // Only customer KZ under the edition's EU rule, and only when the country of shipment is an EU
    // country, gets the lot's MOO number.
    if (!ctx_.edition.cooRules.euRule || custId != QLatin1String("KZ"))
        return QString();
    ShipRequestStore store(ctx_);
    if (!store.IsEuCountry(header.value(QStringLiteral("COUNTRY_OF_SHIPMENT"))))
        return QString();
    return store.LotMooNum(lotNo).value_or(QString());
}

qint64 AdviceSession::GetShipLotQuantity(const QString& lotNo)
{
    return ShipRequestStore(ctx_).GetShipLotQuantity(shipId, lotNo);
}

void AdviceSession::appendLine(const AdviceLine& line)
{
    // The new line becomes the current one, and the window is told through linesChanged when it
    // has set that hook.
    lines.append(line);
    currentLine = static_cast<int>(lines.size()) - 1;
    if (linesChanged)
        linesChanged();
}

} // namespace vesk::packing_advice

/*
 * Holds a new invoice's fields without widgets, fills them by looking up the customer, the ship
 * request line or an existing invoice, and creates the invoice through the plant gateway's two
 * procedures. A successful CustomerFill goes on to LookUpShipRequestLine, and every change of the
 * line item passes through setLineItem, which runs the duplicate check. nameOf_ and lineOf_ record
 * which customer, and which customer and SOR/DN, the shown figures belong to, so a failed look-up
 * drops only stale figures. Ok runs the length and entry checks and then CreateInvoice with a
 * db::SaveScope held, and stays off after a success until New.
 */
#include "picking_list/invoice_session.h"

#include "frame/app_state.h"
#include "frame/edition.h"
#include "frame/shared_procedures.h"
#include "picking_list/invoice_store.h"
#include "plant/plant_gateway.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/widgets/messages.h"

namespace vesk::picking_list {

using widgets::Icon;

namespace {

// Year-month-day with zero-padded parts, the form in which invoiceDate is shown.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

// A null gateway falls back to makePlantGateway on the context's database, so a caller may supply
// another gateway.
InvoiceSession::InvoiceSession(AppContext& ctx, std::unique_ptr<plant::PlantGateway> gateway)
    : ctx_(ctx)
    , gateway_(gateway ? std::move(gateway) : plant::makePlantGateway(ctx.db))
{
}

InvoiceSession::~InvoiceSession() = default;

void InvoiceSession::setLineItem(const QString& text)
{
    // An unchanged text returns early, so setting the same line item again raises no second
    // warning.
    if (text == lineItem_)
        return;
    lineItem_ = text;
    DuplicateWarning();
}

void InvoiceSession::DuplicateWarning()
{
    // The check uses the current sorDn (and custId, by edition), so it is only as good as those
    // fields at the moment of the change.
    if (IsShipNoAndLineItemExist(fields.sorDn, lineItem_))
        ctx_.messages.show(texts::shipNoAndLineItemExist, Icon::Information);
}

void InvoiceSession::ClearInvoice()
{
    fields.invoiceNo.clear();
    fields.custId.clear();
    fields.custName.clear();
    // The date comes from the database server, not the workstation clock.
    fields.invoiceDate = GetServerDate(ctx_.db).toString(kDateFormat);
    fields.currency.clear();
    fields.sorDn.clear();
    // Goes through setLineItem, so a non-empty line item that becomes empty still runs the
    // duplicate check.
    setLineItem(QString());
    fields.deviceType.clear();
    // Nothing shown belongs to a customer or line any more, so a later failed look-up has nothing
    // to drop.
    nameOf_.reset();
    lineOf_.reset();
}

void InvoiceSession::New()
{
    ClearInvoice();
    okEnabled = true;
}

void InvoiceSession::CustomerFill()
{
    // A customer of blanks alone looks nothing up and shows no message.
    if (fields.custId.trimmed().isEmpty())
        return;
    try {
        const db::RowSet info = GetCustomerInfo(ctx_.db, fields.custId);
        // An unknown customer leaves the name and currency as they were.
        if (info.isEmpty()) {
            ctx_.messages.show(texts::invalidCustomer, Icon::Information);
            return;
        }
        fields.custName = info.text(0, QStringLiteral("cust_name"));
        fields.currency = info.text(0, QStringLiteral("currency_code"));
        // Recorded only after both figures are set, so dropFiguresOfOtherTexts can tell whose they
        // are.
        nameOf_ = fields.custId;
        LookUpShipRequestLine();
    } catch (...) {
        dropFiguresOfOtherTexts();
        throw;
    }
}

void InvoiceSession::LookUpShipRequestLine()
{
    // Unlike CustomerFill this tests isEmpty, not trimmed, so texts of blanks alone are still
    // looked up.
    if (fields.sorDn.isEmpty() || fields.custId.isEmpty())
        return;
    try {
        const auto line = InvoiceStore(ctx_.db).GetShipRequestLine(fields.custId, fields.sorDn);
        // No such line leaves the line item and device type as they were.
        if (!line) {
            ctx_.messages.show(texts::notB2bOrder, Icon::Information);
            return;
        }
        // The device type first: the duplicate warning that the line item
        // raises stands over the whole line.
        fields.deviceType = line->deviceType;
        setLineItem(line->lineItem);
        lineOf_ = std::pair{fields.custId, fields.sorDn};
    } catch (...) {
        dropFiguresOfOtherTexts();
        throw;
    }
}

void InvoiceSession::dropFiguresOfOtherTexts()
{
    // Example: the name was looked up for customer A, the user typed B, and B's look-up threw:
    // nameOf_ is A, not B, so A's name and currency are cleared. Figures that still match their
    // texts stay.
    if (nameOf_ && *nameOf_ != fields.custId) {
        fields.custName.clear();
        fields.currency.clear();
        nameOf_.reset();
    }
    if (lineOf_ && *lineOf_ != std::pair{fields.custId, fields.sorDn}) {
        // Without the duplicate warning: an empty line item is none, and the
        // plant could not be read.
        lineItem_.clear();
        fields.deviceType.clear();
        lineOf_.reset();
    }
}

bool InvoiceSession::IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem)
{
    InvoiceStore store(ctx_.db);
    // The edition flag sets the scope: without it an invoice of any customer with this SOR/DN and
    // line item counts.
    if (!ctx_.edition.invoiceLineCheckByCustomer)
        return store.IsShipNoAndLineItemExist(shipNo, lineItem);
    return store.IsShipNoAndLineItemExist(shipNo, lineItem, fields.custId);
}

bool InvoiceSession::DeviceTypeLeft()
{
    if (InvoiceStore(ctx_.db).IsDeviceTypeInInventory(fields.deviceType))
        return true;
    ctx_.messages.show(texts::deviceTypeNotInInventory, Icon::Information);
    // The box is emptied on failure; a passing device type is left untouched.
    fields.deviceType.clear();
    return false;
}

bool InvoiceSession::InvoicePicked(const QString& picked)
{
    // The picked text is kept even when blank or unknown; the other fields then stay as they were.
    fields.invoiceNo = picked;
    if (picked.trimmed().isEmpty())
        return false;
    const auto h = InvoiceStore(ctx_.db).GetInvoiceHeader(picked);
    if (!h)
        return false;
    fields.custId = h->custId;
    fields.custName = h->custName;
    // A missing or undecodable invoice date shows as an empty text.
    fields.invoiceDate = h->invoiceDate ? h->invoiceDate->toString(kDateFormat) : QString();
    fields.currency = h->currency;
    fields.sorDn = h->shipAuthorize;
    fields.deviceType = h->deviceType;
    // custId and sorDn are set first, so the duplicate check of setLineItem uses this invoice's
    // values.
    setLineItem(h->custLineNo);
    nameOf_ = fields.custId;
    lineOf_ = std::pair{fields.custId, fields.sorDn};
    return true;
}

bool InvoiceSession::FitsThePlantProcedures()
{
    // The entries refer to the live fields, so the table always reads the current texts, lineItem_
    // included.
    const struct {
        const char* caption;
        const QString& text;
        int width;
    } texts[] = {
        {"Customer", fields.custId, widths::custId},    {"Currency", fields.currency, widths::currency},
        {"SOR/DN", fields.sorDn, widths::shipNo},        {"Line Item", lineItem_, widths::lineItem},
        {"Device Type", fields.deviceType, widths::deviceType},
    };
    for (const auto& t : texts) {
        // QString::size counts UTF-16 code units. Example: an 11-character customer against width
        // 10 shows "Customer takes at most 10 characters."; only the first misfit is told.
        if (t.text.size() > t.width) {
            ctx_.messages.show(texts::tooLong.arg(QLatin1String(t.caption)).arg(t.width), Icon::Information);
            return false;
        }
    }
    return true;
}

bool InvoiceSession::ValidateInvoiceEntry()
{
    // Scrap, internal and ship-back transactions name no ship request line.
    if (plant::isTransactionShipNo(fields.sorDn))
        return true;
    // Both checks run, so both messages can show before false is returned.
    bool pass = true;
    // Blanks alone are no line item.
    if (lineItem_.trimmed().isEmpty()) {
        ctx_.messages.show(texts::enterLineItem, Icon::Information);
        pass = false;
    }
    if (IsShipNoAndLineItemExist(fields.sorDn, lineItem_)) {
        ctx_.messages.show(texts::shipNoAndLineItemExist, Icon::Information);
        pass = false;
    }
    return pass;
}

bool InvoiceSession::CreateInvoice()
{
    // One server date serves both the shown text and the number generation.
    const QDate invoiceDate = GetServerDate(ctx_.db).date();
    fields.invoiceDate = invoiceDate.toString(kDateFormat);
    // The customer goes to both procedures in one case: the plant matches
    // the registration against the number it generated.
    const QString custId = boxText(fields.custId.toUpper());
    // The texts are upper-cased and boxed, so a null text goes out as empty rather than Null.
    fields.invoiceNo = gateway_->GenerateInvoiceNo(custId, invoiceDate, boxText(fields.currency.toUpper()),
                                                   boxText(ctx_.state.loginId.toUpper()));
    // A blank number stops here, before UpdateInvoiceMaster, so nothing is registered.
    if (fields.invoiceNo.trimmed().isEmpty()) {
        ctx_.messages.show(texts::noInvoiceNo, Icon::Critical, widgets::Buttons::Ok, texts::invoiceCaption);
        return false;
    }
    const plant::PlantGateway::Registration r = gateway_->UpdateInvoiceMaster(
        custId, fields.invoiceNo.toUpper(), boxText(fields.deviceType.toUpper()), boxText(lineItem_),
        boxText(fields.sorDn.toUpper()));
    // Only a return value of 1 counts as a refusal; any other value passes.
    if (r.returnValue == 1) {
        ctx_.messages.show(r.message.trimmed().isEmpty() ? texts::refusedWithoutReason : r.message, Icon::Critical,
                           widgets::Buttons::Ok, texts::invoiceCaption);
        return false;
    }
    return true;
}

void InvoiceSession::Ok()
{
    // After a successful create OK does nothing until New turns it back on.
    if (!okEnabled)
        return;
    // The user asked to save the invoice: a failure from its checks on says
    // that nothing was saved.
    db::SaveScope saving(ctx_.db);
    // A failed check returns without failToCreate; the check has already shown its own message.
    if (!FitsThePlantProcedures() || !ValidateInvoiceEntry())
        return;
    bool created = false;
    try {
        created = CreateInvoice();
    } catch (const DbError& e) {
        // The plant's own text, then the window's word on it.
        ctx_.db.rollbackAll();
        ctx_.messages.show(e.text(), Icon::Critical);
    }
    // Also reached when CreateInvoice returned false after showing its own message.
    if (!created) {
        ctx_.messages.show(texts::failToCreate, Icon::Critical, widgets::Buttons::Ok, texts::createTransactionTitle);
        return;
    }
    okEnabled = false;
}

} // namespace vesk::picking_list

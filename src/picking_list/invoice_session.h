#pragma once

#include "plant/plant_gateway.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace vesk {
struct AppContext;
}

namespace vesk::picking_list {

namespace texts {
inline const QString invoiceCaption = QStringLiteral("Invoice");
inline const QString invalidCustomer = QStringLiteral("Invalid Customer!");
inline const QString notB2bOrder = QStringLiteral("This is not B2B Order No.");
inline const QString shipNoAndLineItemExist
    = QStringLiteral("Ship No and Line Item already exist. Please reenter the Line Item.");
inline const QString enterLineItem = QStringLiteral("Please enter value in Line Item.");
inline const QString deviceTypeNotInInventory = QStringLiteral("Device Type not exist in inventory!");
inline const QString failToCreate = QStringLiteral("Fail to create new transaction.");
inline const QString createTransactionTitle = QStringLiteral("Create Transaction");
// When the plant's procedures answer without what the window shows.
inline const QString noInvoiceNo = QStringLiteral("ZQ returned no invoice number.");
inline const QString refusedWithoutReason = QStringLiteral("ZQ refused the invoice without giving a reason.");
// A text longer than the plant's procedures take.
inline const QString tooLong = QStringLiteral("%1 takes at most %2 characters.");
} // namespace texts

// The widths of the plant procedures' text parameters: SQL Server would cut
// a longer text, so the boxes take no more and nothing longer is sent.
namespace widths {
inline constexpr int custId = 10;
inline constexpr int currency = 5;
inline constexpr int shipNo = 20;
inline constexpr int lineItem = 20;
inline constexpr int deviceType = 40;
} // namespace widths

// What the invoice window holds and does, without widgets: the customer,
// ship request line and device type of a new invoice, their look-ups and
// checks, and the creation of the invoice by the plant system's two
// procedures. The window shows these values and hands typed text back.
class InvoiceSession {
public:
    // `gateway` reaches the plant's procedures; by default the one of the
    // context's database.
    explicit InvoiceSession(AppContext& ctx, std::unique_ptr<plant::PlantGateway> gateway = {});
    ~InvoiceSession();

    // The window's fields, as their controls show them.
    struct Fields {
        QString invoiceNo;   // "Invoice No:" (shown only)
        QString custId;      // "Customer:"
        QString custName;    // "Cust. Name:"
        QString invoiceDate; // "Invoice Date:", yyyy-MM-dd (shown only)
        QString currency;    // "Currency:"
        QString sorDn;       // "SOR/DN:"
        QString deviceType;  // "Device Type:"
    };
    Fields fields;
    // OK stays off after an invoice is created, until New.
    bool okEnabled = true;

    // "Line Item:". Every change of it, typed or set here, is checked
    // against the plant's invoices (setLineItem).
    const QString& lineItem() const { return lineItem_; }
    void setLineItem(const QString& text);

    // Empties the fields and shows the server's date.
    void ClearInvoice();
    // "New": ClearInvoice, and OK enabled.
    void New();

    // A customer was chosen or its box left: its name and currency, then the
    // ship request line.
    void CustomerFill();
    // The line item and device type of the ship request of the customer.
    void LookUpShipRequestLine();
    // Whether the customer (in the editions that ask only of any customer,
    // any customer) already has an invoice for the ship request and line
    // item, the texts as given.
    bool IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem);
    // The Device Type box is left: false (box emptied, focus kept) when the
    // inventory does not hold it.
    bool DeviceTypeLeft();
    // The invoice find gave `picked`: the invoice is shown when it exists
    // (true).
    bool InvoicePicked(const QString& picked);

    // Whether every text fits its procedure parameter; tells the first that
    // does not.
    bool FitsThePlantProcedures();
    // The checks before OK creates anything.
    bool ValidateInvoiceEntry();
    // Creates the invoice through the plant's procedures: true when the
    // plant registered it. A refusal shows the plant's message. Database
    // failures throw.
    bool CreateInvoice();
    // "OK": check, create, and tell a failure.
    void Ok();

private:
    void DuplicateWarning();
    // A look-up that could not finish: the figures on show that belong to
    // another customer or SOR/DN than the ones it looked up go.
    void dropFiguresOfOtherTexts();

    AppContext& ctx_;
    std::unique_ptr<plant::PlantGateway> gateway_;
    QString lineItem_;
    // The customer whose name and currency are on show, and the customer and
    // SOR/DN whose ship request line (line item, device type) is.
    std::optional<QString> nameOf_;
    std::optional<std::pair<QString, QString>> lineOf_;
};

} // namespace vesk::picking_list

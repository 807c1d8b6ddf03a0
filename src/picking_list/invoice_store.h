#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vesk::db {
class Database;
}

namespace vesk::picking_list {

// A box's text as a bound value: empty, never Null (a Null text matches
// nothing and would be stored as Null).
inline QString boxText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The line of a customer's ship request that an invoice is made for.
struct ShipRequestLine {
    QString lineItem;
    QString deviceType;
};

// An invoice of the plant system with its customer's name.
struct InvoiceHeaderRow {
    QString invoiceNo;
    QString custId;
    QString custName;
    std::optional<QDate> invoiceDate;
    QString currency;
    QString shipAuthorize; // the SOR/DN
    QString custLineNo;
    QString deviceType;
};

// What the invoice window reads of the plant system. Texts are bound as
// given: neither trimmed nor upper-cased.
class InvoiceStore {
public:
    explicit InvoiceStore(db::Database& db) : db_(db) {}

    // The line item and device type of the first row of the ship request
    // `shipNo` of customer `custId`, or nothing.
    std::optional<ShipRequestLine> GetShipRequestLine(const QString& custId, const QString& shipNo);
    // Whether an invoice of the customer names this ship request and line.
    bool IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem, const QString& custId);
    // Whether an invoice of any customer names this ship request and line.
    bool IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem);
    // The invoice with its customer's name, or nothing.
    std::optional<InvoiceHeaderRow> GetInvoiceHeader(const QString& invoiceNo);
    // Whether the finished-goods inventory holds the device type.
    bool IsDeviceTypeInInventory(const QString& deviceType);

private:
    db::Database& db_;
};

} // namespace vesk::picking_list

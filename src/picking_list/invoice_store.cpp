/*
 * Reads the plant system's tables for the invoice window: ship request lines, invoice headers with
 * customer names, duplicate-line checks and presence in the finished-goods inventory. Every bound
 * value goes through boxText, so a null QString is sent as an empty text, and the plant's invoice
 * master table is named through the dialect's zqObject.
 */
#include "picking_list/invoice_store.h"

#include "plant/plant.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"

namespace vesk::picking_list {

std::optional<ShipRequestLine> InvoiceStore::GetShipRequestLine(const QString& custId, const QString& shipNo)
{
    // The request's lots in place of the view, grouped for this request only.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT line_item, device_type FROM (%1) a WHERE cust_id = ? AND ship_no = ?")
                                        .arg(plant::oneShipRequestLots(db_.dialect())),
                                    {boxText(shipNo), boxText(custId), boxText(shipNo)});
    if (rs.isEmpty())
        return std::nullopt;
    // Only the first row is read; a request with several rows gives whichever the query returns
    // first.
    return ShipRequestLine{rs.text(0, QStringLiteral("line_item")), rs.text(0, QStringLiteral("device_type"))};
}

bool InvoiceStore::IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem, const QString& custId)
{
    // Same match as the overload below, narrowed to one customer.
    return db_.hasRow(QStringLiteral("FROM %1 WHERE ship_authorize = ? AND cust_line_no = ? AND cust_id = ?")
                          .arg(db_.dialect().zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
                      {boxText(shipNo), boxText(lineItem), boxText(custId)});
}

bool InvoiceStore::IsShipNoAndLineItemExist(const QString& shipNo, const QString& lineItem)
{
    return db_.hasRow(QStringLiteral("FROM %1 WHERE ship_authorize = ? AND cust_line_no = ?")
                          .arg(db_.dialect().zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
                      {boxText(shipNo), boxText(lineItem)});
}

std::optional<InvoiceHeaderRow> InvoiceStore::GetInvoiceHeader(const QString& invoiceNo)
{
    // The INNER JOIN means an invoice whose customer is missing from the customer master gives
    // nothing, just like an unknown invoice.
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT a.invoice_no, a.cust_id, b.cust_name, a.invoice_date, a.currency_code, a.ship_authorize, "
                       "a.cust_line_no, a.device_type "
                       "FROM %1 a INNER JOIN vqa2_zq_customer_master b ON a.cust_id = b.cust_id "
                       "WHERE a.invoice_no = ?")
            .arg(db_.dialect().zqObject(QStringLiteral("tZQ_FGI_MASTER"))),
        {boxText(invoiceNo)});
    if (rs.isEmpty())
        return std::nullopt;
    InvoiceHeaderRow h;
    h.invoiceNo = rs.text(0, QStringLiteral("invoice_no"));
    h.custId = rs.text(0, QStringLiteral("cust_id"));
    h.custName = rs.text(0, QStringLiteral("cust_name"));
    // A value that does not decode leaves invoiceDate empty rather than failing.
    if (const auto dt = db::decodeDateTime(rs.value(0, QStringLiteral("invoice_date"))))
        h.invoiceDate = dt->date;
    h.currency = rs.text(0, QStringLiteral("currency_code"));
    h.shipAuthorize = rs.text(0, QStringLiteral("ship_authorize"));
    h.custLineNo = rs.text(0, QStringLiteral("cust_line_no"));
    h.deviceType = rs.text(0, QStringLiteral("device_type"));
    return h;
}

bool InvoiceStore::IsDeviceTypeInInventory(const QString& deviceType)
{
    // The inventory keeps every lot it ever shipped: the first lot of the
    // device answers.
    return db_.hasRow(QStringLiteral("FROM vqa2_zq_fgi_inventory WHERE device_type = ?"), {boxText(deviceType)});
}

} // namespace vesk::picking_list

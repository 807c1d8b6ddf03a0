#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <optional>

namespace vesk {
struct AppContext;
struct Edition;
} // namespace vesk

namespace vesk::packing_advice {

// The only place with SQL on the plant system's objects that the packing
// advice reads: the ship request with its lots, the finished-goods inventory
// and the country-of-origin tables. Read only.
class ShipRequestStore {
public:
    explicit ShipRequestStore(AppContext& ctx);

    // The ship request's header with the carton slots of its saved packing
    // advice (Null when none), one row per invoice naming it; empty when the
    // plant has no such ship request. Columns: SALES_ORDER, LINE_ITEM,
    // HTS_CODE, ECCN, LICENSE_NO, ETD, SHIPTO_CUST, CUST_PART_NO, CUST_PO_NO,
    // DEVICE_TYPE, CURRENCY_CODE, QTY, UNIT_PRICE, INVOICE_NO, DIMENSION_1..4,
    // BOX_1..4, VW_1..4 and, as far as the edition reads them, CUST_ID,
    // LD_NOTE3 and COUNTRY_OF_SHIPMENT.
    db::RowSet ShipRequestHeader(const QString& shipNo);

    // The pieces of a lot on a ship request (edition's query); 0 when the
    // request does not name the lot.
    qint64 GetShipLotQuantity(const QString& shipNo, const QString& lotNo);
    // The lots of a ship request, one per request row, by storage location
    // and lot where the edition sorts them.
    QStringList ShipLots(const QString& shipNo);
    // The lot's storage location in the finished-goods inventory; "UNKNOWN"
    // when the inventory has no such lot.
    QString GetLotLocation(const QString& lotNo);
    // The COO of the lot's first request row (upper-cased where the edition
    // says so), Null read as ""; nullopt when the request has no such lot.
    std::optional<QString> ShipLotCoo(const QString& shipNo, const QString& lotNo);
    // The two-letter code of a three-letter COO (Null read as ""); nullopt
    // when the reference has no row for it.
    std::optional<QString> TwoLetterCoo(const QString& coo);
    // The lot's assembly plant in the finished-goods inventory (may be Null);
    // nullopt when the inventory has no such lot.
    std::optional<QVariant> AssemblyPlant(const QString& lotNo);
    bool IsEuCountry(const QString& countryCode);
    // The lot master's MOO_NUM of an inventory lot (Null read as ""); nullopt
    // when the lot has no lot master row.
    std::optional<QString> LotMooNum(const QString& shipLotNo);

private:
    QString zq(const char* name) const;

    db::Database& db_;
    const Edition& edition_;
    QString fillLotField1_;
    QString fillLotField2_;
};

} // namespace vesk::packing_advice

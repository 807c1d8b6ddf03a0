/*
 * Reads the plant system's ship request, inventory and country tables for the packing advice, one
 * query per method. Plant object names pass through zq so the database dialect can map them. The
 * edition picks the extra header columns, the lot quantity query, the lot order and the COO case.
 * The plant's two fill-lot field names become column names in the inventory queries.
 */
#include "packing_advice/ship_request_store.h"

#include "frame/edition.h"
#include "frame/app_state.h"
#include "packing_advice/advice_types.h"

namespace vesk::packing_advice {

// The fill-lot field names are copied at construction, so a store uses the plant settings of the
// moment it was made. Field 1 is matched against the lot number and field 2 is read as the
// location.
ShipRequestStore::ShipRequestStore(AppContext& ctx)
    : db_(ctx.db)
    , edition_(ctx.edition)
    , fillLotField1_(ctx.state.plant.fillLotField1)
    , fillLotField2_(ctx.state.plant.fillLotField2)
{
}

QString ShipRequestStore::zq(const char* name) const
{
    return db_.dialect().zqObject(QLatin1String(name));
}

db::RowSet ShipRequestStore::ShipRequestHeader(const QString& shipNo)
{
    QString more;
    // Plain adds nothing. Every other header kind adds CUST_ID and LD_NOTE3, and
    // CustomerAndShipToCountry also adds COUNTRY_OF_SHIPMENT after them.
    if (edition_.shipRequestHeader != vesk::ShipRequestHeader::Plain)
        more = QStringLiteral(", a.CUST_ID, a.LD_NOTE3");
    if (edition_.shipRequestHeader == vesk::ShipRequestHeader::CustomerAndShipToCountry)
        more += QStringLiteral(", a.COUNTRY_OF_SHIPMENT");
    // %1 takes the edition's extra columns, and %2 and %3 the mapped request and FGI objects. Only
    // the ship number is bound.
    return db_.query(QStringLiteral("SELECT a.SALES_ORDER, a.LINE_ITEM, a.HTS_CODE, a.ECCN, a.LICENSE_NO, a.ETD, a.SHIPTO_CUST, "
                                    "a.CUST_PART_NO, a.CUST_PO_NO, a.DEVICE_TYPE, a.CURRENCY_CODE, a.QTY, a.UNIT_PRICE, "
                                    "b.INVOICE_NO, p.DIMENSION_1, p.DIMENSION_2, p.DIMENSION_3, p.DIMENSION_4, "
                                    "p.BOX_1, p.BOX_2, p.BOX_3, p.BOX_4, p.VW_1, p.VW_2, p.VW_3, p.VW_4%1 "
                                    "FROM %2 a LEFT OUTER JOIN %3 b ON a.SHIP_NO = b.SHIP_AUTHORIZE "
                                    "LEFT OUTER JOIN tQA2_PACKING_ADVICE_MASTER p ON a.SHIP_NO = p.SHIP_NO "
                                    "WHERE a.SHIP_NO = ?")
                         .arg(more, zq("tZQ_CUSTOMER_SHIP_REQUEST"), zq("tZQ_FGI_MASTER")),
                     {shipNo});
}

qint64 ShipRequestStore::GetShipLotQuantity(const QString& shipNo, const QString& lotNo)
{
    // NullSafeSum adds up every request row of the lot and always returns one row, 0 when none
    // match, so rows of 100 and 50 give 150. The other query returns LOT_QUANTITY per row and only
    // the first counts. That gives 100 or 50, whichever the database returns first, and 0 for no
    // rows.
    const QString what = edition_.lotQuantityQuery == LotQuantityQuery::NullSafeSum
        ? QStringLiteral("COALESCE(SUM(LOT_QUANTITY), 0)")
        : QStringLiteral("LOT_QUANTITY");
    const db::RowSet rs = db_.query(QStringLiteral("SELECT %1 AS LOT_QUANTITY FROM %2 WHERE SHIP_NO = ? AND SHIP_LOT_NO = ?")
                                        .arg(what, zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")),
                                    {shipNo, lotNo});
    // The first row's Null quantity counts as nothing.
    return rs.isEmpty() ? 0 : rs.integer(0, QStringLiteral("LOT_QUANTITY"));
}

QStringList ShipRequestStore::ShipLots(const QString& shipNo)
{
    // Without lotListByLocation no ORDER BY is sent, so the lots come in whatever order the
    // database returns.
    const QString order = edition_.lotListByLocation ? QStringLiteral(" ORDER BY STORAGE_LOCATION, SHIP_LOT_NO") : QString();
    const db::RowSet rs = db_.query(QStringLiteral("SELECT SHIP_LOT_NO FROM %1 WHERE SHIP_NO = ?%2")
                                        .arg(zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"), order),
                                    {shipNo});
    QStringList lots;
    for (int i = 0; i < rs.size(); ++i)
        lots << rs.text(i, 0);
    return lots;
}

QString ShipRequestStore::GetLotLocation(const QString& lotNo)
{
    // The plant's field names are written into the SQL text as column names; only the lot number
    // is bound.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                        .arg(fillLotField2_, zq("tZQ_FG_INVENTORY"), fillLotField1_),
                                    {lotNo});
    return rs.isEmpty() ? texts::unknownLocation : rs.text(0, 0);
}

std::optional<QString> ShipRequestStore::ShipLotCoo(const QString& shipNo, const QString& lotNo)
{
    // When a lot has several request rows, the first by storage location and lot gives the COO.
    const QString coo = edition_.cooRules.upperCaseLotCoo ? QStringLiteral("UPPER(COO)") : QStringLiteral("COO");
    const db::RowSet rs = db_.query(QStringLiteral("SELECT %1 AS COO FROM %2 WHERE SHIP_NO = ? AND SHIP_LOT_NO = ? "
                                                   "ORDER BY STORAGE_LOCATION, SHIP_LOT_NO")
                                        .arg(coo, zq("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")),
                                    {shipNo, lotNo});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, 0);
}

std::optional<QString> ShipRequestStore::TwoLetterCoo(const QString& coo)
{
    // The COO reference table's name comes straight from the dialect rather than through zq.
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT TWODIGITCOO FROM %1 WHERE THREEDIGITCOO = ?").arg(db_.dialect().cooReference()), {coo});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, 0);
}

std::optional<QVariant> ShipRequestStore::AssemblyPlant(const QString& lotNo)
{
    const db::RowSet rs = db_.query(
        QStringLiteral("SELECT ASSEMBLY_PLANT FROM %1 WHERE %2 = ?").arg(zq("tZQ_FG_INVENTORY"), fillLotField1_), {lotNo});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0, 0);
}

bool ShipRequestStore::IsEuCountry(const QString& countryCode)
{
    return db_.hasRow(QStringLiteral("FROM %1 WHERE COUNTRY_CODE = ?").arg(zq("tZQ_EU_COUNTRY_LIST")), {countryCode});
}

std::optional<QString> ShipRequestStore::LotMooNum(const QString& shipLotNo)
{
    // An inner join, so a lot missing from the inventory or without a lot master row gives
    // nullopt. With several matches, the first row wins.
    const db::RowSet rs = db_.query(QStringLiteral("SELECT b.MOO_NUM FROM %1 a, %2 b "
                                                   "WHERE a.SHIP_LOT_NO = ? AND a.QEL_LOT_NO = b.QEL_LOT_NO")
                                        .arg(zq("tZQ_FG_INVENTORY"), zq("tZQ_FW_PT_LOT_MASTER")),
                                    {shipLotNo});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, 0);
}

} // namespace vesk::packing_advice

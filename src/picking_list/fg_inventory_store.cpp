#include "picking_list/fg_inventory_store.h"

#include "frame/edition.h"
#include "plant/plant.h"
#include "platform/db/database.h"

namespace vesk::picking_list {

namespace {

// The lot columns that both lot queries return, in this order, with the
// plant system's two look-ups behind them. The look-ups run only for the
// customers whose FG Code cell shows them.
QString lotColumns(const Edition& edition, const db::Dialect& d, const QString& openQty, const QString& lotQuantity)
{
    // The 2012 picking list shows no FG Code: no look-up per lot.
    if (edition.pickingListRules == Rules::Rules2012)
        return QStringLiteral("a.ship_lot_no, a.cust_lot_no, a.date_code AS pt_date_code, a.trace_code AS trace_code, "
                              "a.shelf_no AS ship_shelf_no, a.pkg_abbr, a.lead_count, %1 AS fgi_open_qty, "
                              "a.pack_method, b.std_qty, a.fgi_onhold_flag, a.coo, %2 AS lot_quantity, "
                              "NULL AS fg_code, NULL AS lotid_on_label ")
            .arg(openQty, lotQuantity);
    return QStringLiteral("a.ship_lot_no, a.cust_lot_no, a.date_code AS pt_date_code, a.trace_code AS trace_code, "
                          "a.shelf_no AS ship_shelf_no, a.pkg_abbr, a.lead_count, %1 AS fgi_open_qty, "
                          "a.pack_method, b.std_qty, a.fgi_onhold_flag, a.coo, %2 AS lot_quantity, "
                          "CASE WHEN a.cust_id = 'KW' THEN %3(a.date_code) END AS fg_code, "
                          "CASE WHEN a.cust_id = 'KX' THEN %4(a.ship_lot_no) END AS lotid_on_label ")
        .arg(openQty, lotQuantity, d.zqFunction(QStringLiteral("fx_ZQ_GET_FG_CODE")),
             d.zqFunction(QStringLiteral("fx_ZQ_GET_LOTID_ON_LABEL")));
}

const QString kStdQtyJoin = QStringLiteral("LEFT JOIN tQA2_STDQTY_MASTER b ON a.cust_id = b.cust_id "
                                           "AND a.pack_method = b.pack_method AND a.pkg_abbr = b.pkg_group "
                                           "AND a.lead_count = b.lead_count ");

} // namespace

db::RowSet FgInventoryStore::GetStdQtyOptions(const QString& custId, const QString& deviceType)
{
    // The edition's bound, where it has one, so that a slow plant database
    // cannot hold the window indefinitely.
    const db::StatementTimeout bound(db_, edition_.stdQtyReconnectTimeout);
    // Each standard quantity once: asked whether a lot of the device fits,
    // not joined to every such lot.
    return db_.query(QStringLiteral("SELECT a.id, a.std_qty, a.pack_method FROM tQA2_STDQTY_MASTER a "
                                    "WHERE a.cust_id = ? AND EXISTS (SELECT 1 FROM vqa2_zq_fgi_inventory b "
                                    "WHERE b.device_type = ? AND b.pack_method = a.pack_method "
                                    "AND b.pkg_abbr = a.pkg_group AND b.lead_count = a.lead_count) "
                                    "ORDER BY a.id, a.std_qty"),
                     {custId, deviceType});
}

bool FgInventoryStore::HasEngQualLot(const QString& custId, const QString& shipNo, const QString& deviceType)
{
    // The request's lots in place of the view, grouped for this request only.
    return db_.hasRow(QStringLiteral("FROM (%1) a WHERE a.cust_id = ? AND a.device_type = ? AND a.ship_no = ? AND a.ship_lot_no = ?")
                          .arg(plant::oneShipRequestLots(db_.dialect())),
                      {shipNo, custId, deviceType, shipNo, QStringLiteral("ENG/QUAL LOT")});
}

QList<LotRow> FgInventoryStore::GetShipRequestLots(const QString& custId, const QString& shipNo, const QString& deviceType,
                                                   qint64 stdQtyId)
{
    // The request's lots in place of the view, grouped for this request only.
    db::Params params{shipNo, custId, deviceType, shipNo};
    QString idFilter;
    if (stdQtyId > 0) {
        idFilter = QStringLiteral("AND b.id = ? ");
        params << stdQtyId;
    }
    const QString sql = QStringLiteral("SELECT ")
        + lotColumns(edition_, db_.dialect(), QStringLiteral("a.fgi_original_qty - a.fgi_pick_qty"), QStringLiteral("a.ship_transfer_qty"))
        + QStringLiteral("FROM (") + plant::oneShipRequestLots(db_.dialect()) + QStringLiteral(") a ") + kStdQtyJoin
        + QStringLiteral("WHERE a.cust_id = ? AND a.device_type = ? AND a.ship_no = ? AND a.fgi_original_qty <> 0 "
                         "AND COALESCE(a.fgi_status, '') <> 'C' AND (a.fgi_original_qty - a.fgi_pick_qty) > 0 "
                         "AND a.fgi_open_qty >= a.ship_transfer_qty ")
        + idFilter + QStringLiteral("ORDER BY a.ship_lot_no");
    QList<LotRow> out;
    lots(sql, params, [&out](const LotRow& r) { out.append(r); });
    return out;
}

QList<LotRow> FgInventoryStore::OpenFGInventoryLots(const QString& custId, const QString& deviceType, qint64 stdQtyId)
{
    QList<LotRow> out;
    OpenFGInventoryLots(custId, deviceType, stdQtyId, [&out](const LotRow& r) { out.append(r); });
    return out;
}

void FgInventoryStore::OpenFGInventoryLots(const QString& custId, const QString& deviceType, qint64 stdQtyId,
                                           const EachLot& each)
{
    db::Params params{custId, deviceType};
    QString idFilter;
    if (stdQtyId > 0) {
        idFilter = QStringLiteral("AND b.id = ? ");
        params << stdQtyId;
    }
    // The customer whose lots ending in S or R must not ship from here, in
    // the editions that keep them back.
    const QString customerFilter = edition_.fgLotSuffixFilter && custId == QLatin1String("KX")
        ? QStringLiteral("WHERE a.cust_lot_no NOT LIKE '%S' AND a.cust_lot_no NOT LIKE '%R' ")
        : QString();
    const QString sql = QStringLiteral("SELECT * FROM (SELECT ")
        + lotColumns(edition_, db_.dialect(), QStringLiteral("(a.fgi_original_qty - a.fgi_pick_qty)"), QStringLiteral("a.fgi_transfer_qty"))
        + QStringLiteral("FROM vqa2_zq_fgi_inventory a ") + kStdQtyJoin
        + QStringLiteral("WHERE a.cust_id = ? AND a.device_type = ? AND ") + plant::openLotTerms(QStringLiteral("a.")) + u' '
        + idFilter + QStringLiteral(") a ") + customerFilter + QStringLiteral("ORDER BY pt_date_code, trace_code");
    lots(sql, params, each);
}

void FgInventoryStore::lots(const QString& sql, const db::Params& params, const EachLot& each)
{
    // Each lot is taken straight from the row as it streams out.
    LotRow r;
    auto optionalText = [](const db::RowView& v, int c) {
        return v.isNull(c) ? std::nullopt : std::optional<QString>(v.text(c));
    };
    db_.streamRows(sql, params, [](const QStringList&) {}, [&](const db::RowView& v) {
        r.shipLotNo = v.text(0);
        r.custLotNo = v.text(1);
        r.dateCode = optionalText(v, 2);
        r.traceCode = optionalText(v, 3);
        r.shelfNo = v.text(4);
        r.pkgAbbr = v.text(5);
        r.leadCount = v.text(6);
        r.openQty = v.integer(7);
        r.packMethod = v.text(8);
        r.stdQty = v.isNull(9) ? std::nullopt : std::optional<qint64>(v.integer(9));
        r.onHoldFlag = v.text(10);
        r.coo = v.text(11);
        r.lotQuantity = v.integer(12);
        r.lotQuantityNull = v.isNull(12);
        r.fgCode = v.text(13);
        r.lotIdOnLabel = v.text(14);
        each(r);
    });
}

bool FgInventoryStore::AddFGPickQty(const QString& custId, const QString& shipLotNo, qint64 qty)
{
    // The open quantity is checked by the update itself, so two clerks
    // reserving the same pieces cannot both succeed.
    const int changed = db_.exec(QStringLiteral("UPDATE %1 SET fgi_pick_qty = fgi_pick_qty + ? WHERE cust_id = ? "
                                                "AND ship_lot_no = ? AND fgi_original_qty - fgi_pick_qty >= ?")
                                     .arg(db_.dialect().zqObject(QStringLiteral("tzq_fg_inventory"))),
                                 {qty, custId, shipLotNo, qty});
    return changed == 1;
}

int FgInventoryStore::SubtractFGPickQty(const QString& custId, const QString& shipLotNo, qint64 qty)
{
    return db_.exec(QStringLiteral("UPDATE %1 SET fgi_pick_qty = fgi_pick_qty - ? WHERE cust_id = ? AND ship_lot_no = ?")
                        .arg(db_.dialect().zqObject(QStringLiteral("tzq_fg_inventory"))),
                    {qty, custId, shipLotNo});
}

} // namespace vesk::picking_list

#include "plant/plant.h"

#include "plant/plant_functions.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_support.h"

namespace vesk::plant {

namespace {

using db::Column;
using db::Index;
using db::Table;

Column notNullDefault(Column c, const QString& literal)
{
    c.notNull = true;
    return db::withDefault(std::move(c), literal);
}

// Column names are spelt once; both engines compare identifiers without
// regard to case. Statements join these tables to the program's own tables
// and to each other with unqualified names, so some names must stay out:
// the invoices carry none of the ship request's header columns, the ship
// requests no carton slot columns (DIMENSION_n, BOX_n, VW_n), the MES view no
// OUTER_BOX or OUTER_BOX_CARTON.
QList<Table> zqTables()
{
    QList<Table> t;
    t << Table{QStringLiteral("tzq_customer_master"),
               {db::text(QStringLiteral("cust_id"), 10, true), db::text(QStringLiteral("cust_name"), 60),
                db::text(QStringLiteral("currency_code"), 5)},
               {Index{QStringLiteral("ux_tzq_customer_master"), {QStringLiteral("cust_id")}, true}}};

    t << Table{QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"),
               {db::text(QStringLiteral("SHIP_NO"), 20, true), db::text(QStringLiteral("CUST_ID"), 10, true),
                db::text(QStringLiteral("SALES_ORDER"), 30), db::text(QStringLiteral("LINE_ITEM"), 20),
                db::text(QStringLiteral("HTS_CODE"), 20), db::text(QStringLiteral("ECCN"), 10),
                db::text(QStringLiteral("LICENSE_NO"), 30), db::dateTime(QStringLiteral("ETD")),
                db::text(QStringLiteral("SHIPTO_CUST"), 60), db::text(QStringLiteral("shipto_id"), 20),
                db::text(QStringLiteral("CUST_PART_NO"), 40), db::text(QStringLiteral("CUST_PO_NO"), 40),
                db::text(QStringLiteral("DEVICE_TYPE"), 40), db::text(QStringLiteral("CURRENCY_CODE"), 5),
                db::integer(QStringLiteral("QTY")), db::decimal(QStringLiteral("UNIT_PRICE"), 12, 4),
                db::text(QStringLiteral("LD_NOTE3"), 50), db::text(QStringLiteral("COUNTRY_OF_SHIPMENT"), 5),
                db::dateTime(QStringLiteral("DATE_CREATE"))},
               {Index{QStringLiteral("ux_tZQ_CUSTOMER_SHIP_REQUEST"), {QStringLiteral("SHIP_NO")}, true},
                Index{QStringLiteral("ix_tZQ_CUSTOMER_SHIP_REQUEST_cust"), {QStringLiteral("CUST_ID")}, false},
                // The reports' part number and the stock rotation list's dates.
                Index{QStringLiteral("ix_tZQ_CUSTOMER_SHIP_REQUEST_part"), {QStringLiteral("CUST_PART_NO")}, false},
                Index{QStringLiteral("ix_tZQ_CUSTOMER_SHIP_REQUEST_created"), {QStringLiteral("DATE_CREATE")}, false}}};

    // One row per lot and storage location: a lot may stand on several rows.
    t << Table{QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"),
               {db::text(QStringLiteral("SHIP_NO"), 20, true), db::text(QStringLiteral("SHIP_LOT_NO"), 20, true),
                db::integer(QStringLiteral("LOT_QUANTITY")), db::text(QStringLiteral("STORAGE_LOCATION"), 20),
                db::text(QStringLiteral("COO"), 10)},
               {Index{QStringLiteral("ix_tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"),
                      {QStringLiteral("SHIP_NO"), QStringLiteral("SHIP_LOT_NO")}, false}}};

    // One row per customer and lot; fgi_pick_qty is what the picking lists
    // have reserved and is raised and lowered by the program.
    t << Table{QStringLiteral("tZQ_FG_INVENTORY"),
               {db::text(QStringLiteral("cust_id"), 10, true), db::text(QStringLiteral("SHIP_LOT_NO"), 20, true),
                db::text(QStringLiteral("QEL_LOT_NO"), 20), db::text(QStringLiteral("cust_lot_no"), 30),
                db::text(QStringLiteral("device_type"), 40), db::text(QStringLiteral("date_code"), 10),
                db::text(QStringLiteral("trace_code"), 20), db::text(QStringLiteral("shelf_no"), 20),
                db::text(QStringLiteral("STORAGE_LOCATION"), 20), db::text(QStringLiteral("pkg_abbr"), 20),
                db::text(QStringLiteral("lead_count"), 10), db::text(QStringLiteral("pack_method"), 10),
                notNullDefault(db::integer(QStringLiteral("fgi_original_qty")), QStringLiteral("0")),
                notNullDefault(db::integer(QStringLiteral("fgi_pick_qty")), QStringLiteral("0")),
                notNullDefault(db::integer(QStringLiteral("fgi_transfer_qty")), QStringLiteral("0")),
                db::text(QStringLiteral("fgi_onhold_flag"), 1), db::text(QStringLiteral("fgi_status"), 1),
                db::text(QStringLiteral("coo"), 10), db::text(QStringLiteral("ASSEMBLY_PLANT"), 10)},
               {Index{QStringLiteral("ux_tZQ_FG_INVENTORY"), {QStringLiteral("cust_id"), QStringLiteral("SHIP_LOT_NO")}, true},
                Index{QStringLiteral("ix_tZQ_FG_INVENTORY_lot"), {QStringLiteral("SHIP_LOT_NO")}, false},
                // A device's lots of a customer, oldest first.
                Index{QStringLiteral("ix_tZQ_FG_INVENTORY_fifo"),
                      {QStringLiteral("cust_id"), QStringLiteral("device_type"), QStringLiteral("date_code"),
                       QStringLiteral("trace_code")},
                      false},
                // The same, open lots only: the lots shipped out stay in the
                // plant's inventory for good, and a listing must not step
                // through years of them. A lot picked in full is out whatever
                // its status; the condition is the lot listing's own, term by
                // term, so that the listing reads through this index.
                Index{QStringLiteral("ix_tZQ_FG_INVENTORY_open"),
                      {QStringLiteral("cust_id"), QStringLiteral("device_type"), QStringLiteral("date_code"),
                       QStringLiteral("trace_code")},
                      false, openLotTerms(QString())},
                // The standard quantities that fit a device's lots.
                Index{QStringLiteral("ix_tZQ_FG_INVENTORY_kind"),
                      {QStringLiteral("device_type"), QStringLiteral("pack_method"), QStringLiteral("pkg_abbr"),
                       QStringLiteral("lead_count")},
                      false}}};

    t << Table{QStringLiteral("tZQ_FGI_MASTER"),
               {db::text(QStringLiteral("invoice_no"), 20, true), db::date(QStringLiteral("invoice_date")),
                db::text(QStringLiteral("cust_id"), 10), db::text(QStringLiteral("currency_code"), 5),
                db::text(QStringLiteral("ship_authorize"), 20), db::text(QStringLiteral("cust_line_no"), 20),
                db::text(QStringLiteral("device_type"), 40), db::text(QStringLiteral("created_by"), 20),
                db::dateTime(QStringLiteral("date_created"))},
               {Index{QStringLiteral("ux_tZQ_FGI_MASTER"), {QStringLiteral("invoice_no")}, true},
                Index{QStringLiteral("ix_tZQ_FGI_MASTER_ship"), {QStringLiteral("ship_authorize")}, false}}};

    // A view in the plant system; here a table of invoiced quantities.
    t << Table{QStringLiteral("vZQ_FGI_DETAILS"),
               {db::text(QStringLiteral("invoice_no"), 20, true), db::text(QStringLiteral("ship_lot_no"), 20, true),
                db::integer(QStringLiteral("ship_qty"))},
               {Index{QStringLiteral("ix_vZQ_FGI_DETAILS"), {QStringLiteral("invoice_no"), QStringLiteral("ship_lot_no")}, false}}};

    t << Table{QStringLiteral("tZQ_EU_COUNTRY_LIST"),
               {db::text(QStringLiteral("COUNTRY_CODE"), 5, true), db::text(QStringLiteral("COUNTRY_NAME"), 50)},
               {Index{QStringLiteral("ux_tZQ_EU_COUNTRY_LIST"), {QStringLiteral("COUNTRY_CODE")}, true}}};

    t << Table{QStringLiteral("tZQ_FW_PT_LOT_MASTER"),
               {db::text(QStringLiteral("QEL_LOT_NO"), 20, true), db::text(QStringLiteral("MOO_NUM"), 10)},
               {Index{QStringLiteral("ux_tZQ_FW_PT_LOT_MASTER"), {QStringLiteral("QEL_LOT_NO")}, true}}};
    return t;
}

QList<Table> dbzqTables()
{
    return {Table{QStringLiteral("tZQ_COOReference"),
                  {db::text(QStringLiteral("THREEDIGITCOO"), 3, true), db::text(QStringLiteral("TWODIGITCOO"), 2),
                   db::text(QStringLiteral("COUNTRY_NAME"), 50)},
                  {Index{QStringLiteral("ux_tZQ_COOReference"), {QStringLiteral("THREEDIGITCOO")}, true}}}};
}

// One row per labelled inner box. The QA2 checks look a ship request's rows
// and a box up by SHIP_REQ_ID and BOX_ID, which every labelled box has.
QList<Table> mesTables()
{
    QList<Column> columns = mesViewColumns();
    for (Column& c : columns)
        c.notNull = c.name == u"SHIP_REQ_ID" || c.name == u"BOX_ID";
    return {Table{QStringLiteral("vmes_QALE"), columns,
                  {Index{QStringLiteral("ix_vmes_QALE_ship"), {QStringLiteral("SHIP_REQ_ID")}, false},
                   Index{QStringLiteral("ix_vmes_QALE_box"), {QStringLiteral("BOX_ID")}, false}}}};
}

void registerFunctions(db::Database& db)
{
    sqlite3* handle = db.sqliteHandle();
    db::registerScalarFunction(handle, QStringLiteral("fx_ZQ_GET_FG_CODE"), 1,
                               [](const QVariantList& args) { return fgCodeOfDateCode(args.value(0)); });
    db::registerScalarFunction(handle, QStringLiteral("fx_ZQ_GET_LOTID_ON_LABEL"), 1,
                               [](const QVariantList& args) { return lotIdOnLabel(args.value(0)); });
}

// SQLite keeps views over attached files only as temporary views, which live
// as long as the connection: they are made again at every connect.
void createTemporaryViews(db::Database& db)
{
    for (const OwnView& v : ownViews(db.dialect()))
        db.exec(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS\n%2").arg(v.name, v.select));
}

} // namespace

QString openLotTerms(const QString& prefix)
{
    return QStringLiteral("%1fgi_original_qty <> 0 AND (%1fgi_original_qty - %1fgi_pick_qty) > 0 AND COALESCE(%1fgi_status, '') <> 'C'")
        .arg(prefix);
}

QString shipRequestLots(const db::Dialect& d, const QString& where)
{
    // The outer joins keep the ENG/QUAL line (no inventory row: its
    // quantities are null and every lot filter drops it) and requests whose
    // lots are not in stock.
    return QStringLiteral("SELECT r.CUST_ID AS cust_id, r.SHIP_NO AS ship_no, r.DEVICE_TYPE AS device_type,\n"
                          "    r.LINE_ITEM AS line_item, d.SHIP_LOT_NO AS ship_lot_no,\n"
                          "    SUM(d.LOT_QUANTITY) AS ship_transfer_qty,\n"
                          "    i.cust_lot_no, i.date_code, i.trace_code, i.shelf_no, i.pkg_abbr, i.lead_count,\n"
                          "    i.pack_method, i.fgi_original_qty, i.fgi_pick_qty,\n"
                          "    i.fgi_original_qty - i.fgi_pick_qty AS fgi_open_qty,\n"
                          "    i.fgi_onhold_flag, i.fgi_status, i.coo\n"
                          "FROM %1 r\n"
                          "LEFT JOIN %2 d ON d.SHIP_NO = r.SHIP_NO\n"
                          "LEFT JOIN %3 i ON i.cust_id = r.CUST_ID AND i.SHIP_LOT_NO = d.SHIP_LOT_NO\n"
                          "%4"
                          "GROUP BY r.CUST_ID, r.SHIP_NO, r.DEVICE_TYPE, r.LINE_ITEM, d.SHIP_LOT_NO,\n"
                          "    i.cust_lot_no, i.date_code, i.trace_code, i.shelf_no, i.pkg_abbr, i.lead_count,\n"
                          "    i.pack_method, i.fgi_original_qty, i.fgi_pick_qty,\n"
                          "    i.fgi_onhold_flag, i.fgi_status, i.coo")
        .arg(d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")), d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")),
             d.zqObject(QStringLiteral("tZQ_FG_INVENTORY")), where.isEmpty() ? QString() : where + u'\n');
}

QString oneShipRequestLots(const db::Dialect& d)
{
    // The request's number compared with the column's own collation, so
    // that it finds the request as the view's readers find it.
    return shipRequestLots(d, QStringLiteral("WHERE r.SHIP_NO = ?"));
}

QList<OwnView> ownViews(const db::Dialect& d)
{
    QList<OwnView> views;
    views << OwnView{QStringLiteral("vqa2_zq_customer_master"),
                     QStringLiteral("SELECT cust_id, cust_name, currency_code\n"
                                    "FROM %1")
                         .arg(d.zqObject(QStringLiteral("tzq_customer_master")))};

    views << OwnView{QStringLiteral("vqa2_zq_ship_req"), shipRequestLots(d, QString())};

    // Inventory lots, one row per customer and lot. No std_qty column: the
    // standard quantity comes from the program's own master in the joins.
    views << OwnView{QStringLiteral("vqa2_zq_fgi_inventory"),
                     QStringLiteral("SELECT SHIP_LOT_NO AS ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no,\n"
                                    "    pkg_abbr, lead_count, fgi_original_qty, fgi_pick_qty, fgi_transfer_qty,\n"
                                    "    pack_method, fgi_onhold_flag, coo, fgi_status, cust_id, device_type\n"
                                    "FROM %1")
                         .arg(d.zqObject(QStringLiteral("tZQ_FG_INVENTORY")))};
    return views;
}

QList<db::Column> mesViewColumns()
{
    return {db::text(QStringLiteral("SHIP_REQ_ID"), 30), db::text(QStringLiteral("INVOICE_NO"), 20),
            db::text(QStringLiteral("QEL_LOT_NO"), 20), db::text(QStringLiteral("LINE_ITEM"), 20),
            db::text(QStringLiteral("CUST_ID"), 10), db::text(QStringLiteral("DEVICE_TYPE"), 40),
            db::text(QStringLiteral("SALES_ORDER"), 30), db::dateTime(QStringLiteral("SHIP_DATE")),
            db::text(QStringLiteral("LOT_QTY"), 10), db::integer(QStringLiteral("TOTAL_QTY")),
            db::text(QStringLiteral("USER_ID"), 20), db::dateTime(QStringLiteral("TIMEPRINT")),
            db::text(QStringLiteral("BOX_ID"), 100)};
}

void createEmbeddedObjects(db::Database& db)
{
    // On SQL Server the plant system's objects are the plant's; never touched.
    if (db.engine() != db::Engine::SQLite)
        return;
    const db::PlantNames& names = db.dialect().plant();
    db::createMissingTables(db, zqTables(), names.zqDatabase);
    db::createMissingTables(db, dbzqTables(), QString::fromLatin1(db::kDbzqSchema));
    db::createMissingTables(db, mesTables(), names.linkedServer);
}

void installConnectHooks(db::Database& db)
{
    if (db.engine() != db::Engine::SQLite)
        return;
    db.addConnectHook([](db::Database& d) {
        createEmbeddedObjects(d);
        registerFunctions(d);
        createTemporaryViews(d);
    });
}

} // namespace vesk::plant

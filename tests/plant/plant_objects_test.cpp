/*
 * Checks that the embedded plant objects are present after a test database connects, come back
 * after a reopen, survive being created again, avoid column names that would clash in unqualified
 * joins, and accept every statement the program runs on them. The helper missingObjects resolves
 * each kObjects entry to its attached schema through schemaName. It counts matching tables or
 * views in that schema's catalogue, then probes both plant functions with one query. An empty list
 * from it means all is in place. The tests build their data with test::TestDb and the shared
 * helpers zq, insertRow, columnsOf and firstColumn.
 */
#include "plant/plant.h"
#include "plant_test_util.h"
#include "platform/db/dialect.h"
#include "platform/errors.h"
#include "support/test_db.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test::plant;

namespace {

// One expected table or view. schema holds a key that schemaName turns into the schema name the
// connection uses; it is not itself that name.
struct PlantObject {
    QString schema; // "zq", "dbzq", "mes" or "temp"
    const char* name;
};

// Maps a key to a schema name. "zq" gives the dialect's ZQ database name, "mes" its linked server
// name and "dbzq" the fixed kDbzqSchema. Any other key gives "temp", so a misspelt key is looked
// up among the temporary objects instead of failing here.
QString schemaName(db::Database& db, const QString& which)
{
    const db::PlantNames& names = db.dialect().plant();
    if (which == QLatin1String("zq"))
        return names.zqDatabase;
    if (which == QLatin1String("mes"))
        return names.linkedServer;
    if (which == QLatin1String("dbzq"))
        return QString::fromLatin1(db::kDbzqSchema);
    return QStringLiteral("temp");
}

// The thirteen objects a connect must provide: eight in ZQ, one in dbzq, one in MES and three
// temporary views. The temporary ones vanish with their connection, which is why the reopen test
// checks this list again.
const PlantObject kObjects[] = {
    {"zq", "tzq_customer_master"},
    {"zq", "tZQ_CUSTOMER_SHIP_REQUEST"},
    {"zq", "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"},
    {"zq", "tZQ_FG_INVENTORY"},
    {"zq", "tZQ_FGI_MASTER"},
    {"zq", "vZQ_FGI_DETAILS"},
    {"zq", "tZQ_EU_COUNTRY_LIST"},
    {"zq", "tZQ_FW_PT_LOT_MASTER"},
    {"dbzq", "tZQ_COOReference"},
    {"mes", "vmes_QALE"},
    {"temp", "vqa2_zq_customer_master"},
    {"temp", "vqa2_zq_ship_req"},
    {"temp", "vqa2_zq_fgi_inventory"},
};

QStringList missingObjects(db::Database& db)
{
    QStringList missing;
    for (const PlantObject& o : kObjects) {
        const QString schema = schemaName(db, o.schema);
        // SQLite lists temporary objects in sqlite_temp_master and those of an attached schema in
        // <schema>.sqlite_master. For the "zq" key, for example, the query reads the ZQ database
        // name followed by .sqlite_master.
        const QString master = schema == QLatin1String("temp") ? QStringLiteral("sqlite_temp_master") : schema + QStringLiteral(".sqlite_master");
        // The name is matched without case because the list spells names in mixed case, as with
        // tzq_customer_master beside tZQ_FGI_MASTER. Tables and views are both accepted, since
        // some entries are views.
        const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE").arg(master),
                                   {QString::fromLatin1(o.name)})
                             .toLongLong();
        // Any count other than exactly one is reported. The entry is written as schema.name so a
        // failure shows which attached file lacks the object.
        if (n != 1)
            missing << schema + u'.' + QString::fromLatin1(o.name);
    }
    // Both plant functions are registered on the connection.
    try {
        // Only whether the statement runs is checked, not what it returns. If either function is
        // not registered on this connection the query throws DbError, and one entry then stands
        // for both functions.
        db.query(QStringLiteral("SELECT fx_ZQ_GET_FG_CODE('2601'), fx_ZQ_GET_LOTID_ON_LABEL('KX2600003C')"));
    } catch (const DbError&) {
        missing << QStringLiteral("plant functions");
    }
    return missing;
}

} // namespace

TEST(PlantObjects, EveryObjectExistsAfterConnect)
{
    test::TestDb t;
    // The expected value is an empty list, so a failure prints exactly the objects or functions
    // that are absent.
    EXPECT_EQ(missingObjects(t.db()), QStringList());
}

TEST(PlantObjects, ReopenBringsBackViewsAndFunctionsButNoLostFile)
{
    test::TestDb t;
    db::Database& db = t.db();
    // The row goes into a persisted ZQ table, so that reading it later through a temporary view
    // shows the view was rebuilt over data that outlived the connection.
    insertRow(db, zq(db, "tzq_customer_master"), {"cust_id", "cust_name"}, {"KX", "KX SEMICONDUCTOR"});

    // A plain reopen: the temporary views and functions die with the
    // connection and come back with the next one; the ZQ rows stay.
    db.close();
    EXPECT_EQ(missingObjects(db), QStringList());
    // Reading through vqa2_zq_customer_master checks two things at once: that the view exists
    // again, and that it still reads the ZQ table holding the row inserted above.
    EXPECT_EQ(firstColumn(db.query("SELECT cust_name FROM vqa2_zq_customer_master")), QStringList{"KX SEMICONDUCTOR"});

    // A plant file that went missing while the program was closed is not
    // made again, empty: the next connect names it and creates nothing.
    db.close();
    // The attachment is copied before the file is removed, so its path is still at hand for the
    // checks after the failed open.
    const db::Attachment zqFile = db.config().attachments.front();
    ASSERT_TRUE(QFile::remove(zqFile.file));
    try {
        // The open must throw. If the next line is reached, the connection succeeded without the
        // file, and that is the failure the test guards against.
        db.open();
        ADD_FAILURE() << "connected without " << zqFile.file.toStdString();
    } catch (const DbError& e) {
        // The message must name the path in native separators, that is, the form
        // QDir::toNativeSeparators gives on the running platform.
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(zqFile.file))) << e.text().toStdString();
    }
    // The failed open must also not have left an empty file behind at that path.
    EXPECT_FALSE(QFile::exists(zqFile.file));
}

TEST(PlantObjects, CreatingTwiceKeepsRows)
{
    test::TestDb t;
    db::Database& db = t.db();
    // One row placed before the second creation. If createEmbeddedObjects dropped and remade the
    // table, the count below would be 0 instead of 1.
    insertRow(db, zq(db, "tZQ_EU_COUNTRY_LIST"), {"COUNTRY_CODE"}, {"DE"});
    plant::createEmbeddedObjects(db);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + zq(db, "tZQ_EU_COUNTRY_LIST")).toLongLong(), 1);
}

// Statements join plant objects with each other and with the program's own
// tables by unqualified names; a column of the same name on the other side
// would make them ambiguous or change what they read.
TEST(PlantObjects, ColumnsThatUnqualifiedJoinsForbid)
{
    test::TestDb t;
    db::Database& db = t.db();
    // Schema names come from the dialect, so the table_info lookups read the same attached schemas
    // the program's statements use. Temporary views are looked up under "temp".
    const QString zqs = db.dialect().plant().zqDatabase;
    const QString mes = db.dialect().plant().linkedServer;
    struct Case {
        QString schema;
        QString table;
        QStringList forbidden;
    } cases[] = {
        // The ship request header reads these unqualified beside the invoice.
        {zqs, "tZQ_FGI_MASTER",
         {"SALES_ORDER", "LINE_ITEM", "HTS_CODE", "ECCN", "LICENSE_NO", "ETD", "SHIPTO_CUST", "CUST_PART_NO", "CUST_PO_NO", "QTY",
          "UNIT_PRICE", "DIMENSION_1", "DIMENSION_2", "DIMENSION_3", "DIMENSION_4", "BOX_1", "BOX_2", "BOX_3", "BOX_4", "VW_1",
          "VW_2", "VW_3", "VW_4"}},
        // ... and the packing advice's carton slots beside the ship request.
        {zqs, "tZQ_CUSTOMER_SHIP_REQUEST",
         {"DIMENSION_1", "DIMENSION_2", "DIMENSION_3", "DIMENSION_4", "BOX_1", "BOX_2", "BOX_3", "BOX_4", "VW_1", "VW_2", "VW_3",
          "VW_4"}},
        // The box checks read the packing advice's outer box unqualified.
        {mes, "vmes_QALE", {"OUTER_BOX", "OUTER_BOX_CARTON"}},
        // The standard quantity options read std_qty unqualified.
        {"temp", "vqa2_zq_fgi_inventory", {"std_qty"}},
    };
    for (const Case& c : cases) {
        const QStringList cols = columnsOf(db, c.schema, c.table);
        // An empty column list means the object or its schema name is wrong. Stopping here keeps
        // every forbidden-column check from passing on a table that is not there.
        ASSERT_FALSE(cols.isEmpty()) << c.table.toStdString();
        // The comparison ignores case, as SQLite resolves column names without case; "std_qty" is
        // refused in any spelling.
        for (const QString& f : c.forbidden)
            EXPECT_FALSE(cols.contains(f, Qt::CaseInsensitive)) << c.table.toStdString() << " has " << f.toStdString();
    }
}

// The statements the program runs on the plant objects, in the embedded
// engine's form, run against the empty objects: every column they name
// exists and none is ambiguous.
TEST(PlantObjects, PlantStatementsRun)
{
    test::TestDb t;
    db::Database& db = t.db();
    const db::Dialect& d = db.dialect();
    // Both inventory column names are read from the settings. The FG COO and lot location
    // statements therefore check that the configured names exist in tZQ_FG_INVENTORY.
    const QString f1 = t.settings().plant.fillLotField1;
    const QString f2 = t.settings().plant.fillLotField2;
    const QString req = zq(db, "tZQ_CUSTOMER_SHIP_REQUEST");
    const QString det = zq(db, "tZQ_CUSTOMER_SHIP_REQUEST_DETAILS");
    const QString inv = zq(db, "tZQ_FG_INVENTORY");
    const QString fgi = zq(db, "tZQ_FGI_MASTER");
    // The MES view name comes from the dialect, as in the program's statements; the order, box and
    // outer box cases read it.
    const QString mesView = d.mesView();
    // Every text parameter is bound as "X", with plain numbers where a column is compared or added
    // as a number. The objects are empty, so the statements return no rows and change none. Only
    // name resolution and ambiguity are exercised.
    const QString x = QStringLiteral("X");
    struct Case {
        const char* what;
        QString sql;
        // Some statements also reach program tables, such as tQA2_PL_MASTER and the packing advice
        // tables, so those must exist in the test database as well.
        db::Params params;
    } cases[] = {
        {"ship request header",
         "SELECT SALES_ORDER, LINE_ITEM, HTS_CODE, ECCN, LICENSE_NO, ETD, SHIPTO_CUST, CUST_PART_NO, CUST_PO_NO, a.DEVICE_TYPE, "
         "a.CURRENCY_CODE, QTY, UNIT_PRICE, b.INVOICE_NO, QTY * UNIT_PRICE AS TOTAL_AMT, DIMENSION_1, DIMENSION_2, DIMENSION_3, "
         "DIMENSION_4, BOX_1, BOX_2, BOX_3, BOX_4, VW_1, VW_2, VW_3, VW_4, a.CUST_ID, a.LD_NOTE3, a.COUNTRY_OF_SHIPMENT FROM " + req +
             " a LEFT OUTER JOIN " + fgi + " b ON a.SHIP_NO = b.SHIP_AUTHORIZE LEFT OUTER JOIN tQA2_PACKING_ADVICE_MASTER ON "
             "a.SHIP_NO = tQA2_PACKING_ADVICE_MASTER.SHIP_NO WHERE a.SHIP_NO = ? ",
         {x}},
        {"lot quantity", "SELECT ifnull(SUM(LOT_QUANTITY),0) AS LOT_QUANTITY FROM " + det + " WHERE SHIP_NO = ? AND SHIP_LOT_NO = ?", {x, x}},
        {"lot list", "SELECT SHIP_LOT_NO FROM " + det + " WHERE SHIP_NO = ? ORDER BY STORAGE_LOCATION,SHIP_LOT_NO", {x}},
        {"lot COO", "SELECT upper(COO) FROM " + det + " WHERE SHIP_NO = ? AND SHIP_LOT_NO = ? ORDER BY STORAGE_LOCATION,SHIP_LOT_NO", {x, x}},
        {"two-letter COO", "SELECT TWODIGITCOO FROM " + d.cooReference() + " WHERE THREEDIGITCOO = ?", {x}},
        {"FG COO", "SELECT ASSEMBLY_PLANT FROM " + inv + " WHERE " + f1 + " = ? ", {x}},
        {"lot location", "SELECT " + f2 + " FROM " + inv + " WHERE " + f1 + " = ? ", {x}},
        {"EU country", "SELECT count(*) FROM " + zq(db, "tZQ_EU_COUNTRY_LIST") + " WHERE COUNTRY_CODE = ? ", {x}},
        {"EU COO",
         " select a.ASSEMBLY_PLANT, b.MOO_NUM  from " + inv + " a, " + zq(db, "tZQ_FW_PT_LOT_MASTER") +
             " b  where a.SHIP_LOT_NO = ? and a.QEL_LOT_NO = b.QEL_LOT_NO ",
         {x}},
        {"customer", "select cust_name, currency_code from " + zq(db, "tzq_customer_master") + " where cust_id = ? ", {x}},
        {"invoice lookup",
         "select a.invoice_no, a.cust_line_no as line_item, a.device_type, b.cust_po_no, b.cust_part_no, a.currency_code as currency, "
         "a.invoice_date, a.ship_authorize as sor_dn_no, a.cust_id, b.shipto_id, b.etd , b.Qty, b.unit_price,b.SALES_ORDER from " +
             fgi + " a left join " + req + " b on a.ship_authorize = b.ship_no and a.cust_id = b.cust_id where a.invoice_no = ? " +
             "and a.invoice_no not in (select invoice_no from tqa2_pl_master) ",
         {x}},
        {"invoice finder", "SELECT invoice_no, invoice_date FROM " + fgi + " WHERE invoice_no not in (select invoice_no from tQA2_PL_MASTER) ORDER BY invoice_no ", {}},
        {"invoice duplicate", "select invoice_no from " + fgi + " where ship_authorize = ? and cust_line_no = ? And cust_id = ?", {x, x, x}},
        {"invoice header",
         "select a.invoice_no, a.cust_id, b.cust_name, a.invoice_date, a.currency_code, a.ship_authorize, a.cust_line_no, a.device_type "
         "from " + fgi + " a inner join vqa2_zq_customer_master b on a.cust_id = b.cust_id where a.invoice_no = ? ",
         {x}},
        {"B2B order", "select line_item, device_type from vQA2_ZQ_SHIP_REQ where cust_id = ? and ship_no = ? ", {x, x}},
        {"ENG/QUAL line",
         "select  SHIP_LOT_NO  from vqa2_zq_ship_req a where a.cust_id = ? and a.device_type = ? and a.ship_no = ? and "
         "SHIP_LOT_NO = 'ENG/QUAL LOT' LIMIT 1",
         {x, x, x}},
        {"ship request lots",
         "select a.ship_lot_no, a.cust_lot_no, a.date_code as  pt_date_code, a.trace_code as trace_code, a.shelf_no as ship_shelf_no, "
         "a.pkg_abbr , a.lead_count, a.fgi_original_qty - a.fgi_pick_qty as fgi_open_qty, a.pack_method, a.fgi_onhold_flag, a.coo, "
         "a.ship_transfer_qty as lot_quantity from vqa2_zq_ship_req a where a.cust_id = ? and a.device_type = ? and a.ship_no = ? "
         "and a.fgi_original_qty <> 0 and ifnull(a.fgi_status, '') <> 'C' and (a.fgi_original_qty - a.fgi_pick_qty) > 0 "
         "and a.fgi_open_qty >= a.ship_transfer_qty order by a.ship_lot_no ",
         {x, x, x}},
        {"inventory lots",
         "select * from ( select a.ship_lot_no, a.cust_lot_no, a.date_code as  pt_date_code, a.trace_code as trace_code, "
         "a.shelf_no as ship_shelf_no, a.pkg_abbr , a.lead_count, (a.fgi_original_qty - a.fgi_pick_qty) as fgi_open_qty, "
         "a.pack_method, a.fgi_onhold_flag, a.coo, a.fgi_transfer_qty as lot_quantity from vqa2_zq_fgi_inventory a "
         "where a.cust_id = ? and a.device_type = ? and a.fgi_original_qty <> 0 and (a.fgi_original_qty - a.fgi_pick_qty) > 0 "
         "and ifnull(a.fgi_status, '') <> 'C' ) a  where a.CUST_LOT_NO not like '%S' and a.CUST_LOT_NO not like '%R' "
         "order by pt_date_code, trace_code ",
         {x, x}},
        {"device in inventory", "select device_type from vqa2_zq_fgi_inventory where device_type = ? ", {x}},
        {"pick quantity", "update " + inv + " set fgi_pick_qty = fgi_pick_qty + ? where cust_id = ? and ship_lot_no = ? ", {5, x, x}},
        {"invoiced quantity",
         "select c.ship_qty, (select sum(ship_qty) from " + zq(db, "vZQ_FGI_DETAILS") +
             " d where d.invoice_no = c.invoice_no and d.ship_lot_no = c.ship_lot_no group by d.invoice_no) from " +
             zq(db, "vZQ_FGI_DETAILS") + " c where c.invoice_no = ? and c.ship_lot_no = ?",
         {x, x}},
        {"FG code and lot id on label",
         "SELECT fx_ZQ_GET_FG_CODE(?) AS FG_CODE, CASE WHEN SUBSTR(?,10,1)='C' THEN fx_ZQ_GET_LOTID_ON_LABEL(?) END AS TRLOTID", {x, x, x}},
        {"order total", "SELECT SUM(CAST(LOT_QTY AS int)) FROM " + mesView + " WHERE SHIP_REQ_ID = ? GROUP BY SHIP_REQ_ID", {x}},
        {"box total", "SELECT SUM(CAST(LOT_QTY AS INT)) AS QTY FROM " + mesView + " WHERE BOX_ID = ? GROUP BY BOX_ID ", {x}},
        {"order header", "SELECT INVOICE_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE FROM " + mesView + " WHERE SHIP_REQ_ID = ? ", {x}},
        {"box in its outer box",
         "SELECT box_id, outer_box, substr(box_id, 3, 10) FROM " + mesView + " A LEFT JOIN tQA2_PACKING_ADVICE_DETAILS B ON "
             "(B.LOT_NO = substr(A.BOX_ID, 3,10)) WHERE A.BOX_ID = ? AND SHIP_REQ_ID = ? AND B.OUTER_BOX = ? AND B.LOT_NO = ? ",
         {x, x, 1, x}},
    };
    for (const Case& c : cases) {
        try {
            // query is used for every case, including the pick quantity update.
            db.query(c.sql, c.params);
        } catch (const DbError& e) {
            // A failure is recorded with the case's label and the loop goes on, so one run reports
            // every statement that no longer resolves.
            ADD_FAILURE() << c.what << ": " << e.text().toStdString();
        }
    }
}

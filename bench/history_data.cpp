#include "history_data.h"

#include "bench_support.h"
#include "picking_list_bench.h"
#include "report_bench.h"

#include "platform/db/database.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vesk::bench {

QString dayShipNo(int index)
{
    return QStringLiteral("SR2612%1").arg(1000000 + index, 10, 10, QLatin1Char('0'));
}

// As invoiceAttributes numbers the picking lists.
QString dayPickingListNo(int index)
{
    const int s = 1000000 + index;
    return QStringLiteral("IV%1P2612%2").arg(s, 8, 10, QLatin1Char('0')).arg(s % 100000, 5, 10, QLatin1Char('0'));
}

namespace {

// The sizes of the generated rows: rows per shipment 100 to 300 (200 on
// average), lots per invoice or picking list and lines per ship request 5
// to 35 (20 on average); the newest history lies on the days just before
// the work day, this many units a day.
constexpr int kShipmentsPerDay = 18;
constexpr int kInvoicesPerDay = 35;
constexpr int kRequestsPerDay = 40;

// Statements are written with @NAME tokens for the plant's object names and
// the bench's own numbers (never typed text); SQLite's printf formats stay
// as they are.
QString sql(QString text, const std::vector<std::pair<const char*, QString>>& tokens)
{
    for (const auto& [token, value] : tokens)
        text.replace(QLatin1String(token), value);
    return text;
}

// A unit's customer, device and package from its number: six customers of
// unequal size, some sixty devices, and every twentieth unit the device
// that the listing lists.
const char* const kCustomerOf = "substr('KXKXKXKWKWKYKYKZQNMT', 1 + 2 * ((s * 7 + s / 10) % 10), 2)";
const char* const kDeviceOf = "CASE WHEN s % 20 = 0 THEN 'QLD100-DIP8' ELSE 'Q' || substr('LTLXMBLD', 1 + 2 * (s % 4), 2) "
                              "|| printf('%03d', (s * 13) % 60) || '-' || substr('SOTQFNTSSDIP', 1 + 3 * (s % 4), 3) END";
const char* const kPackageOf = "CASE WHEN s % 20 = 0 THEN 'DIP' ELSE substr('SOTQFNTSSDIP', 1 + 3 * (s % 4), 3) END";
// "yymm" of a unit's day.
const char* const kMonthOf = "substr(strftime('%Y%m', day), 3)";

// The history's units go on the days before the work day, the newest on the
// day before it, `perDay` a day; their place in the day is their slot.
void spreadOverDays(db::Database& db, const QString& table, int perDay)
{
    db.exec(sql("UPDATE @T SET day = date('@DAY', '-' || (1 + ((SELECT MAX(s) FROM @T) - s) / @PER) || ' days'), "
                "slot = @PER - 1 - ((SELECT MAX(s) FROM @T) - s) % @PER WHERE day IS NULL",
                {{"@T", table}, {"@DAY", kWorkDay.toString(Qt::ISODate)}, {"@PER", QString::number(perDay)}}));
}

// Fills a temporary table with units (shipments, invoices, requests) whose
// sizes follow `size` (a formula of the unit's number @S), each `measure`
// rows of the table that grows (a formula of `size`), until the units hold
// `rows` rows; `values` (of s, start and size) gives the table's `columns`
// and cuts the last unit to fit.
QString unitsOf(const QString& table, const QString& columns, const QString& measure, const QString& size, int rows,
                const QString& values)
{
    return sql("WITH RECURSIVE u(s, start, size) AS (SELECT 0, 0, @FIRST UNION ALL "
               "SELECT s + 1, start + @M, @NEXT FROM u WHERE start + @M < @ROWS) "
               "INSERT INTO @T (@COLS) SELECT @VALUES FROM u",
               {{"@FIRST", QString(size).replace(QLatin1String("@S"), QLatin1String("0"))},
                {"@NEXT", QString(size).replace(QLatin1String("@S"), QLatin1String("(s + 1)"))},
                {"@M", measure},
                {"@ROWS", QString::number(rows)},
                {"@T", table},
                {"@COLS", columns},
                {"@VALUES", values}});
}

// ---- Checked shipments ----

void shipmentAttributes(db::Database& db)
{
    db.exec(sql("UPDATE h_ship SET cust = @CUST, device = @DEVICE, qty = CASE s % 3 WHEN 0 THEN 500 WHEN 1 THEN 1000 ELSE 250 END, "
                "ship_no = 'SR' || @MONTH || printf('%010d', s), invoice_no = 'IQ' || printf('%08d', s) WHERE ship_no IS NULL",
                {{"@CUST", kCustomerOf}, {"@DEVICE", kDeviceOf}, {"@MONTH", kMonthOf}}));
}

// Writes every shipment of h_ship and empties it: per inner box a QA2 row
// and a row of the manufacturing view; per shipment its packing advice,
// and errors on every third; per outer box (ten inner boxes, a lot to two
// boxes) the packing advice line and the QA2 summary.
void writeShipments(db::Database& db)
{
    const auto& d = db.dialect();
    const QString boxes = QStringLiteral(
        "(SELECT h.*, q.k AS k, h.cust || printf('%08d', h.s * 20 + q.k / 20) AS lot FROM h_ship h JOIN h_seq q ON q.k < h.n)");
    db.exec(sql("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                "SELECT ship_no, k / 10 + 1, '3S' || lot || 'I' || (k % 20 + 1), lot, qty, 'OP' || (1 + (s + k / 50) % 9), "
                "datetime(day, '+' || (25200 + slot * 1800 + k * 4) || ' seconds') FROM @BOXES",
                {{"@BOXES", boxes}}));
    db.exec(sql("INSERT INTO @MES (SHIP_REQ_ID, INVOICE_NO, QEL_LOT_NO, LINE_ITEM, CUST_ID, DEVICE_TYPE, SALES_ORDER, SHIP_DATE, "
                "LOT_QTY, TOTAL_QTY, USER_ID, TIMEPRINT, BOX_ID) "
                "SELECT ship_no, invoice_no, lot, '10', cust, device, 'SO' || s, date(day, '+2 days'), CAST(qty AS TEXT), n * qty, "
                "'MES01', datetime(day, '-1 days', '+' || (36000 + k * 5) || ' seconds'), '3S' || lot || 'I' || (k % 20 + 1) "
                "FROM @BOXES",
                {{"@MES", d.mesView()}, {"@BOXES", boxes}}));
    db.exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER (SHIP_NO, INVOICE_NO, PA_SO_NO, PA_LINE, PA_SHIP_TO, PA_CURRENCY, "
            "PA_DEVICE_TYPE, PA_TOTAL_ORDER_QTY, PA_SHIP_DATE, PA_DATE, CREATE_DATE, USER_ID) "
            "SELECT ship_no, invoice_no, 'SO' || s, '10', cust || ' WAREHOUSE', 'USD', device, n * qty, date(day, '+2 days'), "
            "datetime(day, '+6 hours', '+' || slot || ' minutes'), datetime(day, '+6 hours', '+' || slot || ' minutes'), 'CLERK' "
            "FROM h_ship");
    const QString outerBoxes = QStringLiteral(
        "(SELECT h.*, q.k AS k, MIN(10, h.n - q.k * 10) AS cnt, h.cust || printf('%08d', h.s * 20 + q.k / 2) AS lot "
        "FROM h_ship h JOIN h_seq q ON q.k * 10 < h.n)");
    db.exec(sql("INSERT INTO tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX, FR_INNER_CTNS, TO_INNER_CTNS, EMPTY, LOT_NO, QTY, "
                "LOCATION, SCAN_BY, COO) "
                "SELECT ship_no, k + 1, '1', CAST(cnt AS TEXT), '0', lot, cnt * qty, 'FG-' || (s % 7), 'CLERK', 'MY' FROM @BOXES",
                {{"@BOXES", outerBoxes}}));
    db.exec(sql("INSERT INTO tQA2_SUMMARY (SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY, TOTAL_INNER_BOX, TOTAL_LOT_QTY, "
                "TOTAL_OUTER_BOX_QTY, INVOICE_NO) "
                "SELECT ship_no, k + 1, lot, qty, cnt, cnt * qty, cnt * qty, invoice_no FROM @BOXES",
                {{"@BOXES", outerBoxes}}));
    db.exec("INSERT INTO tQA2_ERROR_MASTER (ERROR_DATE, SHIP_NO, OUTER_BOX, ERROR_MSG, USER_ID) "
            "SELECT datetime(h.day, '+' || (25200 + h.slot * 1800 + q.k * 60) || ' seconds'), h.ship_no, CAST(q.k + 1 AS TEXT), "
            "'Invalid Box ID!', 'OP' || (1 + h.s % 9) "
            "FROM h_ship h JOIN h_seq q ON q.k < (CASE WHEN h.s % 6 = 0 THEN 2 WHEN h.s % 3 = 0 THEN 1 ELSE 0 END)");
    db.exec("DELETE FROM h_ship");
}

void makeQa2History(db::Database& db, int rows)
{
    db.exec("CREATE TEMP TABLE h_ship (s INTEGER PRIMARY KEY, n INTEGER, day TEXT, slot INTEGER, ship_no TEXT, "
            "invoice_no TEXT, cust TEXT, device TEXT, qty INTEGER)");
    db.exec(unitsOf("h_ship", "s, n", "size", "100 + (@S * 37) % 201", rows, QStringLiteral("s, MIN(size, %1 - start)").arg(rows)));
    spreadOverDays(db, "h_ship", kShipmentsPerDay);
    shipmentAttributes(db);
    writeShipments(db);
    if (db.scalar("SELECT COUNT(*) FROM tQA2_QA2_DETAILS").toInt() != rows)
        throw std::runtime_error("the QA2 history does not hold its rows");

    // The work day's shipments.
    db.exec(sql("INSERT INTO h_ship (s, n, day, slot) SELECT 1000000 + k, @ROWS, '@DAY', k FROM h_seq WHERE k < @COUNT",
                {{"@ROWS", QString::number(kDayShipmentRows)}, {"@DAY", kWorkDay.toString(Qt::ISODate)},
                 {"@COUNT", QString::number(kDayShipments)}}));
    shipmentAttributes(db);
    writeShipments(db);
}

// ---- Invoices, their picking lists and packing advices ----

void invoiceAttributes(db::Database& db)
{
    db.exec(sql("UPDATE h_inv SET cust = @CUST, device = @DEVICE, pkg = @PKG, invoice_no = 'IV' || printf('%08d', s), "
                "pl_no = 'IV' || printf('%08d', s) || 'P' || @MONTH || printf('%05d', s % 100000), "
                "ship_no = 'SR' || @MONTH || printf('%010d', 5000000 + s) WHERE invoice_no IS NULL",
                {{"@CUST", kCustomerOf}, {"@DEVICE", kDeviceOf}, {"@PKG", kPackageOf}, {"@MONTH", kMonthOf}}));
}

// Writes every invoice of h_inv and empties it: its lots invoiced in the
// plant (the first `splits` lots on two rows), the invoice; where `pl` its
// picking list with the lots, and where `pa` the picking list's packing
// advice, two lots to an outer box.
void writeInvoices(db::Database& db)
{
    const auto& d = db.dialect();
    const QString lot = QStringLiteral("h.cust || printf('%08d', h.s * 40 + q.k)");
    db.exec(sql("INSERT INTO @FGID (invoice_no, ship_lot_no, ship_qty) "
                "SELECT h.invoice_no, h.cust || printf('%08d', h.s * 40 + CASE WHEN q.k < h.n THEN q.k ELSE q.k - h.n END), "
                "CASE WHEN q.k >= h.n THEN 400 WHEN q.k < h.splits THEN 600 ELSE 1000 END "
                "FROM h_inv h JOIN h_seq q ON q.k < h.n + h.splits",
                {{"@FGID", d.zqObject(QStringLiteral("vZQ_FGI_DETAILS"))}}));
    db.exec(sql("INSERT INTO @FGIM (invoice_no, invoice_date, cust_id, currency_code, ship_authorize, cust_line_no, device_type, "
                "created_by, date_created) "
                "SELECT invoice_no, day, cust, 'USD', ship_no, '10', device, 'ZQ', datetime(day, '+8 hours') FROM h_inv",
                {{"@FGIM", d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))}}));
    db.exec("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
            "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, unit_price, special_label_req, "
            "si_ship_lot_no, si_std_qty, si_split_qty, si_balance_qty, remark, std_qty, sales_order, combine_instruction, "
            "created_by, date_created) "
            "SELECT pl_no, invoice_no, '10', device, 'PO-' || s, cust || '-' || device, 'USD', day, cust, ship_no, "
            "cust || ' WAREHOUSE', date(day, '+3 days'), n * 1000, 1.25, 'N', '', 0, 0, 0, '', 1000, 'SO' || s, 'NO COMBINE', "
            "'CLERK', datetime(day, '+' || (25200 + slot * 900) || ' seconds') FROM h_inv WHERE pl = 1");
    db.exec(sql("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, date_code, trace_code, shelf_no, package, "
                "lead_count, open_qty, partial_box_qty, ship_transfer_qty, balance_qty, total_inner_carton, ship_partial_box_qty, "
                "pack_method, coo, date_created, user_created) "
                "SELECT m.id, @LOT, 'C' || printf('%08d', h.s * 40 + q.k), "
                "substr(strftime('%Y', h.day), 3) || printf('%02d', 1 + (h.s + q.k) % 52), 'T' || printf('%08d', h.s * 40 + q.k), "
                "'FG-' || printf('%02d', (h.s + q.k) % 60), h.pkg, '8', 1000, 0, 1000, 0, 4, 0, 'TNR', 'MY', m.date_created, 'CLERK' "
                "FROM h_inv h CROSS JOIN tQA2_PL_MASTER m ON m.pl_no = h.pl_no CROSS JOIN h_seq q ON q.k < h.n WHERE h.pl = 1",
                {{"@LOT", lot}}));
    db.exec("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) SELECT pl_no, day, 'CLERK' FROM h_inv "
            "WHERE pa = 1");
    db.exec(sql("INSERT INTO tQA2_PACKING_ADVICE_DETAILS2 (pa_id, carton_code, outer_box_carton, total_inner_cartons, empty_box, "
                "ship_lot_no, cust_lot_no, inner_box_qty, [length], height, width, volume_weight) "
                "SELECT a.id, 'CT' || (1 + (q.k / 2) % 3), q.k / 2 + 1, 4, '0', @LOT, 'C' || printf('%08d', h.s * 40 + q.k), 250, "
                "CAST(30 + 10 * ((q.k / 2) % 3) AS TEXT), '30', '25', '4.50' "
                "FROM h_inv h CROSS JOIN tQA2_PACKING_ADVICE_MASTER2 a ON a.pl_no = h.pl_no CROSS JOIN h_seq q ON q.k < h.n "
                "WHERE h.pa = 1",
                {{"@LOT", lot}}));
    db.exec("DELETE FROM h_inv");
}

// Invoices up to `rows` rows of the table that grows: the plant's invoiced
// lots (`byInvoicedRows`, a picking list for every fourth invoice) or the
// picking lists' lots (a picking list for every invoice). Three picking
// lists in ten have a packing advice.
void makeInvoiceHistory(db::Database& db, int rows, bool byInvoicedRows)
{
    db.exec("CREATE TEMP TABLE h_inv (s INTEGER PRIMARY KEY, n INTEGER, splits INTEGER, day TEXT, slot INTEGER, pl INTEGER, "
            "pa INTEGER, invoice_no TEXT, pl_no TEXT, ship_no TEXT, cust TEXT, device TEXT, pkg TEXT)");
    const QString measure = byInvoicedRows ? QStringLiteral("(size + size / 9)") : QStringLiteral("size");
    const QString cut = sql("CASE WHEN start + @M > @ROWS THEN ", {{"@M", measure}, {"@ROWS", QString::number(rows)}});
    db.exec(unitsOf("h_inv", "s, n, splits", measure, "5 + (@S * 37) % 31", rows,
                    QStringLiteral("s, ") + cut + QStringLiteral("%1 - start ELSE size END, ").arg(rows) + cut + QStringLiteral("0 ELSE size / 9 END")));
    spreadOverDays(db, "h_inv", kInvoicesPerDay);
    db.exec(QStringLiteral("UPDATE h_inv SET pl = %1, pa = 0 WHERE pl IS NULL").arg(byInvoicedRows ? "s % 4 = 0" : "1"));
    db.exec("UPDATE h_inv SET pa = 1 WHERE pl = 1 AND s % 10 < 3");
    invoiceAttributes(db);
    writeInvoices(db);
    const QString grows = byInvoicedRows ? db.dialect().zqObject(QStringLiteral("vZQ_FGI_DETAILS")) : QStringLiteral("tQA2_PL_DETAILS");
    if (db.scalar("SELECT COUNT(*) FROM " + grows).toInt() != rows)
        throw std::runtime_error("the invoice history does not hold its rows");
}

void makeInvoicedLots(db::Database& db, int rows)
{
    makeInvoiceHistory(db, rows, true);
    // The printed picking list, its lots invoiced.
    addPickingList(db, kPrintedLots);
    const auto& d = db.dialect();
    db.exec("INSERT INTO " + d.zqObject(QStringLiteral("vZQ_FGI_DETAILS"))
                + " (invoice_no, ship_lot_no, ship_qty) SELECT a.invoice_no, b.ship_lot_no, b.ship_transfer_qty "
                  "FROM tQA2_PL_MASTER a JOIN tQA2_PL_DETAILS b ON b.pl_id = a.id WHERE a.pl_no = ?",
            {pickingListNo(kPrintedLots)});
    db.exec("INSERT INTO " + d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))
                + " (invoice_no, invoice_date, cust_id, currency_code, ship_authorize, cust_line_no, device_type, created_by, "
                  "date_created) SELECT invoice_no, date_order_receive, cust_id, currency, cust_pl_no, line_item, device_type, "
                  "'ZQ', date_created FROM tQA2_PL_MASTER WHERE pl_no = ?",
            {pickingListNo(kPrintedLots)});
}

void makePickingLists(db::Database& db, int rows)
{
    makeInvoiceHistory(db, rows, false);
    // The work day's picking lists, the first ones with a packing advice.
    db.exec(sql("INSERT INTO h_inv (s, n, splits, day, slot, pl, pa) SELECT 1000000 + k, 20, 2, '@DAY', k, 1, k < @PA "
                "FROM h_seq WHERE k < @COUNT",
                {{"@DAY", kWorkDay.toString(Qt::ISODate)}, {"@PA", QString::number(kDayPackingAdvices)},
                 {"@COUNT", QString::number(kDayPickingLists)}}));
    invoiceAttributes(db);
    writeInvoices(db);
}

// ---- Ship requests ----

// Writes every ship request of h_req and empties it: the request, its
// lines (the first lots also on a second storage location, the last line of
// some the ENG/QUAL line), a lot of the inventory per lot (shipped out
// unless `open`), and its invoice where `invoiced`.
void writeShipRequests(db::Database& db)
{
    const auto& d = db.dialect();
    db.exec(sql("INSERT INTO @REQ (SHIP_NO, CUST_ID, SALES_ORDER, LINE_ITEM, HTS_CODE, ECCN, ETD, SHIPTO_CUST, shipto_id, "
                "CUST_PART_NO, CUST_PO_NO, DEVICE_TYPE, CURRENCY_CODE, QTY, UNIT_PRICE, COUNTRY_OF_SHIPMENT, DATE_CREATE) "
                "SELECT ship_no, cust, 'SO' || s, line_item, '8542.39', 'EAR99', date(day, '+5 days'), cust || ' WAREHOUSE', "
                "cust || '-1', cust || '-' || device, 'PO-' || s, device, 'USD', lots * 1000, 0.125, 'MY', "
                "datetime(day, '+' || (25200 + slot * 600) || ' seconds') FROM h_req",
                {{"@REQ", d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))}}));
    db.exec(sql("INSERT INTO @LINES (SHIP_NO, SHIP_LOT_NO, LOT_QUANTITY, STORAGE_LOCATION, COO) "
                "SELECT h.ship_no, CASE WHEN h.eng = 1 AND q.k = h.n - 1 THEN 'ENG/QUAL LOT' "
                "ELSE h.cust || printf('%08d', h.s * 40 + CASE WHEN q.k < h.lots THEN q.k ELSE q.k - h.lots END) END, "
                "CASE WHEN h.eng = 1 AND q.k = h.n - 1 THEN 1 WHEN q.k >= h.lots THEN 400 "
                "WHEN q.k < h.n - h.lots - h.eng THEN 600 ELSE 1000 END, "
                "CASE WHEN h.eng = 1 AND q.k = h.n - 1 THEN NULL WHEN q.k < h.lots THEN 'FG-A' ELSE 'FG-B' END, 'MY' "
                "FROM h_req h JOIN h_seq q ON q.k < h.n",
                {{"@LINES", d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"))}}));
    db.exec(sql("INSERT INTO @INV (cust_id, SHIP_LOT_NO, QEL_LOT_NO, cust_lot_no, device_type, date_code, trace_code, shelf_no, "
                "STORAGE_LOCATION, pkg_abbr, lead_count, pack_method, fgi_original_qty, fgi_pick_qty, fgi_transfer_qty, "
                "fgi_onhold_flag, fgi_status, coo, ASSEMBLY_PLANT) "
                "SELECT h.cust, h.cust || printf('%08d', h.s * 40 + q.k), 'Q' || printf('%08d', h.s * 40 + q.k), "
                "'C' || printf('%08d', h.s * 40 + q.k), h.device, "
                "substr(strftime('%Y', h.day), 3) || printf('%02d', 1 + (h.s + q.k) % 52), 'T' || printf('%08d', h.s * 40 + q.k), "
                "'FG-' || printf('%02d', (h.s + q.k) % 60), 'FG-A', h.pkg, CASE WHEN h.pkg = 'DIP' THEN '8' ELSE '3' END, "
                "CASE WHEN h.pkg = 'DIP' THEN 'TUBE' ELSE 'TNR' END, 1000, CASE WHEN h.open = 1 THEN 0 ELSE 1000 END, 1000, 'N', "
                "CASE WHEN h.open = 1 THEN NULL ELSE 'C' END, 'MY', 'QM1' "
                "FROM h_req h JOIN h_seq q ON q.k < h.lots",
                {{"@INV", d.zqObject(QStringLiteral("tZQ_FG_INVENTORY"))}}));
    db.exec(sql("INSERT INTO @FGIM (invoice_no, invoice_date, cust_id, currency_code, ship_authorize, cust_line_no, device_type, "
                "created_by, date_created) "
                "SELECT 'IR' || printf('%08d', s), date(day, '+1 days'), cust, 'USD', ship_no, line_item, device, 'ZQ', "
                "datetime(day, '+1 days', '+9 hours') FROM h_req WHERE invoiced = 1",
                {{"@FGIM", d.zqObject(QStringLiteral("tZQ_FGI_MASTER"))}}));
    db.exec("DELETE FROM h_req");
}

void makeShipRequests(db::Database& db, int rows)
{
    const auto& d = db.dialect();
    db.exec("CREATE TEMP TABLE h_req (s INTEGER PRIMARY KEY, n INTEGER, lots INTEGER, eng INTEGER, open INTEGER, "
            "invoiced INTEGER, day TEXT, slot INTEGER, ship_no TEXT, cust TEXT, device TEXT, pkg TEXT, line_item TEXT)");
    const QString cut = QStringLiteral("CASE WHEN start + size > %1 THEN ").arg(rows);
    db.exec(unitsOf("h_req", "s, n, lots, eng", "size", "5 + (@S * 37) % 31", rows,
                    QStringLiteral("s, MIN(size, %1 - start), ").arg(rows) + cut
                        + QStringLiteral("%1 - start ELSE size - size / 8 END, ").arg(rows) + cut
                        + QStringLiteral("0 WHEN s % 10 = 0 AND size / 8 > 0 THEN 1 ELSE 0 END")));
    spreadOverDays(db, "h_req", kRequestsPerDay);
    db.exec(sql("UPDATE h_req SET open = 0, invoiced = 1, cust = @CUST, device = @DEVICE, pkg = @PKG, "
                "ship_no = 'SR' || @MONTH || printf('%010d', s), line_item = CAST(10 * (1 + s % 3) AS TEXT)",
                {{"@CUST", kCustomerOf}, {"@DEVICE", kDeviceOf}, {"@PKG", kPackageOf}, {"@MONTH", kMonthOf}}));
    writeShipRequests(db);
    if (db.scalar("SELECT COUNT(*) FROM " + d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS"))).toInt() != rows)
        throw std::runtime_error("the ship request history does not hold its lines");

    db.exec("INSERT INTO " + d.zqObject(QStringLiteral("tzq_customer_master"))
            + " (cust_id, cust_name, currency_code) VALUES ('KW', 'KW ELECTRONICS', 'USD'), ('KX', 'KX SEMICON', 'USD'), "
              "('KY', 'KY DEVICES K.K.', 'JPY'), ('KZ', 'KZ COMPONENTS', 'EUR'), ('QN', 'QN SYSTEMS', 'USD'), "
              "('MT', 'MT MOTORS', 'EUR')");
    db.exec("INSERT INTO tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count, std_qty) VALUES "
            "('KX', 'TNR', 'SOT', '3', 3000), ('KY', 'TNR', 'SOT', '3', 3000), ('KZ', 'TNR', 'QFN', '3', 2500)");
    // The first listing's lots, and the new ship request that the invoice
    // window is given: open lots, no invoice yet.
    addListingLots(db, kListingLots);
    db.exec(sql("INSERT INTO h_req (s, n, lots, eng, open, invoiced, day, slot, ship_no, cust, device, pkg, line_item) "
                "VALUES (2000000, 20, 20, 0, 1, 0, '@DAY', 0, ?, ?, ?, 'SOT', ?)",
                {{"@DAY", kWorkDay.toString(Qt::ISODate)}}),
            {kInvoiceShipNo, kInvoiceCustomer, kInvoiceDevice, kInvoiceLineItem});
    writeShipRequests(db);
}

// ---- Lots picked in full ----

void makePickedLots(db::Database& db, int rows)
{
    addListingLots(db, kListingLots);
    // Shipped out before the open lots were made: older date codes.
    db.exec(sql("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k + 1 < @ROWS) "
                "INSERT INTO @INV (cust_id, SHIP_LOT_NO, QEL_LOT_NO, cust_lot_no, device_type, date_code, trace_code, shelf_no, "
                "STORAGE_LOCATION, pkg_abbr, lead_count, pack_method, fgi_original_qty, fgi_pick_qty, fgi_transfer_qty, "
                "fgi_onhold_flag, fgi_status, coo, ASSEMBLY_PLANT) "
                "SELECT 'KW', 'KWP' || printf('%08d', k), 'QP' || printf('%08d', k), 'CP' || printf('%08d', k), ?, "
                "printf('%02d%02d', 16 + (k / 53) % 6, 1 + k % 53), 'P' || printf('%08d', k), 'FG-' || printf('%02d', k % 60), "
                "'FG-B', 'DIP', '8', 'TUBE', 120 + k % 7 * 10, 120 + k % 7 * 10, 0, 'N', NULL, 'MY', 'QM1' FROM n",
                {{"@ROWS", QString::number(rows)}, {"@INV", db.dialect().zqObject(QStringLiteral("tZQ_FG_INVENTORY"))}}),
            {kPickedDevice});
    // Every lot of the device, open and picked, is the listing's.
    const qint64 lots = db.scalar("SELECT COUNT(*) FROM " + db.dialect().zqObject(QStringLiteral("tZQ_FG_INVENTORY"))
                                      + " WHERE device_type = ?",
                                  {kPickedDevice})
                            .toLongLong();
    if (lots != rows + kListingLots)
        throw std::runtime_error("the listing's device does not hold the picked lots");
}

// ---- The folders ----

const char* kindName(History kind)
{
    switch (kind) {
    case History::Qa2: return "qa2";
    case History::InvoicedLots: return "invoiced_lots";
    case History::ShipRequests: return "ship_request_lines";
    case History::PickedLots: return "picked_lots";
    case History::PickingLists: return "picking_list_lots";
    }
    return "";
}

std::unique_ptr<QTemporaryDir> makeHistory(History kind, int rows)
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        throw std::runtime_error("no temporary folder for a history");
    QElapsedTimer t;
    t.start();
    {
        auto db = emptyDatabase(dir->path());
        // A throwaway file: no syncs, and room for the indexes in memory.
        const db::RowSet schemas = db->query(QStringLiteral("PRAGMA database_list"));
        for (int i = 0; i < schemas.size(); ++i) {
            const QString schema = schemas.text(i, QStringLiteral("name"));
            if (schema == QLatin1String("temp"))
                continue;
            db->exec(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
            db->exec(QStringLiteral("PRAGMA %1.cache_size = -262144").arg(schema));
        }
        db->exec("CREATE TEMP TABLE h_seq (k INTEGER PRIMARY KEY)");
        db->exec("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 399) INSERT INTO h_seq SELECT k FROM n");
        db::Transaction tx(*db);
        switch (kind) {
        case History::Qa2: makeQa2History(*db, rows); break;
        case History::InvoicedLots: makeInvoicedLots(*db, rows); break;
        case History::ShipRequests: makeShipRequests(*db, rows); break;
        case History::PickedLots: makePickedLots(*db, rows); break;
        case History::PickingLists: makePickingLists(*db, rows); break;
        }
        tx.commit();
    }
    std::fprintf(stderr, "history %s %d rows made in %.1f s\n", kindName(kind), rows, t.nsecsElapsed() / 1e9);
    return dir;
}

std::map<std::pair<History, int>, std::unique_ptr<QTemporaryDir>>& folders()
{
    static std::map<std::pair<History, int>, std::unique_ptr<QTemporaryDir>> made;
    return made;
}

} // namespace

QString historyFolder(History kind, int rows)
{
    auto& made = folders();
    std::erase_if(made, [kind](const auto& entry) { return entry.first.first != kind; });
    auto& dir = made[{kind, rows}];
    if (!dir)
        dir = makeHistory(kind, rows);
    return dir->path();
}

void releaseHistories()
{
    folders().clear();
}

} // namespace vesk::bench

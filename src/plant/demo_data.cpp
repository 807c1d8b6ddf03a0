// Demo data of the plant system: ZQ customers, ship requests, inventory,
// invoices, the country-of-origin tables and the MES inner boxes. Everything
// is fixed (December 2026), so every run and every test sees the same rows.
//
// Customers
//   KZ  KZ AUTOMOTIVE GMBH (EUR)   one country of origin per outer box; EU origin rule
//   KY  KY DEVICES K.K. (JPY)      one COO per outer box when the label note is "VMI Label"
//   KX  KX SEMICONDUCTOR (USD)     B2B-like: picking list from the ship request's own lots,
//                                  lot id on label for lots ending "C", lots whose customer
//                                  lot ends "S"/"R" are never offered from the inventory
//   KW  KW ELECTRONICS LTD (USD)   FG code of the date code in the picking list
//
// Ship requests (16 characters), the first six with an invoice INV2612000nn (n = 01..06)
//   SR26120000000001  KZ to DE (in the EU list), 3000 pcs, ETD 2026-12-20.
//       KZ2600001A, KZ2600002A (MYS, lot master MOO "MY"): the EU rule shows the lot
//       master's "MY", the inventory plant is MY: accepted.
//       KZ2600003A (PHL, no lot master row): the EU rule finds nothing and falls back to
//       the request's PHL -> PH, plant PH: accepted. Putting it into outer box 1 with the
//       MY lots is refused (one COO per box for KZ).
//       Packing: box 1 = 4 x 250 of KZ2600001A + 4 x 250 of KZ2600002A, box 2 = 4 x 250 of
//       KZ2600003A. The main road: packing advice, then QA2 of both boxes.
//   SR26120000000002  KZ to US (not in the EU list), 1500 pcs, unit price 1.006.
//       KZ2600004A stands on two rows (400 at FG-B01, 200 at FG-B02): lot quantity 600 as
//       a sum, 400 in the editions that read the first row. MYS -> MY, plant MY: accepted.
//       KZ2600005A (MYS -> MY) has plant TH: refused "COO NOT MATCH WITH FG INVENTORY!".
//       KZ2600006A (MYS -> MY) has no plant: refused, but accepted in the editions that
//       take a missing plant as MY.
//       Packing: box 1 = 3 x 200 of KZ2600004A, box 2 = 3 x 200 of KZ2600005A,
//       box 3 = 1 x 300 of KZ2600006A.
//   SR26120000000003  KY with label note "VMI Label", 2000 pcs.
//       KY2600001A is stored as two-letter lower-case "my" (no reference row): upper-cased
//       to MY and accepted; kept as "my" and refused where the COO is not upper-cased.
//       KY2600002A is PHL -> PH. The two lots in one outer box: refused (mixed COO).
//       Packing: box 1 = 5 x 200 of KY2600001A, box 2 = 5 x 200 of KY2600002A.
//   SR26120000000004  KX, 1470 pcs, names KX2600001A (980) and KX2600003C (490).
//       The picking list of INV261200004 lists exactly these lots (ship-request mode);
//       KX2600003C shows lot id on label "KX2600003". Inventory lots KX2600002A (customer
//       lot ends "S") and KX2600004A (ends "R") are never offered in inventory mode.
//       Invoiced quantities: KX2600001A 980 (lot CLOSED), KX2600003C 400 (QTY NOT TALLY).
//       Packing: box 1 = 2 x 490 of KX2600001A, box 2 = 1 x 490 of KX2600003C.
//       B2B pack scan setting for KX: ship id 4/16, lot 3/10, quantity from 2.
//   SR26120000000005  KW, 800 pcs, no ETD, an "ENG/QUAL LOT" line of 400 and KW2600003A 400.
//       The picking list of INV261200005 allocates the KW inventory first in, first out
//       in inner cartons of 50: KW2600001A (2540) 430 ticked, KW2600002A (2542) on hold:
//       takes 300, red, not counted; KW2600003A (2544) 70, ticked green as named by the
//       request, is the lot to split (a carton of 50, 20 taken, 30 left);
//       KW2600004A closed, KW2600005A fully picked: not listed; KW2600006A (2602, no trace
//       code) is left for the clerk to tick for the missing 300. FG codes: 2540 -> F40 ...
//       2602 -> G02.
//       No MES boxes: its lots are chosen only when the picking list is made.
//   SR26120000000006  KY, 2000 pcs: the shipment of the non-B2B pack scan, made from the
//       picking list of INV261200006 with its own lots and inner boxes. That picking list
//       (saved by the program's demo data) reserves both lots whole, so no other KY
//       picking list offers them.
//       Packing: box 1 = 5 x 200 of KY2600003A, box 2 = 5 x 200 of KY2600004A.
//   SR26120000000007  KY, line 30, 400 pcs, an "ENG/QUAL LOT" line and no invoice: the
//       invoice window creates one (the next number of the month, INV261200007 in
//       December 2026), and its picking list then takes 400 of KY2600001A, the oldest
//       KY lot, in inner cartons of 200. No MES boxes.
//
// The program's own tables need, for the walk: standard quantities (cust, pack method,
// package group, lead count, std qty) KZ/TNR/SOIC/8/250, KY/TNR/SOT/3/200,
// KX/TRAY/QFN/32/490, KW/TUBE/DIP/8/50, and the pack scan setting of KX above.
//
// To add data, add rows to the tables below; the MES boxes follow the packing plan.

#include "plant/demo_data.h"

#include "plant/plant.h"
#include "platform/db/database.h"
#include "platform/errors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

namespace vesk::plant {

namespace {

// nullptr stands for NULL in the rows below.
QVariant txt(const char* s)
{
    return s ? QVariant(QString::fromLatin1(s)) : QVariant();
}

QVariant dateTimeValue(const char* s)
{
    return s ? QVariant(QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
}

QVariant dateValue(const char* s)
{
    return s ? QVariant(QDate::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

struct Customer {
    const char* id;
    const char* name;
    const char* currency;
};

const Customer kCustomers[] = {
    {"KW", "KW ELECTRONICS LTD", "USD"},
    {"KX", "KX SEMICONDUCTOR PTE LTD", "USD"},
    {"KY", "KY DEVICES K.K.", "JPY"},
    {"KZ", "KZ AUTOMOTIVE GMBH", "EUR"},
};

struct ShipRequest {
    const char* shipNo;
    const char* custId;
    const char* salesOrder;
    const char* lineItem;
    const char* etd;
    const char* shipToCust;
    const char* shipToId;
    const char* custPartNo;
    const char* custPoNo;
    const char* deviceType;
    const char* currency;
    int qty;
    double unitPrice;
    const char* ldNote3;
    const char* country;
    const char* dateCreate;
};

const ShipRequest kShipRequests[] = {
    {"SR26120000000001", "KZ", "SO26120001", "10", "2026-12-20 00:00:00", "KZ AUTOMOTIVE GMBH - MUNICH", "KZ-DE-01",
     "KZ358-001", "PO-KZ-2601", "QLM358-SO8", "EUR", 3000, 0.125, nullptr, "DE", "2026-12-01 09:00:00"},
    {"SR26120000000002", "KZ", "SO26120002", "20", "2026-12-21 00:00:00", "KZ AUTOMOTIVE INC - DETROIT", "KZ-US-01",
     "KZ358-001", "PO-KZ-2602", "QLM358-SO8", "EUR", 1500, 1.006, nullptr, "US", "2026-12-02 09:00:00"},
    {"SR26120000000003", "KY", "SO26120003", "10", "2026-12-22 00:00:00", "KY DEVICES K.K. - OSAKA", "KY-JP-01",
     "KY431-077", "PO-KY-2603", "QLT431-SOT23", "JPY", 2000, 12.5, "VMI Label", "JP", "2026-12-03 09:00:00"},
    {"SR26120000000004", "KX", "SO26120004", "10", "2026-12-23 00:00:00", "KX SEMICONDUCTOR PTE LTD", "KX-SG-01",
     "KX220-QFN", "PO-KX-2604", "QLA220-QFN32", "USD", 1470, 0.85, nullptr, "SG", "2026-12-04 09:00:00"},
    {"SR26120000000005", "KW", "SO26120005", "10", nullptr, "KW ELECTRONICS LTD - PENANG", "KW-MY-01",
     "KW100-DIP", "PO-KW-2605", "QLD100-DIP8", "USD", 800, 0.25, nullptr, "MY", "2026-12-05 09:00:00"},
    {"SR26120000000006", "KY", "SO26120006", "20", "2026-12-23 00:00:00", "KY DEVICES K.K. - OSAKA", "KY-JP-01",
     "KY431-077", "PO-KY-2606", "QLT431-SOT23", "JPY", 2000, 12.5, nullptr, "JP", "2026-12-06 09:00:00"},
    {"SR26120000000007", "KY", "SO26120007", "30", "2026-12-28 00:00:00", "KY DEVICES K.K. - OSAKA", "KY-JP-01",
     "KY431-077", "PO-KY-2607", "QLT431-SOT23", "JPY", 400, 12.5, nullptr, "JP", "2026-12-07 09:00:00"},
};

const char* const kHtsCode = "8542.39.0001";
const char* const kEccn = "EAR99";
const char* const kLicenseNo = "NLR";

struct RequestLot {
    const char* shipNo;
    const char* lot;
    int quantity;
    const char* location;
    const char* coo;
};

const RequestLot kRequestLots[] = {
    {"SR26120000000001", "KZ2600001A", 1000, "FG-A01", "MYS"},
    {"SR26120000000001", "KZ2600002A", 1000, "FG-A02", "MYS"},
    {"SR26120000000001", "KZ2600003A", 1000, "FG-A03", "PHL"},
    {"SR26120000000002", "KZ2600004A", 400, "FG-B01", "MYS"},
    {"SR26120000000002", "KZ2600004A", 200, "FG-B02", "MYS"},
    {"SR26120000000002", "KZ2600005A", 600, "FG-B03", "MYS"},
    {"SR26120000000002", "KZ2600006A", 300, "FG-B04", "MYS"},
    {"SR26120000000003", "KY2600001A", 1000, "FG-C01", "my"},
    {"SR26120000000003", "KY2600002A", 1000, "FG-C02", "PHL"},
    {"SR26120000000004", "KX2600001A", 980, "FG-D01", "MYS"},
    {"SR26120000000004", "KX2600003C", 490, "FG-D03", "MYS"},
    {"SR26120000000005", kEngQualLot, 400, nullptr, nullptr},
    {"SR26120000000005", "KW2600003A", 400, "FG-E03", "MYS"},
    {"SR26120000000006", "KY2600003A", 1000, "FG-C03", "MYS"},
    {"SR26120000000006", "KY2600004A", 1000, "FG-C04", "MYS"},
    {"SR26120000000007", kEngQualLot, 400, nullptr, nullptr},
};

struct Device {
    const char* custId;
    const char* deviceType;
    const char* pkgAbbr;
    const char* leadCount;
    const char* packMethod;
};

const Device kDevices[] = {
    {"KZ", "QLM358-SO8", "SOIC", "8", "TNR"},
    {"KY", "QLT431-SOT23", "SOT", "3", "TNR"},
    {"KX", "QLA220-QFN32", "QFN", "32", "TRAY"},
    {"KW", "QLD100-DIP8", "DIP", "8", "TUBE"},
};

// The shelf is the storage location. Each lot's device is its customer's.
struct InventoryLot {
    const char* custId;
    const char* lot;
    const char* qelLot;
    const char* custLot;
    const char* dateCode;
    const char* traceCode;
    const char* location;
    int originalQty;
    int pickQty;
    const char* onHold;
    const char* status;
    const char* coo;
    const char* assemblyPlant;
};

const InventoryLot kInventory[] = {
    {"KZ", "KZ2600001A", "QEL2600001", "CKZ-0001", "2548", "TKZ0001", "FG-A01", 1000, 0, "N", nullptr, "MY", "MY"},
    {"KZ", "KZ2600002A", "QEL2600002", "CKZ-0002", "2549", "TKZ0002", "FG-A02", 1000, 0, "N", nullptr, "MY", "MY"},
    {"KZ", "KZ2600003A", "QEL2600003", "CKZ-0003", "2550", "TKZ0003", "FG-A03", 1000, 0, "N", nullptr, "PH", "PH"},
    {"KZ", "KZ2600004A", "QEL2600004", "CKZ-0004", "2550", "TKZ0004", "FG-B01", 600, 0, "N", nullptr, "MY", "MY"},
    {"KZ", "KZ2600005A", "QEL2600005", "CKZ-0005", "2551", "TKZ0005", "FG-B03", 600, 0, "N", nullptr, "TH", "TH"},
    {"KZ", "KZ2600006A", "QEL2600006", "CKZ-0006", "2551", "TKZ0006", "FG-B04", 300, 0, "N", nullptr, "MY", nullptr},
    {"KY", "KY2600001A", "QEL2600011", "CKY-0001", "2547", "TKY0001", "FG-C01", 1000, 0, "N", nullptr, "MY", "MY"},
    {"KY", "KY2600002A", "QEL2600012", "CKY-0002", "2549", "TKY0002", "FG-C02", 1000, 0, "N", nullptr, "PH", "PH"},
    {"KY", "KY2600003A", "QEL2600013", "CKY-0003", "2550", "TKY0003", "FG-C03", 1000, 0, "N", nullptr, "MY", "MY"},
    {"KY", "KY2600004A", "QEL2600014", "CKY-0004", "2551", "TKY0004", "FG-C04", 1000, 0, "N", nullptr, "MY", "MY"},
    {"KX", "KX2600001A", "QEL2600021", "CKX-0001", "2544", "TKX0001", "FG-D01", 1960, 0, "N", nullptr, "MY", "MY"},
    {"KX", "KX2600002A", "QEL2600022", "CKX-0002S", "2546", "TKX0002", "FG-D02", 980, 0, "N", nullptr, "MY", "MY"},
    {"KX", "KX2600003C", "QEL2600023", "CKX-0003", "2548", "TKX0003", "FG-D03", 980, 0, "N", nullptr, "MY", "MY"},
    {"KX", "KX2600004A", "QEL2600024", "CKX-0004R", "2550", "TKX0004", "FG-D04", 490, 0, "N", nullptr, "MY", "MY"},
    {"KW", "KW2600001A", "QEL2600031", "CKW-0001", "2540", "TKW0001", "FG-E01", 430, 0, "N", nullptr, "MY", "MY"},
    {"KW", "KW2600002A", "QEL2600032", "CKW-0002", "2542", "TKW0002", "FG-E02", 300, 0, "Y", nullptr, "MY", "MY"},
    {"KW", "KW2600003A", "QEL2600033", "CKW-0003", "2544", "TKW0003", "FG-E03", 400, 0, "N", nullptr, "MY", "MY"},
    {"KW", "KW2600004A", "QEL2600034", "CKW-0004", "2546", "TKW0004", "FG-E04", 200, 0, "N", "C", "MY", "MY"},
    {"KW", "KW2600005A", "QEL2600035", "CKW-0005", "2548", "TKW0005", "FG-E05", 250, 250, "N", nullptr, "MY", "MY"},
    {"KW", "KW2600006A", "QEL2600036", "CKW-0006", "2602", nullptr, "FG-E06", 600, 0, "N", nullptr, "MY", "MY"},
};

struct LotMaster {
    const char* qelLot;
    const char* mooNum;
};

// KZ2600003A (QEL2600003) has no row on purpose; KZ2600006A has no plant.
const LotMaster kLotMaster[] = {
    {"QEL2600001", "MY"},
    {"QEL2600002", "MY"},
    {"QEL2600004", "MY"},
    {"QEL2600005", "TH"},
};

struct CooReference {
    const char* three;
    const char* two;
    const char* name;
};

const CooReference kCooReference[] = {
    {"MYS", "MY", "MALAYSIA"},  {"PHL", "PH", "PHILIPPINES"}, {"THA", "TH", "THAILAND"},
    {"CHN", "CN", "CHINA"},     {"SGP", "SG", "SINGAPORE"},   {"JPN", "JP", "JAPAN"},
    {"USA", "US", "UNITED STATES"}, {"DEU", "DE", "GERMANY"},
};

struct Country {
    const char* code;
    const char* name;
};

const Country kEuCountries[] = {
    {"AT", "AUSTRIA"}, {"BE", "BELGIUM"}, {"DE", "GERMANY"}, {"FR", "FRANCE"},
    {"IE", "IRELAND"}, {"IT", "ITALY"},   {"NL", "NETHERLANDS"},
};

struct Invoice {
    const char* invoiceNo;
    const char* invoiceDate;
    const char* shipNo; // customer, line item, device and currency are the request's
};

const Invoice kInvoices[] = {
    {"INV261200001", "2026-12-18", "SR26120000000001"},
    {"INV261200002", "2026-12-18", "SR26120000000002"},
    {"INV261200003", "2026-12-19", "SR26120000000003"},
    {"INV261200004", "2026-12-19", "SR26120000000004"},
    {"INV261200005", "2026-12-19", "SR26120000000005"},
    {"INV261200006", "2026-12-19", "SR26120000000006"},
};

struct InvoicedLot {
    const char* invoiceNo;
    const char* lot;
    int shipQty;
};

const InvoicedLot kInvoicedLots[] = {
    {"INV261200004", "KX2600001A", 980},
    {"INV261200004", "KX2600003C", 400},
};

struct PlanRow {
    const char* shipNo;
    int outerBox;
    const char* lot;
    int innerBoxes;
    int qtyPerBox;
};

const PlanRow kPackingPlan[] = {
    {"SR26120000000001", 1, "KZ2600001A", 4, 250},
    {"SR26120000000001", 1, "KZ2600002A", 4, 250},
    {"SR26120000000001", 2, "KZ2600003A", 4, 250},
    {"SR26120000000002", 1, "KZ2600004A", 3, 200},
    {"SR26120000000002", 2, "KZ2600005A", 3, 200},
    {"SR26120000000002", 3, "KZ2600006A", 1, 300},
    {"SR26120000000003", 1, "KY2600001A", 5, 200},
    {"SR26120000000003", 2, "KY2600002A", 5, 200},
    {"SR26120000000004", 1, "KX2600001A", 2, 490},
    {"SR26120000000004", 2, "KX2600003C", 1, 490},
    {"SR26120000000006", 1, "KY2600003A", 5, 200},
    {"SR26120000000006", 2, "KY2600004A", 5, 200},
};

const char* const kMesUser = "MES01";
const char* const kMesPrintTime = "2026-12-15 08:00:00";
const char* const kInvoiceCreator = "ZQADMIN";
const char* const kInvoiceCreated = "2026-12-18 10:00:00";

template <typename T, size_t N>
const T* findBy(const T (&rows)[N], const char* T::*key, const QString& value)
{
    for (const T& r : rows) {
        if (value.compare(QLatin1String(r.*key), Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

const ShipRequest& requestOf(const QString& shipNo)
{
    const ShipRequest* r = findBy(kShipRequests, &ShipRequest::shipNo, shipNo);
    if (!r)
        throw DbError(QStringLiteral("Demo data: no ship request %1.").arg(shipNo));
    return *r;
}

const Device& deviceOf(const char* custId)
{
    const Device* d = findBy(kDevices, &Device::custId, QString::fromLatin1(custId));
    if (!d)
        throw DbError(QStringLiteral("Demo data: no device of customer %1.").arg(QString::fromLatin1(custId)));
    return *d;
}

const Invoice* invoiceOf(const QString& shipNo)
{
    return findBy(kInvoices, &Invoice::shipNo, shipNo);
}

class Inserter {
public:
    explicit Inserter(db::Database& db) : db_(db) {}

    void row(const QString& object, const QStringList& columns, const db::Params& values)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(object, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
    }

private:
    db::Database& db_;
};

void loadZq(db::Database& db)
{
    const db::Dialect& d = db.dialect();
    Inserter in(db);

    for (const Customer& c : kCustomers) {
        in.row(d.zqObject(QStringLiteral("tzq_customer_master")), {QStringLiteral("cust_id"), QStringLiteral("cust_name"), QStringLiteral("currency_code")},
               {txt(c.id), txt(c.name), txt(c.currency)});
    }

    const QStringList requestColumns = {
        QStringLiteral("SHIP_NO"), QStringLiteral("CUST_ID"), QStringLiteral("SALES_ORDER"), QStringLiteral("LINE_ITEM"),
        QStringLiteral("HTS_CODE"), QStringLiteral("ECCN"), QStringLiteral("LICENSE_NO"), QStringLiteral("ETD"),
        QStringLiteral("SHIPTO_CUST"), QStringLiteral("shipto_id"), QStringLiteral("CUST_PART_NO"), QStringLiteral("CUST_PO_NO"),
        QStringLiteral("DEVICE_TYPE"), QStringLiteral("CURRENCY_CODE"), QStringLiteral("QTY"), QStringLiteral("UNIT_PRICE"),
        QStringLiteral("LD_NOTE3"), QStringLiteral("COUNTRY_OF_SHIPMENT"), QStringLiteral("DATE_CREATE")};
    for (const ShipRequest& r : kShipRequests) {
        in.row(d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")), requestColumns,
               {txt(r.shipNo), txt(r.custId), txt(r.salesOrder), txt(r.lineItem), txt(kHtsCode), txt(kEccn), txt(kLicenseNo),
                dateTimeValue(r.etd), txt(r.shipToCust), txt(r.shipToId), txt(r.custPartNo), txt(r.custPoNo), txt(r.deviceType),
                txt(r.currency), r.qty, r.unitPrice, txt(r.ldNote3), txt(r.country), dateTimeValue(r.dateCreate)});
    }

    for (const RequestLot& l : kRequestLots) {
        in.row(d.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST_DETAILS")),
               {QStringLiteral("SHIP_NO"), QStringLiteral("SHIP_LOT_NO"), QStringLiteral("LOT_QUANTITY"), QStringLiteral("STORAGE_LOCATION"),
                QStringLiteral("COO")},
               {txt(l.shipNo), txt(l.lot), l.quantity, txt(l.location), txt(l.coo)});
    }

    const QStringList inventoryColumns = {
        QStringLiteral("cust_id"), QStringLiteral("SHIP_LOT_NO"), QStringLiteral("QEL_LOT_NO"), QStringLiteral("cust_lot_no"),
        QStringLiteral("device_type"), QStringLiteral("date_code"), QStringLiteral("trace_code"), QStringLiteral("shelf_no"),
        QStringLiteral("STORAGE_LOCATION"), QStringLiteral("pkg_abbr"), QStringLiteral("lead_count"), QStringLiteral("pack_method"),
        QStringLiteral("fgi_original_qty"), QStringLiteral("fgi_pick_qty"), QStringLiteral("fgi_transfer_qty"),
        QStringLiteral("fgi_onhold_flag"), QStringLiteral("fgi_status"), QStringLiteral("coo"), QStringLiteral("ASSEMBLY_PLANT")};
    for (const InventoryLot& l : kInventory) {
        const Device& dev = deviceOf(l.custId);
        in.row(d.zqObject(QStringLiteral("tZQ_FG_INVENTORY")), inventoryColumns,
               {txt(l.custId), txt(l.lot), txt(l.qelLot), txt(l.custLot), txt(dev.deviceType), txt(l.dateCode), txt(l.traceCode),
                txt(l.location), txt(l.location), txt(dev.pkgAbbr), txt(dev.leadCount), txt(dev.packMethod), l.originalQty,
                l.pickQty, 0, txt(l.onHold), txt(l.status), txt(l.coo), txt(l.assemblyPlant)});
    }

    for (const LotMaster& m : kLotMaster) {
        in.row(d.zqObject(QStringLiteral("tZQ_FW_PT_LOT_MASTER")), {QStringLiteral("QEL_LOT_NO"), QStringLiteral("MOO_NUM")},
               {txt(m.qelLot), txt(m.mooNum)});
    }

    for (const Country& c : kEuCountries) {
        in.row(d.zqObject(QStringLiteral("tZQ_EU_COUNTRY_LIST")), {QStringLiteral("COUNTRY_CODE"), QStringLiteral("COUNTRY_NAME")},
               {txt(c.code), txt(c.name)});
    }

    for (const Invoice& i : kInvoices) {
        const ShipRequest& r = requestOf(QString::fromLatin1(i.shipNo));
        in.row(d.zqObject(QStringLiteral("tZQ_FGI_MASTER")),
               {QStringLiteral("invoice_no"), QStringLiteral("invoice_date"), QStringLiteral("cust_id"), QStringLiteral("currency_code"),
                QStringLiteral("ship_authorize"), QStringLiteral("cust_line_no"), QStringLiteral("device_type"), QStringLiteral("created_by"),
                QStringLiteral("date_created")},
               {txt(i.invoiceNo), dateValue(i.invoiceDate), txt(r.custId), txt(r.currency), txt(r.shipNo), txt(r.lineItem),
                txt(r.deviceType), txt(kInvoiceCreator), dateTimeValue(kInvoiceCreated)});
    }

    for (const InvoicedLot& l : kInvoicedLots) {
        in.row(d.zqObject(QStringLiteral("vZQ_FGI_DETAILS")), {QStringLiteral("invoice_no"), QStringLiteral("ship_lot_no"), QStringLiteral("ship_qty")},
               {txt(l.invoiceNo), txt(l.lot), l.shipQty});
    }
}

void loadCooReference(db::Database& db)
{
    Inserter in(db);
    for (const CooReference& c : kCooReference) {
        in.row(db.dialect().cooReference(), {QStringLiteral("THREEDIGITCOO"), QStringLiteral("TWODIGITCOO"), QStringLiteral("COUNTRY_NAME")},
               {txt(c.three), txt(c.two), txt(c.name)});
    }
}

// One MES row per inner box of the packing plan, with the order header of
// its ship request and the number of its invoice.
void loadMes(db::Database& db)
{
    Inserter in(db);
    const QStringList columns = {
        QStringLiteral("SHIP_REQ_ID"), QStringLiteral("INVOICE_NO"), QStringLiteral("QEL_LOT_NO"), QStringLiteral("LINE_ITEM"),
        QStringLiteral("CUST_ID"), QStringLiteral("DEVICE_TYPE"), QStringLiteral("SALES_ORDER"), QStringLiteral("SHIP_DATE"),
        QStringLiteral("LOT_QTY"), QStringLiteral("TOTAL_QTY"), QStringLiteral("USER_ID"), QStringLiteral("TIMEPRINT"),
        QStringLiteral("BOX_ID")};
    QHash<QString, int> boxesOfLot;
    for (const demo::PackLine& p : demo::packingPlan()) {
        const ShipRequest& r = requestOf(p.shipNo);
        const Invoice* inv = invoiceOf(p.shipNo);
        const InventoryLot* lot = findBy(kInventory, &InventoryLot::lot, p.lot);
        for (int k = 0; k < p.innerBoxes; ++k) {
            const int n = ++boxesOfLot[p.lot];
            in.row(db.dialect().mesView(), columns,
                   {txt(r.shipNo), inv ? txt(inv->invoiceNo) : QVariant(), lot ? txt(lot->qelLot) : QVariant(), txt(r.lineItem),
                    txt(r.custId), txt(r.deviceType), txt(r.salesOrder), dateTimeValue(r.etd), QString::number(p.qtyPerBox), r.qty,
                    txt(kMesUser), dateTimeValue(kMesPrintTime), demo::innerBoxId(p.lot, n)});
        }
    }
}

} // namespace

namespace demo {

QList<PackLine> packingPlan()
{
    QList<PackLine> plan;
    for (const PlanRow& r : kPackingPlan)
        plan << PackLine{QString::fromLatin1(r.shipNo), r.outerBox, QString::fromLatin1(r.lot), r.innerBoxes, r.qtyPerBox};
    return plan;
}

QString innerBoxId(const QString& lot, int n)
{
    return QStringLiteral("3S") + lot + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace demo

bool loadDemoData(db::Database& db)
{
    if (db.engine() != db::Engine::SQLite)
        throw DbError(QStringLiteral("The demo data is for the embedded database only."));
    createEmbeddedObjects(db);
    const QString requests = db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"));
    if (db.hasRow(QStringLiteral("FROM %1").arg(requests)))
        return false;
    db::Transaction tx(db);
    loadZq(db);
    loadCooReference(db);
    loadMes(db);
    tx.commit();
    return true;
}

} // namespace vesk::plant

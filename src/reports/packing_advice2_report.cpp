/*
 * Defines the second packing advice report, its cartons-used subreport, the SQL that feeds both, a
 * direct print entry point and the print dialog descriptor. Each constructor declares its fields
 * first and then builds the layout. For PackingAdvice2 that is a page header, one group per
 * picking list with captions, barcodes and table heads, ruled detail rows, and a footer with
 * totals, a subreport slot and sign-off lines. During a run, format() hides repeated carton cells
 * in detail rows, and in each group footer it attaches a CartonUsedInPA bound to that advice's id.
 * packingAdvice2Select supplies the statement, and callers append conditions and an order to it.
 */
#include "reports/packing_advice2_report.h"

#include "frame/app_state.h"
#include "platform/db/database.h"
#include "platform/reporting/formats.h"
#include "reports/summary_dialogs.h"

#include <memory>

namespace vesk::reports {

using namespace reporting;

namespace {

// Converts the char literals in the tables below from Latin-1; all the names and captions they
// hold are plain ASCII.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Draws Code 128 bars without human-readable text, because in every use the field's own value
// prints just above the barcode.
Control code128(const QString& fieldName, int left, int top, int width, int height)
{
    return barcode(Symbology::Code128, fieldName, left, top, width, height).barsOnly();
}

// The rules of the table's columns, "Net Weight" and "Gross Weight" included.
const int kTableRules[] = {71, 1346, 2339, 3331, 3969, 5457, 7087, 8008, 9071, 10417};

} // namespace

// declareField takes the report's field name, then an optional source column when that name
// differs ({} keeps the same name), then an optional value format.
PackingAdvice2::PackingAdvice2()
    : Report(QStringLiteral("PackingAdvice2"))
{
    for (const char* f : {"PL_NO", "INVOICE_NO", "LINE_ITEM", "DEVICE_TYPE", "CUST_PO_NO", "CUST_PART_NO", "CURRENCY"})
        declareField(s(f));
    declareField(QStringLiteral("DATE_ORDER_RECEIVE"), {}, asGeneralDate);
    for (const char* f : {"CUST_ID", "CUST_PL_NO", "SHIP_TO"})
        declareField(s(f));
    declareField(QStringLiteral("SHIP_DATE"), {}, ValueFormat(QStringLiteral("dd-mmm-yyyy")));
    declareField(QStringLiteral("TOTAL_SHIP_QTY"));
    declareField(QStringLiteral("UNIT_PRICE"), {}, ValueFormat(QStringLiteral("#,##0.00")));
    for (const char* f : {"CARTON_CODE", "OUTER_BOX_CARTON", "TOTAL_INNER_CARTONS", "EMPTY_BOX", "SHIP_LOT_NO", "CUST_LOT_NO",
                          "INNER_BOX_QTY", "NET_WEIGHT", "GROSS_WEIGHT", "ID"})
        declareField(s(f));
    // Reads a.created_by, the creator of the packing advice master, which the statement selects.
    declareField(QStringLiteral("SCAN_BY"), QStringLiteral("created_by"));
    declareField(QStringLiteral("SALES_ORDER"));

    Layout& l = layout();
    l.title = QStringLiteral("Packing Advice");
    // Portrait on the printer's paper; drawn on Letter.
    l.page = PageSetup::letterPortrait(720, 720, 10470);
    l.page.printersPaper = true;

    // The header's height of 570 just holds the 567-tall title. The picking list date sits at x
    // 5669, the same column as the group header's right-hand captions.
    Section& ph = l.pageHeader;
    ph.height = 570;
    ph.add(label(QStringLiteral("Packing Advice Report"), 0, 0, 4606, 567).size(12).bold());
    ph.add(label(QStringLiteral("PickList Date"), 5669, 0, 1630, 283));
    ph.add(field(QStringLiteral("DATE_ORDER_RECEIVE"), 7299, 0, 2906, 283));

    // Rows are grouped by PL_NO with keepTogether set. packingAdvice2Query orders by a.pl_no, so
    // each list's rows arrive together.
    Group g;
    g.key = QStringLiteral("PL_NO");
    g.keepTogether = true;
    Section& gh = g.header;
    // A height of 5895 reaches just past the table head's bottom rule at 5882.
    gh.height = 5895;
    // Left block: caption, value and the value's barcode below it.
    struct Left {
        const char* caption;
        const char* field;
        int top;
        int captionHeight;
        int fieldHeight;
        int barcodeTop;
        int barcodeHeight;
    };
    // The Device Type and Customer PO# captions are 567 tall but their values only 213. For
    // example, Device Type's value ends at 2764, before its barcode starts at 2835.
    for (const Left& r : {Left{"PickList No", "PL_NO", 0, 283, 283, 283, 284},
                          Left{"Invoice No", "INVOICE_NO", 638, 283, 283, 921, 284},
                          Left{"Cust. PickList No", "CUST_PL_NO", 1276, 283, 283, 1559, 284},
                          Left{"Line Item", "LINE_ITEM", 1913, 284, 284, 2197, 283},
                          Left{"Device Type", "DEVICE_TYPE", 2551, 567, 213, 2835, 283},
                          Left{"Customer PO#", "CUST_PO_NO", 3189, 567, 213, 3472, 284}}) {
        gh.add(label(s(r.caption), 71, r.top, 1630, r.captionHeight));
        gh.add(field(s(r.field), 1701, r.top, 2905, r.fieldHeight));
        gh.add(code128(s(r.field), 1701, r.barcodeTop, 2905, r.barcodeHeight));
    }
    // Sales Order follows the six rows in the same pattern: its value is at 3874 and its barcode
    // 283 lower, at 4157.
    gh.add(label(QStringLiteral("Sales Order#"), 94, 3874, 1607, 567));
    gh.add(field(QStringLiteral("SALES_ORDER"), 1701, 3874, 2929, 189));
    gh.add(code128(QStringLiteral("SALES_ORDER"), 1701, 4157, 2929, 284));
    // Right block.
    struct Right {
        const char* caption;
        const char* field;
        int top;
        int captionHeight;
        int fieldHeight;
        const char* format;
    };
    for (const Right& r : {Right{"Ship Date", "SHIP_DATE", 0, 283, 283, nullptr},
                           Right{"Ship To", "SHIP_TO", 638, 283, 283, nullptr},
                           Right{"Currency", "CURRENCY", 1276, 283, 283, nullptr},
                           Right{"Total Ship Qty", "TOTAL_SHIP_QTY", 1913, 284, 284, nullptr},
                           Right{"Unit Price", "UNIT_PRICE", 2551, 284, 284, nullptr},
                           Right{"Cust Part No", "CUST_PART_NO", 3189, 496, 213, nullptr}}) {
        gh.add(label(s(r.caption), 5669, r.top, 1630, r.captionHeight));
        gh.add(field(s(r.field), 7299, r.top, 2906, r.fieldHeight));
    }
    // The only right-hand barcode: Cust Part No, 283 below its value at 3189.
    gh.add(code128(QStringLiteral("CUST_PART_NO"), 7299, 3472, 2906, 284));
    gh.add(label(QStringLiteral("Page"), 5669, 3969, 567, 283));
    // Page and count are numbered within the current picking list, so a print of several lists
    // restarts at page 1 for each one.
    gh.add(summaryField(Summary::PageInGroup, 6236, 3969, 473, 283).centred());
    gh.add(label(QStringLiteral("of"), 6709, 3969, 378, 283).centred());
    gh.add(summaryField(Summary::PagesInGroup, 7087, 3969, 472, 283).centred());
    gh.add(field(QStringLiteral("ID"), 6142, 4535, 2834, 284).named(QStringLiteral("txtId")).hidden());
    // Each head is 496 high, filling the band between the rules at 5386 and 5882 (5386 + 496).
    const struct {
        const char* heading;
        int left;
        int width;
    } headings[] = {{"Carton Code", 71, 1275}, {"Outer Carton No", 1346, 993}, {"Total Inner Boxes", 2339, 992},
                    {"Empty", 3331, 638},      {"Ship Lot No", 3969, 1488},    {"Cust Lot No", 5457, 1630},
                    {"Qty", 7087, 921},        {"Net Weight", 8008, 1063},     {"Gross Weight", 9142, 1275}};
    for (const auto& h : headings)
        gh.add(label(s(h.heading), h.left, 5386, h.width, 496));
    // Two horizontal rules bound the head row. kTableRules then draws ten verticals, which make
    // nine columns.
    gh.add(line(71, 5386, 10417, 5386));
    gh.add(line(71, 5882, 10417, 5882));
    for (int x : kTableRules)
        gh.add(line(x, 5386, x, 5882));

    // Detail rows are 300 high, while their fields and rules are 283 high.
    Section& d = l.detail;
    d.height = 300;
    // These two are named so that format() can hide them on rows that repeat the previous box.
    d.add(field(QStringLiteral("CARTON_CODE"), 71, 0, 1275, 283).named(QStringLiteral("txtCartonCode")));
    d.add(field(QStringLiteral("OUTER_BOX_CARTON"), 1346, 0, 922, 283).named(QStringLiteral("txtOuterBoxCarton")));
    d.add(field(QStringLiteral("TOTAL_INNER_CARTONS"), 2339, 0, 992, 283));
    d.add(field(QStringLiteral("EMPTY_BOX"), 3331, 0, 638, 283));
    d.add(field(QStringLiteral("SHIP_LOT_NO"), 3969, 0, 1488, 283));
    d.add(field(QStringLiteral("CUST_LOT_NO"), 5457, 0, 1630, 283));
    d.add(field(QStringLiteral("INNER_BOX_QTY"), 7087, 0, 921, 283));
    // The head's vertical rules continue down each row, and a bottom rule closes every row, so the
    // table stays ruled row by row.
    for (int x : kTableRules)
        d.add(line(x, 0, x, 283));
    d.add(line(71, 283, 10417, 283));

    Section& gf = g.footer;
    gf.height = 4650;
    gf.add(line(71, 0, 10417, 0));
    gf.add(label(QStringLiteral("Total Inner Boxes:"), 71, 0, 2197, 283));
    // summing() totals the column over the group's rows, giving inner boxes and quantity per
    // picking list.
    gf.add(field(QStringLiteral("TOTAL_INNER_CARTONS"), 2339, 0, 992, 283).summing());
    gf.add(label(QStringLiteral("Total Qty:"), 6024, 0, 992, 283));
    gf.add(field(QStringLiteral("INNER_BOX_QTY"), 7016, 0, 1063, 283).summing());
    // The CartonUsed slot starts empty; format() attaches a fresh report to it each time a group
    // footer is formatted.
    gf.add(subreport(QStringLiteral("CartonUsed"), 71, 780, 10275, 1842));
    gf.add(label(QStringLiteral("PREPARED BY:"), 71, 2835, 1559, 283).size(9));
    gf.add(field(QStringLiteral("SCAN_BY"), 1701, 2835, 2126, 283).size(9));
    gf.add(label(QStringLiteral("PICK SCAN BY:"), 6520, 2835, 1559, 283).size(9));
    gf.add(label(QStringLiteral("DATE:"), 6520, 3260, 1559, 283).size(9));
    gf.add(label(QStringLiteral("PACKED BY:"), 71, 3827, 1559, 283).size(9));
    gf.add(label(QStringLiteral("INVOICING BY:"), 6520, 3827, 1559, 283).size(9));
    gf.add(label(QStringLiteral("DATE:"), 71, 4252, 1559, 283).size(9));
    gf.add(label(QStringLiteral("DATE:"), 6520, 4252, 1559, 283).size(9));
    l.group = g;
}

// A report laid out again (for another printer's paper) starts afresh.
void PackingAdvice2::reportStart()
{
    // Without this clearing, the first row of a new pass would be compared with the last row of
    // the previous pass, and its carton code could be hidden.
    lastPlNo_.clear();
    lastOuterBox_.clear();
}

// Called as each band is formatted; only detail rows and group footers need work here.
void PackingAdvice2::format(BandContext& band)
{
    switch (band.band()) {
    case Band::Detail: {
        // The carton code and the box number print on the first row of each
        // run of a box's rows within a picking list.
        const Fields& f = band.fields();
        const QString plNo = f.text(QStringLiteral("PL_NO"));
        // On a new picking list the remembered box is cleared. That way a box number the next list
        // reuses, such as box 1 in both lists, still shows on its first row.
        if (!sameGroupKey(plNo, lastPlNo_))
            lastOuterBox_.clear();
        const QString outerBox = f.text(QStringLiteral("OUTER_BOX_CARTON"));
        // For rows with boxes 1, 1, 2, first is true on the first and third rows only.
        const bool first = outerBox != lastOuterBox_;
        band.control(QStringLiteral("txtCartonCode")).visible = first;
        band.control(QStringLiteral("txtOuterBoxCarton")).visible = first;
        // Both values are stored only after the comparison, ready for the next row.
        lastPlNo_ = plNo;
        lastOuterBox_ = outerBox;
        break;
    }
    case Band::GroupFooter: {
        // A new subreport is built for each footer, bound to this packing advice's id (a.id, read
        // from the current row). QVariant::toInt gives 0 for a value that is not a number.
        auto child = std::make_unique<CartonUsedInPA>();
        const db::BoundStatement q = cartonUsedQuery(band.fields().value(QStringLiteral("ID")).toInt());
        child->setRecordSource(q.sql, q.params);
        // The band takes ownership of the child. The name must match the subreport control added
        // to the group footer.
        band.setSubreport(QStringLiteral("CartonUsed"), std::move(child));
        break;
    }
    default:
        break;
    }
}

// One group keyed by ID: its header prints the column heads once per advice, and its footer has
// zero height, so nothing follows the rows.
CartonUsedInPA::CartonUsedInPA()
    : Report(QStringLiteral("CartonUsedInPA"))
{
    declareField(QStringLiteral("CARTON_CODE"));
    declareField(QStringLiteral("BOX"));
    // The dimension prints as length x height x width, as stored.
    for (const char* f : {"LENGTH", "HEIGHT", "WIDTH"})
        declareField(s(f));
    // Reads volume_weight under the name VW and shows it with two decimals.
    declareField(QStringLiteral("VW"), QStringLiteral("volume_weight"), ValueFormat(QStringLiteral("#,##0.00")));
    declareField(QStringLiteral("ID"));

    Layout& l = layout();
    // A print width of 7080 holds the ruled table, which is 6874 wide.
    l.page.printWidth = 7080;
    Group g;
    g.key = QStringLiteral("ID");
    Section& gh = g.header;
    gh.height = 300;
    gh.add(label(QStringLiteral("Carton Code"), 0, 0, 1417, 283));
    gh.add(label(QStringLiteral("Box"), 1488, 0, 851, 283));
    gh.add(label(QStringLiteral("Dimension"), 2409, 0, 2977, 283));
    gh.add(label(QStringLiteral("VW"), 5457, 0, 1417, 283));
    gh.add(line(0, 0, 6874, 0));
    gh.add(line(0, 283, 6874, 283));
    for (int x : {0, 1488, 2409, 5457, 6874})
        gh.add(line(x, 0, x, 283));
    g.footer.height = 0;
    l.group = g;

    Section& d = l.detail;
    d.height = 315;
    d.add(field(QStringLiteral("CARTON_CODE"), 0, 0, 1417, 283));
    d.add(field(QStringLiteral("BOX"), 1488, 0, 851, 283));
    // An unbound text box; format() fills it from three fields.
    d.add(textBox(QStringLiteral("txtDimension"), 2409, 0, 2977, 283));
    d.add(field(QStringLiteral("VW"), 5457, 0, 1346, 283));
    d.add(line(0, 283, 6874, 283));
    for (int x : {0, 1488, 2409, 5457, 6874})
        d.add(line(x, 0, x, 283));
}

void CartonUsedInPA::format(BandContext& band)
{
    // Only detail rows carry a dimension.
    if (band.band() != Band::Detail)
        return;
    const Fields& f = band.fields();
    // For example, length 40, height 30 and width 20 print as "40 x 30 x 20".
    band.control(QStringLiteral("txtDimension")).text = f.text(QStringLiteral("LENGTH")) + QStringLiteral(" x ")
        + f.text(QStringLiteral("HEIGHT")) + QStringLiteral(" x ") + f.text(QStringLiteral("WIDTH"));
}

// Rows with a blank or null carton code fail the RTRIM test and drop out. The inner query
// collapses lines that share an outer box, carton and dimension into one, and the outer query
// counts those collapsed rows. For example, box 1 holding lots A and B plus box 2, both carton C1
// of one size, give a single row C1 with box = 2.
db::BoundStatement cartonUsedQuery(int paId)
{
    // One row per outer box among the rows that carry a carton code, then
    // the boxes counted per carton type and dimension.
    return {QStringLiteral("select id, carton_code, count(carton_code) as box, [length], height, width, volume_weight "
                           "from (select pa_id as id, carton_code, [length], height, width, volume_weight "
                           "from tqa2_packing_advice_details2 "
                           "where RTRIM(carton_code) <> '' and pa_id = ? "
                           "group by pa_id, carton_code, outer_box_carton, [length], height, width, volume_weight "
                           ") a "
                           "group by id, carton_code, [length], height, width, volume_weight "),
            {paId}};
}

// Always the variant joined to the picking list's lines.
QString packingAdvice2Select(const db::Dialect& dialect)
{
    return packingAdvice2Statement(dialect, true);
}

// %1 chooses the customer lot expression and %2 adds the inner join to tQA2_PL_DETAILS on the list
// id and ship lot. That join drops saved rows whose ship lot has no line on the list. The text
// ends in "where 1 = 1 " so callers can append clauses that begin with "and".
QString packingAdvice2Statement(const db::Dialect&, bool pickingListLines)
{
    return QStringLiteral(
               "select a.id, a.pl_no, b.invoice_no, b.line_item, b.device_type, b.cust_po_no, "
               "b.cust_part_no, b.currency, b.date_order_receive, b.cust_id, b.cust_pl_no, "
               "b.ship_to, b.ship_date, b.total_ship_qty, b.unit_price, "
               "c.carton_code, c.outer_box_carton, c.total_inner_cartons, c.empty_box, b.sales_order, "
               "c.ship_lot_no, %1, c.inner_box_qty, "
               "0 as net_weight, 0 as gross_weight, a.created_by "
               "from tQA2_PACKING_ADVICE_MASTER2 a INNER JOIN tQA2_PL_MASTER b on a.pl_no = b.pl_no "
               "inner join tQA2_PACKING_ADVICE_DETAILS2 c on a.id = c.pa_id "
               "%2"
               "where 1 = 1 ")
        .arg(pickingListLines ? QStringLiteral("CASE WHEN b.cust_id='KX' THEN d.trace_code ELSE c.cust_lot_no end as cust_lot_no")
                              : QStringLiteral("c.cust_lot_no"),
             pickingListLines ? QStringLiteral("inner join tQA2_PL_DETAILS d on b.id = d.pl_id and d.ship_lot_no = c.ship_lot_no ")
                              : QString());
}

// Appends the list condition, binding plNo to the single ?, and orders by list, then detail id.
db::BoundStatement packingAdvice2Query(const db::Dialect& dialect, const QString& plNo)
{
    return {packingAdvice2Select(dialect) + QStringLiteral("and a.pl_no = ? ORDER BY a.pl_no, c.id "), {plNo}};
}

// Builds the report, binds it to that list's rows and returns previewReport's result.
bool PrintPackingAdvice2(AppContext& ctx, QWidget* parent, const QString& plNo)
{
    PackingAdvice2 report;
    const db::BoundStatement q = packingAdvice2Query(ctx.db.dialect(), plNo);
    report.setRecordSource(q.sql, q.params);
    return previewReport(ctx, report, parent);
}

// Starts from pickingListLayout's defaults and overrides only what differs. Each box pairs a
// caption, a text box name and the condition its value is bound into, for example " and a.pl_no =
// ? " for PL NO.
PrintDialogDescriptor printPackingAdvice2Dialog()
{
    PrintDialogDescriptor d = pickingListLayout();
    d.window = QStringLiteral("frmPrintPackingAdvice2");
    d.caption = QStringLiteral("QEL VESK - Print Packing Advice");
    d.boxes = {{QStringLiteral("PL NO:"), QStringLiteral("txtPLNo"), QStringLiteral(" and a.pl_no = ? ")},
               {QStringLiteral("INVOICE NO:"), QStringLiteral("txtInvoiceNo"), QStringLiteral(" and b.invoice_no = ? ")}};
    // The picking list's creation stamp.
    d.rangeColumn = QStringLiteral("b.date_created");
    d.exportBase = QStringLiteral("PackingAdvcie2");
    d.select = fixedSelect(packingAdvice2Select);
    // This is the same order packingAdvice2Query uses, so the dialog and the direct print list
    // rows alike.
    d.orderBy = QStringLiteral("ORDER BY a.pl_no, c.id ");
    // Builds a new report each time the dialog asks for one.
    d.report = [](const AppContext&) { return std::make_unique<PackingAdvice2>(); };
    return d;
}

} // namespace vesk::reports

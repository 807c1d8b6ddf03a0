/*
 * Builds the picking list reports and the SQL behind them. The constructor lays out one group per
 * picking list: a data block with Code 128 barcodes, a lot table heading, two-line lot rows, and a
 * footer with the sums, splitting and combine instructions. The administrator and 2012 flags
 * choose the columns and positions. format() then breaks the page after every seventh lot row,
 * using a counter that reportStart() resets and that runs across picking lists. The statement ends
 * in an always-true where clause, so pickingListQuery and the print dialog append "and ..."
 * conditions and their own ORDER BY. Both choose the layout by login through pickingListReportFor.
 */
#include "reports/picking_list_reports.h"

#include "frame/app_state.h"
#include "frame/rights.h"
#include "platform/db/database.h"
#include "platform/reporting/formats.h"
#include "reports/summary_dialogs.h"

namespace vesk::reports {

using namespace reporting;

namespace {

// Landscape on the printer's paper, drawn on Letter: 14970 twips between
// margins of 360.
PageSetup landscapeLetter()
{
    // Built as portrait and then turned, so the 14970-twip width lies across the landscape page;
    // printersPaper marks the layout as following the printer's paper, which previewReport uses
    // when it lays the report out again.
    PageSetup p = PageSetup::letterPortrait(360, 360, 14970);
    p.orientation = QPageLayout::Landscape;
    p.printersPaper = true;
    return p;
}

// One column of the lot table: its heading and value, and its barcode on
// the row's second line when it has one.
struct LotColumn {
    const char* heading;
    const char* field;
    // Left edge and width, in twips, of the value cell; the barcode has its own, usually wider,
    // box, e.g. Ship Lot# prints its text at 90 over 1620 and its barcode at 180 over 2520.
    int left;
    int width;
    // -1 means the column has no barcode; the detail loop tests barcodeLeft >= 0, so barcodeWidth
    // is only read when this is set.
    int barcodeLeft = -1;
    int barcodeWidth = 0;
};

Control code128(const QString& fieldName, int left, int top, int width, int height)
{
    // Bars only; where it is used the value's text is printed on its own, e.g. PL_NO's field sits
    // 270 twips above its barcode.
    return barcode(Symbology::Code128, fieldName, left, top, width, height).barsOnly();
}

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

QString totalCombineQty(const QString& combineInstruction)
{
    // Only the first '=' counts: "2 LOTS = 1,500 PCS" gives " 1,500 PCS", then " 1,500 " once PCS
    // is removed, then "1,500" after trimming.
    const qsizetype eq = combineInstruction.indexOf(u'=');
    if (eq < 0)
        return QString();
    QString rest = combineInstruction.mid(eq + 1);
    // remove() drops every "PCS" in the rest, wherever it stands, and matches case-sensitively by
    // default.
    rest.remove(QStringLiteral("PCS"));
    return rest.trimmed();
}

PickingListReport::PickingListReport(const QString& name, bool administrator, bool layout2012)
    : Report(name)
{
    for (const char* f : {"Id", "PL_NO", "INVOICE_NO", "LINE_ITEM", "DEVICE_TYPE", "CUST_PO_NO", "CUST_PART_NO", "CURRENCY"})
        declareField(s(f));
    declareField(QStringLiteral("DATE_ORDER_RECEIVE"), {}, asGeneralDate);
    for (const char* f : {"CUST_ID", "CUST_PL_NO", "SHIP_TO"})
        declareField(s(f));
    declareField(QStringLiteral("SHIP_DATE"), {}, ValueFormat(QStringLiteral("dd-mmm-yyyy")));
    declareField(QStringLiteral("TOTAL_SHIP_QTY"));
    declareField(QStringLiteral("UNIT_PRICE"), {}, ValueFormat(QStringLiteral("#,##0.00")));
    // "Remark:" prints the picking list's remark, not the special label flag.
    declareField(QStringLiteral("SPECIAL_LABEL_REQ"), QStringLiteral("remark"));
    for (const char* f : {"SI_SHIP_LOT_NO", "SI_STD_QTY", "SI_SPLIT_QTY", "SI_BALANCE_QTY", "COMBINE_INSTRUCTION",
                          "SHIP_LOT_NO", "CUST_LOT_NO", "DATE_CODE", "TRACE_CODE", "SHELF_NO", "PACKAGE", "LEAD_COUNT",
                          "OPEN_QTY", "PARTIAL_BOX_QTY", "SHIP_TRANSFER_QTY", "BALANCE_QTY", "TOTAL_INNER_CARTON",
                          "SHIP_PARTIAL_BOX_QTY", "PACK_METHOD", "COO", "INV_PL_STATUS", "LOT_PL_STATUS", "CREATED_BY",
                          "TITLE", "SALES_ORDER"})
        declareField(s(f));
    // Declared only for the layout whose controls read them: the combine-quantity barcode in the
    // group footer and the lot table's Remark column. A null combine instruction is passed on as
    // an empty string, giving an empty quantity.
    if (!administrator && !layout2012) {
        // The combined quantity is read from the combine instruction itself.
        declareField(QStringLiteral("TOTAL_COMBINE_QTY"), QStringLiteral("combine_instruction"),
                     [](const QVariant& v) { return QVariant(totalCombineQty(v.isNull() ? QString() : v.toString())); });
        // A column of the statement only when it is built with lotIdOnLabel true, as
        // pickingListSelect does.
        declareField(QStringLiteral("LOTID_ON_LABEL"));
    }

    Layout& l = layout();
    l.title = QStringLiteral("Picking List");
    l.page = landscapeLetter();
    l.pageHeader.height = 0;
    l.pageFooter.height = administrator || layout2012 ? 360 : 1635;

    // One group per picking list number, so the rows of one list must come together:
    // pickingListQuery selects a single list, the dialog orders by a.pl_no first.
    Group g;
    g.key = QStringLiteral("PL_NO");
    g.repeat = Repeat::OnDetailPages;
    Section& gh = g.header;
    // 4830 twips: the data block, then at its bottom the lot table heading between the rules at
    // 4346 and 4819.
    gh.height = 4830;
    gh.add(label(QStringLiteral("Prepared By"), 10530, 0, 1620, 270).bold());
    gh.add(field(QStringLiteral("CREATED_BY"), 12150, 0, 2790, 270).bold());
    gh.add(field(QStringLiteral("TITLE"), 5055, 0, 4950, 270).bold().centred());
    // Caption, value and the value's barcode below it.
    auto data = [&](const char* caption, const char* name, int captionLeft, int valueLeft, int top, bool withBarcode) {
        gh.add(label(s(caption), captionLeft, top, 1620, 270));
        gh.add(field(s(name), valueLeft, top, 2880, 270));
        if (withBarcode)
            gh.add(code128(s(name), valueLeft, top + 270, 2880, 270));
    };
    data("PickList No", "PL_NO", 90, 1710, 450, true);
    data("Line Item", "LINE_ITEM", 90, 1710, 1080, true);
    data("Device Type", "DEVICE_TYPE", 90, 1710, 1710, true);
    data("Customer PO#", "CUST_PO_NO", 90, 1710, 2340, true);
    data("Cust Part No", "CUST_PART_NO", 90, 1710, 2970, true);
    data("Unit Price", "UNIT_PRICE", 90, 1710, 3600, false);
    data("Cust. PickList No", "CUST_PL_NO", 5760, 7380, 450, true);
    data("Invoice No", "INVOICE_NO", 5760, 7380, 1080, true);
    data("Ship To", "SHIP_TO", 5760, 7380, 1710, false);
    data("Ship Date", "SHIP_DATE", 5760, 7380, 2340, false);
    data("Total Ship Qty", "TOTAL_SHIP_QTY", 5760, 7380, 2970, true);
    gh.add(label(QStringLiteral("Remark:"), 5760, 3600, 1620, 270));
    gh.add(field(QStringLiteral("SPECIAL_LABEL_REQ"), 7380, 3600, 7650, 540).family(QStringLiteral("Arial Black")).size(12));
    gh.add(label(QStringLiteral("PickList Date"), 10530, 450, 1620, 270));
    gh.add(field(QStringLiteral("DATE_ORDER_RECEIVE"), 12189, 472, 2740, 284));
    gh.add(label(QStringLiteral("Sales Order No"), 10488, 1039, 1606, 189));
    gh.add(field(QStringLiteral("SALES_ORDER"), 12094, 1039, 2835, 189));
    gh.add(code128(QStringLiteral("SALES_ORDER"), 12094, 1228, 2835, 284));
    const QString narrow = QStringLiteral("Arial Narrow");
    gh.add(label(QStringLiteral("Page"), 10488, 1701, 567, 283).family(narrow));
    // Page x of y counts the pages of this picking list's group, not of the whole report.
    gh.add(summaryField(Summary::PageInGroup, 11055, 1701, 473, 283).family(narrow).centred());
    gh.add(label(QStringLiteral("of"), 11528, 1701, 378, 283).family(narrow).centred());
    gh.add(summaryField(Summary::PagesInGroup, 11906, 1701, 472, 283).family(narrow).centred());
    gh.add(field(QStringLiteral("INV_PL_STATUS"), 11339, 3118, 2645, 284).hidden());

    // The lot table: a heading row closing the group header, one lot a row.
    const QList<LotColumn> columns =
        administrator ? QList<LotColumn>{{"Ship Lot#", "SHIP_LOT_NO", 90, 1620, 180, 2520},
                                         {"Cust Lot#", "CUST_LOT_NO", 1710, 1620, 3240, 1980},
                                         {"Date Code", "DATE_CODE", 3330, 540, 5760, 990},
                                         {"Trace Code", "TRACE_CODE", 4063, 1795},
                                         {"Ship Qty", "SHIP_TRANSFER_QTY", 5858, 945, 7200, 1170},
                                         {"Shelf#", "SHELF_NO", 6803, 756},
                                         {"Partial Box Qty", "PARTIAL_BOX_QTY", 7559, 1039},
                                         {"COO", "COO", 8787, 567, 8730, 1080},
                                         {"Bal Qty", "BALANCE_QTY", 9449, 1039},
                                         {"Total Inner Box", "TOTAL_INNER_CARTON", 10488, 1040},
                                         {"Ship Partial Box Qty", "SHIP_PARTIAL_BOX_QTY", 11528, 1133},
                                         {"Pack Method", "PACK_METHOD", 12661, 1134}}
                      : QList<LotColumn>{{"Ship Lot#", "SHIP_LOT_NO", 90, 1620, 180, 2520},
                                         {"Cust Lot#", "CUST_LOT_NO", 1710, 1620, 3240, 1980},
                                         {"Date Code", "DATE_CODE", 3330, 540, 6660, 990},
                                         {"Trace Code", "TRACE_CODE", 4063, 1795},
                                         {"Ship Qty", "SHIP_TRANSFER_QTY", 5858, 945, 9000, 1170},
                                         {"COO", "COO", 6898, 567, 11520, 1080},
                                         {"Partial Box Qty", "PARTIAL_BOX_QTY", 7559, 1039},
                                         {"Shelf#", "SHELF_NO", 8693, 756},
                                         {"Remark", "LOTID_ON_LABEL", 9630, 1800}};
    // The 2012 user layout: the same columns, "Remark" left empty, the
    // barcodes further left.
    const auto barcodeLeft2012 = [](const LotColumn& c) {
        // With these values the user's Date Code, Ship Qty and COO barcodes stand where the
        // administrator's do (5760, 7200, 8730); Ship Lot# and Cust Lot# keep their own, and
        // columns without a barcode keep -1.
        const QString f = s(c.field);
        return f == QLatin1String("DATE_CODE")           ? 5760
               : f == QLatin1String("SHIP_TRANSFER_QTY") ? 7200
               : f == QLatin1String("COO")               ? 8730
                                                         : c.barcodeLeft;
    };
    // The table's vertical rules, ending at the right edge 14268: 13 for the administrator's 12
    // columns, 10 for the user's 9.
    const QList<int> rules = administrator
        ? QList<int>{94, 1710, 3307, 3960, 5858, 6803, 7559, 8693, 9449, 10488, 11528, 12661, 14268}
        : QList<int>{94, 1710, 3307, 3960, 5858, 6803, 7559, 8693, 9543, 14268};
    // The lot table is printed at 10 point for the administrator and 9 for the user; the sums and
    // the splitting table reuse the size.
    const double tableSize = administrator ? 10 : 9;
    gh.add(line(94, 4346, 14268, 4346));
    gh.add(line(94, 4819, 14268, 4819));
    for (int x : rules)
        gh.add(line(x, 4346, x, 4819));
    for (const LotColumn& c : columns)
        gh.add(label(s(c.heading), c.left, 4361, c.width, 458).size(tableSize));

    Section& d = l.detail;
    // 675 twips a row: the values on a 283-twip line, the barcodes from 360 to 540, and a rule at
    // 661 that closes the row.
    d.height = 675;
    for (const LotColumn& c : columns) {
        // The same for every column; with it the LOTID_ON_LABEL value, which that layout does not
        // declare, is left out and the barcodes move.
        const bool user2012 = layout2012 && !administrator;
        if (!(user2012 && s(c.field) == QLatin1String("LOTID_ON_LABEL")))
            d.add(field(s(c.field), c.left, 0, c.width, 283).size(tableSize));
        // Columns without a barcode keep -1 through barcodeLeft2012 as well, so this test holds
        // for both layouts.
        if (c.barcodeLeft >= 0)
            d.add(code128(s(c.field), user2012 ? barcodeLeft2012(c) : c.barcodeLeft, 360, c.barcodeWidth, 180));
    }
    d.add(line(94, 283, 14268, 283));
    d.add(line(94, 661, 14268, 661));
    for (int x : rules) {
        // The row's first and fourth rules stand a little right of the heading's.
        const int at = x == 94 ? 90 : x == 3307 ? 3330 : x;
        // Vertical rules run only through the value line (0 to 283); the barcode line has none.
        d.add(line(at, 0, at, 283));
    }

    Section& gf = g.footer;
    // 1980 for a 2012 layout; otherwise 2745 for the administrator and 3000 for the user, whose
    // footer adds barcodes under the split quantities and under the combined quantity.
    gf.height = layout2012 ? 1980 : administrator ? 2745 : 3000;
    // Summed over the group's rows, giving the picking list's total ship quantity under the Ship
    // Qty column.
    gf.add(field(QStringLiteral("SHIP_TRANSFER_QTY"), 5858, 0, 945, 283).summing().size(tableSize));
    if (administrator)
        gf.add(field(QStringLiteral("TOTAL_INNER_CARTON"), 10394, 0, 1039, 283).summing());
    gf.add(label(QStringLiteral("Splitting Instruction :"), 90, 270, 1890, 270));
    // A two-row, four-column grid from 630 to 1170 and from 90 to 7830: headings on the first row,
    // the SI_ values on the second.
    for (int y : {630, 900, 1170})
        gf.add(line(90, y, 7830, y));
    for (int x : {90, 1710, 4590, 6210, 7830})
        gf.add(line(x, 630, x, 1170));
    gf.add(label(QStringLiteral("Ship Lot#"), 90, 630, 1620, 270).size(tableSize));
    if (administrator)
        gf.add(label(QStringLiteral("Original Qty"), 1710, 630, 2880, 270));
    else
        gf.add(label(QStringLiteral("Original  Qty"), 1701, 661, 1512, 284).size(tableSize));
    gf.add(label(QStringLiteral("Split Qty"), 4590, 630, 1620, 270).size(tableSize));
    gf.add(label(QStringLiteral("Balance Qty"), 6210, 630, 1620, 270).size(tableSize));
    gf.add(field(QStringLiteral("SI_SHIP_LOT_NO"), 90, 900, 1620, 270).size(tableSize));
    if (administrator)
        gf.add(field(QStringLiteral("SI_STD_QTY"), 1710, 900, 2880, 270));
    else
        gf.add(field(QStringLiteral("SI_STD_QTY"), 1701, 945, 1512, 189).size(tableSize));
    gf.add(field(QStringLiteral("SI_SPLIT_QTY"), 4590, 900, 1620, 270).size(tableSize));
    gf.add(field(QStringLiteral("SI_BALANCE_QTY"), 6210, 900, 1620, 270).size(tableSize));
    if (!administrator && !layout2012) {
        gf.add(code128(QStringLiteral("SI_SPLIT_QTY"), 4590, 1260, 1620, 180));
        gf.add(code128(QStringLiteral("SI_BALANCE_QTY"), 6210, 1260, 1710, 180));
    }
    // For example, the administrator's layout outside 2012 puts the instruction at left 0, top
    // 2160, and the user's at 90, 1890, with its quantity's barcode below at 2520.
    const int combineLeft = administrator && !layout2012 ? 0 : 90;
    const int combineTop = layout2012 ? 1350 : administrator ? 2160 : 1890;
    gf.add(label(QStringLiteral("Combine Instruction :"), combineLeft, combineTop, 1980, 270));
    // 540 tall so the instruction can take two lines; it starts 1980 right of its caption.
    gf.add(field(QStringLiteral("COMBINE_INSTRUCTION"), combineLeft + 1980, combineTop, 5760, 540));
    if (!administrator && !layout2012)
        gf.add(code128(QStringLiteral("TOTAL_COMBINE_QTY"), 2070, 2520, 1620, 180));
    gf.add(layout2012      ? label(QStringLiteral("Picked By:"), 10394, 1606, 1039, 284)
           : administrator ? label(QStringLiteral("Picked By:"), 10260, 2430, 1080, 270)
                           : label(QStringLiteral("Picked By:"), 10350, 2160, 1080, 270));
    // Each picking list ends with a page break, so the next list starts on a fresh page.
    gf.newPageAfter = true;
    l.group = g;
}

void PickingListReport::reportStart()
{
    // Reset for each run, so running the report again, as previewReport does for another paper,
    // breaks pages in the same places.
    counter_ = 1;
}

void PickingListReport::format(BandContext& band)
{
    // Only lot rows are counted; headers and footers leave the count alone.
    if (band.band() != Band::Detail)
        return;
    // The count runs over the whole report: a picking list that does not
    // open the report goes on from where the one before it stopped.
    if (counter_ % kRowsPerPage != 0) {
        band.section().newPageAfter = false;
    } else {
        band.section().newPageAfter = true;
        counter_ = 0;
    }
    ++counter_;
}

// The administrator's layout; layout2012 keeps its default false.
PickingList::PickingList()
    : PickingListReport(QStringLiteral("PickingList"), true)
{
}

UserPickingList::UserPickingList()
    : PickingListReport(QStringLiteral("UserPickingList"), false)
{
}

std::unique_ptr<Report> pickingListReportFor(const QString& loginId)
{
    // Any login the rights check does not accept gets the user layout.
    if (rights::isAdministrator(loginId))
        return std::make_unique<PickingList>();
    return std::make_unique<UserPickingList>();
}

QString pickingListSelect(const db::Dialect& dialect)
{
    // The standard statement includes the lot id on the label, which the user layout outside 2012
    // prints.
    return pickingListStatement(dialect, true);
}

QString pickingListStatement(const db::Dialect& dialect, bool lotIdOnLabel)
{
    // For customer KX only: when the one-character substring at position 10 of the ship lot number
    // is 'C', the lot id comes from the database function, otherwise from the trace code; other
    // customers get ''. It ends with a space because it is placed right before "from".
    const QString lotId = QStringLiteral(", CASE WHEN a.cust_id='KX' THEN (CASE WHEN %1='C' THEN %2(b.ship_lot_no) ELSE b.trace_code END) "
                                         "ELSE '' END As LOTID_ON_LABEL ")
                              .arg(dialect.substring(QStringLiteral("b.ship_lot_no"), 10, 1),
                                   dialect.zqFunction(QStringLiteral("fx_ZQ_GET_LOTID_ON_LABEL")));
    // The plant's invoiced rows of the list's invoice and a lot, looked up
    // for each lot by their key rather than grouped over the whole view: a
    // lot's quantity is their sum, and the lot is listed once.
    const QString invoiced = QStringLiteral("(select %1 from %2 c where c.invoice_no = a.invoice_no "
                                            "and c.ship_lot_no = b.ship_lot_no)")
                                 .arg(QStringLiteral("%1"), dialect.zqObject(QStringLiteral("vZQ_FGI_DETAILS")));
    // invoiced is filled in two steps: its first arg() passes "%1" through as text, leaving a %1
    // for the selected expression, filled here with SUM(c.ship_qty) and next with 1.
    const QString shipQty = invoiced.arg(QStringLiteral("SUM(c.ship_qty)"));
    // True when the plant has no row for this invoice and lot; with no invoice number, the
    // comparison with c.invoice_no matches nothing, so the lot counts as OPEN.
    const QString none = QStringLiteral("not exists ") + invoiced.arg(QStringLiteral("1"));
    // %1 the title, %2 the lot id column or a single space, %3 the not-exists test, %4 the
    // invoiced sum. All four are filled in one arg() call, so the inserted pieces are not scanned
    // again. A lot is OPEN with nothing invoiced, QTY NOT TALLY-OPEN when its transfer quantity
    // differs from the invoiced sum on a list with an invoice number, else CLOSED.
    return QStringLiteral(
               "select a.id, a.pl_no, a.invoice_no, a.line_item, a.device_type, a.cust_po_no, "
               "a.cust_part_no, a.currency, a.date_order_receive, a.cust_id, a.cust_pl_no, "
               "a.ship_to, a.ship_date, a.total_ship_qty, a.unit_price, a.special_label_req, "
               "a.si_ship_lot_no, a.si_std_qty, a.si_split_qty, a.si_balance_qty, a.combine_instruction, "
               "b.ship_lot_no, b.cust_lot_no, b.date_code, "
               "b.trace_code, b.shelf_no, b.package, b.lead_count, b.open_qty, "
               "b.partial_box_qty, b.ship_transfer_qty, b.balance_qty, b.total_inner_carton, "
               "b.ship_partial_box_qty, b.pack_method, %4 as ship_qty, b.coo, "
               "a.remark, %1 as title, a.created_by, a.sales_order, "
               "case when %3 then 'OPEN' "
               "when b.ship_transfer_qty <> COALESCE(%4, 0) and COALESCE(a.invoice_no, '') <> '' then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as lot_pl_status, "
               "case when %3 then 'OPEN' "
               "when a.total_ship_qty <> %4 then 'QTY NOT TALLY-OPEN' "
               "else 'CLOSED' END as inv_pl_status%2"
               "from tQA2_PL_MASTER a INNER JOIN tQA2_PL_DETAILS b on a.id = b.pl_id "
               "where 1 = 1 ")
        .arg(dialect.concat({QStringLiteral("a.cust_id"), QStringLiteral("' PICKLIST REPORT'")}),
             lotIdOnLabel ? lotId : QStringLiteral(" "), none, shipQty);
}

db::BoundStatement pickingListQuery(const db::Dialect& dialect, const QString& plNo)
{
    // Appended right after "where 1 = 1 ", whose trailing space separates it; plNo is bound as the
    // one parameter.
    return {pickingListSelect(dialect) + QStringLiteral("and a.pl_no = ? ORDER BY b.id "), {plNo}};
}

bool PrintPickingList(AppContext& ctx, QWidget* parent, const QString& plNo)
{
    // The layout follows the login held in the app state, the same choice the dialog's report
    // callback makes.
    std::unique_ptr<Report> report = pickingListReportFor(ctx.state.loginId);
    const db::BoundStatement q = pickingListQuery(ctx.db.dialect(), plNo);
    report->setRecordSource(q.sql, q.params);
    return previewReport(ctx, *report, parent);
}

PrintDialogDescriptor printPickingListDialog()
{
    // Starts from the descriptor pickingListLayout() returns and overrides the fields below.
    PrintDialogDescriptor d = pickingListLayout();
    d.window = QStringLiteral("frmPrintPickingList");
    d.caption = QStringLiteral("QEL VESK - PRINT PICKING LIST");
    // composeQuery appends a box's condition, with the box text as its parameter, only when the
    // box is not empty; with both filled, a list must match both number and invoice.
    d.boxes = {{QStringLiteral("PL NO:"), QStringLiteral("txtPLNo"), QStringLiteral(" and a.pl_no = ? ")},
               {QStringLiteral("INVOICE NO:"), QStringLiteral("txtInvoiceNo"), QStringLiteral(" and a.invoice_no = ? ")}};
    // With the range ticked, composeQuery compares a.date_created with the From and To days.
    d.rangeColumn = QStringLiteral("a.date_created");
    d.exportBase = QStringLiteral("PickingList");
    // The select binds no parameters; the boxes and the range add them.
    d.select = fixedSelect(pickingListSelect);
    // Within a picking list its lots in their saved order.
    d.orderBy = QStringLiteral("ORDER BY a.pl_no, a.line_item, b.id ");
    // The layout is chosen on each button press, from the login at that moment.
    d.report = [](const AppContext& ctx) { return pickingListReportFor(ctx.state.loginId); };
    return d;
}

} // namespace vesk::reports

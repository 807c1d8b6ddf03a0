/*
 * Defines the first packing advice report, laid out per shipment, and the SQL it reads. The
 * constructor declares the fields, including four numbered carton slots, and builds the page
 * header, the shipment group, ruled detail lines and a fixed-height page footer. While building
 * the footer it collects the names of controls that belong only on a shipment's last page.
 * format() fills the print date and time in each page header, hides repeated outer boxes and
 * ditto-marks repeated lots in detail lines, and shows either the closing block or a continuation
 * notice in the page footer. packingAdviceSelect and packingAdviceOrder give callers a statement
 * to extend.
 */
#include "reports/packing_advice_report.h"

#include "platform/reporting/formats.h"

#include <QDateTime>

namespace vesk::reports {

using namespace reporting;

namespace {

// A carton slot's dimension prints with its unit; an empty slot stays empty.
QVariant withUnit(const QVariant& v)
{
    // For example, "40x30x20" becomes "40x30x20 cm", while a null or empty value is returned
    // unchanged.
    const QString text = v.isNull() ? QString() : v.toString();
    return text.isEmpty() ? v : QVariant(text + QStringLiteral(" cm"));
}

// Sets the point size only on controls already in the section, skipping barcodes. Controls added
// afterwards keep their own size.
void setSize(Section& s, double points)
{
    for (Control& c : s.controls)
        if (c.kind != ControlKind::Barcode)
            c.font.points = points;
}

} // namespace

// A function-local static, built on first use and shared by every call; the leading spaces indent
// the two quote marks within the lot column.
const QString& PackingAdvice::dittoMark()
{
    static const QString mark = QStringLiteral("    ''");
    return mark;
}

PackingAdvice::PackingAdvice()
    : Report(QStringLiteral("PackingAdvice"))
{
    for (const char* name : {"SHIP_NO", "INVOICE_NO", "SALES_ORDER", "LINE_ITEM", "CUST_PART_NO", "CUST_PO_NO",
                             "PA_SHIP_TO", "CURRENCY_CODE", "DEVICE_TYPE", "TOTAL_QTY"})
        declareField(QString::fromLatin1(name));
    declareField(QStringLiteral("PA_DATE"), {}, ValueFormat(QStringLiteral("DD/MM/YYYY HH:MM:SS AMPM")));
    declareField(QStringLiteral("PA_SHIP_DATE"), {}, ValueFormat(QStringLiteral("DD/MM/YYYY")));
    for (const char* name : {"OUTER_BOX", "FR_INNER_CTNS", "TO_INNER_CTNS", "EMPTY", "LOT_NO", "QTY"})
        declareField(QString::fromLatin1(name));
    // Prepared by: the user of the packing advice's last save.
    declareField(QStringLiteral("SCAN_BY"), QStringLiteral("USER_ID"));
    // Four carton slots per shipment, named 1 to 4 after the master's DIMENSION_n, BOX_n and VW_n
    // columns: dimensions carry their unit and VW shows two decimals.
    for (int n = 1; n <= 4; ++n)
        declareField(QStringLiteral("DIMENSION_%1").arg(n), {}, withUnit);
    for (int n = 1; n <= 4; ++n)
        declareField(QStringLiteral("BOX_%1").arg(n));
    for (int n = 1; n <= 4; ++n)
        declareField(QStringLiteral("VW_%1").arg(n), {}, ValueFormat(QStringLiteral("0.00")));
    declareField(QStringLiteral("LOCATION"));

    Layout& l = layout();
    l.title = QStringLiteral("Packing Advice");
    // The printer's paper and orientation; drawn on Letter: 10800 twips
    // between margins of 720.
    l.page = PageSetup::letterPortrait(720, 720, 10800);
    // Both paper size and orientation follow the printer.
    l.page.printersPaper = l.page.printersOrientation = true;

    Section& ph = l.pageHeader;
    // A height of 1020 holds the title, then the print date and time at 450, then the page count
    // at 720, each row 270 tall.
    ph.height = 1020;
    ph.add(label(QStringLiteral("Packing Instruction"), 90, 90, 7290, 360).size(12).bold());
    ph.add(label(QStringLiteral("Print Date & Time   :"), 90, 450, 1620, 270).size(8.5).right());
    ph.add(textBox(QStringLiteral("txtPrintDate"), 1710, 450, 990, 270).size(8.5));
    ph.add(textBox(QStringLiteral("txtPrintTime"), 2700, 450, 2070, 270).size(8.5));
    ph.add(label(QStringLiteral("Page                       :"), 90, 720, 1620, 270).size(8.5).right());
    // Page and count are numbered within the shipment group.
    ph.add(summaryField(Summary::PageInGroup, 1710, 720, 270, 270).size(8.5));
    ph.add(label(QStringLiteral("of"), 1980, 720, 270, 270).size(8.5));
    ph.add(summaryField(Summary::PagesInGroup, 2250, 720, 270, 270).size(8.5));

    Group g;
    g.key = QStringLiteral("SHIP_NO");
    // Again at the top of every further page that holds the shipment's lines.
    g.repeat = Repeat::OnDetailPages;
    Section& gh = g.header;
    gh.height = 3885;
    gh.add(label(QStringLiteral("SHIP ID:"), 90, 90, 1170, 270));
    gh.add(barcode(Symbology::Code39, QStringLiteral("SHIP_NO"), 1440, 90, 5580, 540).named(QStringLiteral("Barcode1")));
    gh.add(label(QStringLiteral("INVOICE#:"), 90, 720, 1170, 270));
    gh.add(barcode(Symbology::Code39, QStringLiteral("INVOICE_NO"), 1440, 720, 5580, 540).named(QStringLiteral("Barcode2")));
    gh.add(label(QStringLiteral("SHIP TO:"), 90, 1440, 1350, 270));
    gh.add(field(QStringLiteral("PA_SHIP_TO"), 1440, 1440, 9270, 270));
    gh.add(label(QStringLiteral("LINE:"), 90, 1710, 1350, 270));
    gh.add(field(QStringLiteral("LINE_ITEM"), 1440, 1710, 2880, 270));
    gh.add(label(QStringLiteral("DATE:"), 90, 2070, 1350, 270));
    gh.add(field(QStringLiteral("PA_DATE"), 1800, 2070, 2880, 270));
    gh.add(label(QStringLiteral("SHIP DATE:"), 5040, 2070, 1980, 270));
    gh.add(field(QStringLiteral("PA_SHIP_DATE"), 7020, 2070, 2880, 270));
    gh.add(label(QStringLiteral("SALES ORDER:"), 90, 2340, 1530, 270));
    gh.add(field(QStringLiteral("SALES_ORDER"), 1800, 2340, 2880, 270));
    gh.add(label(QStringLiteral("CURRENCY:"), 5040, 2340, 1980, 270));
    gh.add(field(QStringLiteral("CURRENCY_CODE"), 7020, 2340, 2880, 270));
    gh.add(label(QStringLiteral("CUST PART NO:"), 90, 2610, 1620, 270));
    gh.add(field(QStringLiteral("CUST_PART_NO"), 1800, 2610, 2880, 270));
    gh.add(label(QStringLiteral("DEVICE TYPE:"), 5040, 2610, 1980, 270));
    gh.add(field(QStringLiteral("DEVICE_TYPE"), 7020, 2610, 2880, 270));
    gh.add(label(QStringLiteral("CUST PO NO:"), 90, 2880, 1620, 270));
    gh.add(field(QStringLiteral("CUST_PO_NO"), 1800, 2880, 2880, 270));
    gh.add(label(QStringLiteral("TOTAL ORDER QTY:"), 5040, 2880, 1980, 270));
    gh.add(field(QStringLiteral("TOTAL_QTY"), 7020, 2880, 2880, 270));
    // Sets 9 points on every caption, field and label added so far; the column heads that follow
    // are added afterwards, so they keep size 10.
    setSize(gh, 9);
    // Column heads.
    gh.add(label(QStringLiteral("OUTER BOX"), 90, 3330, 810, 540).size(10));
    gh.add(label(QStringLiteral("INNER CTNS"), 990, 3330, 1350, 270).size(10).centred());
    gh.add(label(QStringLiteral("FROM"), 990, 3600, 630, 270).size(10));
    gh.add(label(QStringLiteral("TO"), 1800, 3600, 630, 270).size(10));
    gh.add(label(QStringLiteral("EMPTY"), 2430, 3330, 810, 270).size(10).centred());
    gh.add(label(QStringLiteral("LOT NO"), 3330, 3330, 2520, 270).size(10).centred());
    gh.add(label(QStringLiteral("QTY"), 5940, 3330, 720, 270).size(10).centred());
    gh.add(label(QStringLiteral("LOC."), 6840, 3330, 1080, 270).size(10).centred());
    gh.add(label(QStringLiteral("NET WGHT"), 8010, 3330, 1170, 270).size(10).centred());
    gh.add(label(QStringLiteral("GROSS WGHT"), 9270, 3330, 1440, 270).size(10).centred());
    // A frame around the two-row head, 540 high from 3330 to 3870. The short rule at 3600 and the
    // divider at 1710 split INNER CTNS into FROM and TO.
    gh.add(rectangle(90, 3330, 10620, 540));
    for (int x : {990, 2430, 3330, 5940, 6750, 8010, 9270})
        gh.add(line(x, 3330, x, 3870));
    gh.add(line(990, 3600, 2430, 3600));
    gh.add(line(1710, 3600, 1710, 3870));

    Section& d = l.detail;
    // A height of 465 holds the 450-high fields and rules. The outer verticals at 90 and 10710
    // line up with the head's frame (90 + 10620 = 10710).
    d.height = 465;
    d.add(field(QStringLiteral("OUTER_BOX"), 90, 0, 810, 450).named(QStringLiteral("txtOuterBox")));
    d.add(field(QStringLiteral("FR_INNER_CTNS"), 990, 0, 630, 450));
    d.add(field(QStringLiteral("TO_INNER_CTNS"), 1800, 0, 630, 450));
    d.add(field(QStringLiteral("EMPTY"), 2430, 0, 810, 450));
    // The lot, or the ditto mark: set for each line.
    d.add(textBox(QStringLiteral("txtLotNo"), 3330, 0, 2520, 450));
    d.add(field(QStringLiteral("QTY"), 6030, 0, 720, 450).right());
    d.add(field(QStringLiteral("LOCATION"), 6750, 0, 1260, 450).centred());
    for (int x : {90, 990, 1710, 2430, 3330, 5940, 6750, 8010, 9270, 10710})
        d.add(line(x, 0, x, 450));
    d.add(line(90, 450, 10710, 450));
    setSize(d, 9);

    g.footer.height = 0;
    // The next shipment begins on a new page.
    g.footer.newPageAfter = true;
    l.group = g;

    // The page footer keeps its height on every page; what it shows depends on
    // whether the page is the shipment's last.
    Section& pf = l.pageFooter;
    pf.height = 3825;
    pf.add(line(0, 0, 10620, 0));
    // Adds the control under its name and records the name in lastPageOnly_, the list format()
    // walks in every page footer. Any control that must vanish on earlier pages has to be added
    // through this.
    auto lastOnly = [&](Control c, const QString& name) {
        pf.add(c.named(name));
        lastPageOnly_ << name;
    };
    lastOnly(label(QStringLiteral("TOTAL ORDER QTY:"), 3330, 90, 1980, 270), QStringLiteral("lblTotalOrderQty"));
    lastOnly(field(QStringLiteral("TOTAL_QTY"), 5400, 90, 1350, 270).right(), QStringLiteral("txtTotalOrderQty"));
    lastOnly(line(8010, 360, 9270, 360), QStringLiteral("linNetTotal"));
    lastOnly(line(9450, 360, 10710, 360), QStringLiteral("linGrossTotal"));
    // Added directly rather than through lastOnly, because it shows exactly on the pages where the
    // last-page controls are hidden.
    pf.add(label(QStringLiteral("<<   CONTINUE NEXT PAGE   >>"), 90, 450, 10620, 270).centred().named(QStringLiteral("lblContinue")));
    lastOnly(rectangle(90, 540, 6210, 1350), QStringLiteral("shpDimension"));
    lastOnly(label(QStringLiteral("BOX"), 90, 540, 990, 270), QStringLiteral("lblBox"));
    lastOnly(label(QStringLiteral("DIMENSION"), 1080, 540, 4230, 270), QStringLiteral("lblDimension"));
    lastOnly(label(QStringLiteral("VW"), 5310, 540, 990, 270), QStringLiteral("lblVW"));
    for (int n = 1; n <= 4; ++n) {
        // Slot n's top is 810 + (n - 1) * 270, so slot 4 spans 1620 to 1890, which is the bottom
        // of the rectangle (540 + 1350).
        const int top = 810 + (n - 1) * 270;
        lastOnly(field(QStringLiteral("BOX_%1").arg(n), 90, top, 990, 270), QStringLiteral("txtBox%1").arg(n));
        lastOnly(field(QStringLiteral("DIMENSION_%1").arg(n), 1080, top, 4230, 270), QStringLiteral("txtDimension%1").arg(n));
        lastOnly(field(QStringLiteral("VW_%1").arg(n), 5310, top, 990, 270), QStringLiteral("txtVW%1").arg(n));
        lastOnly(line(90, top, 6300, top), QStringLiteral("linSlot%1").arg(n));
    }
    lastOnly(line(1080, 540, 1080, 1890), QStringLiteral("linDimensionLeft"));
    lastOnly(line(5310, 540, 5310, 1890), QStringLiteral("linDimensionRight"));
    lastOnly(label(QStringLiteral("PREPARED BY:"), 0, 2070, 1530, 270), QStringLiteral("lblPreparedBy"));
    lastOnly(field(QStringLiteral("SCAN_BY"), 1620, 2070, 2160, 270), QStringLiteral("txtPreparedBy"));
    lastOnly(label(QStringLiteral("QA1 SCAN BY:"), 6480, 2070, 1530, 270), QStringLiteral("lblQA1ScanBy"));
    lastOnly(label(QStringLiteral("DATE:"), 6480, 2520, 1530, 270), QStringLiteral("lblQA1Date"));
    lastOnly(label(QStringLiteral("PACKED BY:"), 0, 3060, 1530, 270), QStringLiteral("lblPackedBy"));
    lastOnly(label(QStringLiteral("INVOICING BY:"), 6480, 3060, 1530, 270), QStringLiteral("lblInvoicingBy"));
    lastOnly(label(QStringLiteral("DATE:"), 0, 3510, 1530, 270), QStringLiteral("lblPackedDate"));
    lastOnly(label(QStringLiteral("DATE:"), 6480, 3510, 1530, 270), QStringLiteral("lblInvoicingDate"));
    pf.add(summaryField(Summary::PageInGroup, 6570, 810, 450, 270).named(QStringLiteral("PageNo")).hidden());
    pf.add(summaryField(Summary::PagesInGroup, 7470, 810, 360, 270).named(QStringLiteral("PageTotal")).hidden());
    setSize(pf, 9);
}

// A report laid out again (for another printer's paper) starts afresh.
void PackingAdvice::reportStart()
{
    // Clears the remembered shipment, box and lot, so the first line of a new pass prints its box
    // and lot in full.
    lastShipNo_.clear();
    lastOuterBox_.clear();
    lastLotNo_.clear();
}

void PackingAdvice::format(BandContext& band)
{
    switch (band.band()) {
    case Band::PageHeader: {
        // The clock is read for each page header, so pages formatted at different moments can show
        // different times.
        const QDateTime now = QDateTime::currentDateTime();
        band.control(QStringLiteral("txtPrintDate")).text = now.date().toString(QStringLiteral("dd/MM/yyyy"));
        band.control(QStringLiteral("txtPrintTime")).text = longTime(now.time());
        break;
    }
    case Band::Detail: {
        // The outer box prints on the first line of each run of its lines;
        // a lot that repeats the previous line's prints as a ditto mark.
        // A new shipment starts afresh.
        const Fields& f = band.fields();
        const QString shipNo = f.text(QStringLiteral("SHIP_NO"));
        const QString outerBox = f.text(QStringLiteral("OUTER_BOX"));
        const QString lotNo = f.text(QStringLiteral("LOT_NO"));
        // On a new shipment both memories clear, so its first line prints its box and lot in full
        // even when they equal the previous shipment's last line.
        if (!sameGroupKey(shipNo, lastShipNo_)) {
            lastOuterBox_.clear();
            lastLotNo_.clear();
        }
        band.control(QStringLiteral("txtOuterBox")).visible = lastOuterBox_ != outerBox;
        // For example, lots L1, L1, L2 print as L1, the ditto mark, then L2.
        band.control(QStringLiteral("txtLotNo")).text = lastLotNo_ != lotNo ? lotNo : dittoMark();
        // The memories are updated only after they have been compared.
        lastLotNo_ = lotNo;
        lastShipNo_ = shipNo;
        lastOuterBox_ = outerBox;
        break;
    }
    case Band::PageFooter: {
        // The total, the carton slots and the sign-off close the shipment on
        // its last page; the pages before it say that it goes on.
        const PageInfo& page = band.page();
        // A count of zero or less also counts as the last page. Otherwise page 2 of 3 shows only
        // the continue notice, and page 3 of 3 shows the closing block.
        const bool last = page.countInGroup <= 0 || page.numberInGroup == page.countInGroup;
        for (const QString& name : lastPageOnly_)
            band.control(name).visible = last;
        band.control(QStringLiteral("lblContinue")).visible = !last;
        break;
    }
    default:
        break;
    }
}

// Joins the master to its detail lines by ship number, then left-joins the customer ship request,
// whose object name the dialect supplies. Customer part and PO are null where no request matches.
// The text ends in "WHERE 1=1 " for appended conditions.
QString packingAdviceSelect(const db::Dialect& dialect)
{
    return QStringLiteral("SELECT A.SHIP_NO, A.INVOICE_NO, A.PA_SO_NO AS SALES_ORDER, A.PA_LINE AS LINE_ITEM, C.CUST_PART_NO, "
                          "A.PA_DATE, A.PA_SHIP_DATE, A.DIMENSION_1, A.DIMENSION_2, A.DIMENSION_3, A.DIMENSION_4, "
                          "BOX_1, BOX_2, BOX_3, BOX_4, VW_1, VW_2, VW_3, VW_4, B.LOCATION, "
                          "C.CUST_PO_NO, A.PA_SHIP_TO, A.PA_CURRENCY AS CURRENCY_CODE, "
                          "A.PA_DEVICE_TYPE AS DEVICE_TYPE, A.PA_TOTAL_ORDER_QTY AS TOTAL_QTY, B.OUTER_BOX, "
                          "B.FR_INNER_CTNS, B.TO_INNER_CTNS, B.EMPTY, B.LOT_NO, B.QTY, A.USER_ID "
                          "FROM tQA2_PACKING_ADVICE_MASTER A INNER JOIN tQA2_PACKING_ADVICE_DETAILS B "
                          "ON A.SHIP_NO = B.SHIP_NO "
                          "LEFT OUTER JOIN %1 C "
                          "ON C.SHIP_NO = A.SHIP_NO WHERE 1=1 ")
        .arg(dialect.zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST")));
}

// Sorting by ship number keeps each shipment's lines together for the SHIP_NO group. Sorting next
// by outer box makes a box's lines one run, so format() can hide the repeats; detail id then gives
// the saved order.
QString packingAdviceOrder()
{
    return QStringLiteral("ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID ");
}

} // namespace vesk::reports

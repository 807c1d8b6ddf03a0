/*
 * Defines the four summary reports and the layout helpers they share. landscape builds the page
 * setup; ruledTable draws the ruled heading and detail grid of the two picking-list summaries;
 * wholeKey then shrinks the picking list number; printDateFooter lays out the footer of the two
 * FGI summaries. Each constructor first declares the fields its statement returns, then fills the
 * layout's sections in twips. The FGI reports leave the footer's txtPrintDate empty and fill it in
 * format, from summaryPrintDate, when the page footer band is formatted.
 */
#include "reports/summary_reports.h"

#include "platform/reporting/formats.h"
#include "reports/ruled_table.h"

#include <QDateTime>

namespace vesk::reports {

using namespace reporting;

namespace {

// The pattern for FGIPackinAdvice's two date fields and FGIQA2's ship date.
const QString kDate = QStringLiteral("DD/MM/YYYY");

} // namespace

PageSetup landscape(QPageSize::PageSizeId paper, int left, int top, int right, int bottom, int printWidth)
{
    // Anything not set here keeps PageSetup's defaults; callers set printersPaper themselves.
    PageSetup p;
    p.paper = paper;
    p.orientation = QPageLayout::Landscape;
    p.marginLeft = left;
    p.marginTop = top;
    p.marginRight = right;
    p.marginBottom = bottom;
    p.printWidth = printWidth;
    return p;
}

// The heading row between two rules and one ruled detail line per row, as
// both picking-list summaries print them.
void ruledTable(Layout& l, const QList<RuledColumn>& columns, int headTop, int headBottom, const QList<int>& headRules,
                const QList<int>& lineRules, int right, int lineHeight)
{
    // headRules.first() and lineRules.first() are read, so both lists must hold at least one
    // position. The first is the table's left edge, and right is its right edge.
    Section& ph = l.pageHeader;
    ph.add(line(headRules.first(), headTop, right, headTop));
    ph.add(line(headRules.first(), headBottom, right, headBottom));
    for (int x : headRules)
        ph.add(line(x, headTop, x, headBottom));
    // Headings start 45 below the upper rule and stop 15 above the lower one. For PLSummary, 990
    // and 1417 give labels at 1035, 367 high.
    for (const RuledColumn& c : columns)
        ph.add(label(QString::fromLatin1(c.heading), c.headingLeft, headTop + 45, c.headingWidth, headBottom - headTop - 60).size(8.5));

    Section& d = l.detail;
    for (const RuledColumn& c : columns) {
        // Each field fills the whole line height from the band's top; callers may shorten it
        // afterwards.
        Control f = field(QString::fromLatin1(c.field), c.fieldLeft, 0, c.fieldWidth, lineHeight).size(8.5);
        // A null format leaves the value as the query returns it; in both summaries only SHIP_DATE
        // has one.
        if (c.format)
            f.formatted(QString::fromLatin1(c.format));
        d.add(f);
    }
    // Each line gets only a lower rule, at lineHeight, and vertical rules over its full height.
    d.add(line(lineRules.first(), lineHeight, right, lineHeight));
    for (int x : lineRules)
        d.add(line(x, 0, x, lineHeight));
}

// A picking list number (19 characters) is wider than its column at
// 8.5 pt, and its last digits are what tell the lists of a month apart: it
// prints a size smaller, whole.
void wholeKey(Section& detail, const QString& fieldName)
{
    // Only controls already in the section change, so this must run after ruledTable has added the
    // fields. Every field bound to the name is shrunk; labels are not.
    for (Control& c : detail.controls)
        if (c.kind == ControlKind::Field && c.field == fieldName)
            c.font.points = 7.5;
}

namespace {

// The footer of both FGI summaries: a rule, the print date and time, the
// page number.
void printDateFooter(Section& pf, int ruleLeft, int ruleRight, int captionLeft, int captionWidth, const QString& caption,
                     int dateLeft, int pageLeft, int pageNoWidth, Control pageCaption)
{
    // Offsets run from the footer's top: the rule at 90, then the texts at 180 and 270 high,
    // ending at 450 within the 495.
    pf.height = 495;
    pf.add(line(ruleLeft, 90, ruleRight, 90));
    pf.add(label(caption, captionLeft, 180, captionWidth, 270).size(8.5));
    pf.add(textBox(QStringLiteral("txtPrintDate"), dateLeft, 180, 1530, 270).size(8.5));
    // The page caption comes ready-made, so each report keeps its own size and weight: bold 8.5 in
    // the packing advice summary, plain 8 in the QA2 one.
    pf.add(pageCaption);
    pf.add(summaryField(Summary::PageNumber, pageLeft, 180, pageNoWidth, 270).size(8.5));
}

} // namespace

QString summaryPrintDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Gives the day and month in two digits, a four-digit year, a blank, then the time in
    // shortTime's form. The clock is read anew on each call.
    return now.date().toString(QStringLiteral("dd/MM/yyyy")) + u' ' + shortTime(now.time());
}

PLSummary::PLSummary()
    : Report(QStringLiteral("PLSummary"))
{
    // The creation stamp prints in the workstation's general form, whichever
    // engine hands it over.
    declareField(QStringLiteral("DATE_CREATED"), {}, asGeneralDate);
    // These names are plSummarySelect's columns, LINE being its alias for line_item.
    for (const char* name : {"CUST_PL_NO", "INVOICE_NO", "PL_NO", "SHIP_TO", "SHIP_DATE", "DEVICE_TYPE", "TOTAL_SHIP_QTY",
                             "CREATED_BY", "LINE", "CUST_PO_NO"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("Picking List Summary");
    // 19425 twips between margins of 360 need Legal paper across, or the
    // printer's where it is as wide.
    l.page = landscape(QPageSize::Legal, 360, 360, 360, 360, 19425);
    // Legal across is 14 inches, or 20160 twips, which leaves 19440 inside two margins of 360 for
    // the 19425 asked.
    l.page.printersPaper = true;
    // The heading rules span 990 to 1417 inside this 1485-high header, below the title at 90.
    l.pageHeader.height = 1485;
    l.pageHeader.add(label(QStringLiteral("QELM - FGI PICKLIST REPORT"), 90, 90, 3600, 360).size(12).bold());
    l.detail.height = 555;
    l.pageFooter.height = 360;
    const QList<RuledColumn> columns = {
        {"CREATED DATE & TIME", 71, 2090, "DATE_CREATED", 90, 2070, nullptr},
        {"SHIP ID", 2197, 1670, "CUST_PL_NO", 2160, 1710, nullptr},
        {"LINE", 3898, 630, "LINE", 3870, 630, nullptr},
        {"INVOICE", 4535, 1690, "INVOICE_NO", 4500, 1350, nullptr},
        {"PICKLIST NO.", 6300, 1610, "PL_NO", 6300, 1620, nullptr},
        {"SHIP TO", 7920, 3410, "SHIP_TO", 7920, 3420, nullptr},
        {"SHIP DATE", 11339, 1125, "SHIP_DATE", 11340, 1170, "dd/MM/yyyy"},
        {"DEVICE TYPE", 12472, 1975, "DEVICE_TYPE", 12510, 1980, nullptr},
        {"SHIP QTY", 14457, 1125, "TOTAL_SHIP_QTY", 14490, 1080, nullptr},
        {"PREPARED BY", 15591, 1500, "CREATED_BY", 15570, 1530, nullptr},
        {"CUSTOMER PO NO", 17190, 2060, "CUST_PO_NO", 17190, 1530, nullptr},
    };
    // Eleven columns take twelve vertical rules; the last, 19260, is also where the horizontal
    // rules end.
    ruledTable(l, columns, 990, 1417, {94, 2173, 3874, 4535, 6236, 7920, 11339, 12472, 14457, 15591, 17102, 19260},
               {90, 2160, 3870, 4500, 6210, 7920, 11340, 12510, 14490, 15570, 17100, 19260}, 19260, 540);
    // The values stand 450 high; the picking list number takes the whole line.
    for (Control& c : l.detail.controls)
        if (c.kind == ControlKind::Field && c.field != QStringLiteral("PL_NO"))
            c.height = 450;
    // Runs after the height loop: PL_NO keeps 540 high at 7.5 pt, while the other values stand 450
    // high at 8.5.
    wholeKey(l.detail, QStringLiteral("PL_NO"));
}

PASummary::PASummary()
    : Report(QStringLiteral("PASummary"))
{
    // The packing advice's creation date, a day without a time.
    declareField(QStringLiteral("DATE_CREATED"), {}, asGeneralDate);
    // The same fields as PLSummary without CUST_PO_NO, matching paSummarySelect's columns.
    for (const char* name : {"CUST_PL_NO", "INVOICE_NO", "PL_NO", "SHIP_TO", "SHIP_DATE", "DEVICE_TYPE", "TOTAL_SHIP_QTY",
                             "CREATED_BY", "LINE"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("Packing Advice Summary");
    // Up to 17197 twips between margins of 360: the printer's paper across
    // where it is that wide, else Legal.
    l.page = landscape(QPageSize::Legal, 360, 360, 360, 360, 17197);
    l.page.printersPaper = true;
    l.pageHeader.height = 1425;
    l.pageHeader.add(label(QStringLiteral("QELM - PACKIGN ADVICE SUMMARY REPORT"), 71, 71, 5598, 360).size(12).bold());
    // Equal to the line height of 300 passed to ruledTable, so the lines follow each other without
    // a gap.
    l.detail.height = 300;
    // The footer has height 0 and no controls, so this summary prints no page number or print
    // date.
    l.pageFooter.height = 0;
    const QList<RuledColumn> columns = {
        {"CREATED DATE & TIME", 71, 2055, "DATE_CREATED", 71, 2055, nullptr},
        {"PICKLIST NO.", 2197, 1630, "PL_NO", 2197, 1630, nullptr},
        {"SHIP ID", 3898, 1630, "CUST_PL_NO", 3898, 1630, nullptr},
        {"LINE", 5528, 566, "LINE", 5528, 566, nullptr},
        {"INVOICE#", 6094, 1701, "INVOICE_NO", 6094, 1701, nullptr},
        {"SHIP TO", 7937, 3496, "SHIP_TO", 7937, 3496, nullptr},
        {"SHIP DATE", 11433, 1134, "SHIP_DATE", 11433, 1134, "dd/MM/yyyy"},
        {"DEVICE TYPE", 12567, 1984, "DEVICE_TYPE", 12567, 1984, nullptr},
        {"SHIP QTY", 14551, 1134, "TOTAL_SHIP_QTY", 14551, 1134, nullptr},
        {"PREPARED BY", 15685, 1512, "CREATED_BY", 15685, 1512, nullptr},
    };
    const QList<int> rules = {90, 2197, 3898, 5528, 6094, 7937, 11433, 12567, 14551, 15685, 17197};
    // One list serves as both heading and line rules, so headings and values share their edges;
    // with 945 the headings stand at 990, 412 high.
    ruledTable(l, columns, 945, 1417, rules, rules, 17197, 300);
    wholeKey(l.detail, QStringLiteral("PL_NO"));
}

FGIPackinAdvice::FGIPackinAdvice()
    : Report(QStringLiteral("FGIPackinAdvice"))
{
    // The names follow fgiPackingAdviceSelect's aliases; both dates take kDate.
    declareField(QStringLiteral("CREATE_DATE"), {}, ValueFormat(kDate));
    declareField(QStringLiteral("SHIPID"));
    declareField(QStringLiteral("INVOICE"));
    declareField(QStringLiteral("SHIPDATE"), {}, ValueFormat(kDate));
    for (const char* name : {"DEVICETYPE", "ORDERQTY", "USER_ID"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("FGI Packing Advice Summary");
    l.page = landscape(QPageSize::A4, 0, 0, 0, 0, 16380);
    // The page header stays empty; the title and captions live in the group header, which repeats
    // on every page.
    l.pageHeader.height = 0;

    // One group over the whole list, its header at the top of every page.
    Group g;
    g.repeat = Repeat::OnAllPages;
    Section& gh = g.header;
    gh.height = 1110;
    gh.add(label(QStringLiteral("QELM - FGI PACKING ADVICE REPORT"), 630, 360, 15750, 360).size(12).bold().centred());
    gh.add(label(QStringLiteral("CREATED DATE"), 630, 900, 1440, 180).size(8.5));
    gh.add(label(QStringLiteral("SHIP ID"), 2070, 900, 1800, 180).size(8.5));
    gh.add(label(QStringLiteral("INVOICE"), 4050, 900, 1530, 180).size(8.5));
    gh.add(label(QStringLiteral("SHIP DATE"), 5670, 900, 1080, 180).size(8.5));
    gh.add(label(QStringLiteral("DEVICE TYPE"), 6840, 900, 2160, 180).size(8.5));
    // The right-aligned captions end at 14220 and 16380, the same right edges as the ORDERQTY and
    // USER_ID fields, so values line up under them.
    gh.add(label(QStringLiteral("ORDER QTY"), 12870, 900, 1350, 180).size(8.5).right());
    gh.add(label(QStringLiteral("PREPARED BY"), 14940, 900, 1440, 180).size(8.5).bold().right());
    gh.add(line(630, 1080, 16380, 1080));
    g.footer.height = 0;
    l.group = g;

    Section& d = l.detail;
    d.height = 285;
    // The creation date prints at 8 pt, every other value at 8.5.
    d.add(field(QStringLiteral("CREATE_DATE"), 630, 0, 1440, 270).size(8));
    d.add(field(QStringLiteral("SHIPID"), 2070, 0, 1890, 270).size(8.5));
    d.add(field(QStringLiteral("INVOICE"), 4050, 0, 1530, 270).size(8.5));
    d.add(field(QStringLiteral("SHIPDATE"), 5670, 0, 1080, 270).size(8.5));
    d.add(field(QStringLiteral("DEVICETYPE"), 6840, 0, 4410, 270).size(8.5));
    d.add(field(QStringLiteral("ORDERQTY"), 12870, 0, 1350, 270).size(8.5).right());
    d.add(field(QStringLiteral("USER_ID"), 15030, 0, 1350, 270).size(8.5).right());

    printDateFooter(l.pageFooter, 450, 16380, 720, 1710, QStringLiteral("Print Date & Time  :"), 2520, 15570, 810,
                    label(QStringLiteral("Page:"), 14940, 180, 630, 270).size(8.5).bold());
}

void FGIPackinAdvice::format(BandContext& band)
{
    // Only the page footer band is touched, and the control name must match the text box that
    // printDateFooter adds.
    if (band.band() == Band::PageFooter)
        band.control(QStringLiteral("txtPrintDate")).text = summaryPrintDate();
}

FGIQA2::FGIQA2()
    : Report(QStringLiteral("FGIQA2"))
{
    // The completion stamp prints in the workstation's general form.
    declareField(QStringLiteral("COMPLETEDATE"), {}, asGeneralDate);
    declareField(QStringLiteral("SHIPID"));
    declareField(QStringLiteral("INVOICE"));
    declareField(QStringLiteral("SHIPDATE"), {}, ValueFormat(kDate));
    for (const char* name : {"DEVICETYPE", "ORDERQTY", "OUTERBOX", "QTY", "SCANBY", "ERROR"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("FGI QA2 Summary");
    l.page = landscape(QPageSize::A4, 200, 720, 500, 720, 16138);

    Section& ph = l.pageHeader;
    ph.height = 960;
    ph.add(label(QStringLiteral("QELM - FGI QA2  REPORT"), 450, 90, 15570, 360).size(12).bold().centred());
    ph.add(line(360, 900, 16020, 900));

    // One printed line per shipment: the group header shows the shipment's
    // first row; the rows themselves do not print.
    Group g;
    // Keyed on SHIPID, a header line prints for each new ship id, in the order the dialog sorts
    // the rows.
    g.key = QStringLiteral("SHIPID");
    g.header.height = 270;
    g.footer.height = 0;
    struct Column {
        const char* caption;
        int captionLeft;
        int captionWidth;
        const char* field;
        int fieldLeft;
        int fieldWidth;
        bool right;
    };
    const Column columns[] = {
        {"COMPLETION DATE", 450, 1620, "COMPLETEDATE", 450, 1980, false},
        {"SHIP ID", 2430, 1620, "SHIPID", 2430, 1620, false},
        {"INVOICE", 4050, 1170, "INVOICE", 4050, 1350, false},
        {"SHIP DATE", 5400, 1170, "SHIPDATE", 5400, 1170, false},
        {"DEVICE TYPE", 6660, 1620, "DEVICETYPE", 6660, 3690, false},
        {"ORDER QTY", 10440, 1170, "ORDERQTY", 10440, 1170, true},
        {"OUTER BOX", 11610, 1080, "OUTERBOX", 11610, 1080, true},
        {"QTY", 12780, 630, "QTY", 12780, 630, true},
        {"SCAN BY", 13500, 900, "SCANBY", 13500, 1260, false},
        {"ERROR (Y/N)", 14760, 1260, "ERROR", 14760, 990, false},
    };
    for (const Column& c : columns) {
        // The completion date's caption and value print at 8 pt, every other column at 8.5.
        const bool date = QLatin1StringView(c.field) == QLatin1StringView("COMPLETEDATE");
        Control caption = label(QString::fromLatin1(c.caption), c.captionLeft, 630, c.captionWidth, 270).size(date ? 8 : 8.5).bold();
        Control value = field(QString::fromLatin1(c.field), c.fieldLeft, 0, c.fieldWidth, 270).size(date ? 8 : 8.5);
        // The quantity columns ORDERQTY, OUTERBOX and QTY align right in both caption and value.
        if (c.right) {
            caption.right();
            value.right();
        }
        // Captions go into the page header at 630, between the title and its rule at 900. Values
        // go into the group header at 0.
        ph.add(caption);
        g.header.add(value);
    }
    l.group = g;
    // With the detail hidden and 0 high, each shipment prints only its group header line.
    l.detail.height = 0;
    l.detail.visible = false;

    printDateFooter(l.pageFooter, 450, 16290, 450, 1620, QStringLiteral("Print Date & Time :"), 2160, 15300, 630,
                    label(QStringLiteral("Page:"), 14670, 180, 630, 270).size(8));
}

void FGIQA2::format(BandContext& band)
{
    // Fills the print date the same way as FGIPackinAdvice, each time a page footer is formatted.
    if (band.band() == Band::PageFooter)
        band.control(QStringLiteral("txtPrintDate")).text = summaryPrintDate();
}

} // namespace vesk::reports

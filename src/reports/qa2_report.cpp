/*
 * Lays out the QA2 buy-off report and its error-log subreport, and fills in at layout time what
 * the query cannot supply. The constructor declares the fields, then builds a page header, a group
 * on SHIP_NO whose header repeats on every page of a shipment, one ruled grid row per inner box,
 * and a group footer that closes the shipment's page. While the report is laid out, format stamps
 * each page header with the current date and time. It hides repeated outer boxes by remembering
 * the previous row in the two members, and it gives each group footer a new ErrorLog selected by
 * that footer's ship number; reportStart resets those members first.
 */
#include "reports/qa2_report.h"

#include "platform/reporting/formats.h"

#include <QDateTime>

namespace vesk::reports {

using namespace reporting;

namespace {

const QString kDate = QStringLiteral("DD/MM/YYYY");
const QString kDateTime = QStringLiteral("DD/MM/YYYY HH:MM:SS AM/PM");

// Gives every control of the section one font size, except barcodes, which keep their own; it only
// reaches controls already added, so each section calls it after its last add.
void setSize(Section& s, double points)
{
    for (Control& c : s.controls)
        if (c.kind != ControlKind::Barcode)
            c.font.points = points;
}

// The table's vertical rules between `top` and `bottom`.
void tableRules(Section& s, int top, int bottom)
{
    // The four positions fall in the gaps between the five columns: 1440 between OUTER BOX (90 to
    // 1350) and BOX ID (from 1530), 5490 after BOX ID ends at 5400, 8190 after LOT NO ends at
    // 8100, and 9090 after QTY ends at 9000. The outer edges are drawn by each section itself.
    for (int x : {1440, 5490, 8190, 9090})
        s.add(line(x, top, x, bottom));
}

} // namespace

QA2::QA2(PaDate paDate)
    : Report(QStringLiteral("QA2"))
{
    // Ten identity fields here, then the two dates, the five box columns, CREATE_DATE and
    // SCAN_BY1: nineteen declared in all.
    for (const char* name : {"SHIP_NO", "INVOICE_NO", "SALES_ORDER", "LINE_ITEM", "CUST_PART_NO", "CUST_PO_NO",
                             "SHIPTO_CUST", "CURRENCY_CODE", "DEVICE_TYPE", "TOTAL_QTY"})
        declareField(QString::fromLatin1(name));
    // Unformatted, a date and time prints in the workstation's general form,
    // whichever engine hands it over.
    if (paDate == PaDate::Formatted)
        declareField(QStringLiteral("PA_DATE"), {}, ValueFormat(kDate));
    else
        declareField(QStringLiteral("PA_DATE"), {}, asGeneralDate);
    // The ship date is formatted in both modes; only PA_DATE follows paDate.
    declareField(QStringLiteral("PA_SHIP_DATE"), {}, ValueFormat(kDate));
    for (const char* name : {"OUTER_BOX", "BOX_ID", "LOT_NO", "QTY", "SCAN_BY"})
        declareField(QString::fromLatin1(name));
    declareField(QStringLiteral("CREATE_DATE"), {}, ValueFormat(kDateTime));
    declareField(QStringLiteral("SCAN_BY1"));

    Layout& l = layout();
    l.title = QStringLiteral("QA2 Buy Off");
    // The printer's paper and orientation; drawn on Letter: 10815 twips
    // between margins of 360.
    l.page = PageSetup::letterPortrait(360, 720, 10815);
    l.page.printersPaper = l.page.printersOrientation = true;

    Section& ph = l.pageHeader;
    ph.height = 1170;
    ph.add(label(QStringLiteral("QA2 Buy Off Report"), 90, 180, 7380, 360).size(12).bold());
    ph.add(label(QStringLiteral("Print Date  :"), 90, 630, 1170, 270).size(8));
    ph.add(textBox(QStringLiteral("txtPrintDate"), 1260, 630, 1530, 270).size(8));
    ph.add(label(QStringLiteral("Print Time  :"), 90, 900, 1170, 270).size(8));
    ph.add(textBox(QStringLiteral("txtPrintTime"), 1260, 900, 2610, 270).size(8));

    Group g;
    g.key = QStringLiteral("SHIP_NO");
    // Repeating on all pages keeps the shipment's identity and the column heads above rows that
    // run onto a further page.
    g.repeat = Repeat::OnAllPages;
    Section& gh = g.header;
    // Ends just below the column-head box, which spans 3690 to 4050.
    gh.height = 4065;
    gh.add(label(QStringLiteral("SHIP ID:"), 90, 90, 1170, 270));
    gh.add(barcode(Symbology::Code39, QStringLiteral("SHIP_NO"), 1440, 90, 5580, 540).named(QStringLiteral("Barcode1")));
    gh.add(label(QStringLiteral("INVOICE#:"), 90, 720, 1170, 270));
    gh.add(barcode(Symbology::Code39, QStringLiteral("INVOICE_NO"), 1440, 720, 5580, 540).named(QStringLiteral("Barcode2")));
    gh.add(label(QStringLiteral("SHIP TO:"), 90, 1440, 1350, 270));
    gh.add(field(QStringLiteral("SHIPTO_CUST"), 1440, 1440, 9270, 270));
    gh.add(label(QStringLiteral("LINE:"), 90, 1710, 1350, 270));
    gh.add(field(QStringLiteral("LINE_ITEM"), 1440, 1710, 2880, 270));
    gh.add(label(QStringLiteral("DATE:"), 90, 2250, 1350, 270));
    gh.add(field(QStringLiteral("PA_DATE"), 1800, 2250, 2880, 270));
    gh.add(label(QStringLiteral("SHIP DATE:"), 5040, 2250, 1980, 270));
    gh.add(field(QStringLiteral("PA_SHIP_DATE"), 7020, 2250, 2880, 270));
    gh.add(label(QStringLiteral("SALES ORDER:"), 90, 2520, 1530, 270));
    gh.add(field(QStringLiteral("SALES_ORDER"), 1800, 2520, 2880, 270));
    gh.add(label(QStringLiteral("DEVICE TYPE:"), 5040, 2520, 1980, 270));
    gh.add(field(QStringLiteral("DEVICE_TYPE"), 7020, 2520, 2880, 270));
    gh.add(label(QStringLiteral("CUST PART NO:"), 90, 2790, 1620, 270));
    gh.add(field(QStringLiteral("CUST_PART_NO"), 1800, 2790, 2880, 270));
    gh.add(label(QStringLiteral("TOTAL ORDER QTY:"), 5040, 2790, 1980, 270));
    gh.add(field(QStringLiteral("TOTAL_QTY"), 7020, 2790, 2880, 270));
    gh.add(label(QStringLiteral("CUST PO NO:"), 90, 3060, 1620, 270));
    gh.add(field(QStringLiteral("CUST_PO_NO"), 1800, 3060, 2880, 270));
    gh.add(label(QStringLiteral("TOTAL SCAN QTY:"), 5040, 3060, 1980, 270));
    gh.add(field(QStringLiteral("QTY"), 7020, 3060, 2880, 270).summing().named(QStringLiteral("txtTotalScanQty")));
    gh.add(field(QStringLiteral("SHIP_NO"), 7020, 1980, 2880, 270).named(QStringLiteral("txtShipId")).hidden());
    gh.add(label(QStringLiteral("OUTER BOX"), 90, 3690, 1260, 270).centred());
    gh.add(label(QStringLiteral("BOX ID"), 1530, 3690, 3870, 270).centred());
    gh.add(label(QStringLiteral("LOT NO"), 5580, 3690, 2520, 270).centred());
    gh.add(label(QStringLiteral("QTY"), 8280, 3690, 720, 270).centred());
    gh.add(label(QStringLiteral("SCAN BY"), 9180, 3690, 1440, 270).centred());
    // Spans 90 to 10710, the same left and right edges each detail row draws, so the header and
    // rows form one grid.
    gh.add(rectangle(90, 3690, 10620, 360));
    tableRules(gh, 3690, 4050);
    setSize(gh, 9);

    Section& d = l.detail;
    d.height = 285;
    d.add(field(QStringLiteral("OUTER_BOX"), 90, 0, 1260, 270).named(QStringLiteral("txtOuterBox")).centred());
    d.add(field(QStringLiteral("BOX_ID"), 1530, 0, 3870, 270).centred());
    d.add(field(QStringLiteral("LOT_NO"), 5580, 0, 2520, 270).centred());
    d.add(field(QStringLiteral("QTY"), 8280, 0, 720, 270).right());
    d.add(field(QStringLiteral("SCAN_BY"), 9180, 0, 1440, 270).named(QStringLiteral("txtScanBy")).centred());
    // Each row draws its own left, right and bottom edges but no top, so stacked rows continue the
    // grid from the head box's bottom edge.
    d.add(line(90, 0, 90, 270));
    d.add(line(10710, 0, 10710, 270));
    d.add(line(90, 270, 10710, 270));
    tableRules(d, 0, 270);
    setSize(d, 9);

    Section& gf = g.footer;
    gf.height = 1590;
    // Each shipment closes its page, so the next shipment begins on a new one.
    gf.newPageAfter = true;
    gf.add(label(QStringLiteral("The outer  cartons of this shipment has been packed and sealed as witnessed by"), 90, 90, 6570, 270)
               .named(QStringLiteral("lblMessage1")));
    gf.add(field(QStringLiteral("SCAN_BY1"), 6660, 90, 2070, 270));
    gf.add(field(QStringLiteral("CREATE_DATE"), 90, 360, 2070, 270));
    gf.add(label(QStringLiteral("(date/time) before proceeding to pack the subsequent shipment cartons."), 2160, 360, 7290, 270)
               .named(QStringLiteral("lblMessage2")));
    // Left empty here; format puts the shipment's ErrorLog into it each time this footer is laid
    // out.
    gf.add(subreport(QStringLiteral("SubReport1"), 90, 900, 10620, 630));
    setSize(gf, 9);
    l.group = g;

    l.pageFooter.height = 450;
}

// A report laid out again (for another printer's paper) starts afresh.
void QA2::reportStart()
{
    // Without this, the first row of a second layout would be compared with the last row of the
    // first and could lose its outer box.
    lastShipNo_.clear();
    lastOuterBox_.clear();
}

void QA2::format(BandContext& band)
{
    switch (band.band()) {
    case Band::PageHeader: {
        // Read for each page header, so every page shows the moment that page was laid out.
        const QDateTime now = QDateTime::currentDateTime();
        band.control(QStringLiteral("txtPrintDate")).text = now.date().toString(QStringLiteral("dd/MM/yyyy"));
        band.control(QStringLiteral("txtPrintTime")).text = longTime(now.time());
        break;
    }
    case Band::Detail: {
        // The outer box prints on the first row of each run of its rows
        // within a shipment.
        const QString shipNo = band.fields().text(QStringLiteral("SHIP_NO"));
        const QString outerBox = band.fields().text(QStringLiteral("OUTER_BOX"));
        // A new shipment forgets the previous box, so its first row always shows one. Rows
        // (S1,B1), (S1,B1), (S1,B2), (S2,B2) print the box visible, hidden, visible, visible.
        if (!sameGroupKey(shipNo, lastShipNo_))
            lastOuterBox_.clear();
        // Depends on the query keeping one outer box's rows together; rows of a box split apart
        // would show it again at each run.
        band.control(QStringLiteral("txtOuterBox")).visible = lastOuterBox_ != outerBox;
        lastShipNo_ = shipNo;
        lastOuterBox_ = outerBox;
        break;
    }
    case Band::GroupFooter: {
        // A new log for each footer, its ownership passed to the band, bound to this footer's ship
        // number so each shipment lists only its own errors.
        auto log = std::make_unique<ErrorLog>();
        log->selectShipment(band.fields().text(QStringLiteral("SHIP_NO")));
        band.setSubreport(QStringLiteral("SubReport1"), std::move(log));
        break;
    }
    default:
        break;
    }
}

ErrorLog::ErrorLog()
    : Report(QStringLiteral("ErrorLog"))
{
    // ERROR_DATE is a date and time value; it prints in the general form.
    declareField(QStringLiteral("ERROR_DATE"), {}, [](const QVariant& v) { return asGeneralDate(v); });
    declareField(QStringLiteral("OUTER_BOX"));
    declareField(QStringLiteral("ERROR_MSG"));
    declareField(QStringLiteral("USER_ID"));
    declareField(QStringLiteral("SHIP_NO"));

    Layout& l = layout();
    // Matches the 10620-twip width of the SubReport1 slot in the QA2 group footer.
    l.page.printWidth = 10620;
    // With no page header or footer, the subreport prints only its heading and rows inside the
    // slot.
    l.pageHeader.height = 0;
    l.pageFooter.height = 0;

    Group g;
    // selectShipment limits the rows to one ship number, so there is a single group and the
    // heading prints once.
    g.key = QStringLiteral("SHIP_NO");
    Section& gh = g.header;
    gh.height = 840;
    gh.add(label(QStringLiteral("ERROR LOG"), 90, 90, 1350, 270).bold());
    gh.add(label(QStringLiteral("DATE"), 90, 540, 1350, 270));
    // Two lines tall from 360, so its bottom meets the other captions' at 810, on the rule.
    gh.add(label(QStringLiteral("OUTER BOX"), 2700, 360, 810, 450).centred());
    gh.add(label(QStringLiteral("MESSAGE"), 3600, 540, 4500, 270));
    gh.add(label(QStringLiteral("USER"), 8190, 540, 1080, 270).centred());
    gh.add(line(90, 810, 9270, 810));
    setSize(gh, 9);
    g.footer.height = 0;
    l.group = g;

    Section& d = l.detail;
    d.height = 270;
    d.add(field(QStringLiteral("ERROR_DATE"), 90, 0, 2520, 270));
    d.add(field(QStringLiteral("OUTER_BOX"), 2700, 0, 810, 270).centred());
    d.add(field(QStringLiteral("ERROR_MSG"), 3600, 0, 4500, 270));
    d.add(field(QStringLiteral("USER_ID"), 8190, 0, 1080, 270).centred());
    setSize(d, 9);
}

void ErrorLog::selectShipment(const QString& shipNo)
{
    // In the order the errors were logged, on every engine.
    setRecordSource(QStringLiteral("SELECT * FROM tQA2_ERROR_MASTER WHERE SHIP_NO = ? ORDER BY ID"), {shipNo});
}

} // namespace vesk::reports

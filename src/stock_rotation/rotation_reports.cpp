/*
 * Defines the two printed reports, a single note and the list of notes, each as declared fields
 * plus a band layout built in its constructor. Both share one page header: pageHeader places its
 * title, print date and print time, and printDateAndTime fills the date and time text boxes each
 * time a page header band is formatted. The declared field names match the columns that
 * noteReportQuery and listReportQuery select.
 */
#include "stock_rotation/rotation_reports.h"

#include "platform/reporting/formats.h"

#include <QDateTime>

namespace vesk::stock_rotation {

using namespace reporting;

namespace {

// This is the display format for the DATE_RECEIVE field of both reports; the print date in the
// page header is formatted with its own dd/MM/yyyy text instead.
const QString kDate = QStringLiteral("DD/MM/YYYY");

void pageHeader(Section& ph, const QString& title)
{
    ph.add(label(title, 90, 90, 7380, 360).size(12).bold().named(QStringLiteral("Label34")));
    ph.add(label(QStringLiteral("Print Date  :"), 90, 540, 1170, 270).size(8).named(QStringLiteral("Label35")));
    ph.add(textBox(QStringLiteral("txtPrintDate"), 1260, 540, 1530, 270).size(8));
    ph.add(label(QStringLiteral("Print Time  :"), 90, 810, 1170, 270).size(8).named(QStringLiteral("Label36")));
    ph.add(textBox(QStringLiteral("txtPrintTime"), 1260, 810, 2610, 270).size(8));
}

// Runs for every band but acts only on page headers, reading the clock each time, so later pages
// of a long print can show a later time.
void printDateAndTime(BandContext& band)
{
    if (band.band() != Band::PageHeader)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    band.control(QStringLiteral("txtPrintDate")).text = now.date().toString(QStringLiteral("dd/MM/yyyy"));
    band.control(QStringLiteral("txtPrintTime")).text = longTime(now.time());
}

} // namespace

StockRotationNote::StockRotationNote()
    : Report(QStringLiteral("StockRotationNote"))
{
    declareField(QStringLiteral("CUST_NAME"));
    // DATE_RECEIVE is the only field given a format here.
    declareField(QStringLiteral("DATE_RECEIVE"), {}, ValueFormat(kDate));
    for (const char* name : {"RMA_NO", "SHIPMENT_NO", "INVOICE_NO", "TOTAL_QTY_RECEIVED", "BOX_ID", "LOT_NO", "QTY", "BUY_IN_BY"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("Stock Rotation Note");
    l.page = PageSetup::letterPortrait(1080, 1440, 10080);
    l.page.printersPaper = l.page.printersOrientation = true;

    l.pageHeader.height = 1065;
    pageHeader(l.pageHeader, QStringLiteral("STOCK ROTATION NOTE"));

    // Each run holds one note: the header prints once before its boxes.
    Group g;
    Section& gh = g.header;
    // Height 1755 holds the column headings at 1440 plus 270, which end at 1710 where the rule is
    // drawn.
    gh.height = 1755;
    gh.add(label(QStringLiteral("CUSTOMER:"), 90, 90, 1350, 270).size(9));
    gh.add(field(QStringLiteral("CUST_NAME"), 1440, 90, 2880, 270).size(9).named(QStringLiteral("Field2")));
    gh.add(label(QStringLiteral("DATE:"), 90, 360, 1350, 270).size(9));
    gh.add(field(QStringLiteral("DATE_RECEIVE"), 1440, 360, 2880, 270).size(9).named(QStringLiteral("Field1")));
    gh.add(label(QStringLiteral("RMA NO:"), 90, 630, 1350, 270).size(9));
    gh.add(field(QStringLiteral("RMA_NO"), 1440, 630, 2880, 270).size(9).named(QStringLiteral("Field3")));
    gh.add(label(QStringLiteral("SHIPMENT NO:"), 5760, 90, 1350, 270).size(9));
    gh.add(field(QStringLiteral("SHIPMENT_NO"), 7110, 90, 2880, 270).size(9).named(QStringLiteral("Field4")));
    gh.add(label(QStringLiteral("INVOICE NO:"), 5760, 360, 1350, 270).size(9));
    gh.add(field(QStringLiteral("INVOICE_NO"), 7110, 360, 2880, 270).size(9).named(QStringLiteral("Field5")));
    gh.add(label(QStringLiteral("TOTAL QTY:"), 5760, 630, 1350, 270).size(9).hidden());
    gh.add(field(QStringLiteral("TOTAL_QTY_RECEIVED"), 7110, 630, 2880, 270).size(9).hidden().named(QStringLiteral("Field6")));
    gh.add(label(QStringLiteral("BOX ID"), 90, 1440, 5040, 270).size(9));
    gh.add(label(QStringLiteral("LOT NO"), 5220, 1440, 2160, 270).size(9));
    gh.add(label(QStringLiteral("QTY"), 7470, 1440, 1170, 270).size(9).hidden());
    gh.add(line(90, 1710, 10080, 1710));

    Section& d = l.detail;
    d.height = 315;
    d.add(field(QStringLiteral("BOX_ID"), 90, 0, 5040, 270).size(9).named(QStringLiteral("Field7")));
    d.add(field(QStringLiteral("LOT_NO"), 5220, 0, 2160, 270).size(9).named(QStringLiteral("Field8")));
    d.add(field(QStringLiteral("QTY"), 7470, 0, 1170, 270).size(9).hidden().named(QStringLiteral("Field9")));

    Section& gf = g.footer;
    // The footer closes the note with a rule across the page and the BUY_IN_BY value under its
    // label.
    gf.height = 885;
    gf.add(line(0, 0, 9990, 0));
    gf.add(label(QStringLiteral("BUY IN BY"), 90, 90, 5040, 270).size(9));
    gf.add(field(QStringLiteral("BUY_IN_BY"), 90, 360, 5040, 270).size(9).named(QStringLiteral("Field10")));
    l.group = g;

    // Zero height, so no page footer prints.
    l.pageFooter.height = 0;
}

void StockRotationNote::format(BandContext& band)
{
    printDateAndTime(band);
}

StockRotationList::StockRotationList()
    : Report(QStringLiteral("StockRotationList"))
{
    declareField(QStringLiteral("CUST_NAME"));
    declareField(QStringLiteral("DATE_RECEIVE"), {}, ValueFormat(kDate));
    // These are the note's fields without TOTAL_QTY_RECEIVED, matching the columns listReportQuery
    // selects.
    for (const char* name : {"RMA_NO", "SHIPMENT_NO", "INVOICE_NO", "BUY_IN_BY", "BOX_ID", "LOT_NO", "QTY"})
        declareField(QString::fromLatin1(name));

    Layout& l = layout();
    l.title = QStringLiteral("Stock Rotation List");
    l.page = PageSetup::letterPortrait(720, 720, 14400);
    // Landscape on top of letterPortrait; the last column ends at 12960 plus 1350, that is 14310,
    // where the heading rule ends.
    l.page.orientation = QPageLayout::Landscape;
    l.page.printersPaper = l.page.printersOrientation = true; // where they are wide enough

    Section& ph = l.pageHeader;
    // 1725 holds the headings at 1440 plus 270 and the rule at 1710.
    ph.height = 1725;
    pageHeader(ph, QStringLiteral("STOCK ROTATION LIST"));
    struct Column {
        const char* heading;
        const char* field;
        int left;
        int width;
    };
    // Each entry places its heading in the page header and its field in the detail band at the
    // same left and width, so headings line up with values; changing an entry moves both.
    const Column columns[] = {
        {"CUSTOMER", "CUST_NAME", 90, 1350},       {"RMA NO", "RMA_NO", 1530, 1530},
        {"DATE", "DATE_RECEIVE", 3150, 990},       {"SHIPMENT NO", "SHIPMENT_NO", 4230, 2430},
        {"INVOICE NO", "INVOICE_NO", 6750, 1530},  {"BOX ID", "BOX_ID", 8370, 2880},
        {"LOT NO", "LOT_NO", 11340, 1530},         {"BUY IN BY", "BUY_IN_BY", 12960, 1350},
    };
    Section& d = l.detail;
    // One 270-high line per row; rows from both parts of the union print the same way.
    d.height = 270;
    for (const Column& c : columns) {
        ph.add(label(QString::fromLatin1(c.heading), c.left, 1440, c.width, 270).size(9));
        d.add(field(QString::fromLatin1(c.field), c.left, 0, c.width, 270).size(9));
    }
    ph.add(line(90, 1710, 14310, 1710));
    l.pageFooter.height = 0;
}

void StockRotationList::format(BandContext& band)
{
    printDateAndTime(band);
}

} // namespace vesk::stock_rotation

// The print dialogs of the shipment documents: frmPrintQA2, frmPrintPackScan
// and frmPrintPackingAdvice, their statements, what their criteria select,
// their outputs and their menu items.
#include "dialog_driver.h"
#include "frame/frmMain.h"
#include "frame/rights.h"
#include "frame/window_registry.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/twips.h"
#include "reports/packing_advice_report.h"
#include "reports/print_dialog.h"
#include "reports/shipment_dialogs.h"
#include "report_set.h"
#include "shipment_fixture.h"
#include "support/report_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;
using vesk::test::kShip;

namespace {

// A second ship request of another part, saved and scanned two weeks later,
// and a picking list that has no packing advice by picking list.
const QString kShip2 = QStringLiteral("SR15120000000002");
const QString kPart2 = QStringLiteral("O'NEIL-9000"); // a part number with a quote
const QString kShip3 = QStringLiteral("SR15120000000003"); // its picking list is not packed
const QDateTime kLater(QDate(2015, 12, 2), QTime(10, 30));

// Adds two shipments on top of the fixture shipment. Each UPDATE and line insert needs the rows
// that addShipment has just created, so the order of the calls matters. kShip2 gets its own part,
// a December packing advice and a packed picking list. kShip3 gets only a picking list with no
// packing advice by picking list, plus one scanned box.
void addSecondShipment(db::Database& db)
{
    // One scanned inner box of 100 pieces, scanned by OP2 at kLater. It is the only box of kShip2.
    test::addShipment(db, kShip2, QStringLiteral("INV151200007"),
                      {{1, QStringLiteral("IB9000000001A"), QStringLiteral("LOTZ000009"), 100, QStringLiteral("OP2"), kLater}});
    // The table name comes from the dialect's zqObject mapping, and the part number is a bound
    // value, so the quote in kPart2 needs no escaping here.
    db.exec(QStringLiteral("UPDATE %1 SET CUST_PART_NO = ? WHERE SHIP_NO = ?")
                .arg(db.dialect().zqObject(QStringLiteral("tZQ_CUSTOMER_SHIP_REQUEST"))),
            {kPart2, kShip2});
    // Moving the packing advice creation date to 2 December puts kShip2 in the December range of
    // the packing advice dialog. That dialog filters on creation date, not on scan or ship date.
    db.exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER SET CREATE_DATE = ? WHERE SHIP_NO = ?"), {kLater, kShip2});
    // One packing advice line in outer box 1, with lot LOTZ000009 and location FG-09.
    test::addPackingAdviceLines(db, kShip2, {{1, "1", "1", "", "LOTZ000009", 100, "FG-09"}});
    // This picking list is packed, so the pack scan dialog lists kShip2 under it.
    test::addPickingList(db, QStringLiteral("INV151200P151200001"), kShip2, QStringLiteral("INV151200007"), kPart2);
    // Scanned, but its picking list was never packed.
    test::addPickingList(db, QStringLiteral("INV151200P151200002"), kShip3, QStringLiteral("INV-UNPACKED"),
                         QStringLiteral("CP-4410"), false);
    // kShip3's shipment is added after its unpacked picking list. The criteria test expects it
    // among the QA2 results but never among the pack scan ones.
    test::addShipment(db, kShip3, QStringLiteral("INV-UNPACKED"),
                      {{1, QStringLiteral("IB-UNPACKED"), QStringLiteral("LOTU"), 1, QStringLiteral("OP2"), kLater}});
}

// Each test gets a fresh database in t. Report output is routed into output, which records
// previews and prints instead of showing them.
class ShipmentDialogs : public ::testing::Test {
protected:
    // Sets the report output before any dialog runs, so every preview and print in the test lands
    // in output.previews and output.prints.
    void SetUp() override { reporting::setReportOutput(&output); }
    // Resets the output to null, so nothing is written into this fixture's member after it is
    // destroyed.
    void TearDown() override { reporting::setReportOutput(nullptr); }

    // Runs `index` (0 preview, 1 print, 2 export) of a dialog with these
    // criteria.
    void click(PrintDialog& dialog, int index, const QString& ship = QString(), const QString& part = QString(),
               const QDate& from = QDate(), const QDate& to = QDate())
    {
        // Empty strings and null dates leave a criterion untyped. In the preview tests, a click
        // with no criteria selects every shipment.
        test::enterCriteria(dialog, {ship, part}, from, to);
        dialog.cmdPrint_Click(index);
    }

    // Exports land in the "export" subfolder of the test database's folder. The export tests
    // remove files from here and read them back.
    QString exportPath(const QString& name) const { return QDir(t.folder()).filePath(QStringLiteral("export/") + name); }

    test::TestDb t;
    test::RecordingOutput output;
};

// composeQuery must produce the descriptor's fixed select, then the criteria fragments, then the
// family's ORDER BY. Parameters are bound in the order the fragments appear. The spacing is
// compared character by character.
TEST_F(ShipmentDialogs, EachDialogComposesItsStatementWithBoundCriteria)
{
    const db::Dialect& dialect = t.db().dialect();
    const QDate from(2015, 11, 1);
    const QDate to(2015, 11, 30);
    const QDateTime fromStamp(from, QTime(0, 0));
    const QDateTime toStamp(to, QTime(23, 59, 59));
    // The quote in ship and the blank in part make any splicing into the text detectable.
    const QString ship = QStringLiteral("SR'15");
    const QString part = QStringLiteral("CP 1");
    // A Criteria is written as {ship and part texts}, a date flag, from and to. The false cases
    // bind no date parameters even though from and to are set, so the flag alone turns the range
    // on.
    struct Case {
        PrintDialogDescriptor dialog;
        Criteria criteria;
        QString where; // between the select text and the order
        db::Params params;
    };
    const PrintDialogDescriptor qa2 = printQA2Dialog();
    const PrintDialogDescriptor packScan = printPackScanDialog();
    const PrintDialogDescriptor pa = printPackingAdviceDialog();
    // Their selects are fixed text.
    const auto selectOf = [&](const PrintDialogDescriptor& d) { return d.select(d, {}, dialect).sql; };
    // Each family filters on its own columns. QA2 uses A.SHIP_NO, C.CUST_PART_NO and
    // B.CREATE_DATE. Pack scan uses a.cust_pl_no, A.CUST_PART_NO and C.CREATE_DATE. Packing advice
    // uses A.CREATE_DATE for the range. The range binds from at 00:00:00 with ">" and to at
    // 23:59:59 with "<=". For 1 to 30 November, a row stamped exactly at midnight on 1 November is
    // excluded.
    const Case cases[] = {
        {qa2, {{"", ""}, false, from, to}, "", {}},
        {qa2, {{ship, ""}, false, from, to}, "AND A.SHIP_NO = ? ", {ship}},
        {qa2, {{"", part}, false, from, to}, "AND C.CUST_PART_NO = ? ", {part}},
        {qa2, {{ship, part}, true, from, to},
         "AND A.SHIP_NO = ? AND C.CUST_PART_NO = ?  AND B.CREATE_DATE > ? AND B.CREATE_DATE <= ? ", {ship, part, fromStamp, toStamp}},
        {packScan, {{"", ""}, false, from, to}, "", {}},
        {packScan, {{ship, ""}, false, from, to}, "AND a.cust_pl_no = ? ", {ship}},
        {packScan, {{"", part}, false, from, to}, "AND A.CUST_PART_NO = ? ", {part}},
        {packScan, {{"", ""}, true, from, to}, " AND C.CREATE_DATE > ? AND C.CREATE_DATE <= ? ", {fromStamp, toStamp}},
        {pa, {{"", ""}, false, from, to}, "", {}},
        {pa, {{ship, ""}, false, from, to}, "AND A.SHIP_NO = ? ", {ship}},
        {pa, {{"", part}, false, from, to}, " AND C.CUST_PART_NO = ? ", {part}},
        // Blanks count and go in as typed.
        {pa, {{" ", part}, true, from, to},
         "AND A.SHIP_NO = ?  AND C.CUST_PART_NO = ?  AND A.CREATE_DATE > ? AND A.CREATE_DATE <= ? ", {" ", part, fromStamp, toStamp}},
    };
    // The ORDER BY clauses are indexed by family: 0 for QA2, 1 for pack scan, 2 for packing
    // advice. Pack scan orders by the customer picking list number.
    const QString orders[] = {QStringLiteral("ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID "),
                              QStringLiteral("ORDER BY A.cust_pl_no, c.OUTER_BOX, c.ID "),
                              QStringLiteral("ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID ")};
    for (const Case& c : cases) {
        const db::BoundStatement q = composeQuery(c.dialog, c.criteria, dialect);
        // The family is picked from the window name. Any window other than the first two falls to
        // index 2.
        const int family = c.dialog.window == QStringLiteral("frmPrintQA2") ? 0 : c.dialog.window == QStringLiteral("frmPrintPackScan") ? 1 : 2;
        // The exact comparison also pins the double blanks left between some fragments.
        EXPECT_EQ(q.sql, selectOf(c.dialog) + c.where + orders[family]) << c.dialog.window.toStdString();
        EXPECT_EQ(q.params, c.params) << c.dialog.window.toStdString() << " " << c.where.toStdString();
        // No typed value reaches the statement's text.
        EXPECT_FALSE(q.sql.contains(ship));
    }
    // The selects end in their WHERE 1=1 stubs, with trailing blanks that differ per family. Every
    // fragment therefore starts with AND.
    EXPECT_TRUE(selectOf(qa2).endsWith(QStringLiteral("WHERE 1=1  ")));
    EXPECT_TRUE(selectOf(packScan).endsWith(QStringLiteral("where 1 = 1 ")));
    EXPECT_TRUE(selectOf(pa).endsWith(QStringLiteral("WHERE 1=1 ")));
}

TEST_F(ShipmentDialogs, CriteriaSelectTheShipmentsThePartsSay)
{
    // The fixture shipment's packing advice was created on 10 November and its QA2 rows saved on
    // 18 November. The second shipment's dates are all on 2 December.
    test::addShipmentDocuments(t.db());
    addSecondShipment(t.db());
    const QDate nov1(2015, 11, 1);
    const QDate nov30(2015, 11, 30);
    const QDate dec1(2015, 12, 1);
    const QDate dec31(2015, 12, 31);
    // The printed list is compared in order, so each case also checks the page order, which
    // follows ship number.
    struct Case {
        const char* dialog;
        QString ship;
        QString part;
        QDate from;
        QDate to;
        QStringList printed; // ship numbers, in page order; empty: no data
    };
    // Packing advices were created on 10 November and 2 December; the QA2
    // rows were saved on 18 November and 2 December.
    const Case cases[] = {
        {"frmPrintPackingAdvice", {}, {}, {}, {}, {kShip(), kShip2}},
        {"frmPrintPackingAdvice", kShip2, {}, {}, {}, {kShip2}},
        {"frmPrintPackingAdvice", {}, kPart2, {}, {}, {kShip2}},
        {"frmPrintPackingAdvice", kShip(), kPart2, {}, {}, {}},
        {"frmPrintPackingAdvice", {}, {}, nov1, nov30, {kShip()}},
        {"frmPrintPackingAdvice", {}, {}, QDate(2015, 11, 11), nov30, {}}, // by creation, not by ship date
        {"frmPrintPackingAdvice", {}, {}, dec1, dec31, {kShip2}},
        {"frmPrintQA2", {}, {}, {}, {}, {kShip(), kShip2, kShip3}},
        {"frmPrintQA2", kShip(), {}, {}, {}, {kShip()}},
        {"frmPrintQA2", {}, kPart2, {}, {}, {kShip2}},
        {"frmPrintQA2", {}, {}, nov1, nov30, {kShip()}},
        {"frmPrintQA2", {}, {}, dec1, dec31, {kShip2, kShip3}},
        // Only picking lists with a packing advice by picking list.
        {"frmPrintPackScan", {}, {}, {}, {}, {kShip(), kShip2}},
        {"frmPrintPackScan", kShip2, {}, {}, {}, {kShip2}},
        {"frmPrintPackScan", {}, kPart2, {}, {}, {kShip2}},
        {"frmPrintPackScan", {}, {}, nov1, nov30, {kShip()}},
        {"frmPrintPackScan", kShip3, {}, {}, {}, {}},
    };
    // Each case builds a new dialog and clears the earlier previews and messages, so every
    // expectation sees only that case's click.
    for (const Case& c : cases) {
        const QString window = QString::fromLatin1(c.dialog);
        // Unlike the statement test, the descriptor is chosen from the window name, which keeps
        // the case table plain text.
        PrintDialogDescriptor d = window == QStringLiteral("frmPrintQA2")        ? printQA2Dialog()
                                  : window == QStringLiteral("frmPrintPackScan") ? printPackScanDialog()
                                                                                 : printPackingAdviceDialog();
        PrintDialog dialog(t.ctx(), d);
        output.previews.clear();
        t.messages().clear();
        // Every case previews (index 0). Printing and exporting are covered elsewhere.
        click(dialog, 0, c.ship, c.part, c.from, c.to);
        // The label names the window, the criteria and the start date, so a failure says which
        // case broke.
        const std::string label = (window + QStringLiteral(" ") + c.ship + QStringLiteral("/") + c.part + QStringLiteral(" ")
                                   + c.from.toString(Qt::ISODate))
                                      .toStdString();
        // With no rows, no document is previewed and exactly one message is shown. Its text ends
        // in a blank.
        if (c.printed.isEmpty()) {
            EXPECT_TRUE(output.previews.isEmpty()) << label;
            EXPECT_EQ(t.messages().texts(), QStringList{QStringLiteral("No data is available to print. ")}) << label;
            continue;
        }
        // A preview with several shipments is still one document, with each shipment on its own
        // pages.
        ASSERT_EQ(output.previews.size(), 1) << label;
        const reporting::Document& doc = output.previews.front();
        // A ship number is taken from each "SHIP ID: " line after its 9 characters. A number
        // repeated on later pages counts once, keeping the order of first sight.
        QStringList printed;
        for (const reporting::Page& page : doc.pages)
            for (const QString& line : page.lines())
                if (line.startsWith(QStringLiteral("SHIP ID: ")) && !printed.contains(line.mid(9)))
                    printed << line.mid(9);
        EXPECT_EQ(printed, c.printed) << label;
        // A successful preview shows no message at all.
        EXPECT_TRUE(t.messages().shown.isEmpty()) << label;
    }
}

// A pack scan detail row saved under the invoice number, not the ship number, still prints with
// the shipment. The dialog matches it through the picking list's invoice.
TEST_F(ShipmentDialogs, PackScanPrintsRowsSavedUnderTheInvoiceAsTheCustomerPickingList)
{
    // The fixture's packed picking list links kShip to kInvoice, so the row inserted below belongs
    // to kShip's picking list.
    test::addShipmentDocuments(t.db());
    // The non-B2B pack scan saved box 3 under the invoice number.
    t.db().exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                               "VALUES (?, 3, 'IB3000000001A', 'LOTC000003', 150, 'OP3', ?)"),
                {test::kInvoice(), QDateTime(QDate(2015, 11, 19), QTime(9, 0))});
    // The ship criterion is matched against the picking list's cust_pl_no, which is kShip.
    PrintDialog dialog(t.ctx(), printPackScanDialog());
    click(dialog, 0, kShip());
    ASSERT_EQ(output.previews.size(), 1);
    const reporting::Document& doc = output.previews.front();
    // The invoice row adds a third outer box to the same single page rather than a page of its
    // own.
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList lines = doc.pages[0].lines();
    // The picking list's order data, one shipment of three boxes.
    EXPECT_TRUE(lines.contains(QStringLiteral("SALES ORDER: SO-PL-5512 DEVICE TYPE: QX-2209 SOIC8")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SHIP TO: QUARN PL SHIP TO")));
    // Both dates come from the picking list (9 and 26 November) and print as dd/MM/yyyy.
    EXPECT_TRUE(lines.contains(QStringLiteral("DATE: 09/11/2015 SHIP DATE: 26/11/2015")));
    // 2150 is the fixture's 2000 scanned pieces plus the 150 of the inserted row.
    EXPECT_TRUE(lines.contains(QStringLiteral("CUST PO NO: PO-PL-1 TOTAL SCAN QTY: 2150")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3 IB3000000001A LOTC000003 150 OP3")));
    // OP3, who scanned the row inserted here with the latest time stamp, is named as witness.
    EXPECT_TRUE(lines.contains(QStringLiteral("The outer  cartons of this shipment has been packed and sealed as witnessed by OP3 on ")));
    // The error log is the customer picking list number's only.
    EXPECT_TRUE(doc.text().contains(QStringLiteral("Overpack!")));
    // "Other key" never appears, so error log rows of other keys are left out.
    EXPECT_FALSE(doc.text().contains(QStringLiteral("Other key")));
}

// For each dialog, this previews, prints and exports, then checks the PDF text against the
// fixture's values.
TEST_F(ShipmentDialogs, EachDialogPreviewsPrintsAndExportsItsReportAsPdf)
{
    test::addShipmentDocuments(t.db());
    // The packing advice prints today's date after "Print Date & Time :", so the expected text is
    // built at run time.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Pack scan shares the QA2 file name and title. Traced through the expectations: a lot equal
    // to the previous line's prints as '', a VW saved as 1.5 prints as 1.50, and "<EU> & CO"
    // survives unescaped in the PDF.
    const struct {
        PrintDialogDescriptor dialog;
        const char* pdf;
        const char* title;
        QStringList texts;
    } cases[] = {
        {printPackingAdviceDialog(), "PackingAdvice.pdf", "Packing Advice",
         {"Packing Instruction", "Print Date & Time :" + today, "Page :1 of 1", "SHIP ID:", "SR15110012345678",
          "INVOICE#:", "INV151100042", "SHIP TO: QUARN <EU> & CO", "LINE: 10", "DATE: 10/11/2015 08:15:00 AM",
          "SHIP DATE: 25/11/2015", "SALES ORDER: SO-7781", "CURRENCY: USD", "CUST PART NO: CP-4410",
          "DEVICE TYPE: QX-2209 SOIC8", "CUST PO NO: PO-99812", "TOTAL ORDER QTY: 5000",
          "INNER CTNS", "LOT NO", "LOC.", "NET WGHT", "GROSS WGHT",
          "1 1 2 LOTA000001 500 FG-01", "3 4 '' 500 FG-01", "5 6 1 LOTB000002 250 FG-02",
          "2 1 3 '' 400 FG-02", "4 5 LOTC000003 350 UNKNOWN", "BOX DIMENSION VW",
          "1 CTN-A - 40 X 30 X 20 cm 4.80", "1 CTN-B - 30 X 20 X 15 cm 1.50", "PREPARED BY: CLERK", "QA1 SCAN BY:",
          "PACKED BY:", "INVOICING BY:"}},
        {printQA2Dialog(), "QA2.pdf", "QA2 Buy Off",
         {"QA2 Buy Off Report", "SR15110012345678", "SALES ORDER: SO-7781", "CUST PART NO: CP-4410",
          "TOTAL SCAN QTY: 2000", "1 IB1000000001A LOTA000001 500 OP1", "2 IB2000000001A LOTB000002 400 OP1",
          "witnessed by OP1 on", "18/11/2015 03:04:05 PM", "ERROR LOG", "18/11/2015 14:50:12 1 Invalid Box ID! OP1",
          "18/11/2015 15:01:30 2 Overpack! OP1"}},
        {printPackScanDialog(), "QA2.pdf", "QA2 Buy Off",
         {"QA2 Buy Off Report", "SR15110012345678", "SALES ORDER: SO-PL-5512", "CUST PART NO: CP-4410",
          "CUST PO NO: PO-PL-1", "TOTAL SCAN QTY: 2000", "IB2000000002A LOTC000003 350 OP1", "witnessed by OP1 on",
          "18/11/2015 15:01:30 2 Overpack! OP1"}},
    };
    // One dialog per case serves all three clicks, and the outputs and messages are cleared first.
    for (const auto& c : cases) {
        const std::string window = c.dialog.window.toStdString();
        output.previews.clear();
        output.prints.clear();
        t.messages().clear();
        PrintDialog dialog(t.ctx(), c.dialog);
        // Preview, then print. Each must add exactly one document.
        click(dialog, 0);
        click(dialog, 1);
        ASSERT_EQ(output.previews.size(), 1) << window;
        ASSERT_EQ(output.prints.size(), 1) << window;
        // The preview and the print carry the same title, "Packing Advice" or "QA2 Buy Off".
        EXPECT_EQ(output.previews[0].title, QString::fromLatin1(c.title)) << window;
        // The two are laid out apart: the clock may tick between them.
        static const QRegularExpression stamp(QStringLiteral("(Print Date[^:]*:\\s*)[^\\n]*"));
        // The pattern keeps the "Print Date...:" prefix through capture group 1 and replaces the
        // rest of that line with "<now>". The two texts then compare equal whatever time each was
        // laid out at.
        EXPECT_EQ(output.previews[0].text().replace(stamp, QStringLiteral("\\1<now>")),
                  output.prints[0].text().replace(stamp, QStringLiteral("\\1<now>")))
            << window;
        // An earlier case or run may have left a PDF of the same name, so it is removed to make
        // sure the text read below comes from this export.
        QFile::remove(exportPath(QString::fromLatin1(c.pdf)));
        click(dialog, 2);
        // A successful export shows exactly one message, the export-created text for that file
        // name.
        EXPECT_EQ(t.messages().texts(), QStringList{exportCreatedMessage(t.ctx(), QString::fromLatin1(c.pdf))}) << window;
        const QString text = test::pdfText(exportPath(QString::fromLatin1(c.pdf)));
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << window << ": " << expected.toStdString() << "\n" << text.toStdString();
        // The fixture fits one page, matching "Page :1 of 1", so no continuation marker appears.
        EXPECT_FALSE(text.contains(QStringLiteral("CONTINUE NEXT PAGE"))) << window;
        EXPECT_FALSE(text.contains(QStringLiteral("Other key"))) << window;
    }
}

// The export is repeated as Excel, Tiff and HTML for the packing advice and QA2 dialogs. Each file
// is then opened to check that it carries report content.
TEST_F(ShipmentDialogs, OtherExportTypesOfBothReportFamilies)
{
    test::addShipmentDocuments(t.db());
    for (const PrintDialogDescriptor& d : {printPackingAdviceDialog(), printQA2Dialog()}) {
        PrintDialog dialog(t.ctx(), d);
        // The export type is chosen through the dialog's combo box, as a user would do it.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cboExportType"));
        for (const char* type : {"Excel", "Tiff", "HTML"}) {
            types->setCurrentText(QString::fromLatin1(type));
            t.messages().clear();
            click(dialog, 2);
            // The expected file name is built from the descriptor's export base and the type
            // parsed from the combo text. The dereference expects each of the three texts to
            // parse.
            const QString file = reporting::exportFileName(d.exportBase, *reporting::exportTypeFromText(types->currentText()));
            EXPECT_EQ(t.messages().texts(), QStringList{exportCreatedMessage(t.ctx(), file)}) << type;
        }
        const QString base = exportPath(d.exportBase);
        // The one-page fixture gives a one-page TIFF.
        EXPECT_EQ(test::tiffPageCount(base + QStringLiteral(".tiff")), 1);
        // Excel text is read from the workbook's shared strings. There XML escapes "QUARN <EU> &
        // CO" as &lt;EU&gt; and &amp;.
        const QString strings =
            QString::fromUtf8(test::zipEntries(base + QStringLiteral(".xlsx")).value(QStringLiteral("xl/sharedStrings.xml")));
        EXPECT_TRUE(strings.contains(QStringLiteral("LOTC000003"))) << d.window.toStdString();
        EXPECT_TRUE(strings.contains(QStringLiteral("QUARN &lt;EU&gt; &amp; CO"))) << d.window.toStdString();
        QFile html(base + QStringLiteral(".html"));
        // The HTML file must exist after its export. ASSERT stops this test if it does not.
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(QStringLiteral("LOTC000003"))) << d.window.toStdString();
    }
}

// The windows are created through the registry that the reports module fills, as the menu does.
TEST_F(ShipmentDialogs, WindowsCarryTheirNamesCaptionsAndControls)
{
    WindowRegistry registry;
    test::reportsModule().windows(registry);
    using widgets::twipsToPixels;
    // Positions are in twips. The part box sits 360 twips below the ship box: for QA2 the boxes
    // are at top 240 and 600, left 1800.
    const struct {
        const char* window;
        const char* caption;
        const char* ship;
        const char* part;
        int boxLeft;
        int firstTop;
        const char* rangeCaption;
    } cases[] = {
        {"frmPrintQA2", "QEL VESK - PRINT QA2", "txtshipno", "txtPtno", 1800, 240, "COMPLETION DATE:"},
        {"frmPrintPackScan", "QEL VESK - PRINT PACK SCAN", "txtshipno", "txtPtno", 1800, 240, "COMPLETION DATE:"},
        {"frmPrintPackingAdvice", "QEL VESK - PRINT PACKING ADVICE", "txtship", "txtptno", 1440, 360, "CREATE DATE:"},
    };
    for (const auto& c : cases) {
        const QString window = QString::fromLatin1(c.window);
        ASSERT_TRUE(registry.has(window)) << c.window;
        // The test owns the created window and deletes it at the end of each iteration.
        std::unique_ptr<QWidget> w(registry.create(window, t.ctx()));
        // Each registered name must yield a PrintDialog, or the casts and checks below cannot run.
        auto* dialog = dynamic_cast<PrintDialog*>(w.get());
        ASSERT_NE(dialog, nullptr) << c.window;
        EXPECT_EQ(dialog->objectName(), window);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        // All three dialogs share one size of 7410 by 3720 twips.
        EXPECT_EQ(dialog->size(), widgets::twipsSize(7410, 3720));
        // Object names match exactly, including case. This is why the packing advice dialog's
        // boxes are txtship and txtptno, while the other two use txtshipno and txtPtno.
        auto* ship = dialog->findChild<QLineEdit*>(QString::fromLatin1(c.ship));
        auto* part = dialog->findChild<QLineEdit*>(QString::fromLatin1(c.part));
        ASSERT_TRUE(ship && part) << c.window;
        EXPECT_EQ(ship->x(), twipsToPixels(c.boxLeft)) << c.window;
        EXPECT_EQ(ship->y(), twipsToPixels(c.firstTop)) << c.window;
        EXPECT_EQ(part->y(), twipsToPixels(c.firstTop + 360)) << c.window;
        EXPECT_TRUE(ship->text().isEmpty() && part->text().isEmpty());
        // Both date pickers keep the indexed names "dtpShipDate(2)" and "(3)".
        EXPECT_NE(dialog->findChild<widgets::DatePicker*>(QStringLiteral("dtpShipDate(2)")), nullptr) << c.window;
        EXPECT_NE(dialog->findChild<widgets::DatePicker*>(QStringLiteral("dtpShipDate(3)")), nullptr) << c.window;
        // Flat output starts unchecked, and PDF is the default export type.
        EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("chkFlat"))->isChecked());
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cboExportType"))->currentText(), QStringLiteral("PDF"));
        // Only the range caption differs between the families: COMPLETION DATE for QA2 and pack
        // scan, CREATE DATE for packing advice.
        QStringList labels;
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.rangeCaption))) << c.window;
    }
}

// The menu checks rights when an item is run, not when it is enabled. It opens QA2 modally and
// pack scan as a free window.
TEST_F(ShipmentDialogs, ReportsMenuOpensTheDialogsAfterTheirRightsChecks)
{
    WindowRegistry registry;
    const Module m = test::reportsModule();
    m.windows(registry);
    // The main window opens its windows from the same registry and the module's menu items.
    frmMain main(t.ctx(), registry, m.menuItems);
    // Every right but Print Packing Advice (index 3).
    t.signInAs(QStringLiteral("clerk"), QStringLiteral("True,True,True,False,True,True,True"));
    // All three items stay enabled even for a user missing a right, so the refusal below comes
    // from running the command.
    for (const char* item : {"mnuReportsPackingAdvice", "mnuReportsQA2", "mnuPackScan"})
        EXPECT_TRUE(main.menuAction(QString::fromLatin1(item))->isEnabled()) << item;

    // Without the right, running the item shows only the refusal text and opens no instance.
    main.runCommand(QStringLiteral("mnuReportsPackingAdvice"));
    EXPECT_EQ(t.messages().texts(), QStringList{widgets::messageAsShown(rights::refusalText())});
    EXPECT_EQ(main.openInstance(QStringLiteral("frmPrintPackingAdvice")), nullptr);

    // QA2 (index 4) opens modally; close it from inside its loop.
    t.messages().clear();
    QString shown;
    bool modal = false;
    // The zero timer is queued before runCommand because the modal loop blocks until the dialog
    // closes. The timer fires inside that loop, records the dialog and closes it, which lets
    // runCommand return.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->objectName();
            modal = w->isModal();
            w->close();
        }
    });
    main.runCommand(QStringLiteral("mnuReportsQA2"));
    // The modal dialog is the QA2 print window, found through activeModalWidget.
    EXPECT_EQ(shown, QStringLiteral("frmPrintQA2"));
    EXPECT_TRUE(modal);
    // Opening QA2 with its right shows no message.
    EXPECT_TRUE(t.messages().shown.isEmpty());

    // Pack Scan: no right needed, a window of its own beside the main window.
    t.signInAs(QStringLiteral("none"), QStringLiteral("False,False,False,False,False,False,False"));
    // With every right false, pack scan still opens.
    main.runCommand(QStringLiteral("mnuPackScan"));
    // openInstance returns the open pack scan window. Unlike the refused packing advice case, it
    // is not null.
    QWidget* packScan = main.openInstance(QStringLiteral("frmPrintPackScan"));
    ASSERT_NE(packScan, nullptr);
    EXPECT_TRUE(packScan->isVisible());
    EXPECT_TRUE(packScan->isWindow());
    EXPECT_FALSE(packScan->isModal());
    // With no parent widget, the pack scan dialog is a top-level window beside the main window.
    EXPECT_EQ(packScan->parentWidget(), nullptr);
    packScan->close();
    // Processing events lets the close finish before the check that no message appeared.
    QApplication::processEvents();
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

} // namespace

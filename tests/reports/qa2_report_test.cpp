// The QA2 buy-off report with its error-log subreport.
#include "platform/errors.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "platform/reporting/render.h"
#include "qa2_fixture.h"
#include "reports/print_dialog.h"
#include "reports/qa2_report.h"
#include "support/report_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;
using vesk::test::kShip;

namespace {

// Each test starts from the test database held in `t`, adds its own shipments and error rows
// through the fixture helpers, then runs a fresh QA2 report over them.
class Qa2Report : public ::testing::Test {
protected:
    // Runs the QA2 report over the shipments; `ship` empty for all.
    bool run(reports::QA2& report, const QString& ship = QString())
    {
        // The filter goes between qa2Select() and qa2Order(), so the order clause stays last; the
        // ship number is bound as a parameter rather than spliced into the text, which is why a
        // quote in it needs no escaping.
        QString sql = test::qa2Select(t.db().dialect());
        db::Params params;
        if (!ship.isEmpty()) {
            sql += QStringLiteral("AND A.SHIP_NO = ? ");
            params << ship;
        }
        report.setRecordSource(sql + test::qa2Order(), params);
        // run returns false and shows a message when the query yields no rows, and throws DbError
        // when the statement lacks a field the report reads (both shown in
        // QueryWithoutAFieldFailsAndEmptyResultSaysSo).
        return report.run(t.db(), t.ctx().messages);
    }

    // The lines of the detail table on a page: the texts between the column
    // heads and the witness statement.
    static QStringList tableRows(const Page& page)
    {
        const QStringList lines = page.lines();
        QStringList rows;
        bool in = false;
        for (const QString& l : lines) {
            // Checked before anything is collected, so the witness statement and every line after
            // it, including the whole error log, stay out of the list.
            if (l.startsWith(QStringLiteral("The outer")))
                break;
            if (in)
                rows << l;
            // The flag is raised only after the collecting step, so the column-head line itself is
            // left out and collection starts with the line below it; if the head never appears the
            // result is empty.
            if (l == QStringLiteral("OUTER BOX BOX ID LOT NO QTY SCAN BY"))
                in = true;
        }
        return rows;
    }

    test::TestDb t;
};

TEST_F(Qa2Report, ShipmentPrintsHeaderRowsWitnessAndErrorLog)
{
    test::addFixtureShipment(t.db());
    reports::QA2 report;
    // With no ship number every shipment in the database is printed; the fixture holds only one.
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();
    EXPECT_EQ(doc.title, QStringLiteral("QA2 Buy Off"));
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList lines = doc.pages[0].lines();
    // The print date is the day the report runs, so the expectation is built from today's date
    // rather than a fixed value.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QStringList expectedHead{
        QStringLiteral("QA2 Buy Off Report"),
        QStringLiteral("Print Date  : ") + today,
    };
    EXPECT_EQ(lines.mid(0, 2), expectedHead);
    // Only the label is checked, because the seconds of the print time can change between the run
    // and this check.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Print Time  : ")));
    const QStringList expectedHeader{
        QStringLiteral("SHIP ID: SR15110012345678"), // the barcode's caption beside its label
        QStringLiteral("INVOICE#: INV151100042"),
        QStringLiteral("SHIP TO: QUARN <EU> & CO"),
        QStringLiteral("LINE: 10"),
        QStringLiteral("DATE: 10/11/2015 SHIP DATE: 25/11/2015"),
        QStringLiteral("SALES ORDER: SO-7781 DEVICE TYPE: QX-2209 SOIC8"),
        QStringLiteral("CUST PART NO: CP-4410 TOTAL ORDER QTY: 5000"),
        QStringLiteral("CUST PO NO: PO-99812 TOTAL SCAN QTY: 2000"),
        QStringLiteral("OUTER BOX BOX ID LOT NO QTY SCAN BY"),
    };
    // The header block starts at index 3, after the title, print date and print time; TOTAL SCAN
    // QTY is the sum of the five scan rows, 500 + 500 + 250 + 400 + 350 = 2000, while TOTAL ORDER
    // QTY comes from the packing advice.
    EXPECT_EQ(lines.mid(3, expectedHeader.size()), expectedHeader);
    // The outer box prints on the first row of each box only.
    EXPECT_EQ(tableRows(doc.pages[0]), (QStringList{
                                           QStringLiteral("1 IB1000000001A LOTA000001 500 OP1"),
                                           QStringLiteral("IB1000000002A LOTA000001 500 OP1"),
                                           QStringLiteral("IB1000000003A LOTB000002 250 OP1"),
                                           QStringLiteral("2 IB2000000001A LOTB000002 400 OP1"),
                                           QStringLiteral("IB2000000002A LOTC000003 350 OP1"),
                                       }));
    // The tail is taken from the witness statement on; its time prints in 12-hour form (15:04:05
    // as 03:04:05 PM), while the error log below prints 24-hour times.
    const QStringList tail = lines.mid(lines.indexOf(QStringLiteral(
        "The outer  cartons of this shipment has been packed and sealed as witnessed by OP1 on")));
    EXPECT_EQ(tail, (QStringList{
                        QStringLiteral("The outer  cartons of this shipment has been packed and sealed as witnessed by OP1 on"),
                        QStringLiteral("18/11/2015 03:04:05 PM (date/time) before proceeding to pack the subsequent shipment cartons."),
                        QStringLiteral("ERROR LOG"),
                        QStringLiteral("OUTER BOX"),
                        QStringLiteral("DATE MESSAGE USER"),
                        QStringLiteral("18/11/2015 14:50:12 1 Invalid Box ID! OP1"),
                        QStringLiteral("18/11/2015 15:01:30 2 Overpack! OP1"),
                    }));
    // The third error row carries the invoice number in its SHIP_NO column, so the error subreport
    // must match on the ship number alone to leave it out.
    EXPECT_FALSE(doc.text().contains(QStringLiteral("Other key")));
    // A successful run shows no message at all.
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(Qa2Report, EveryRowIsBoxedAndTheBarcodesCarryBars)
{
    test::addFixtureShipment(t.db());
    reports::QA2 report;
    ASSERT_TRUE(run(report));
    const Page& page = report.document().pages[0];
    int rowRules = 0;
    int barcodes = 0;
    // Page items carry page coordinates, so a rule drawn from section x 90 appears at 450 with a
    // width of 10710 - 90 = 10620.
    for (const PageItem& it : page.items) {
        // The rule under each detail row runs from 90 to 10710 (page x 450 to 11070).
        if (it.kind == PageItem::Kind::Line && it.height == 0 && it.x == 450 && it.width == 10620)
            ++rowRules;
        if (it.kind == PageItem::Kind::Barcode) {
            ++barcodes;
            EXPECT_FALSE(it.bars.isEmpty()) << it.text.toStdString();
        }
    }
    // One rule per detail row, and the fixture has five rows.
    EXPECT_EQ(rowRules, 5);
    // Each barcode must also have bars drawn; a caption alone would pass the count but fail the
    // check above.
    EXPECT_EQ(barcodes, 2);
}

TEST_F(Qa2Report, EachShipmentStartsANewPageWithItsOwnBoxesAndErrors)
{
    // Both shipments begin with outer box 1.
    test::addFixtureShipment(t.db());
    // The second shipment also starts at outer box 1, so a box-change test that ignored the ship
    // number would drop its "1".
    const QDateTime when(QDate(2015, 11, 19), QTime(9, 0));
    test::addShipment(t.db(), QStringLiteral("SR15110099999999"), QStringLiteral("INV151100043"),
                      {{1, QStringLiteral("IB9"), QStringLiteral("LOTZ000009"), 100, QStringLiteral("OP2"), when}});
    test::addError(t.db(), QStringLiteral("SR15110099999999"), QStringLiteral("1"), QStringLiteral("Quantity not match!"), when,
                   QStringLiteral("OP2"));
    reports::QA2 report;
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();
    // One page per shipment: the second ship number forces a new page even though the outer box
    // does not change.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(tableRows(doc.pages[1]), QStringList{QStringLiteral("1 IB9 LOTZ000009 100 OP2")});
    const QString first = doc.pages[0].text();
    const QString second = doc.pages[1].text();
    EXPECT_TRUE(second.contains(QStringLiteral("TOTAL SCAN QTY: 100")));
    EXPECT_TRUE(second.contains(QStringLiteral("Quantity not match!")));
    // Each page's error log holds only its own shipment's errors, in both directions.
    EXPECT_FALSE(second.contains(QStringLiteral("Overpack!")));
    EXPECT_FALSE(first.contains(QStringLiteral("Quantity not match!")));
    EXPECT_TRUE(second.contains(QStringLiteral("witnessed by OP2 on")));
}

TEST_F(Qa2Report, OuterBoxPrintsAgainWhenItsRowsAreSplit)
{
    const QDateTime when(QDate(2015, 11, 18), QTime(10, 0));
    test::addShipment(t.db(), kShip(), QStringLiteral("INV1"),
                      {{1, QStringLiteral("B1"), QStringLiteral("L1"), 1, QStringLiteral("OP1"), when},
                       {2, QStringLiteral("B2"), QStringLiteral("L1"), 1, QStringLiteral("OP1"), when},
                       {1, QStringLiteral("B3"), QStringLiteral("L1"), 1, QStringLiteral("OP1"), when}});
    reports::QA2 report;
    // The default order is replaced so the rows come out interleaved as boxes 1, 2, 1; the outer
    // box then prints on every row whose box differs from the row before, not once per box.
    report.setRecordSource(test::qa2Select(t.db().dialect()) + QStringLiteral("ORDER BY B.ID"));
    ASSERT_TRUE(report.run(t.db(), t.ctx().messages));
    EXPECT_EQ(tableRows(report.document().pages[0]),
              (QStringList{QStringLiteral("1 B1 L1 1 OP1"), QStringLiteral("2 B2 L1 1 OP1"), QStringLiteral("1 B3 L1 1 OP1")}));
}

// The preview lays a report out again for another printer's paper: its
// first row's outer box prints again, though the last row had the same.
TEST_F(Qa2Report, AReportLaidOutAgainPrintsItsFirstOuterBoxAgain)
{
    const QDateTime when(QDate(2015, 11, 18), QTime(10, 0));
    test::addShipment(t.db(), kShip(), QStringLiteral("INV1"),
                      {{1, QStringLiteral("B1"), QStringLiteral("L1"), 1, QStringLiteral("OP1"), when},
                       {1, QStringLiteral("B2"), QStringLiteral("L1"), 1, QStringLiteral("OP1"), when}});
    reports::QA2 report;
    // Both runs must print the outer box on the first row; if the last row's box carried over from
    // run 0, B1 would print without its "1" on run 1.
    const QStringList expected{QStringLiteral("1 B1 L1 1 OP1"), QStringLiteral("B2 L1 1 OP1")};
    for (int run = 0; run < 2; ++run) {
        // `this->` is needed because the loop counter `run` hides the member function.
        ASSERT_TRUE(this->run(report));
        EXPECT_EQ(tableRows(report.document().pages[0]), expected) << "run " << run;
    }
}

TEST_F(Qa2Report, LongShipmentRepeatsItsHeaderOnEveryPageAndKeepsEveryRowAndError)
{
    QList<test::ScanRow> rows;
    const QDateTime when(QDate(2015, 11, 18), QTime(15, 4, 5));
    // Ten rows per outer box: (i - 1) / 10 + 1 gives box 1 for i = 1..10 and box 7 for i = 70;
    // seventy rows of 10 give a scan total of 700, and the zero-padded box ids run IB0001 to
    // IB0070.
    for (int i = 1; i <= 70; ++i)
        rows.append({(i - 1) / 10 + 1, QStringLiteral("IB%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("LOT"), 10,
                     QStringLiteral("OP1"), when});
    test::addShipment(t.db(), kShip(), QStringLiteral("INV1"), rows);
    for (int i = 1; i <= 30; ++i)
        test::addError(t.db(), kShip(), QStringLiteral("1"), QStringLiteral("Error %1").arg(i, 2, 10, QLatin1Char('0')), when);
    reports::QA2 report;
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();
    // Seventy rows plus thirty errors cannot fit on fewer than three pages.
    ASSERT_GE(doc.pages.size(), 3);
    for (const Page& page : doc.pages) {
        const QString text = page.text();
        EXPECT_TRUE(text.contains(QStringLiteral("QA2 Buy Off Report")));
        // The page header, totals included, repeats on every page and not only on the first.
        EXPECT_TRUE(text.contains(QStringLiteral("TOTAL SCAN QTY: 700")));
    }
    const QString all = doc.text();
    for (int i = 1; i <= 70; ++i)
        EXPECT_EQ(all.count(QStringLiteral("IB%1").arg(i, 4, 10, QLatin1Char('0'))), 1) << i;
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(all.count(QStringLiteral("Error %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    // The error log runs over onto the last page, under the repeated header.
    EXPECT_TRUE(doc.pages.last().text().contains(QStringLiteral("Error 30")));
    // The last page holds only the error log's overflow, none of the detail rows.
    EXPECT_FALSE(doc.pages.last().text().contains(QStringLiteral("IB0070")));
}

TEST_F(Qa2Report, ShipNumberWithAQuotePrintsWithItsErrors)
{
    // The quote goes through both the main statement's bound filter and the error subreport's
    // lookup of this ship number.
    const QString ship = QStringLiteral("SR1511'OBRIEN");
    const QDateTime when(QDate(2015, 11, 18), QTime(10, 0));
    test::addShipment(t.db(), ship, QStringLiteral("INV1"), {{1, QStringLiteral("B1"), QStringLiteral("L1"), 5, QStringLiteral("OP1"), when}});
    test::addError(t.db(), ship, QStringLiteral("1"), QStringLiteral("Quoted ship"), when);
    reports::QA2 report;
    ASSERT_TRUE(run(report, ship));
    const QString text = report.document().text();
    EXPECT_TRUE(text.contains(ship)); // the barcode's caption, without bars
    // Finding the error shows the subreport also matched the quoted ship number.
    EXPECT_TRUE(text.contains(QStringLiteral("Quoted ship")));
}

TEST_F(Qa2Report, ShipDateSavedAsTextPrintsAsADate)
{
    const QDateTime when(QDate(2015, 11, 18), QTime(10, 0));
    // The defaulted QVariant argument lets the ship date be stored as text instead of a date.
    test::addShipment(t.db(), kShip(), QStringLiteral("INV1"), {{1, QStringLiteral("B1"), QStringLiteral("L1"), 5, QStringLiteral("OP1"), when}},
                      QStringLiteral("25-Nov-2015"));
    reports::QA2 report;
    ASSERT_TRUE(run(report));
    // The text date is read back as a date and printed in the same dd/MM/yyyy form as a stored
    // date.
    EXPECT_TRUE(report.document().pages[0].lines().contains(QStringLiteral("DATE: 10/11/2015 SHIP DATE: 25/11/2015")));
}

TEST_F(Qa2Report, QueryWithoutAFieldFailsAndEmptyResultSaysSo)
{
    test::addFixtureShipment(t.db());
    reports::QA2 missing;
    missing.setRecordSource(QStringLiteral("SELECT SHIP_NO, OUTER_BOX FROM tQA2_QA2_DETAILS"));
    // A statement missing the report's fields throws instead of returning false, and shows no
    // message.
    EXPECT_THROW(missing.run(t.db(), t.ctx().messages), DbError);
    EXPECT_TRUE(t.messages().shown.isEmpty());

    reports::QA2 empty;
    EXPECT_FALSE(run(empty, QStringLiteral("NO SUCH SHIP")));
    // The empty case shows exactly one message, trailing space included, and leaves the document
    // with no pages.
    EXPECT_EQ(t.messages().texts(), QStringList{QStringLiteral("No data is available to print. ")});
    EXPECT_TRUE(empty.document().pages.isEmpty());
}

// The preview window, printing to a PDF printer and the four exports.
TEST_F(Qa2Report, PreviewWindowShowsThePages)
{
    test::addFixtureShipment(t.db());
    reports::QA2 report;
    report.setRecordSource(test::qa2Select(t.db().dialect()) + test::qa2Order());
    QString title;
    int pages = -1;
    // previewReport blocks while its modal dialog is open, so a timer polling every 10 ms inspects
    // the dialog from inside that loop and then rejects it to let the call return.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped first so later ticks do not act on the dialog again while it closes.
        poll.stop();
        title = dialog->windowTitle();
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
            // Forces the preview to lay out the pages before they are counted.
            view->updatePreview();
            pages = view->pageCount();
        }
        dialog->reject();
    });
    poll.start();
    // Returns true even though the dialog was closed by rejecting it.
    ASSERT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
    EXPECT_EQ(title, QStringLiteral("QA2 Buy Off"));
    EXPECT_EQ(pages, 1);
}

TEST_F(Qa2Report, PrintsToAPdfPrinterAndExportsEveryFormat)
{
    test::addFixtureShipment(t.db());
    reports::QA2 report;
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();

    const QString printed = t.folder() + QStringLiteral("/printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printDocument(doc, printer);
    const QString text = test::pdfText(printed);
    // The ship id label and its value are checked apart, since the barcode's caption prints beside
    // the label rather than in one text with it.
    for (const char* expected : {"QA2 Buy Off Report", "SHIP ID:", "SR15110012345678", "INVOICE#:", "INV151100042",
                                 "SHIP TO: QUARN <EU> & CO", "LINE: 10", "DATE: 10/11/2015", "SHIP DATE: 25/11/2015",
                                 "SALES ORDER: SO-7781", "DEVICE TYPE: QX-2209 SOIC8", "CUST PART NO: CP-4410",
                                 "TOTAL ORDER QTY: 5000", "CUST PO NO: PO-99812", "TOTAL SCAN QTY: 2000",
                                 "1 IB1000000001A LOTA000001 500 OP1", "IB1000000002A LOTA000001 500 OP1",
                                 "IB1000000003A LOTB000002 250 OP1", "2 IB2000000001A LOTB000002 400 OP1",
                                 "IB2000000002A LOTC000003 350 OP1", "witnessed by OP1 on",
                                 "18/11/2015 03:04:05 PM (date/time) before proceeding", "ERROR LOG",
                                 "18/11/2015 14:50:12 1 Invalid Box ID! OP1", "18/11/2015 15:01:30 2 Overpack! OP1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();

    const QString folder = reports::exportFolder(t.ctx());
    const QString pdf = exportDocument(doc, ExportType::Pdf, folder, QStringLiteral("QA2"));
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("18/11/2015 15:01:30 2 Overpack! OP1")));
    const QString tiff = exportDocument(doc, ExportType::Tiff, folder, QStringLiteral("QA2"));
    EXPECT_EQ(test::tiffPageCount(tiff), 1);
    const QString xlsx = exportDocument(doc, ExportType::Excel, folder, QStringLiteral("QA2"));
    // The xlsx is a zip archive; its shared strings must hold the XML-escaped forms of <, > and &.
    const QString strings = QString::fromUtf8(test::zipEntries(xlsx).value(QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("IB2000000002A")));
    EXPECT_TRUE(strings.contains(QStringLiteral("QUARN &lt;EU&gt; &amp; CO")));
    const QString html = exportDocument(doc, ExportType::Html, folder, QStringLiteral("QA2"));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("QUARN &lt;EU&gt; &amp; CO")));
    EXPECT_TRUE(page.contains(QStringLiteral("Overpack!")));
    // The export folder ends up holding exactly the four files, each named from the base "QA2"
    // plus its format's extension.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("QA2.html"), QStringLiteral("QA2.pdf"), QStringLiteral("QA2.tiff"), QStringLiteral("QA2.xlsx")}));
}

} // namespace

// Exports of the page model: each writes a file that reads back.
#include "platform/errors.h"
#include "platform/reporting/barcode.h"
#include "platform/reporting/export.h"
#include "platform/reporting/render.h"
#include "support/file_size_limit.h"
#include "support/report_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vesk;
using namespace vesk::reporting;
using vesk::test::normalisedText;

namespace {

PageItem text(const QString& t, int x, int y, int w = 4000)
{
    PageItem it;
    it.text = t;
    it.x = x;
    it.y = y;
    it.width = w;
    it.height = 270;
    it.font.points = 9;
    return it;
}

// Two pages: texts (one that needs escaping, one with a ligature), a rule, a
// frame and a barcode.
Document sample()
{
    Document doc;
    doc.title = QStringLiteral("Sample <Report>");
    doc.setup.marginLeft = doc.setup.marginTop = 720;
    for (int p = 1; p <= 2; ++p) {
        Page page;
        page.items << text(QStringLiteral("PAGE %1 OF 2").arg(p), 720, 720);
        page.items << text(QStringLiteral("SHIP <A&B> \"fifty\""), 720, 1200);
        page.items << text(QStringLiteral("Office file"), 5000, 1200);
        PageItem rule;
        rule.kind = PageItem::Kind::Line;
        rule.x = 720;
        rule.y = 1500;
        rule.width = 9000;
        page.items << rule;
        PageItem frame;
        frame.kind = PageItem::Kind::Rectangle;
        frame.x = 720;
        frame.y = 1600;
        frame.width = 3000;
        frame.height = 600;
        page.items << frame;
        PageItem code;
        code.kind = PageItem::Kind::Barcode;
        code.text = QStringLiteral("SR1511001");
        code.bars = encodeBarcode(Symbology::Code39, code.text);
        code.font.points = 8;
        code.x = 720;
        code.y = 2400;
        code.width = 5580;
        code.height = 540;
        page.items << code;
        doc.pages << page;
    }
    return doc;
}

class ReportExport : public ::testing::Test {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("export")); }
    QTemporaryDir dir;
};

TEST_F(ReportExport, TypesAreTheListsTextsComparedExactly)
{
    EXPECT_EQ(exportTypeFromText(QStringLiteral("PDF")), ExportType::Pdf);
    EXPECT_EQ(exportTypeFromText(QStringLiteral("Excel")), ExportType::Excel);
    EXPECT_EQ(exportTypeFromText(QStringLiteral("Tiff")), ExportType::Tiff);
    EXPECT_EQ(exportTypeFromText(QStringLiteral("HTML")), ExportType::Html);
    for (const char* other : {"pdf", "EXCEL", "TIFF", "Html", "PDF ", "", "Word"})
        EXPECT_FALSE(exportTypeFromText(QString::fromLatin1(other)).has_value()) << other;
    EXPECT_EQ(exportFileName(QStringLiteral("QA2"), ExportType::Pdf), QStringLiteral("QA2.pdf"));
    EXPECT_EQ(exportFileName(QStringLiteral("QA2"), ExportType::Excel), QStringLiteral("QA2.xlsx"));
    EXPECT_EQ(exportFileName(QStringLiteral("QA2"), ExportType::Tiff), QStringLiteral("QA2.tiff"));
    EXPECT_EQ(exportFileName(QStringLiteral("QA2"), ExportType::Html), QStringLiteral("QA2.html"));
}

TEST_F(ReportExport, PdfHoldsEveryPageAndItsTexts)
{
    const QString path = exportDocument(sample(), ExportType::Pdf, folder(), QStringLiteral("Sample"));
    EXPECT_EQ(path, QDir(folder()).filePath(QStringLiteral("Sample.pdf")));
    EXPECT_EQ(test::pdfPageCount(path), 2);
    const QString text = test::pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("PAGE 1 OF 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("PAGE 2 OF 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("SHIP <A&B> \"fifty\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Office file")));
    EXPECT_TRUE(text.contains(QStringLiteral("SR1511001")));
}

TEST_F(ReportExport, TiffHasOnePagePerReportPage)
{
    const QString path = exportDocument(sample(), ExportType::Tiff, folder(), QStringLiteral("Sample"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("Sample.tiff")));
    EXPECT_EQ(test::tiffPageCount(path), 2);
    QImageReader reader(path);
    EXPECT_EQ(reader.imageCount(), 2);
    const QImage first = reader.read();
    ASSERT_FALSE(first.isNull());
    // Letter at 300 dots per inch.
    EXPECT_EQ(first.width(), 2550);
    EXPECT_EQ(first.height(), 3300);
    // The barcode's bars are black on the page (row through the bars).
    const QImage gray = first.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    const int y = (2400 + 100) * 300 / 1440;
    for (int x = 0; x < gray.width(); ++x)
        dark += qGray(gray.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

TEST_F(ReportExport, XlsxIsAWorkbookWithTheTexts)
{
    const QString path = exportDocument(sample(), ExportType::Excel, folder(), QStringLiteral("Sample"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("Sample.xlsx")));
    const QMap<QString, QByteArray> zip = test::zipEntries(path);
    ASSERT_TRUE(zip.contains(QStringLiteral("xl/workbook.xml")));
    ASSERT_TRUE(zip.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_TRUE(zip.contains(QStringLiteral("xl/sharedStrings.xml")));
    const QString strings = QString::fromUtf8(zip.value(QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("PAGE 2 OF 2")));
    EXPECT_TRUE(strings.contains(QStringLiteral("SHIP &lt;A&amp;B&gt;")));
    EXPECT_TRUE(strings.contains(QStringLiteral("SR1511001")));
    EXPECT_TRUE(QString::fromUtf8(zip.value(QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("Sample &lt;Report&gt;")));
    // The barcodes go in as pictures.
    EXPECT_TRUE(zip.contains(QStringLiteral("xl/media/image1.png")));
}

TEST_F(ReportExport, XlsxWritesNumbersAsNumbersInTheirFormat)
{
    Document doc;
    doc.title = QStringLiteral("Numbers");
    doc.numberFormats << QStringLiteral("#,##0.00") << QStringLiteral("0.00\" kg\"") << QStringLiteral("General");
    auto number = [&](const QString& shown, double value, const QString& format, int x, int y) {
        PageItem it = text(shown, x, y);
        it.number = value;
        it.numberFormat = static_cast<qint16>(doc.numberFormats.indexOf(format));
        return it;
    };
    Page page;
    page.items << text(QStringLiteral("NET WGHT"), 720, 720) << number(QStringLiteral("1,234.50"), 1234.5, QStringLiteral("#,##0.00"), 3000, 720)
               << number(QStringLiteral("4.80 kg"), 4.8, QStringLiteral("0.00\" kg\""), 6000, 720);
    page.items << text(QStringLiteral("007"), 720, 1000) << number(QStringLiteral("7"), 7, QStringLiteral("General"), 3000, 1000);
    doc.pages << page;
    const QString path = exportDocument(doc, ExportType::Excel, folder(), QStringLiteral("Numbers"));
    const QMap<QString, test::SheetCell> cells = test::sheetCells(path);
    ASSERT_EQ(cells.size(), 5);
    const struct {
        const char* ref;
        bool number;
        const char* value;
        const char* format;
    } expected[] = {
        {"A1", false, "NET WGHT", "General"},
        {"B1", true, "1234.5", "#,##0.00"},
        {"C1", true, "4.8", "0.00\" kg\""},
        {"A2", false, "007", "General"}, // digits in a text stay a text
        {"B2", true, "7", "General"},
    };
    for (const auto& e : expected) {
        const test::SheetCell c = cells.value(QString::fromLatin1(e.ref));
        EXPECT_EQ(c.number, e.number) << e.ref;
        EXPECT_EQ(c.value, QString::fromLatin1(e.value)) << e.ref;
        EXPECT_EQ(c.numberFormat, QString::fromLatin1(e.format)) << e.ref;
    }
}

TEST_F(ReportExport, XlsxPutsEdgesAFewTwipsApartInOneColumnUnlessALineHasBoth)
{
    Document doc;
    doc.title = QStringLiteral("Columns");
    Page page;
    // Headings, then values that start a little right of them (a right-
    // aligned value under a wider heading starts 90 twips right of it).
    page.items << text(QStringLiteral("CREATED"), 71, 720, 2000) << text(QStringLiteral("SHIP ID"), 2197, 720, 1600)
               << text(QStringLiteral("PREPARED BY"), 14940, 720, 1440);
    page.items << text(QStringLiteral("01/12/2026"), 90, 1000, 2000) << text(QStringLiteral("SR26120000000003"), 2160, 1000, 1700)
               << text(QStringLiteral("CLERK"), 15030, 1000, 1350);
    // Two texts of one line 60 twips apart keep a column each.
    page.items << text(QStringLiteral("A"), 5000, 1300, 60) << text(QStringLiteral("B"), 5060, 1300, 600);
    doc.pages << page;
    const QString path = exportDocument(doc, ExportType::Excel, folder(), QStringLiteral("Columns"));
    const QMap<QString, test::SheetCell> cells = test::sheetCells(path);
    const struct {
        const char* ref;
        const char* value;
    } expected[] = {
        {"A1", "CREATED"}, {"B1", "SHIP ID"}, {"E1", "PREPARED BY"},
        {"A2", "01/12/2026"}, {"B2", "SR26120000000003"}, {"E2", "CLERK"},
        {"C3", "A"}, {"D3", "B"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(cells.value(QString::fromLatin1(e.ref)).value, QString::fromLatin1(e.value)) << e.ref;
    EXPECT_EQ(cells.size(), 8);
}

TEST_F(ReportExport, XlsxPutsTopsAFewTwipsApartOnOneRowUnlessTheyCouldShareAColumn)
{
    Document doc;
    doc.title = QStringLiteral("Rows");
    Page page;
    // A value set 22 twips lower than its caption; a line whose texts stand
    // 41 twips apart.
    page.items << text(QStringLiteral("PickList Date"), 720, 720, 1620) << text(QStringLiteral("30/11/2026"), 2400, 742, 2700);
    page.items << text(QStringLiteral("Sales Order No"), 720, 1039, 1600) << text(QStringLiteral("SO-7781"), 2400, 1039, 2800)
               << text(QStringLiteral("10"), 5000, 1080, 2800);
    // Texts 30 twips apart that start 80 twips apart, in one column: a row each.
    page.items << text(QStringLiteral("X"), 720, 1400, 1600) << text(QStringLiteral("Y"), 800, 1430, 1600);
    // A text 95 twips lower stands on a line of its own.
    page.items << text(QStringLiteral("Ship To"), 720, 1700, 1600) << text(QStringLiteral("DOCK 3"), 2400, 1795, 2700);
    doc.pages << page;
    const QMap<QString, test::SheetCell> cells =
        test::sheetCells(exportDocument(doc, ExportType::Excel, folder(), QStringLiteral("Rows")));
    const struct {
        const char* ref;
        const char* value;
    } expected[] = {
        {"A1", "PickList Date"}, {"B1", "30/11/2026"}, {"A2", "Sales Order No"}, {"B2", "SO-7781"}, {"C2", "10"},
        {"A3", "X"}, {"A4", "Y"}, {"A5", "Ship To"}, {"B6", "DOCK 3"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(cells.value(QString::fromLatin1(e.ref)).value, QString::fromLatin1(e.value)) << e.ref;
    EXPECT_EQ(cells.size(), 9);
}

TEST_F(ReportExport, HtmlEscapesEveryText)
{
    const QString path = exportDocument(sample(), ExportType::Html, folder(), QStringLiteral("Sample"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("Sample.html")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("SHIP &lt;A&amp;B&gt; &quot;fifty&quot;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<A&B>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Sample &lt;Report&gt;</title>")));
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("PAGE 2 OF 2")));
}

TEST_F(ReportExport, MissingFolderIsCreatedAndAnOldFileIsReplacedWhole)
{
    const QString nested = dir.filePath(QStringLiteral("a/b/export"));
    ASSERT_FALSE(QDir(nested).exists());
    const QString path = exportDocument(sample(), ExportType::Html, nested, QStringLiteral("Sample"));
    EXPECT_TRUE(QFile::exists(path));
    Document one = sample();
    one.pages.removeLast();
    exportDocument(one, ExportType::Html, nested, QStringLiteral("Sample"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral("class=\"page\"")), 1);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sample.html")});
}

TEST_F(ReportExport, UnwritableTargetFails)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // A folder standing where the file should go cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(QDir(folder()).filePath(QStringLiteral("Sample.pdf"))));
    EXPECT_THROW(exportDocument(sample(), ExportType::Pdf, folder(), QStringLiteral("Sample")), FileError);
    // A file standing where the folder should go.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(exportDocument(sample(), ExportType::Tiff, dir.filePath(QStringLiteral("blocked")), QStringLiteral("S")),
                 FileError);
}

// A disk that fills up while the file is written: the export fails, and the
// earlier file of that name stays as it was, or none is left.
TEST_F(ReportExport, AnExportThatCannotBeWrittenWholeLeavesTheEarlierFile)
{
    for (ExportType type : {ExportType::Pdf, ExportType::Excel, ExportType::Tiff, ExportType::Html}) {
        const QString name = exportFileName(QStringLiteral("Sample"), type);
        const QString earlier = exportFileName(QStringLiteral("Earlier"), type);
        SCOPED_TRACE(name.toStdString());
        const QString path = exportDocument(sample(), type, folder(), QStringLiteral("Sample"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        {
            test::FileSizeLimit full(256);
            EXPECT_THROW(exportDocument(sample(), type, folder(), QStringLiteral("Sample")), FileError);
            EXPECT_THROW(exportDocument(sample(), type, folder(), QStringLiteral("Earlier")), FileError);
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(earlier)));
        QFile::remove(path);
        EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The black dots of `a` that have no black dot of `b` within one dot.
int dotsMissingFrom(const QImage& a, const QImage& b)
{
    auto black = [](const QImage& img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
    };
    int missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!black(a, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = black(b, x + dx, y + dy);
            missing += near ? 0 : 1;
        }
    return missing;
}

TEST_F(ReportExport, PdfDrawsWhatThePageModelDraws)
{
    // The PDF draws rules as one path and a barcode's bars as a dashed line:
    // at 150 dots per inch it shows the same black as the page model drawn
    // straight, dot for dot give or take one. The barcode's box holds whole
    // dots a module there, so the page model's bars, which stand on whole
    // dots, fall where the PDF's do.
    Document doc = sample();
    for (Page& page : doc.pages)
        for (PageItem& it : page.items)
            if (it.kind == PageItem::Kind::Barcode) {
                const int dots = (it.bars.modules() + 2 * kQuietZoneModules) * 5;
                ASSERT_EQ(dots * kTwipsPerInch % 150, 0);
                it.width = static_cast<qint16>(dots * kTwipsPerInch / 150);
            }
    const QString pdf = exportDocument(doc, ExportType::Pdf, folder(), QStringLiteral("Sample"));
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(ppm.waitForFinished(60000) && ppm.exitCode() == 0);
    const QImage printed(dir.filePath(QStringLiteral("page.pgm")));
    const QImage drawn = renderPage(doc, 0, 150);
    ASSERT_EQ(printed.size(), drawn.size());
    int black = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            black += qGray(drawn.pixel(x, y)) < 128;
    ASSERT_GT(black, 1000);
    EXPECT_LT(dotsMissingFrom(drawn, printed), black / 100);
    EXPECT_LT(dotsMissingFrom(printed, drawn), black / 100);
}

// A line of text that would pass its box's foot is left out, never drawn in
// part, on paper as in a PDF; in a box as tall as its lines every line
// draws. The second line of a box one and a half lines tall is not drawn.
TEST_F(ReportExport, ALineThatWouldPassItsBoxIsLeftOutAndATallEnoughBoxDrawsEveryLine)
{
    Document doc;
    Page page;
    // 9 point: a line is 201 twips, two 403 with the leading.
    const QString twoLines = QStringLiteral("FIRST WORDS SECOND PART");
    const Font nine{FontFamily(), false, 9};
    ASSERT_EQ(textExtent(twoLines, nine, 1300).lines, 2);
    PageItem cut = text(twoLines, 1440, 1440, 1300);
    cut.height = 300;
    PageItem whole = text(twoLines.toLower(), 1440, 2880, 1300);
    whole.height = static_cast<qint16>(textExtent(twoLines.toLower(), nine, 1300).height);
    page.items << cut << whole;
    doc.pages << page;

    const QString pdf = exportDocument(doc, ExportType::Pdf, folder(), QStringLiteral("Lines"));
    const QString words = test::pdfText(pdf, false).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("FIRST WORDS"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("SECOND"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("first words second part"))) << words.toStdString();

    // On the paper (TIFF, print and preview draw alike): ink in the first
    // line of the cut box and nowhere below it in the box; ink in both lines
    // of the other.
    const QImage image = renderPage(doc, 0, 300);
    auto inkIn = [&](int top, int bottom) { // twips on the paper, x within the boxes
        int ink = 0;
        for (int y = top * 300 / 1440; y < bottom * 300 / 1440; ++y)
            for (int x = 1440 * 300 / 1440; x < (1440 + 1300) * 300 / 1440; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    EXPECT_GT(inkIn(1440, 1440 + 201), 100);
    EXPECT_EQ(inkIn(1440 + 215, 1440 + 300), 0);
    EXPECT_GT(inkIn(2880 + 215, 2880 + whole.height), 100);
}

// The content streams of a PDF, uncompressed, in their order.
QList<QByteArray> pdfContents(const QByteArray& pdf)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        QByteArray packed = pdf.mid(begin, end - begin);
        uLongf size = 16 * 1024 * 1024;
        QByteArray plain(static_cast<qsizetype>(size), '\0');
        if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                       static_cast<uLong>(packed.size())) == Z_OK)
            out << plain.left(static_cast<qsizetype>(size));
        at = end + 9; // past "endstream"
    }
    return out;
}

TEST_F(ReportExport, TextsLaidOutOnceDrawAsTextsLaidOutEachTime)
{
    // Texts of every kind the reports print, each on two pages: aligned
    // three ways, fitting, wrapping, cut at the box's foot, with line
    // breaks, blanks and tabs, in several fonts.
    Document doc;
    Page page;
    int y = 720;
    const char* texts[] = {"Ship Lot#", "SHIP  TO:  ", "  leading blanks", "The outer  cartons of this shipment has been packed",
                           "SPLIT QTY (20 PCS) + PARTIAL BOX QTY (480 PCS) \r\n = 500 PCS", "tab\tbetween", "fifty office",
                           "1,234.50", "W"};
    for (const char* t : texts)
        for (Align a : {Align::Left, Align::Center, Align::Right})
            for (int width : {300, 1620, 5000}) {
                PageItem it = text(QString::fromLatin1(t), 720 + (width % 7) * 10, y, width);
                it.align = a;
                it.height = width == 300 ? 150 : 540;
                it.font.points = width == 1620 ? 8.5f : 10;
                it.font.bold = a == Align::Center;
                if (width == 5000)
                    it.font.family = QStringLiteral("Arial Black");
                page.items << it;
                y += 100;
            }
    doc.pages << page << page;
    auto pdf = [&](PagePainter::Texts mode) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(kTwipsPerInch);
            writer.setPageLayout(doc.setup.pageLayout());
            QPainter painter(&writer);
            PagePainter pages(painter, mode);
            for (int i = 0; i < doc.pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                useTwips(painter, kTwipsPerInch);
                pages.paint(doc.pages[i]);
            }
        }
        return pdfContents(buffer.data());
    };
    const QList<QByteArray> once = pdf(PagePainter::Texts::Remembered);
    ASSERT_GE(once.size(), 2);
    EXPECT_EQ(once, pdf(PagePainter::Texts::EachAnew));
    // Drawn on an image alike, dot for dot.
    auto image = [&](PagePainter::Texts mode) {
        QImage img(1700, 2200, QImage::Format_Grayscale8);
        img.fill(Qt::white);
        QPainter painter(&img);
        useTwips(painter, 200);
        PagePainter pages(painter, mode);
        pages.paint(doc.pages[0]);
        pages.paint(doc.pages[1]);
        return img;
    };
    EXPECT_EQ(image(PagePainter::Texts::Remembered), image(PagePainter::Texts::EachAnew));
}

TEST_F(ReportExport, PrinterOutputIsThePageModel)
{
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printDocument(sample(), printer);
    EXPECT_EQ(test::pdfPageCount(path), 2);
    const QString text = test::pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("PAGE 2 OF 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Office file")));
}

} // namespace

// Every report layout that prints barcodes, reference and 2012 sets, read
// back by a real decoder (zbar) at 300 dots per inch: as the PDF export
// prints it (drawn by poppler), as the TIFF export's pages (the page model
// drawn on dots) and the HTML export's pages (drawn by librsvg) show it, and
// each barcode picture of the Excel export. Every barcode decodes, each as
// the value printed beside it, also where two barcodes stand edge to edge.
// Where a barcode is drawn on dots (the TIFF, the workbook's pictures) its
// modules are whole dots, at least two, and a picture is placed at the size
// of its barcode's box.
#include "pl_documents_fixture.h"
#include "platform/reporting/export.h"
#include "platform/reporting/report.h"
#include "qa2_fixture.h"
#include "reports/packing_advice2_report.h"
#include "reports/packing_advice_report.h"
#include "reports/picking_list_reports.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "shipment_fixture.h"
#include "support/report_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

constexpr int kDpi = 300;
constexpr int kEmuPerTwip = 635;

std::string str(const QSet<QString>& values)
{
    QStringList sorted(values.begin(), values.end());
    sorted.sort();
    return sorted.join(u' ').toStdString();
}

// Runs the programs at once and waits for them all; false when one fails.
bool runAll(const QList<std::pair<QString, QStringList>>& commands, QList<QByteArray>* outputs = nullptr)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (const auto& [program, args] : commands) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(program, args);
    }
    bool ok = true;
    for (auto& p : running) {
        ok = p->waitForFinished(120000) && ok;
        if (outputs)
            *outputs << p->readAllStandardOutput();
    }
    return ok;
}

// The values zbar reads in each image, by file name; the images are shared
// among a few decoders that run at once. Code 39 and Code 128 only: the
// reports print no other symbology.
QMap<QString, QSet<QString>> zbarRead(const QStringList& files)
{
    constexpr int kDecoders = 4;
    QList<std::pair<QString, QStringList>> commands;
    for (int d = 0; d < kDecoders && d < files.size(); ++d) {
        // The bars stand upright: a line across them is a row of dots, and
        // none of the columns needs reading.
        QStringList args{QStringLiteral("--nodbus"), QStringLiteral("--xml"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                         QStringLiteral("-Scode39.enable"), QStringLiteral("-Scode128.enable"), QStringLiteral("-Sx-density=0")};
        for (qsizetype i = d; i < files.size(); i += kDecoders)
            args << files[i];
        commands.append({QStringLiteral("zbarimg"), args});
    }
    QList<QByteArray> outputs;
    runAll(commands, &outputs); // zbarimg fails when an image has no symbol
    QMap<QString, QSet<QString>> out;
    for (const QString& f : files)
        out[f]; // an image without a symbol reads nothing
    for (const QByteArray& xml : outputs) {
        QXmlStreamReader x(xml);
        QString source;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"source")
                source = QDir(x.attributes().value(QLatin1StringView("href")).toString()).absolutePath();
            else if (x.isStartElement() && x.name() == u"data")
                out[source].insert(x.readElementText());
        }
    }
    return out;
}

// Whether a line of dots across a barcode shows its bars on whole dots:
// each bar and space a whole number of modules of at least two dots, and
// ten modules of white on either side between `x0` and `x1`. Empty when it
// does, else what is wrong.
std::string barsOnWholeDots(const QImage& gray, int y, int x0, int x1)
{
    if (y < 0 || y >= gray.height())
        return "no such line";
    const uchar* line = gray.constScanLine(y);
    x0 = std::max(0, x0);
    x1 = std::min(gray.width(), x1);
    std::vector<int> runs;
    int first = -1;
    int last = -1;
    for (int x = x0; x < x1; ++x) {
        const bool black = line[x] < 128;
        if (black) {
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        if (x == first || black != (line[x - 1] < 128))
            runs.push_back(0);
        ++runs.back();
    }
    if (first < 0)
        return "no bars";
    if (line[x1 - 1] >= 128)
        runs.pop_back(); // the white after the last bar
    const int module = *std::min_element(runs.begin(), runs.end());
    if (module < 2)
        return "modules of " + std::to_string(module) + " dot";
    for (int r : runs)
        if (r % module != 0)
            return "a bar or space of " + std::to_string(r) + " dots among modules of " + std::to_string(module);
    if (first - x0 < kQuietZoneModules * module || x1 - 1 - last < kQuietZoneModules * module)
        return "quiet zones of " + std::to_string(first - x0) + " and " + std::to_string(x1 - 1 - last) + " dots";
    return {};
}

// The barcodes of a page that carry bars, in bands: barcodes whose boxes
// share a stretch of the page's height can lie on one scanner's line, so a
// band, from the first of them to the last over that stretch, holds every
// barcode such a line can cross. The page's bands hold all its bars.
QList<QList<const PageItem*>> barcodeBands(const Page& page)
{
    QList<const PageItem*> codes;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Barcode && !it.bars.isEmpty())
            codes << &it;
    std::sort(codes.begin(), codes.end(), [](auto* a, auto* b) { return a->y < b->y; });
    QList<QList<const PageItem*>> bands;
    int bottom = -1;
    for (const PageItem* it : codes) {
        if (bands.isEmpty() || it->y >= bottom) {
            bands.append(QList<const PageItem*>());
            bottom = it->y + it->height;
        }
        bands.last() << it;
        bottom = std::max(bottom, it->y + it->height);
    }
    return bands;
}

// Whether the value stands as a text right beside the barcode: its own
// caption, or a text of the line just above the bars (a picking list's lot
// row prints its values over its line of barcodes) that holds the value as
// a word.
bool printedBeside(const Page& page, const PageItem& code)
{
    if (code.caption)
        return true;
    const QRegularExpression word(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(code.text)));
    for (const PageItem& it : page.items) {
        if (it.kind == PageItem::Kind::Text && it.y < code.y && it.y >= code.y - 700 && word.match(it.text).hasMatch())
            return true;
    }
    return false;
}

int dots(int twips)
{
    return twips * kDpi / kTwipsPerInch;
}

// A picture of a workbook's sheet: the cell its top-left corner is anchored
// in, its size on the sheet, and its file.
struct SheetPicture {
    int row = 0;
    int col = 0;
    qint64 cx = 0; // EMU
    qint64 cy = 0;
    QString media; // the entry of the workbook
};

// The pictures of the first sheet's drawing, in their order on the sheet.
QList<SheetPicture> sheetPictures(const QMap<QString, QByteArray>& zip)
{
    QMap<QString, QString> targets; // by relationship id
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship")
                targets.insert(x.attributes().value(QLatin1StringView("Id")).toString(),
                               QStringLiteral("xl/") + x.attributes().value(QLatin1StringView("Target")).toString().remove(QStringLiteral("../")));
    }
    QList<SheetPicture> out;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/drawings/drawing1.xml")));
    bool inFrom = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name().endsWith(QLatin1StringView("Anchor")))
            out.append(SheetPicture());
        else if (x.isStartElement() && x.name() == u"from")
            inFrom = true;
        else if (x.isEndElement() && x.name() == u"from")
            inFrom = false;
        else if (x.isStartElement() && inFrom && x.name() == u"col")
            out.last().col = x.readElementText().toInt();
        else if (x.isStartElement() && inFrom && x.name() == u"row")
            out.last().row = x.readElementText().toInt();
        else if (x.isStartElement() && x.name() == u"ext" && x.attributes().hasAttribute(QLatin1StringView("cx"))) {
            out.last().cx = x.attributes().value(QLatin1StringView("cx")).toLongLong();
            out.last().cy = x.attributes().value(QLatin1StringView("cy")).toLongLong();
        } else if (x.isStartElement() && x.name() == u"blip")
            out.last().media = targets.value(x.attributes().value(QLatin1StringView("r:embed")).toString());
    }
    std::sort(out.begin(), out.end(), [](const SheetPicture& a, const SheetPicture& b) {
        return std::tie(a.row, a.col) < std::tie(b.row, b.col);
    });
    return out;
}

class PrintedBarcodes : public test::PlDocuments {
protected:
    void SetUp() override
    {
        PlDocuments::SetUp();
        for (const char* program : {"zbarimg", "pdftoppm", "rsvg-convert"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                << program << " is needed: scripts/install-deps installs it";
        // A shipment with its packing advice and QA2 rows.
        test::addShipmentDocuments(db());
        // A picking list of nine lots (two pages) as the plant numbers them,
        // packed into three boxes; its splitting instruction's split and
        // balance quantities stand edge to edge in the user's footer.
        QList<test::PlLot> lots;
        for (int i = 1; i <= 9; ++i)
            lots << test::PlLot{QStringLiteral("KY26%1A").arg(i, 5, 10, QLatin1Char('0')), 1000, 4};
        pickingList(kPlNo, lots, QStringLiteral("KY"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                    QStringLiteral("INV261200001"));
        db().exec("UPDATE tQA2_PL_MASTER SET cust_pl_no = 'SR26120000000003', si_split_qty = 20, si_balance_qty = 30, "
                  "combine_instruction = ? WHERE pl_no = ?",
                  {QStringLiteral("SPLIT QTY (20 PCS) + PARTIAL BOX QTY (480 PCS) \r\n = 500 PCS"), kPlNo});
        packingAdvice(kPlNo, {{QStringLiteral("CTN-A"), 1, lots[0].lot, 1000, 4},
                              {QString(), 1, lots[1].lot, 1000, 4},
                              {QStringLiteral("CTN-A"), 2, lots[2].lot, 1000, 4}});
    }

    // An image to decode and the values it should read as.
    struct Decoding {
        QString file;
        QSet<QString> values;
        std::string where;
    };

    // The report's pages as the PDF, TIFF and HTML exports show them at 300
    // dots per inch (the TIFF is the page model drawn at that resolution):
    // every barcode band of each page is to decode to the values of its
    // barcodes, no more and no fewer. The Excel export's pictures: one for
    // each barcode, placed at its box's size, each to decode to its value.
    // The images join `decodings` for decodeAll().
    void exportEveryBarcode(const QString& name, Report& report)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(report.run(db(), t.ctx().messages));
        const Document& doc = report.document();
        const QString folder = dir.filePath(name);
        const QString pdf = exportDocument(doc, ExportType::Pdf, folder, QStringLiteral("report"));
        const QString tiff = exportDocument(doc, ExportType::Tiff, folder, QStringLiteral("report"));
        const QString html = exportDocument(doc, ExportType::Html, folder, QStringLiteral("report"));
        const QString xlsx = exportDocument(doc, ExportType::Excel, folder, QStringLiteral("report"));
        auto file = [&](const QString& n) { return QDir(folder).filePath(n); };

        // The bands of each page, in twips from the paper's top-left corner,
        // each from its first barcode's left edge to its last one's right.
        struct Band {
            int page = 0;
            QRect box; // twips
            QSet<QString> values;
            int stackedAt = 0; // the band's top in the HTML's stacked drawing
        };
        QList<Band> bands;
        for (int p = 0; p < doc.pages.size(); ++p)
            for (const auto& codes : barcodeBands(doc.pages[p])) {
                Band band;
                band.page = p;
                for (const PageItem* code : codes) {
                    EXPECT_TRUE(printedBeside(doc.pages[p], *code)) << "page " << p + 1 << ": " << code->text.toStdString();
                    band.box |= QRect(code->x, code->y, code->width, code->height);
                    band.values.insert(code->text);
                }
                bands.append(band);
            }
        EXPECT_FALSE(bands.isEmpty());

        // The HTML export's pages draw their rules and bars as a drawing
        // each. librsvg draws the drawings' bands, one under another with
        // white between them, at 300 dots per inch (96 pixels to the inch
        // on the page), on white.
        QFile htmlFile(html);
        ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
        const QString htmlText = QString::fromUtf8(htmlFile.readAll());
        const QRegularExpression drawing(QStringLiteral("<svg [^>]*viewBox=\"0 0 \\d+ \\d+\"([^>]*)>(.*?)</svg>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        constexpr int kGap = 240;
        QString stacked;
        int at = 0;
        int widest = 15;
        int p = 0;
        for (auto m = drawing.globalMatch(htmlText); m.hasNext(); ++p) {
            const QRegularExpressionMatch page = m.next();
            // The drawing's shapes, one a line, each with its stretch of the
            // page's height.
            QList<std::tuple<double, double, QString>> shapes;
            static const QRegularExpression rect(QStringLiteral(" y=\"(-?[\\d.]+)\".* height=\"([\\d.]+)\""));
            static const QRegularExpression line(QStringLiteral(" y1=\"(-?[\\d.]+)\".* y2=\"(-?[\\d.]+)\""));
            for (const QString& shape : page.captured(2).split(u'\n', Qt::SkipEmptyParts)) {
                if (const QRegularExpressionMatch r = rect.match(shape); r.hasMatch()) {
                    shapes.append({r.captured(1).toDouble(), r.captured(1).toDouble() + r.captured(2).toDouble(), shape});
                } else if (const QRegularExpressionMatch l = line.match(shape); l.hasMatch()) {
                    const double y1 = l.captured(1).toDouble();
                    const double y2 = l.captured(2).toDouble();
                    shapes.append({std::min(y1, y2), std::max(y1, y2), shape});
                } else {
                    ADD_FAILURE() << "a shape of the HTML's drawing not known here: " << shape.toStdString();
                }
            }
            for (Band& b : bands) {
                if (b.page != p)
                    continue;
                QString inBand;
                for (const auto& [from, to, shape] : shapes)
                    if (to + 15 >= b.box.top() && from - 15 <= b.box.bottom() + 1) // a rule's stroke reaches past its line
                        inBand += shape + u'\n';
                stacked += QStringLiteral("<svg x=\"0\" y=\"%1\" width=\"%2\" height=\"%3\" viewBox=\"%4 %5 %2 %3\"%6>\n%7</svg>\n")
                               .arg(at).arg(b.box.width()).arg(b.box.height()).arg(b.box.left()).arg(b.box.top())
                               .arg(page.captured(1), inBand);
                b.stackedAt = at;
                at += b.box.height() + kGap;
                widest = std::max(widest, b.box.width());
            }
        }
        ASSERT_EQ(p, doc.pages.size());
        QFile svg(file(QStringLiteral("html.svg")));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1px\" height=\"%2px\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
                      .arg(widest / 15.0).arg(at / 15.0).arg(widest).arg(at).arg(stacked)
                      .toUtf8());
        svg.close();
        ASSERT_TRUE(runAll({{QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), pdf, file(QStringLiteral("pdf"))}},
                            {QStringLiteral("rsvg-convert"),
                             {QStringLiteral("-z"), QString::number(kDpi / 96.0), QStringLiteral("-b"), QStringLiteral("white"),
                              QStringLiteral("-o"), file(QStringLiteral("html.png")), svg.fileName()}}}));
        const QStringList printed = QDir(folder).entryList({QStringLiteral("pdf-*.pgm")}, QDir::Files, QDir::Name);
        ASSERT_EQ(printed.size(), doc.pages.size());
        const QImage htmlBands = QImage(file(QStringLiteral("html.png"))).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(htmlBands.isNull());
        const QList<QImage> tiffPages = test::tiffBilevelPages(tiff);
        ASSERT_EQ(tiffPages.size(), doc.pages.size());

        const auto crop = [](const QImage& image, const QRect& twips) {
            const int x0 = dots(twips.left());
            const int y0 = dots(twips.top());
            const auto end = [](int t) { return (t * kDpi + kTwipsPerInch - 1) / kTwipsPerInch; };
            return image.copy(x0, y0, end(twips.left() + twips.width()) - x0, end(twips.top() + twips.height()) - y0);
        };
        for (int p = 0; p < doc.pages.size(); ++p) {
            const QImage& tiffPage = tiffPages[p];
            EXPECT_EQ(std::lround(tiffPage.dotsPerMeterX() * 0.0254), kDpi);
            const QSize paper(dots(doc.setup.pageWidth()), dots(doc.setup.pageHeight()));
            EXPECT_EQ(tiffPage.size(), paper);
            // Where a barcode's bars are drawn on dots.
            for (const PageItem& code : doc.pages[p].items)
                if (code.kind == PageItem::Kind::Barcode && !code.bars.isEmpty()) {
                    const BarcodeGeometry g(code);
                    EXPECT_EQ(barsOnWholeDots(tiffPage, dots(g.top + g.height / 2), dots(code.x), dots(code.x + code.width)), "")
                        << "TIFF, page " << p + 1 << ": " << code.text.toStdString();
                }
            const QImage pdfPage = QImage(file(printed[p])).convertToFormat(QImage::Format_Grayscale8);
            EXPECT_EQ(pdfPage.size(), paper);
            for (qsizetype b = 0; b < bands.size(); ++b) {
                const Band& band = bands[b];
                if (band.page != p)
                    continue;
                const struct {
                    const char* how;
                    QImage image;
                } shown[] = {{"PDF", crop(pdfPage, band.box)},
                             {"TIFF", crop(tiffPage, band.box)},
                             {"HTML", crop(htmlBands, QRect(0, band.stackedAt, band.box.width(), band.box.height()))}};
                for (const auto& s : shown) {
                    Decoding d;
                    d.file = file(QStringLiteral("%1-%2.pgm").arg(QString::fromLatin1(s.how)).arg(b));
                    ASSERT_TRUE(s.image.save(d.file));
                    d.values = band.values;
                    d.where = name.toStdString() + ", " + s.how + ", page " + std::to_string(p + 1) + ", band at " +
                              std::to_string(band.box.top());
                    decodings.push_back(d);
                }
            }
        }
        expectWorkbookPictures(name, doc, xlsx);
    }

    // Decodes every image gathered: each reads as its values.
    void decodeAll()
    {
        QStringList files;
        for (const Decoding& d : decodings)
            files << d.file;
        const QMap<QString, QSet<QString>> read = zbarRead(files);
        for (const Decoding& d : decodings)
            EXPECT_EQ(str(read.value(d.file)), str(d.values)) << d.where;
    }

    // The workbook holds a picture for each barcode, in the order of the
    // pages (line by line, left to right), on the line's row, placed at the
    // size of the barcode's box, stored at 300 dots per inch or more with its
    // modules on whole pixels; each is added to `decodings` with its value.
    void expectWorkbookPictures(const QString& name, const Document& doc, const QString& xlsx)
    {
        QList<std::tuple<int, int, const PageItem*>> codes; // page, top, item
        for (int p = 0; p < doc.pages.size(); ++p)
            for (const PageItem& it : doc.pages[p].items)
                if (it.kind == PageItem::Kind::Barcode && !it.bars.isEmpty())
                    codes.append({p, it.y, &it});
        std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(std::get<0>(a), std::get<1>(a), std::get<2>(a)->x) <
                   std::make_tuple(std::get<0>(b), std::get<1>(b), std::get<2>(b)->x);
        });
        const QMap<QString, QByteArray> zip = test::zipEntries(xlsx);
        const QList<SheetPicture> pictures = sheetPictures(zip);
        ASSERT_EQ(pictures.size(), codes.size());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const SheetPicture& pic = pictures[i];
            const auto& [page, top, code] = codes[i];
            SCOPED_TRACE("Excel picture " + std::to_string(i + 1) + ": " + code->text.toStdString());
            if (i > 0) { // a line of the pages is a row of the sheet
                const bool sameLine = std::get<0>(codes[i - 1]) == page && std::get<1>(codes[i - 1]) == top;
                EXPECT_EQ(pic.row == pictures[i - 1].row, sameLine);
            }
            EXPECT_NEAR(pic.cx, qint64(code->width) * kEmuPerTwip, 2);
            EXPECT_NEAR(pic.cy, qint64(code->height) * kEmuPerTwip, 2);
            const QImage image = QImage::fromData(zip.value(pic.media)).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(image.isNull()) << pic.media.toStdString();
            EXPECT_GE(image.width() * 914400.0 / pic.cx, kDpi - 0.5);
            const BarcodeGeometry g(*code);
            EXPECT_EQ(barsOnWholeDots(image, image.height() * (g.height / 2) / code->height, 0, image.width()), "");
            Decoding d;
            d.file = QDir(dir.filePath(name)).filePath(QStringLiteral("picture-%1.png").arg(i));
            ASSERT_TRUE(image.save(d.file));
            d.values.insert(code->text);
            d.where = name.toStdString() + ", Excel picture " + std::to_string(i + 1);
            decodings.push_back(d);
        }
    }

    static inline const QString kPlNo = QStringLiteral("INV261200P261200001");
    QTemporaryDir dir;
    std::vector<Decoding> decodings;
};

// The 2012 set prints the QA2 report and the packing advice by picking list
// in the reference layouts; its picking lists have layouts of their own.
TEST_F(PrintedBarcodes, EveryLayoutThatPrintsBarcodesReadsBackAsPrinted)
{
    const QString shipment = qa2Select(db().dialect()) + qa2Order();
    const db::BoundStatement pl = pickingListQuery(db().dialect(), kPlNo);
    const db::BoundStatement pl2012 = pickingListQuery2012(db().dialect(), kPlNo);
    const db::BoundStatement pa2 = packingAdvice2Query(db().dialect(), kPlNo);
    const struct {
        const char* name;
        std::function<std::unique_ptr<Report>()> make;
        QString sql;
        db::Params params;
    } layouts[] = {
        {"QA2", [] { return std::make_unique<QA2>(); }, shipment, {}},
        {"PackingAdvice", [] { return std::make_unique<PackingAdvice>(); },
         packingAdviceSelect(db().dialect()) + packingAdviceOrder(), {}},
        {"PackingAdvice2", [] { return std::make_unique<PackingAdvice2>(); }, pa2.sql, pa2.params},
        {"PickingList", [] { return std::make_unique<PickingList>(); }, pl.sql, pl.params},
        {"UserPickingList", [] { return std::make_unique<UserPickingList>(); }, pl.sql, pl.params},
        {"PickingList 2012", [] { return std::make_unique<PickingList2012>(); }, pl2012.sql, pl2012.params},
        {"UserPickingList 2012", [] { return std::make_unique<UserPickingList2012>(); }, pl2012.sql, pl2012.params},
    };
    for (const auto& l : layouts) {
        std::unique_ptr<Report> report = l.make();
        report->setRecordSource(l.sql, l.params);
        exportEveryBarcode(QString::fromLatin1(l.name), *report);
    }
    decodeAll();
}

} // namespace

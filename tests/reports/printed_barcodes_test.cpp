// Every report layout that prints barcodes, reference and 2012 sets, read
// back by a real decoder (zbar) at 300 dots per inch, as the page model
// draws it and as the PDF export prints it: every barcode decodes, each as
// the value printed beside it, also where two barcodes stand edge to edge.
#include "pl_documents_fixture.h"
#include "platform/reporting/export.h"
#include "platform/reporting/render.h"
#include "platform/reporting/report.h"
#include "qa2_fixture.h"
#include "reports/packing_advice2_report.h"
#include "reports/packing_advice_report.h"
#include "reports/picking_list_reports.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "shipment_fixture.h"

#include <QDir>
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

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

constexpr int kDpi = 300;

std::string str(const QSet<QString>& values)
{
    QStringList sorted(values.begin(), values.end());
    sorted.sort();
    return sorted.join(u' ').toStdString();
}

// The values zbar reads in each image, by file name. Code 39 and Code 128
// only: the reports print no other symbology.
QMap<QString, QSet<QString>> zbarRead(const QStringList& files)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--nodbus"), QStringLiteral("--xml"), QStringLiteral("-q"),
                                                   QStringLiteral("-Sdisable"), QStringLiteral("-Scode39.enable"),
                                                   QStringLiteral("-Scode128.enable")} +
                                           files);
    QMap<QString, QSet<QString>> out;
    if (!p.waitForFinished(120000))
        return out;
    for (const QString& f : files)
        out[f]; // an image without a symbol reads nothing
    QXmlStreamReader x(p.readAllStandardOutput());
    QString source;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"source")
            source = QDir(x.attributes().value(QLatin1StringView("href")).toString()).absolutePath();
        else if (x.isStartElement() && x.name() == u"data")
            out[source].insert(x.readElementText());
    }
    return out;
}

// The barcodes of a page that carry bars, in bands: barcodes whose boxes
// share a stretch of the page's height can lie on one scanner's line, so a
// band, the page's whole width over that stretch, holds every barcode such
// a line can cross. The page's bands hold all its bars.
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

class PrintedBarcodes : public test::PlDocuments {
protected:
    void SetUp() override
    {
        PlDocuments::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            << "zbarimg (Debian package zbar-tools) is needed: scripts/install-deps installs it";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty());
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

    // The report's pages as the page model draws them at 300 dots per inch
    // and as the PDF export prints them: every barcode band of each page
    // decodes to the values of its barcodes, no more and no fewer.
    void expectEveryBarcodeReads(const QString& name, Report& report)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(report.run(db(), t.ctx().messages));
        const Document& doc = report.document();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        writePdf(doc, pdf);
        QProcess ppm;
        ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                               pdf, dir.filePath(QStringLiteral("pdf"))});
        ASSERT_TRUE(ppm.waitForFinished(120000) && ppm.exitCode() == 0);
        QStringList printed = QDir(dir.path()).entryList({QStringLiteral("pdf-*.pgm")}, QDir::Files, QDir::Name);
        ASSERT_EQ(printed.size(), doc.pages.size());

        // Each band of each page, as each rendering shows it, and the values
        // it should read as.
        struct Band {
            QString file;
            QSet<QString> values;
            std::string where;
        };
        std::vector<Band> bands;
        int barcodes = 0;
        for (int p = 0; p < doc.pages.size(); ++p) {
            const Page& page = doc.pages[p];
            const QList<QList<const PageItem*>> pageBands = barcodeBands(page);
            for (const auto& band : pageBands)
                for (const PageItem* code : band) {
                    ++barcodes;
                    EXPECT_TRUE(printedBeside(page, *code)) << "page " << p + 1 << ": " << code->text.toStdString();
                }
            const struct {
                const char* how;
                QImage image;
            } renderings[] = {{"page model", renderPage(doc, p, kDpi)},
                              {"PDF", QImage(dir.filePath(printed[p])).convertToFormat(QImage::Format_Grayscale8)}};
            for (const auto& r : renderings) {
                ASSERT_FALSE(r.image.isNull());
                for (qsizetype b = 0; b < pageBands.size(); ++b) {
                    Band band;
                    int top = 1 << 30;
                    int bottom = 0;
                    for (const PageItem* code : pageBands[b]) {
                        top = std::min(top, int(code->y));
                        bottom = std::max(bottom, code->y + code->height);
                        band.values.insert(code->text);
                    }
                    const int y0 = top * kDpi / kTwipsPerInch;
                    const int y1 = (bottom * kDpi + kTwipsPerInch - 1) / kTwipsPerInch;
                    band.file = dir.filePath(QStringLiteral("%1-%2-%3.pgm").arg(QString::fromLatin1(r.how).left(3)).arg(p).arg(b));
                    ASSERT_TRUE(r.image.copy(0, y0, r.image.width(), y1 - y0).save(band.file));
                    band.where = std::string(r.how) + ", page " + std::to_string(p + 1) + ", band " + std::to_string(b + 1);
                    bands.push_back(band);
                }
            }
        }
        QStringList files;
        for (const Band& b : bands)
            files << b.file;
        const QMap<QString, QSet<QString>> read = zbarRead(files);
        for (const Band& b : bands)
            EXPECT_EQ(str(read.value(b.file)), str(b.values)) << b.where;
        EXPECT_GT(barcodes, 0);
    }

    static inline const QString kPlNo = QStringLiteral("INV261200P261200001");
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
        expectEveryBarcodeReads(QString::fromLatin1(l.name), *report);
    }
}

} // namespace

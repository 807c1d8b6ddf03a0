// Values taller than a page: every line printed over as many pages as it
// takes, and each value exported whole in one cell beside the rest of its row.
#include "platform/reporting/export.h"
#include "platform/reporting/render.h"
#include "platform/reporting/report.h"
#include "support/plain_db.h"
#include "support/report_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;

namespace {

// A list laid out as the stock rotation list is: headings in the page
// header, a row of 9 point values under them, letter across.
class ListReport : public Report {
public:
    explicit ListReport(const std::function<void(Section&)>& detail = {})
        : Report(QStringLiteral("List"))
    {
        for (const char* f : {"CUST", "RMA", "NOTE", "SHIP", "BOX"})
            declareField(QString::fromLatin1(f));
        Layout& l = layout();
        l.title = QStringLiteral("LIST");
        l.page.orientation = QPageLayout::Landscape;
        l.page.marginLeft = l.page.marginRight = l.page.marginTop = l.page.marginBottom = 720;
        l.pageHeader.height = 1725;
        const struct {
            const char* caption;
            int left, width;
        } headings[] = {{"CUSTOMER", 90, 1350}, {"RMA NO", 1530, 1530}, {"NOTE", 3150, 990}, {"SHIPMENT NO", 4230, 2430}, {"BOX ID", 8370, 2880}};
        for (const auto& h : headings)
            l.pageHeader.add(label(QString::fromLatin1(h.caption), h.left, 1440, h.width, 270).size(9));
        l.pageHeader.add(line(90, 1710, 14310, 1710));
        l.pageFooter.height = 300;
        l.pageFooter.add(label(QStringLiteral("END OF PAGE"), 90, 0, 2000, 270).size(9));
        l.detail.height = 270;
        if (detail) {
            detail(l.detail);
            return;
        }
        l.detail.add(field(QStringLiteral("CUST"), 90, 0, 1350, 270).size(9));
        l.detail.add(field(QStringLiteral("RMA"), 1530, 0, 1530, 270).size(9));
        l.detail.add(field(QStringLiteral("NOTE"), 3150, 0, 990, 270).size(9));
        l.detail.add(field(QStringLiteral("SHIP"), 4230, 0, 2430, 270).size(9));
        l.detail.add(field(QStringLiteral("BOX"), 8370, 0, 2880, 270).size(9));
    }
};

// Letter across: 12240 high, a body from 720 + 1725 to 12240 - 720 - 300.
constexpr int kBodyTop = 720 + 1725;
constexpr int kBodyBottom = 12240 - 720 - 300;

// `count` RMA numbers of `width` characters, joined by commas.
QString rmaNumbers(const QString& mark, int count, int width)
{
    QStringList numbers;
    for (int i = 1; i <= count; ++i) {
        const QString head = QStringLiteral("%1-%2-").arg(mark).arg(i, 2, 10, QLatin1Char('0'));
        numbers << head + QString(width - head.size(), QLatin1Char('X' + i % 3));
    }
    return numbers.join(u',');
}

class LongValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db().exec(QStringLiteral("CREATE TABLE tLONG (ID INTEGER PRIMARY KEY, CUST TEXT, RMA TEXT, NOTE TEXT, SHIP TEXT, BOX TEXT)"));
    }
    void add(const QString& cust, const QString& rma, const QString& note, const QString& ship, const QString& box)
    {
        t.db().exec(QStringLiteral("INSERT INTO tLONG (CUST, RMA, NOTE, SHIP, BOX) VALUES (?, ?, ?, ?, ?)"), {cust, rma, note, ship, box});
    }
    bool run(Report& r)
    {
        r.setRecordSource(QStringLiteral("SELECT CUST, RMA, NOTE, SHIP, BOX FROM tLONG ORDER BY ID"));
        return r.run(t.db(), t.messages());
    }
    test::PlainDb t;
};

// The texts of the flow in the column that starts at `left`, page by page.
QString piecesAt(const Document& doc, int left, int* pieces)
{
    QString joined;
    for (const Page& page : doc.pages)
        for (const PageItem& it : page.items)
            if (it.kind == PageItem::Kind::Text && it.x == 720 + left && it.y >= kBodyTop && !it.text.isEmpty()) {
                joined += it.text;
                ++*pieces;
            }
    return joined;
}

} // namespace

// A row whose texts are taller than a page goes on over as many pages as it
// takes, each text cut between its own lines: two texts whose tops differ,
// and a text taller than a page's 16-bit places hold. Every line stands on
// the paper inside the body, and the pieces of each value are the value.
TEST_F(LongValues, EveryLineOfARowTallerThanAPageStandsInsideTheBodyOfAPage)
{
    struct Case {
        const char* what;
        QString rma;
        QString note;
        int noteTop;
        int notePieces; // at least
    };
    const QString rma1274 = rmaNumbers(QStringLiteral("RMA"), 25, 50);
    ASSERT_EQ(rma1274.size(), 1274);
    const QString rma3639 = rmaNumbers(QStringLiteral("RMA"), 260, 13);
    ASSERT_EQ(rma3639.size(), 3639);
    const Case cases[] = {
        {"two texts whose tops differ by 100", rma1274, rmaNumbers(QStringLiteral("NOTE"), 12, 60), 100, 2},
        {"a text over the 16-bit places", rma3639, QStringLiteral("SHORT"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlainDb db;
        db.db().exec(QStringLiteral("CREATE TABLE tLONG (ID INTEGER PRIMARY KEY, CUST TEXT, RMA TEXT, NOTE TEXT, SHIP TEXT, BOX TEXT)"));
        for (const QString& rma : {QStringLiteral("RMA-1"), c.rma, QStringLiteral("RMA-3")})
            db.db().exec(QStringLiteral("INSERT INTO tLONG (CUST, RMA, NOTE, SHIP, BOX) VALUES ('KY', ?, ?, 'SR1', 'B1')"),
                         {rma, rma == c.rma ? c.note : QStringLiteral("-")});
        ListReport r([&](Section& d) {
            d.add(field(QStringLiteral("CUST"), 90, 0, 1350, 270).size(9));
            d.add(field(QStringLiteral("RMA"), 1530, 0, 1530, 270).size(9));
            d.add(field(QStringLiteral("NOTE"), 3150, c.noteTop, 990, 270).size(9));
            d.add(line(0, 0, 0, 270));
            d.add(line(0, 300, 14400, 300));
        });
        r.setRecordSource(QStringLiteral("SELECT CUST, RMA, NOTE, SHIP, BOX FROM tLONG ORDER BY ID"));
        ASSERT_TRUE(r.run(db.db(), db.messages()));
        const Document& doc = r.document();
        ASSERT_GE(doc.pages.size(), 2);
        for (int p = 0; p < doc.pages.size(); ++p) {
            for (const PageItem& it : doc.pages[p].items) {
                if (it.y < kBodyTop || it.text == QStringLiteral("END OF PAGE"))
                    continue; // the page header and footer
                EXPECT_LE(it.y + it.height, kBodyBottom) << "page " << p + 1 << ": " << it.text.left(40).toStdString();
                // Its box holds every line of its text: none is left out.
                if (it.kind == PageItem::Kind::Text && !it.text.isEmpty()) {
                    EXPECT_LE(textExtent(it.text, it.font, it.width).height, it.height) << "page " << p + 1;
                }
            }
        }
        int rmaPieces = 0, notePieces = 0;
        const QString rma = piecesAt(doc, 1530, &rmaPieces);
        const QString note = piecesAt(doc, 3150, &notePieces);
        EXPECT_EQ(rma, QStringLiteral("RMA-1") + c.rma + QStringLiteral("RMA-3"));
        EXPECT_EQ(note, QStringLiteral("-") + c.note + QStringLiteral("-"));
        EXPECT_GE(rmaPieces, 4);
        EXPECT_GE(notePieces, c.notePieces + 2);
    }
}

// A value that runs past a page: the PDF and the TIFF go on over the pages;
// the workbook and the HTML file hold it whole in one cell of one row,
// beside its customer, shipment and box, each under its heading.
TEST_F(LongValues, AValuePastAPageIsPagedOnPaperAndWholeInOneCellOfTheWorkbookAndTheHtml)
{
    const QString rma = rmaNumbers(QStringLiteral("RMA-LONG"), 25, 50);
    ASSERT_EQ(rma.size(), 1274);
    for (int i = 1; i <= 20; ++i)
        add(QStringLiteral("KY"), QStringLiteral("RMA-%1").arg(i), QString(), QStringLiteral("SR%1").arg(i), QStringLiteral("BOX-%1").arg(i));
    add(QStringLiteral("KY-LONG"), rma, QString(), QStringLiteral("SR-LONG"), QStringLiteral("BOX-LONG"));
    add(QStringLiteral("KY"), QStringLiteral("RMA-AFTER"), QString(), QStringLiteral("SR-AFTER"), QStringLiteral("BOX-AFTER"));
    ListReport r;
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    ASSERT_GE(doc.pages.size(), 3);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("export"));
    // pdftotext joins a word broken after a hyphen at a line's end.
    const QRegularExpression marks(QStringLiteral("[\\s,-]"));

    // PDF: every character, the value's lines on each page as laid out.
    const QString pdf = exportDocument(doc, ExportType::Pdf, folder, QStringLiteral("List"));
    EXPECT_EQ(test::pdfPageCount(pdf), doc.pages.size());
    const QStringList pdfPages = test::pdfText(pdf, false).split(u'\f');
    ASSERT_GE(pdfPages.size(), doc.pages.size());
    QString pieces;
    for (int p = 0; p < doc.pages.size(); ++p) {
        QString onPage = pdfPages[p];
        onPage.remove(marks);
        for (const PageItem& it : doc.pages[p].items) {
            if (it.x == 720 + 1530 && it.text.contains(QStringLiteral("RMA-LONG"))) {
                QString piece = it.text;
                pieces += piece;
                EXPECT_TRUE(onPage.contains(piece.remove(marks))) << "page " << p + 1 << ": " << onPage.toStdString();
            }
        }
    }
    EXPECT_EQ(pieces, rma);

    // TIFF: the same pages.
    const QString tiff = exportDocument(doc, ExportType::Tiff, folder, QStringLiteral("List"));
    EXPECT_EQ(test::tiffPageCount(tiff), doc.pages.size());

    // Workbook: one cell holds the value, on the row of its customer,
    // shipment and box, each in the column of its heading.
    const QString workbook = exportDocument(doc, ExportType::Excel, folder, QStringLiteral("List"));
    const QMap<QString, test::SheetCell> cells = test::sheetCells(workbook);
    auto column = [](const QString& ref) { return ref.left(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))); };
    auto row = [&](const QString& ref) { return ref.mid(column(ref).size()).toInt(); };
    QMap<QString, QString> headingColumn;
    QString rmaRef;
    int holding = 0;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
        if (QStringList{"CUSTOMER", "RMA NO", "SHIPMENT NO", "BOX ID"}.contains(c->value))
            headingColumn.insert(c->value, column(c.key()));
        if (c->value.contains(QStringLiteral("RMA-LONG"))) {
            ++holding;
            rmaRef = c.key();
        }
    }
    EXPECT_EQ(holding, 1);
    ASSERT_FALSE(rmaRef.isEmpty());
    EXPECT_EQ(cells.value(rmaRef).value, rma);
    EXPECT_EQ(column(rmaRef), headingColumn.value(QStringLiteral("RMA NO")));
    const int at = row(rmaRef);
    const struct {
        const char* heading;
        const char* value;
    } beside[] = {{"CUSTOMER", "KY-LONG"}, {"SHIPMENT NO", "SR-LONG"}, {"BOX ID", "BOX-LONG"}};
    for (const auto& b : beside) {
        const QString ref = headingColumn.value(QString::fromLatin1(b.heading)) + QString::number(at);
        EXPECT_EQ(cells.value(ref).value, QString::fromLatin1(b.value)) << ref.toStdString();
    }
    // It wraps in its cell, as it prints, in a row as tall as a sheet's row
    // grows; its customer stays on one line.
    const QMap<QString, QByteArray> zip = test::zipEntries(workbook);
    const QString sheet = QString::fromUtf8(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    const QStringList styles = QString::fromUtf8(zip.value(QStringLiteral("xl/styles.xml")))
                                   .section(QStringLiteral("<cellXfs"), 1)
                                   .split(QStringLiteral("<xf "));
    auto wraps = [&](const QString& ref) {
        const QRegularExpressionMatch style = QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(ref)).match(sheet);
        return style.hasMatch() && styles.value(style.captured(1).toInt() + 1).section(u'>', 0, 1).contains(QStringLiteral("wrapText=\"1\""));
    };
    EXPECT_TRUE(wraps(rmaRef));
    EXPECT_FALSE(wraps(headingColumn.value(QStringLiteral("CUSTOMER")) + QString::number(at)));
    const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("<row r=\"%1\"[^>]* ht=\"([0-9.]+)\"").arg(at)).match(sheet);
    EXPECT_EQ(height.captured(1), QStringLiteral("409"));

    // The rows around it, under their page's headings.
    QStringList down; // the RMA column from the heading above it on
    for (int r = at - 1; r < at + 10; ++r) {
        const QString v = cells.value(headingColumn.value(QStringLiteral("RMA NO")) + QString::number(r)).value;
        if (!v.isEmpty())
            down << (v == rma ? QStringLiteral("(the value)") : v);
    }
    EXPECT_EQ(down.mid(0, 4), (QStringList{"RMA NO", "(the value)", "RMA NO", "RMA-AFTER"}));

    // HTML: one box holds the value, at the top of its customer, shipment
    // and box, on a page as long as it.
    QFile html(exportDocument(doc, ExportType::Html, folder, QStringLiteral("List")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromUtf8(html.readAll()).split(QStringLiteral("<div class=\"page\""));
    const QRegularExpression pageHeight(QStringLiteral("^ style=\"width:[0-9.]+px;height:([0-9.]+)px\">"));
    const QRegularExpression box(QStringLiteral("<div class=\"t\" style=\"left:[0-9.]+px;top:([0-9.]+)px;width:[0-9.]+px;height:([0-9.]+)px;[^\"]*\">([^<]*)</div>"));
    holding = 0;
    for (const QString& page : pages.mid(1)) {
        QMap<QString, double> tops;
        double rmaFoot = 0;
        for (auto m = box.globalMatch(page); m.hasNext();) {
            const auto b = m.next();
            if (b.captured(3).contains(QStringLiteral("RMA-LONG"))) {
                ++holding;
                EXPECT_EQ(b.captured(3), rma);
                rmaFoot = b.captured(1).toDouble() + b.captured(2).toDouble();
            }
            tops.insert(b.captured(3), b.captured(1).toDouble());
        }
        if (rmaFoot == 0)
            continue;
        for (const char* v : {"KY-LONG", "SR-LONG", "BOX-LONG"})
            EXPECT_EQ(tops.value(QString::fromLatin1(v), -1), tops.value(rma)) << v;
        EXPECT_GE(tops.value(QStringLiteral("END OF PAGE")), rmaFoot) << "the page footer under the row";
        EXPECT_GE(pageHeight.match(page).captured(1).toDouble(), rmaFoot);
    }
    EXPECT_EQ(holding, 1);
}

// In the HTML file a row stands whole on a page as long as it: what stands
// under the row, its rule and the page footer, stands under its value, also
// where the row is taller than a page item's 16-bit places hold.
TEST_F(LongValues, InTheHtmlTheRuleUnderARowAndThePageFooterStandUnderItsValue)
{
    struct Case {
        const char* what;
        QString rma;
    };
    const Case cases[] = {
        {"a value of 1274 characters", rmaNumbers(QStringLiteral("RMA"), 25, 50)},
        {"a value of 3639 characters, past the 16-bit places", rmaNumbers(QStringLiteral("RMA"), 260, 13)},
    };
    const QRegularExpression pageHeight(QStringLiteral("^ style=\"width:[0-9.]+px;height:([0-9.]+)px\">"));
    const QRegularExpression box(QStringLiteral("<div class=\"t\" style=\"left:[0-9.]+px;top:([0-9.]+)px;width:[0-9.]+px;"
                                                "height:([0-9.]+)px;[^\"]*\">([^<]*)</div>"));
    // The rule under each row, across the page from margin to margin.
    const QRegularExpression rule(QStringLiteral("<line x1=\"720\" y1=\"(-?[0-9]+)\" x2=\"15120\" y2=\"-?[0-9]+\"/>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlainDb db;
        db.db().exec(QStringLiteral("CREATE TABLE tLONG (ID INTEGER PRIMARY KEY, CUST TEXT, RMA TEXT, NOTE TEXT, SHIP TEXT, BOX TEXT)"));
        for (const QString& rma : {QStringLiteral("RMA-1"), c.rma, QStringLiteral("RMA-3")})
            db.db().exec(QStringLiteral("INSERT INTO tLONG (CUST, RMA, NOTE, SHIP, BOX) VALUES ('KY', ?, '-', 'SR1', 'B1')"), {rma});
        ListReport r([](Section& d) {
            d.add(field(QStringLiteral("CUST"), 90, 0, 1350, 270).size(9));
            d.add(field(QStringLiteral("RMA"), 1530, 0, 1530, 270).size(9));
            d.add(line(0, 300, 14400, 300));
        });
        r.setRecordSource(QStringLiteral("SELECT CUST, RMA, NOTE, SHIP, BOX FROM tLONG ORDER BY ID"));
        ASSERT_TRUE(r.run(db.db(), db.messages()));
        QTemporaryDir dir;
        QFile html(exportDocument(r.document(), ExportType::Html, dir.filePath(QStringLiteral("export")), QStringLiteral("List")));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        int holding = 0;
        for (const QString& page : QString::fromUtf8(html.readAll()).split(QStringLiteral("<div class=\"page\"")).mid(1)) {
            double valueFoot = 0;
            double footer = -1;
            for (auto m = box.globalMatch(page); m.hasNext();) {
                const auto b = m.next();
                if (b.captured(3) == c.rma) {
                    ++holding;
                    valueFoot = b.captured(1).toDouble() + b.captured(2).toDouble();
                }
                if (b.captured(3) == QStringLiteral("END OF PAGE"))
                    footer = b.captured(1).toDouble();
            }
            if (valueFoot == 0)
                continue;
            EXPECT_GE(footer, valueFoot) << "the page footer under the value";
            int rules = 0;
            for (auto m = rule.globalMatch(page); m.hasNext(); ++rules)
                EXPECT_GE(m.next().captured(1).toInt() / 15.0, valueFoot) << "the rule under the row";
            EXPECT_EQ(rules, 1);
            EXPECT_GT(pageHeight.match(page).captured(1).toDouble(), footer);
        }
        EXPECT_EQ(holding, 1);
    }
}

// Values taller than a page: every line printed over as many pages as it
// takes.
#include "platform/reporting/render.h"
#include "platform/reporting/report.h"
#include "support/plain_db.h"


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

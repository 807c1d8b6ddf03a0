// The report engine: reading the statement, bands, groups, paging, page
// numbers, sums and subreports, checked on the page model.
#include "platform/errors.h"
#include "platform/reporting/render.h"
#include "platform/reporting/report.h"
#include "support/plain_db.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;

namespace {

// A report built by the test: fields, layout and Format handler given.
class TestReport : public Report {
public:
    explicit TestReport(const QStringList& fields, std::function<void(Layout&)> build = {},
                        std::function<void(BandContext&)> onFormat = {})
        : Report(QStringLiteral("Test")), onFormat_(std::move(onFormat))
    {
        for (const QString& f : fields)
            declareField(f);
        Layout& l = layout();
        l.title = QStringLiteral("Test");
        l.page.marginLeft = l.page.marginRight = l.page.marginTop = l.page.marginBottom = 720;
        // Letter: 15840 high, so the body between a 400 page header and a 400
        // page footer is 13600.
        l.pageHeader.height = 400;
        l.pageFooter.height = 400;
        l.detail.height = 1000;
        l.detail.add(field(QStringLiteral("NAME"), 0, 0, 3000, 270));
        if (build)
            build(l);
    }
    Layout& design() { return layout(); }

protected:
    void format(BandContext& band) override
    {
        if (onFormat_)
            onFormat_(band);
    }

private:
    std::function<void(BandContext&)> onFormat_;
};

class ReportEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db().exec(QStringLiteral("CREATE TABLE tRPT_ROWS (ID INTEGER PRIMARY KEY, GRP TEXT, N INTEGER, NAME TEXT)"));
        t.db().exec(QStringLiteral("CREATE TABLE tRPT_CHILD (ID INTEGER PRIMARY KEY, GRP TEXT, LINE TEXT)"));
    }

    void addRows(const QString& grp, int count, int n = 1)
    {
        for (int i = 1; i <= count; ++i)
            t.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES (?, ?, ?)"),
                        {grp, n, QStringLiteral("%1-%2").arg(grp).arg(i, 2, 10, QLatin1Char('0'))});
    }

    void addChildRows(const QString& grp, int count)
    {
        for (int i = 1; i <= count; ++i)
            t.db().exec(QStringLiteral("INSERT INTO tRPT_CHILD (GRP, LINE) VALUES (?, ?)"),
                        {grp, QStringLiteral("child %1").arg(i, 2, 10, QLatin1Char('0'))});
    }

    static QString allRows() { return QStringLiteral("SELECT GRP, N, NAME FROM tRPT_ROWS ORDER BY ID"); }

    bool run(Report& r, const QString& sql = allRows(), const db::Params& params = {})
    {
        r.setRecordSource(sql, params);
        return r.run(t.db(), t.messages());
    }

    static int pageOf(const Document& doc, const QString& text)
    {
        for (int p = 0; p < doc.pages.size(); ++p)
            if (doc.pages[p].lines().join(u'\n').contains(text))
                return p + 1;
        return 0;
    }

    static int countIn(const Page& page, const QString& text)
    {
        int n = 0;
        for (const QString& l : page.lines())
            n += static_cast<int>(l.count(text));
        return n;
    }

    // A group on GRP: a 1000 header with its key and its page N of M within
    // the group, a 400 footer with the sum of N.
    static void grouped(Layout& l, Repeat repeat, bool breakAfterGroup)
    {
        Group g;
        g.key = QStringLiteral("GRP");
        g.repeat = repeat;
        g.header.height = 1000;
        g.header.add(label(QStringLiteral("GROUP"), 0, 0, 900, 270));
        g.header.add(field(QStringLiteral("GRP"), 1000, 0, 1000, 270));
        g.header.add(label(QStringLiteral("Page"), 3000, 0, 600, 270));
        g.header.add(summaryField(Summary::PageInGroup, 3600, 0, 400, 270));
        g.header.add(label(QStringLiteral("of"), 4000, 0, 300, 270));
        g.header.add(summaryField(Summary::PagesInGroup, 4300, 0, 400, 270));
        g.footer.height = 400;
        g.footer.newPageAfter = breakAfterGroup;
        g.footer.add(label(QStringLiteral("TOTAL"), 0, 0, 900, 270));
        g.footer.add(field(QStringLiteral("N"), 1000, 0, 1000, 270).summing());
        l.group = g;
        l.pageHeader.add(label(QStringLiteral("REPORT PAGE"), 0, 0, 2000, 270));
        l.pageHeader.add(summaryField(Summary::PageNumber, 2000, 0, 400, 270));
        l.pageHeader.add(label(QStringLiteral("/"), 2400, 0, 200, 270));
        l.pageHeader.add(summaryField(Summary::PageCount, 2600, 0, 400, 270));
    }

    // Rows of values short and long in ruledRow(box, rule), checked.
    void grownRows(test::PlainDb& db, int box, int rule);

    test::PlainDb t;
};

const QStringList kFields{QStringLiteral("GRP"), QStringLiteral("N"), QStringLiteral("NAME")};

TEST_F(ReportEngine, EmptyResultShowsTheMessageOnceAndLeavesNoPages)
{
    int detailBands = 0;
    TestReport r(kFields, {}, [&](BandContext& b) { detailBands += b.band() == Band::Detail; });
    EXPECT_FALSE(run(r));
    EXPECT_EQ(t.messages().texts(), QStringList{QStringLiteral("No data is available to print. ")});
    EXPECT_EQ(t.messages().shown.front().icon, widgets::Icon::Exclamation);
    EXPECT_TRUE(r.document().pages.isEmpty());
    EXPECT_EQ(detailBands, 0);
}

TEST_F(ReportEngine, MissingColumnIsAnErrorBeforeTheEmptyTest)
{
    TestReport r(kFields);
    r.setRecordSource(QStringLiteral("SELECT GRP, NAME FROM tRPT_ROWS"));
    EXPECT_THROW(r.run(t.db(), t.messages()), DbError);
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(ReportEngine, ColumnsMatchWithoutCaseAndValuesAreBound)
{
    addRows(QStringLiteral("O'NEIL"), 2);
    addRows(QStringLiteral("B"), 1);
    TestReport r(kFields);
    ASSERT_TRUE(run(r, QStringLiteral("SELECT grp AS grp, n, name AS Name FROM tRPT_ROWS WHERE GRP = ? ORDER BY ID"),
                    {QStringLiteral("O'NEIL")}));
    ASSERT_EQ(r.document().pages.size(), 1);
    EXPECT_EQ(r.document().pages[0].lines(), (QStringList{QStringLiteral("O'NEIL-01"), QStringLiteral("O'NEIL-02")}));
}

TEST_F(ReportEngine, EachDetailRowShowsItsRowAndNoEmptyBandFollows)
{
    addRows(QStringLiteral("A"), 3);
    // A closed connection is opened for the run.
    t.db().close();
    int details = 0;
    TestReport r(kFields, {}, [&](BandContext& b) { details += b.band() == Band::Detail; });
    ASSERT_TRUE(run(r));
    EXPECT_EQ(details, 3);
    EXPECT_EQ(r.document().pages[0].lines(),
              (QStringList{QStringLiteral("A-01"), QStringLiteral("A-02"), QStringLiteral("A-03")}));
}

TEST_F(ReportEngine, GroupBreakStartsANewPageAndCountsPagesWithinTheGroup)
{
    // Group A: header 1000 + 12 rows fill 13000 of 13600; rows 13 to 15 go
    // to a second page under the repeated header. Group B starts page 3.
    addRows(QStringLiteral("A"), 15, 2);
    addRows(QStringLiteral("B"), 2, 5);
    TestReport r(kFields, [](Layout& l) { grouped(l, Repeat::OnDetailPages, true); });
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    ASSERT_EQ(doc.pages.size(), 3);
    const QStringList p1 = doc.pages[0].lines();
    EXPECT_EQ(p1.first(), QStringLiteral("REPORT PAGE 1 / 3"));
    EXPECT_EQ(p1[1], QStringLiteral("GROUP A Page 1 of 2"));
    EXPECT_EQ(p1.last(), QStringLiteral("A-12"));
    const QStringList p2 = doc.pages[1].lines();
    EXPECT_EQ(p2[0], QStringLiteral("REPORT PAGE 2 / 3"));
    EXPECT_EQ(p2[1], QStringLiteral("GROUP A Page 2 of 2"));
    EXPECT_EQ(p2[2], QStringLiteral("A-13"));
    EXPECT_EQ(p2.last(), QStringLiteral("TOTAL 30"));
    const QStringList p3 = doc.pages[2].lines();
    EXPECT_EQ(p3, (QStringList{QStringLiteral("REPORT PAGE 3 / 3"), QStringLiteral("GROUP B Page 1 of 1"),
                               QStringLiteral("B-01"), QStringLiteral("B-02"), QStringLiteral("TOTAL 10")}));
}

TEST_F(ReportEngine, GroupsWithoutBreakShareAPageAndKeepTheirOwnNumbers)
{
    addRows(QStringLiteral("A"), 2);
    addRows(QStringLiteral("B"), 2);
    TestReport r(kFields, [](Layout& l) { grouped(l, Repeat::OnDetailPages, false); });
    ASSERT_TRUE(run(r));
    ASSERT_EQ(r.document().pages.size(), 1);
    const QString text = r.document().pages[0].text();
    EXPECT_TRUE(text.contains(QStringLiteral("GROUP A Page 1 of 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("GROUP B Page 1 of 1")));
}

// A group goes on while its key is equal as the database compares key text:
// rows saved under one key in other letters, or with trailing blanks, are
// one group; a key that differs otherwise starts the next.
TEST_F(ReportEngine, AGroupKeyComparesWithoutLetterCaseAndTrailingBlanks)
{
    // Texts as stored, trailing blanks included.
    for (const char* grp : {"ab-1", "AB-1", "Ab-1  ", "AB-1", " AB-1", "AB-10", "AB 1", "ab 1 "})
        t.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES ('%1', 1, 'row')").arg(QLatin1String(grp)));
    TestReport r(kFields, [](Layout& l) { grouped(l, Repeat::None, false); });
    ASSERT_TRUE(run(r));
    QStringList groups;
    for (const Page& page : r.document().pages)
        for (const QString& line : page.lines())
            if (line.startsWith(QStringLiteral("GROUP ")) || line.startsWith(QStringLiteral("TOTAL ")))
                groups << line.simplified();
    EXPECT_EQ(groups.join(u'|').toStdString(), "GROUP ab-1 Page 1 of 1|TOTAL 4|GROUP AB-1 Page 1 of 1|TOTAL 1|"
                                               "GROUP AB-10 Page 1 of 1|TOTAL 1|GROUP AB 1 Page 1 of 1|TOTAL 2");
    EXPECT_TRUE(sameGroupKey(QStringLiteral("SR26120000000003"), QStringLiteral("sr26120000000003  ")));
    EXPECT_FALSE(sameGroupKey(QStringLiteral("SR26120000000003"), QStringLiteral(" SR26120000000003")));
}

TEST_F(ReportEngine, HeaderRepeatsOnAFooterOnlyPageWhenAskedTo)
{
    // 12 rows fill the first page; the footer lands alone on the second.
    struct Case {
        Repeat repeat;
        int headersOnSecondPage;
    };
    for (const Case& c : {Case{Repeat::OnAllPages, 1}, Case{Repeat::OnDetailPages, 0}, Case{Repeat::None, 0}}) {
        test::PlainDb db;
        db.db().exec(QStringLiteral("CREATE TABLE tRPT_ROWS (ID INTEGER PRIMARY KEY, GRP TEXT, N INTEGER, NAME TEXT)"));
        for (int i = 1; i <= 12; ++i)
            db.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES ('A', 1, ?)"), {QString::number(i)});
        TestReport r(kFields, [&](Layout& l) {
            grouped(l, c.repeat, true);
            l.group->footer.height = 800;
        });
        r.setRecordSource(allRows());
        ASSERT_TRUE(r.run(db.db(), db.messages()));
        ASSERT_EQ(r.document().pages.size(), 2) << int(c.repeat);
        EXPECT_EQ(countIn(r.document().pages[1], QStringLiteral("GROUP A")), c.headersOnSecondPage) << int(c.repeat);
        EXPECT_EQ(countIn(r.document().pages[1], QStringLiteral("TOTAL 12")), 1);
    }
}

TEST_F(ReportEngine, FormatEventHidesAControlAndBreaksThePage)
{
    // Every third row ends its page; the NAME of odd rows is hidden.
    addRows(QStringLiteral("A"), 7);
    int counter = 0;
    TestReport r(kFields, {}, [&](BandContext& b) {
        if (b.band() != Band::Detail)
            return;
        ++counter;
        b.section().newPageAfter = counter % 3 == 0;
        b.control(QStringLiteral("NAME")).visible = counter % 2 == 0;
    });
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_EQ(doc.pages[0].lines(), QStringList{QStringLiteral("A-02")});
    EXPECT_EQ(doc.pages[1].lines(), (QStringList{QStringLiteral("A-04"), QStringLiteral("A-06")}));
    EXPECT_TRUE(doc.pages[2].lines().isEmpty());
}

TEST_F(ReportEngine, KeepTogetherMovesAGroupThatFitsOnANewPage)
{
    addRows(QStringLiteral("A"), 8);
    addRows(QStringLiteral("B"), 5);
    TestReport r(kFields, [](Layout& l) {
        grouped(l, Repeat::None, false);
        l.group->keepTogether = true;
    });
    ASSERT_TRUE(run(r));
    // A takes 1000 + 8000 + 400; B (6400) does not fit the 4200 left.
    EXPECT_EQ(pageOf(r.document(), QStringLiteral("GROUP A")), 1);
    EXPECT_EQ(pageOf(r.document(), QStringLiteral("GROUP B")), 2);
    EXPECT_EQ(pageOf(r.document(), QStringLiteral("B-05")), 2);
}

// The parent's group footer holds a subreport of the group's child rows.
class ChildReport : public Report {
public:
    ChildReport()
        : Report(QStringLiteral("Child"))
    {
        declareField(QStringLiteral("GRP"));
        declareField(QStringLiteral("LINE"));
        Group g;
        g.key = QStringLiteral("GRP");
        g.header.height = 600;
        g.header.add(label(QStringLiteral("CHILD HEADER"), 0, 0, 2000, 270));
        layout().group = g;
        layout().detail.height = 1000;
        layout().detail.add(field(QStringLiteral("LINE"), 0, 0, 2000, 270));
    }
};

void withChildInFooter(Layout& l)
{
    Group g;
    g.key = QStringLiteral("GRP");
    g.repeat = Repeat::OnAllPages;
    g.header.height = 1000;
    g.header.add(field(QStringLiteral("GRP"), 0, 0, 2000, 270).named(QStringLiteral("txtGrp")));
    g.footer.height = 1500;
    g.footer.newPageAfter = true;
    g.footer.add(label(QStringLiteral("ABOVE"), 0, 0, 2000, 270));
    g.footer.add(subreport(QStringLiteral("SubReport1"), 500, 300, 8000, 630));
    g.footer.add(label(QStringLiteral("BELOW"), 0, 1100, 2000, 270));
    l.group = g;
}

void placeChild(BandContext& b)
{
    if (b.band() != Band::GroupFooter)
        return;
    auto child = std::make_unique<ChildReport>();
    child->setRecordSource(QStringLiteral("SELECT GRP, LINE FROM tRPT_CHILD WHERE GRP = ? ORDER BY ID"),
                           {b.fields().text(QStringLiteral("GRP"))});
    b.setSubreport(QStringLiteral("SubReport1"), std::move(child));
}

TEST_F(ReportEngine, SubreportCrossesAPageUnderTheRepeatedGroupHeader)
{
    // Parent: header 1000 + 8 rows; footer lead 300, child header 600 and
    // 8 rows of 1000: three child rows fit page 1, the rest go to page 2.
    addRows(QStringLiteral("A"), 8);
    addChildRows(QStringLiteral("A"), 8);
    addChildRows(QStringLiteral("Z"), 3);
    TestReport r(kFields, withChildInFooter, placeChild);
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    ASSERT_EQ(doc.pages.size(), 2);
    const QStringList p1 = doc.pages[0].lines();
    EXPECT_TRUE(p1.contains(QStringLiteral("ABOVE")));
    EXPECT_TRUE(p1.contains(QStringLiteral("CHILD HEADER")));
    EXPECT_EQ(p1.last(), QStringLiteral("child 03"));
    const QStringList p2 = doc.pages[1].lines();
    EXPECT_EQ(p2.first(), QStringLiteral("A"));
    EXPECT_EQ(p2[1], QStringLiteral("child 04"));
    EXPECT_EQ(p2.last(), QStringLiteral("BELOW"));
    const QString all = doc.text();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(all.count(QStringLiteral("child %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_FALSE(all.contains(QStringLiteral("child 09")));
    // The subreport's bands stand at the control's left edge.
    for (const PageItem& it : doc.pages[1].items) {
        if (it.text == QStringLiteral("child 04")) {
            EXPECT_EQ(it.x, 720 + 500);
        }
    }
}

TEST_F(ReportEngine, EmptySubreportKeepsItsAreaWithoutAMessage)
{
    addRows(QStringLiteral("B"), 1);
    TestReport r(kFields, withChildInFooter, placeChild);
    ASSERT_TRUE(run(r));
    EXPECT_TRUE(t.messages().shown.isEmpty());
    int above = -1;
    int below = -1;
    for (const PageItem& it : r.document().pages[0].items) {
        if (it.text == QStringLiteral("ABOVE"))
            above = it.y;
        if (it.text == QStringLiteral("BELOW"))
            below = it.y;
    }
    EXPECT_EQ(below - above, 1100);
    EXPECT_FALSE(r.document().text().contains(QStringLiteral("CHILD HEADER")));
}

TEST_F(ReportEngine, PageBandsSeeThePageNumbersAndTheRowAtTheTopOfThePage)
{
    addRows(QStringLiteral("A"), 14);
    QStringList footers;
    TestReport r(kFields, [](Layout& l) { l.pageFooter.add(textBox(QStringLiteral("txtFoot"), 0, 0, 4000, 270)); },
                 [&](BandContext& b) {
                     if (b.band() != Band::PageFooter)
                         return;
                     const QString text = QStringLiteral("%1 of %2 from %3")
                                              .arg(b.page().number)
                                              .arg(b.page().count)
                                              .arg(b.fields().text(QStringLiteral("NAME")));
                     b.control(QStringLiteral("txtFoot")).text = text;
                     footers << text;
                 });
    ASSERT_TRUE(run(r));
    EXPECT_EQ(footers, (QStringList{QStringLiteral("1 of 2 from A-01"), QStringLiteral("2 of 2 from A-14")}));
    EXPECT_EQ(r.document().pages[1].lines().last(), QStringLiteral("2 of 2 from A-14"));
}

TEST_F(ReportEngine, TextsAndRulesStandAtTheirTwipsOnThePaper)
{
    addRows(QStringLiteral("A"), 1);
    TestReport r(kFields, [](Layout& l) { l.detail.add(line(100, 270, 5000, 270)); });
    ASSERT_TRUE(run(r));
    const Page& page = r.document().pages[0];
    ASSERT_EQ(page.items.size(), 2);
    // Body starts under the 720 margin and the 400 page header.
    EXPECT_EQ(page.items[0].x, 720);
    EXPECT_EQ(page.items[0].y, 1120);
    EXPECT_EQ(page.items[1].kind, PageItem::Kind::Line);
    EXPECT_EQ(page.items[1].x, 820);
    EXPECT_EQ(page.items[1].y, 1390);
    EXPECT_EQ(page.items[1].width, 4900);
}

namespace {

// A row of ruled cells: NAME wraps in a 1530 box, GRP stands beside it, a
// caption wider than its box, a rule down the row's left edge and one under
// it, at `rule`: under the boxes, or inside them (boxes taller than the
// row, as the picking list summary has them).
void ruledRow(Layout& l, int box = 270, int rule = 300)
{
    l.detail.controls.clear();
    l.detail.height = rule;
    l.detail.add(field(QStringLiteral("NAME"), 100, 0, 1530, box).size(9));
    l.detail.add(field(QStringLiteral("GRP"), 1700, 0, 1000, box).size(9));
    l.detail.add(label(QStringLiteral("A CAPTION WIDER THAN ITS BOX"), 2800, 0, 600, box).size(9));
    l.detail.add(line(0, 0, 0, rule));
    l.detail.add(line(0, rule, 9000, rule));
}

// The item of the page that shows `text`.
const PageItem* itemOf(const Page& page, const QString& text)
{
    for (const PageItem& it : page.items)
        if (it.text == text)
            return &it;
    return nullptr;
}

} // namespace

// A field whose text takes more lines than its box holds grows to hold them
// all, whole: what stands beside it keeps its place and size, the rule down
// the row reaches the row's new foot, the rule under it and the next row move
// down by as much; a rule that starts inside the box comes to its new foot.
// A text of one line keeps its box.
TEST_F(ReportEngine, AFieldOfMoreLinesThanItsBoxGrowsItsRowAndMovesWhatLiesBelow)
{
    struct Design {
        const char* what;
        int box;
        int rule;
    };
    for (const Design& design : {Design{"rules under the boxes", 270, 300}, Design{"rules inside the boxes", 283, 270}}) {
        SCOPED_TRACE(design.what);
        test::PlainDb db;
        db.db().exec(QStringLiteral("CREATE TABLE tRPT_ROWS (ID INTEGER PRIMARY KEY, GRP TEXT, N INTEGER, NAME TEXT)"));
        grownRows(db, design.box, design.rule);
    }
}

void ReportEngine::grownRows(test::PlainDb& db, int box, int rule)
{
    const QString values[] = {
        QStringLiteral("A-01"),
        QStringLiteral("QELP1234567890123456789012345678901234567890ABCDEF"), // 50 characters, no blank
        QStringLiteral("FIRST LINE\nSECOND LINE"),
        QStringLiteral("RMA-2013-0001,RMA-2013-0002,RMA-2013-0003,RMA-2013-0004"),
        QStringLiteral("THE OUTER CARTONS OF THIS SHIPMENT HAVE BEEN PACKED AND SEALED"),
    };
    for (const QString& v : values)
        db.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES ('G', 1, ?)"), {v});
    db.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES ('G', 1, 'LAST')"));
    TestReport r(kFields, [&](Layout& l) { ruledRow(l, box, rule); });
    r.setRecordSource(allRows());
    ASSERT_TRUE(r.run(db.db(), db.messages()));
    ASSERT_EQ(r.document().pages.size(), 1);
    const Page& page = r.document().pages[0];
    const Font nine{FontFamily(), false, 9};
    const QFontMetricsF metrics([] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(180);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(values[i].toStdString());
        const PageItem* name = itemOf(page, values[i]);
        ASSERT_NE(name, nullptr);
        const qsizetype at = name - page.items.data();
        const PageItem& grp = page.items[at + 1];
        const PageItem& caption = page.items[at + 2];
        const PageItem& down = page.items[at + 3];
        const PageItem& under = page.items[at + 4];
        const PageItem& next = page.items[at + 5];
        // Every line within the box's width, all of them the whole value.
        const std::vector<TextLine> lines = textLines(values[i], nine, 1530);
        QString whole;
        for (const TextLine& l : lines) {
            EXPECT_LE(metrics.horizontalAdvance(QString(l.text).remove(u'\n').trimmed()), 1530.0) << l.text.toStdString();
            whole += l.text;
        }
        EXPECT_EQ(whole, values[i]);
        const int grown = i == 0 ? box : lines.back().foot;
        // The row's foot: the rule's place, below the box's foot as far as
        // it was, or at the box's new foot when it stood inside the box.
        const int foot = i == 0 ? rule : std::max(grown + rule - box, grown);
        EXPECT_EQ(lines.size() > 1, i > 0);
        EXPECT_EQ(name->height, grown);
        EXPECT_EQ(grp.y, name->y);
        EXPECT_EQ(grp.height, box);
        EXPECT_EQ(caption.height, box);
        EXPECT_EQ(down.y, name->y);
        EXPECT_EQ(down.height, foot);
        EXPECT_EQ(under.y, name->y + foot);
        EXPECT_EQ(next.y, name->y + foot) << "the next row begins at the foot of this one";
    }
}

// A row taller than a page goes on over the next pages, cut between two
// lines of its text: every line stands whole on a page, inside its body, and
// the lines of all the pieces are the value.
TEST_F(ReportEngine, ARowTallerThanAPageGoesOnOverTheNextPagesCutBetweenLines)
{
    QString rma;
    for (int i = 1; i <= 71; ++i)
        rma += QStringLiteral("RMA-2013-%1,").arg(i, 4, 10, QLatin1Char('0'));
    rma.chop(1);
    for (const QString& v : {QStringLiteral("FIRST"), rma, QStringLiteral("AFTER")})
        t.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES ('G', 1, ?)"), {v});
    TestReport r(kFields, [](Layout& l) { ruledRow(l); });
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    ASSERT_GE(doc.pages.size(), 2);
    const int bodyTop = 720 + 400;
    const int bodyBottom = 15840 - 720 - 400;
    QString pieces;
    int lastPieceFoot = 0;
    int piecesSeen = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        for (const PageItem& it : doc.pages[p].items) {
            if (it.kind != PageItem::Kind::Text || it.y < bodyTop || it.y >= bodyBottom)
                continue;
            EXPECT_LE(it.y + it.height, bodyBottom) << p << ' ' << it.text.toStdString();
            if (it.x == 720 + 100 && it.text.startsWith(QStringLiteral("RMA-"))) {
                pieces += it.text;
                ++piecesSeen;
                lastPieceFoot = it.y + it.height;
                // Each piece is whole lines of the value.
                EXPECT_EQ(textExtent(it.text, Font{FontFamily(), false, 9}, 1530).height, it.height);
            }
            if (it.text == QStringLiteral("AFTER")) {
                EXPECT_EQ(p, doc.pages.size() - 1);
                EXPECT_GE(it.y, lastPieceFoot);
            }
        }
    }
    EXPECT_GE(piecesSeen, 2);
    EXPECT_EQ(pieces, rma);
}

// A page header or footer whose field holds a value of more lines than its
// box grows as a detail row does; every page keeps room for the tallest it
// becomes, so that the rows above a footer never run into it and the footer
// stays inside the page's margin.
TEST_F(ReportEngine, APageBandWithALongValueGrowsAndEveryPageKeepsRoomForIt)
{
    const QString name = QStringLiteral("PREPARED BY A CLERK WHOSE NAME TAKES THREE LINES AT LEAST");
    for (int i = 1; i <= 14; ++i)
        t.db().exec(QStringLiteral("INSERT INTO tRPT_ROWS (GRP, N, NAME) VALUES (?, 1, ?)"), {name, QStringLiteral("ROW %1").arg(i)});
    TestReport r(kFields, [](Layout& l) {
        l.pageFooter.add(field(QStringLiteral("GRP"), 0, 0, 1500, 270).size(9));
        l.pageFooter.add(label(QStringLiteral("SIGNED"), 0, 300, 1500, 100).size(4));
        l.pageHeader.add(field(QStringLiteral("GRP"), 0, 0, 1500, 270).size(9));
    });
    ASSERT_TRUE(run(r));
    const Document& doc = r.document();
    const int lines = textExtent(name, Font{FontFamily(), false, 9}, 1500).height;
    ASSERT_GT(lines, 2 * 270);
    const int growth = lines - 270;
    // Each page: the header's value, the rows, the footer's value above its
    // caption, all of it inside the margins.
    ASSERT_EQ(doc.pages.size(), 2);
    for (const Page& page : doc.pages) {
        int header = -1, footer = -1, signedAt = -1, lastRowFoot = 0;
        for (const PageItem& it : page.items) {
            if (it.text == name && it.y < 2000)
                header = it.y;
            else if (it.text == name) {
                footer = it.y;
                EXPECT_EQ(it.height, lines);
            } else if (it.text == QStringLiteral("SIGNED"))
                signedAt = it.y;
            else if (it.text.startsWith(QStringLiteral("ROW ")))
                lastRowFoot = std::max(lastRowFoot, it.y + it.height);
        }
        EXPECT_EQ(header, 720);
        EXPECT_EQ(footer, 15840 - 720 - 400 - growth);
        EXPECT_EQ(signedAt, footer + 300 + growth);
        EXPECT_LE(signedAt + 100, 15840 - 720);
        EXPECT_LE(lastRowFoot, footer);
        // The rows begin under the grown header.
        for (const PageItem& it : page.items) {
            if (it.text.startsWith(QStringLiteral("ROW "))) {
                EXPECT_GE(it.y, 720 + 400 + growth);
            }
        }
    }
}

// A layout lays out on the printer's paper and orientation where it leaves
// them to the printer, as long as its designed width fits across from its
// left margin (the right margin gives way); otherwise on its own paper.
TEST(PageSetup, OnThePrintersPaperWhereTheLayoutLeavesItAndItFits)
{
    auto setup = [](QPageSize::PageSizeId paper, QPageLayout::Orientation o, int left, int width, bool printersPaper,
                    bool printersOrientation) {
        PageSetup s;
        s.paper = paper;
        s.orientation = o;
        s.marginLeft = s.marginRight = left;
        s.printWidth = width;
        s.printersPaper = printersPaper;
        s.printersOrientation = printersOrientation;
        return s;
    };
    constexpr auto portrait = QPageLayout::Portrait;
    constexpr auto across = QPageLayout::Landscape;
    struct Case {
        const char* name;
        PageSetup layout;
        PrinterPaper printer;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    };
    const QList<Case> cases{
        {"both left, A4 printer", setup(QPageSize::Letter, portrait, 360, 10815, true, true), {QPageSize::A4, portrait}, QPageSize::A4, portrait},
        {"both left, printer across", setup(QPageSize::Letter, portrait, 360, 10815, true, true), {QPageSize::A4, across}, QPageSize::A4, across},
        // 720 + 10800 = 11520 of A4's 11906: only the right margin narrows.
        {"right margin gives way", setup(QPageSize::Letter, portrait, 720, 10800, true, true), {QPageSize::A4, portrait}, QPageSize::A4, portrait},
        {"paper left, across named", setup(QPageSize::Letter, across, 360, 14970, true, false), {QPageSize::A4, portrait}, QPageSize::A4, across},
        // 360 + 19425 is wider than A4 across (16838): Legal across.
        {"too wide for the printer's", setup(QPageSize::Legal, across, 360, 19425, true, false), {QPageSize::A4, portrait}, QPageSize::Legal, across},
        {"wide enough on the printer's", setup(QPageSize::Legal, across, 360, 19425, true, false), {QPageSize::A3, portrait}, QPageSize::A3, across},
        {"both named", setup(QPageSize::A4, across, 200, 16138, false, false), {QPageSize::Letter, portrait}, QPageSize::A4, across},
        // The Stock Rotation List: 720 + 14400 is wider than A4 upright
        // (11906); the printer's paper turned holds it before Letter does.
        {"the printer's paper turned", setup(QPageSize::Letter, across, 720, 14400, true, true), {QPageSize::A4, portrait}, QPageSize::A4, across},
        {"turned, still too wide", setup(QPageSize::Legal, across, 360, 19425, true, true), {QPageSize::A4, portrait}, QPageSize::Legal, across},
    };
    for (const Case& c : cases) {
        const PageSetup on = c.layout.onPrinter(c.printer);
        EXPECT_EQ(on.paper, c.paper) << c.name;
        EXPECT_EQ(on.orientation, c.orientation) << c.name;
        EXPECT_EQ(on.marginLeft, c.layout.marginLeft) << c.name;
    }
}

// A run for a printer pages by that printer's paper: 14 rows of 1000 twips
// take two Letter pages (13 rows between the bands), one A4 page (14).
TEST_F(ReportEngine, ARunForAPrinterPagesByItsPaper)
{
    addRows(QStringLiteral("A"), 14);
    struct Case {
        const char* name;
        bool printersPaper;
        std::optional<PrinterPaper> printer;
        QPageSize::PageSizeId paper;
        int pages;
        int footerTop;
    };
    const QList<Case> cases{
        // Qt takes A4 as 595 x 842 points.
        {"left to an A4 printer", true, PrinterPaper{QPageSize::A4, QPageLayout::Portrait}, QPageSize::A4, 1, 842 * 20 - 720 - 400},
        {"left, no printer", true, std::nullopt, QPageSize::Letter, 2, 15840 - 720 - 400},
        {"named Letter, A4 printer", false, PrinterPaper{QPageSize::A4, QPageLayout::Portrait}, QPageSize::Letter, 2, 15840 - 720 - 400},
    };
    for (const Case& c : cases) {
        TestReport r(kFields, [&](Layout& l) {
            l.page.printersPaper = c.printersPaper;
            l.page.printWidth = 9000;
            l.pageFooter.add(label(QStringLiteral("FOOT"), 0, 0, 900, 270));
        });
        r.setPrinterPaper(c.printer);
        ASSERT_TRUE(run(r)) << c.name;
        EXPECT_EQ(r.document().setup.paper, c.paper) << c.name;
        ASSERT_EQ(r.document().pages.size(), c.pages) << c.name;
        const PageItem& foot = r.document().pages[0].items.last();
        EXPECT_EQ(foot.text, QStringLiteral("FOOT")) << c.name;
        EXPECT_EQ(foot.y, c.footerTop) << c.name;
    }
}

} // namespace

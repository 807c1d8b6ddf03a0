// The packing instruction and the print of one ship request's packing advice.
#include "dialog_driver.h"
#include "platform/errors.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "reports/packing_advice_report.h"
#include "reports/print_packing_advice.h"
#include "shipment_fixture.h"
#include "support/report_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;
using vesk::test::kShip;

namespace {

constexpr int kMargin = 720;

class PackingAdviceReport : public ::testing::Test {
protected:
    bool run(reports::PackingAdvice& report, const QString& ship = QString())
    {
        QString sql = reports::packingAdviceSelect(t.db().dialect());
        db::Params params;
        if (!ship.isEmpty()) {
            sql += QStringLiteral("AND A.SHIP_NO = ? ");
            params << ship;
        }
        report.setRecordSource(sql + reports::packingAdviceOrder(), params);
        return report.run(t.db(), t.ctx().messages);
    }

    // The texts of one column of the line table, top to bottom: the items
    // at that left edge below the column heads and above the page footer.
    static QStringList column(const Page& page, int left)
    {
        int top = -1;
        int bottom = 1 << 30;
        for (const PageItem& it : page.items) {
            if (it.kind == PageItem::Kind::Text && it.text == QStringLiteral("FROM"))
                top = it.y + 270;
            if (it.kind == PageItem::Kind::Line && it.x == kMargin && it.width == 10620 && it.height == 0)
                bottom = it.y; // the footer's top rule
        }
        QList<const PageItem*> cells;
        for (const PageItem& it : page.items)
            if (it.kind == PageItem::Kind::Text && !it.text.isEmpty() && it.x == kMargin + left && it.y >= top && it.y < bottom)
                cells << &it;
        std::stable_sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y < b->y; });
        QStringList out;
        for (const PageItem* it : cells)
            out << it->text;
        return out;
    }

    // Lines of one shipment of `count` packing advice lines, one lot each.
    void addLongShipment(const QString& ship, int count)
    {
        test::addShipment(t.db(), ship, QStringLiteral("INV-LONG"), {});
        QList<test::PaLine> lines;
        for (int i = 1; i <= count; ++i)
            lines.append({(i - 1) / 4 + 1, QString::number(i), QString::number(i), QString(),
                          QStringLiteral("LOT%1").arg(i, 7, 10, QLatin1Char('0')), 10, QStringLiteral("FG-01")});
        test::addPackingAdviceLines(t.db(), ship, lines);
        test::setCartonSlots(t.db(), ship, {{QStringLiteral("CTN-A - 40 X 30 X 20"), QStringLiteral("8"), QStringLiteral("4.80")}});
    }

    test::TestDb t;
};

TEST_F(PackingAdviceReport, ShipmentPrintsHeaderLinesWithDittoMarksAndTheLastPageBlock)
{
    test::addShipmentDocuments(t.db());
    reports::PackingAdvice report;
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();
    EXPECT_EQ(doc.title, QStringLiteral("Packing Advice"));
    ASSERT_EQ(doc.pages.size(), 1);
    const Page& page = doc.pages[0];
    const QStringList lines = page.lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Packing Instruction"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Print Date & Time   : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Page                       : 1 of 1"));
    const QStringList expectedHeader{
        QStringLiteral("SHIP ID: SR15110012345678"),
        QStringLiteral("INVOICE#: INV151100042"),
        QStringLiteral("SHIP TO: QUARN <EU> & CO"),
        QStringLiteral("LINE: 10"),
        QStringLiteral("DATE: 10/11/2015 08:15:00 AM SHIP DATE: 25/11/2015"),
        QStringLiteral("SALES ORDER: SO-7781 CURRENCY: USD"),
        QStringLiteral("CUST PART NO: CP-4410 DEVICE TYPE: QX-2209 SOIC8"),
        QStringLiteral("CUST PO NO: PO-99812 TOTAL ORDER QTY: 5000"),
        QStringLiteral("OUTER BOX INNER CTNS EMPTY LOT NO QTY LOC. NET WGHT GROSS WGHT"),
        QStringLiteral("FROM TO"),
    };
    EXPECT_EQ(lines.mid(3, expectedHeader.size()), expectedHeader);

    // Box 1 holds lots A, A, B and box 2 lots B, C: the lot repeats as a
    // ditto mark across the boxes, the outer box prints once per box.
    const QString ditto = reports::PackingAdvice::dittoMark();
    EXPECT_EQ(ditto, QStringLiteral("    ''"));
    EXPECT_EQ(column(page, 3330), (QStringList{QStringLiteral("LOTA000001"), ditto, QStringLiteral("LOTB000002"), ditto,
                                               QStringLiteral("LOTC000003")}));
    EXPECT_EQ(column(page, 90), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(page, 990), (QStringList{"1", "3", "5", "1", "4"}));
    EXPECT_EQ(column(page, 1800), (QStringList{"2", "4", "6", "3", "5"}));
    EXPECT_EQ(column(page, 2430), (QStringList{"1"}));
    EXPECT_EQ(column(page, 6030), (QStringList{"500", "500", "250", "400", "350"}));
    EXPECT_EQ(column(page, 6750), (QStringList{"FG-01", "FG-01", "FG-02", "FG-02", "UNKNOWN"}));

    // The last page's block: total, carton slots, sign-off; no continue label.
    const QStringList tail = lines.mid(lines.indexOf(QStringLiteral("TOTAL ORDER QTY: 5000")));
    EXPECT_EQ(tail, (QStringList{
                        QStringLiteral("TOTAL ORDER QTY: 5000"),
                        QStringLiteral("BOX DIMENSION VW"),
                        QStringLiteral("1 CTN-A - 40 X 30 X 20 cm 4.80"),
                        QStringLiteral("1 CTN-B - 30 X 20 X 15 cm 1.50"),
                        QStringLiteral("PREPARED BY: CLERK QA1 SCAN BY:"),
                        QStringLiteral("DATE:"),
                        QStringLiteral("PACKED BY: INVOICING BY:"),
                        QStringLiteral("DATE: DATE:"),
                    }));
    EXPECT_FALSE(page.text().contains(QStringLiteral("CONTINUE NEXT PAGE")));
    // The empty and the null slot print no lone unit.
    EXPECT_EQ(page.text().count(QStringLiteral(" cm")), 2);
    // Prepared by is the packing advice's user, not the lines' nor QA2's.
    EXPECT_FALSE(page.text().contains(QStringLiteral("LINECLERK")));
    EXPECT_FALSE(page.text().contains(QStringLiteral("OP1")));
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

// The preview lays a report out again for another printer's paper: the
// outer box and the lot of its first line print again, though the last line
// had the same.
TEST_F(PackingAdviceReport, AReportLaidOutAgainPrintsItsFirstLineWhole)
{
    addLongShipment(QStringLiteral("SR-ONE-BOX"), 1);
    reports::PackingAdvice report;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(this->run(report));
        const Page& page = report.document().pages[0];
        EXPECT_EQ(column(page, 90), QStringList{QStringLiteral("1")}) << "run " << run;
        EXPECT_EQ(column(page, 3330), QStringList{QStringLiteral("LOT0000001")}) << "run " << run;
    }
}

TEST_F(PackingAdviceReport, RowsAreFormattedAsTheyAreCopied)
{
    test::addShipmentDocuments(t.db());
    // Blanks as SQL Server keeps them (the embedded engine binds texts
    // without trailing blanks, so they go in as a literal).
    t.db().exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER SET PA_DATE = ?, PA_SHIP_DATE = ?, VW_3 = ?, DIMENSION_3 = '  '"),
                {QDateTime(QDate(2015, 11, 18), QTime(15, 4, 5)), QStringLiteral("12-Mar-2009"), QStringLiteral("12")});
    reports::PackingAdvice report;
    ASSERT_TRUE(run(report));
    const Fields& row = report.rows().front();
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"PA_DATE", "18/11/2015 03:04:05 PM"},
        {"PA_SHIP_DATE", "12/03/2009"},     // saved as the ship-request window's text
        {"DIMENSION_1", "CTN-A - 40 X 30 X 20 cm"},
        {"DIMENSION_3", "   cm"},           // blanks are a value
        {"DIMENSION_4", ""},                // null
        {"VW_1", "4.80"},
        {"VW_2", "1.50"},
        {"VW_3", "12.00"},
        {"VW_4", ""},
        {"BOX_1", "1"},
        {"SCAN_BY", "CLERK"},               // from USER_ID
        {"TOTAL_QTY", "5000"},
        {"CURRENCY_CODE", "USD"},
        {"PA_SHIP_TO", "QUARN <EU> & CO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row.text(QString::fromLatin1(c.field)), QString::fromLatin1(c.text)) << c.field;
}

TEST_F(PackingAdviceReport, ExcelExportWritesNumericFieldsAsNumbersInTheirFormat)
{
    test::addShipmentDocuments(t.db());
    reports::PackingAdvice report;
    ASSERT_TRUE(run(report));
    QTemporaryDir dir;
    const QString path = exportDocument(report.document(), ExportType::Excel, dir.path(), QStringLiteral("PA"));
    QStringList texts;
    QStringList numbers; // "value format"
    for (const test::SheetCell& c : test::sheetCells(path)) {
        if (c.number)
            numbers << c.value + u' ' + c.numberFormat;
        else
            texts << c.value;
    }
    // The weights keep the report's "0.00"; quantities are whole numbers.
    EXPECT_TRUE(numbers.contains(QStringLiteral("4.8 0.00"))) << numbers.join(u',').toStdString();
    EXPECT_TRUE(numbers.contains(QStringLiteral("1.5 0.00")));
    EXPECT_EQ(numbers.count(QStringLiteral("500 General")), 2);
    EXPECT_TRUE(numbers.contains(QStringLiteral("5000 General")));
    for (const char* shown : {"4.80", "1.50", "500", "5000"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(shown))) << shown;
    // Texts stay texts, also where they hold digits.
    EXPECT_TRUE(texts.contains(QStringLiteral("LOTA000001")));
    EXPECT_TRUE(texts.contains(QStringLiteral("25/11/2015")));
    EXPECT_TRUE(texts.contains(QStringLiteral("SR15110012345678")));
}

TEST_F(PackingAdviceReport, LongShipmentContinuesAndClosesOnItsLastPage)
{
    // 30 lines take three pages; the next shipment starts on a page of its
    // own and counts its pages anew.
    addLongShipment(QStringLiteral("SR-A-LONG"), 30);
    test::addShipment(t.db(), QStringLiteral("SR-B-NEXT"), QStringLiteral("INV-NEXT"), {});
    // Its first line has the outer box and the lot that ended the first.
    test::addPackingAdviceLines(t.db(), QStringLiteral("SR-B-NEXT"),
                                {{8, "1", "1", "", "LOT0000030", 10, "FG-01"}, {8, "2", "2", "", "LOT0000030", 10, "FG-01"}});
    reports::PackingAdvice report;
    ASSERT_TRUE(run(report));
    const Document& doc = report.document();
    ASSERT_EQ(doc.pages.size(), 4);
    int printedLines = 0;
    for (int p = 0; p < 4; ++p) {
        const Page& page = doc.pages[p];
        const QString text = page.text();
        const bool last = p >= 2;
        const QString of = p < 3 ? QStringLiteral("%1 of 3").arg(p + 1) : QStringLiteral("1 of 1");
        EXPECT_TRUE(page.lines().contains(QStringLiteral("Page                       : ") + of)) << p;
        // The shipment's header on every page that holds its lines.
        EXPECT_TRUE(text.contains(QStringLiteral("SHIP ID: ") + (p < 3 ? QStringLiteral("SR-A-LONG") : QStringLiteral("SR-B-NEXT")))) << p;
        EXPECT_EQ(text.contains(QStringLiteral("<<   CONTINUE NEXT PAGE   >>")), !last) << p;
        EXPECT_EQ(page.lines().contains(QStringLiteral("TOTAL ORDER QTY: 5000")), last) << p;
        EXPECT_EQ(text.contains(QStringLiteral("PREPARED BY: CLERK")), last) << p;
        EXPECT_EQ(text.contains(QStringLiteral("BOX DIMENSION VW")), last) << p;
        // The footer's top rule on every page.
        int topRules = 0;
        int rectangles = 0;
        for (const PageItem& it : page.items) {
            if (it.kind == PageItem::Kind::Line && it.x == kMargin && it.width == 10620 && it.height == 0
                && it.y == 15840 - kMargin - 3825)
                ++topRules;
            if (it.kind == PageItem::Kind::Rectangle && it.y > 15840 - kMargin - 3825)
                ++rectangles;
        }
        EXPECT_EQ(topRules, 1) << p;
        EXPECT_EQ(rectangles, last ? 1 : 0) << p;
        printedLines += static_cast<int>(column(page, 6030).size());
    }
    EXPECT_EQ(printedLines, 32);
    EXPECT_TRUE(doc.pages[2].text().contains(QStringLiteral("8 CTN-A - 40 X 30 X 20 cm 4.80")));
    // The first line of the next shipment shows its box and lot again.
    EXPECT_EQ(column(doc.pages[3], 90), QStringList{QStringLiteral("8")});
    EXPECT_EQ(column(doc.pages[3], 3330), (QStringList{QStringLiteral("LOT0000030"), reports::PackingAdvice::dittoMark()}));
}

TEST_F(PackingAdviceReport, QueryWithoutUserIdFailsAndEmptyResultSaysSoOnce)
{
    test::addShipmentDocuments(t.db());
    reports::PackingAdvice missing;
    QString sql = reports::packingAdviceSelect(t.db().dialect());
    sql.replace(QStringLiteral(", A.USER_ID "), QStringLiteral(" "));
    missing.setRecordSource(sql);
    EXPECT_THROW(missing.run(t.db(), t.ctx().messages), DbError);
    EXPECT_TRUE(t.messages().shown.isEmpty());

    reports::PackingAdvice empty;
    EXPECT_FALSE(run(empty, QStringLiteral("NO SUCH SHIP")));
    EXPECT_EQ(t.messages().texts(), QStringList{QStringLiteral("No data is available to print. ")});
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown.front().icon, widgets::Icon::Exclamation);
    EXPECT_TRUE(empty.document().pages.isEmpty());
}

class PrintPackingAdviceTest : public PackingAdviceReport {
protected:
    void SetUp() override { setReportOutput(&output); }
    void TearDown() override { setReportOutput(nullptr); }
    test::RecordingOutput output;
};

TEST_F(PrintPackingAdviceTest, PreviewsTheShipRequestsPackingInstructionOnly)
{
    test::addShipmentDocuments(t.db());
    addLongShipment(QStringLiteral("SR-OTHER"), 2);
    EXPECT_TRUE(reports::PrintPackingAdvice(t.ctx(), kShip(), nullptr));
    ASSERT_EQ(output.previews.size(), 1);
    const Document& doc = output.previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("Packing Advice"));
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(doc.text().contains(QStringLiteral("SHIP ID: SR15110012345678")));
    EXPECT_FALSE(doc.text().contains(QStringLiteral("SR-OTHER")));
    EXPECT_TRUE(output.prints.isEmpty());
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

TEST_F(PrintPackingAdviceTest, ShipNumberIsBoundAsSaved)
{
    const db::BoundStatement q = reports::packingAdviceQuery(t.db().dialect(), QStringLiteral("SR'15"));
    EXPECT_EQ(q.sql, reports::packingAdviceSelect(t.db().dialect()) + QStringLiteral("AND A.SHIP_NO = ? ORDER BY A.SHIP_NO, B.OUTER_BOX, B.ID "));
    EXPECT_EQ(q.params, db::Params{QStringLiteral("SR'15")});

    // A ship number with a quote prints; one without lines, or an empty one,
    // says there is nothing to print and shows no preview.
    addLongShipment(QStringLiteral("SR'15"), 1);
    test::addShipment(t.db(), QStringLiteral("SR-NO-LINES"), QStringLiteral("INV"), {});
    EXPECT_TRUE(reports::PrintPackingAdvice(t.ctx(), QStringLiteral("SR'15"), nullptr));
    ASSERT_EQ(output.previews.size(), 1);
    EXPECT_TRUE(output.previews.front().text().contains(QStringLiteral("SHIP ID: SR'15")));
    for (const QString& ship : {QStringLiteral("SR-NO-LINES"), QString()}) {
        t.messages().clear();
        EXPECT_FALSE(reports::PrintPackingAdvice(t.ctx(), ship, nullptr));
        EXPECT_EQ(t.messages().texts(), QStringList{QStringLiteral("No data is available to print. ")});
    }
    EXPECT_EQ(output.previews.size(), 1);
}

} // namespace

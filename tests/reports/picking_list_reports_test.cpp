// The picking list documents: PickingList and UserPickingList, their seven
// lot rows to a page, sums, layouts and barcodes, and the print of the
// picking list window.
#include "pl_documents_fixture.h"
#include "platform/reporting/report.h"
#include "reports/picking_list_reports.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

// Column positions below are this margin plus a column's offset, so `textsAt` finds a column's
// items by their x.
constexpr int kMargin = 360;

// Joins page lines one per line, so a failing check prints the whole page.
std::string str(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// Fixture lot numbers start with "SL", so this keeps the lot rows and drops headings and labels
// that share the lot column's x.
bool isLot(const QString& text)
{
    return text.startsWith(QStringLiteral("SL"));
}

// True only when the whole text parses as an integer, so headings, empty cells and texts such as
// "1,234.50" drop out of a quantity column.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// Drops the "Remark" heading, leaving only the labels printed under it.
bool notHeading(const QString& text)
{
    return text != u"Remark";
}

// Builds on `PlDocuments`, which provides the database, the signed-in context, the recording
// `output` and the `pickingList`, `lots` and `invoiced` helpers used below.
class PickingListReports : public test::PlDocuments {
protected:
    // The picking list of `plNo` in the layout of `loginId`.
    std::unique_ptr<Report> run(const QString& plNo, const QString& loginId = QStringLiteral("clerk"))
    {
        // The login picks the layout: "chief" in any case gives `PickingList`, any other login,
        // empty included, gives `UserPickingList`.
        std::unique_ptr<Report> report = pickingListReportFor(loginId);
        const db::BoundStatement q = pickingListQuery(db().dialect(), plNo);
        report->setRecordSource(q.sql, q.params);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; a failed
        // run is recorded and the report is still returned.
        EXPECT_TRUE(report->run(db(), t.ctx().messages));
        return report;
    }

    // The lot numbers of a page's lot rows.
    static QStringList lotRows(const Page& page) { return test::textsAt(page, kMargin + 90, isLot); }
};

TEST_F(PickingListReports, TotalCombineQtyIsTheShipPartialBoxQuantityAlone)
{
    // In each case the expected text is the figure after "="; an instruction without that pattern,
    // or an empty one, gives an empty text.
    const struct {
        const char* instruction;
        const char* expected;
    } cases[] = {
        {"SPLIT QTY (5 PCS) + PARTIAL BOX QTY (3 PCS) \r\n = 8 PCS", "8"},
        {"SPLIT QTY (450 PCS) + PARTIAL BOX QTY (750 PCS) \r\n = 1200 PCS", "1200"},
        {"SPLIT QTY ( PCS) + PARTIAL BOX QTY (3 PCS) \r\n = 3 PCS", "3"},
        {"NO COMBINE", ""},
        {"", ""},
    };
    // Streaming the instruction names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(totalCombineQty(QString::fromLatin1(c.instruction)), QString::fromLatin1(c.expected)) << c.instruction;
}

TEST_F(PickingListReports, SevenLotRowsToAPageUnderTheRepeatedHeader)
{
    // `lots` gives lot i a Ship Qty of 100 × i, so PL8's rows are 100 to 800.
    pickingList(QStringLiteral("PL7"), lots(QStringLiteral("A"), 7));
    pickingList(QStringLiteral("PL8"), lots(QStringLiteral("B"), 8));
    // Both layouts must break at the same row.
    for (const char* login : {"chief", "clerk"}) {
        // Seven lots: the break follows the seventh row, so the sums and the
        // instructions make a second page, without the header.
        auto seven = run(QStringLiteral("PL7"), QString::fromLatin1(login));
        const Document& d7 = seven->document();
        // Seven rows fill the first page, so the sums and instructions still go to a second page.
        ASSERT_EQ(d7.pages.size(), 2) << login;
        EXPECT_EQ(lotRows(d7.pages[0]).size(), 7) << login;
        EXPECT_TRUE(lotRows(d7.pages[1]).isEmpty()) << login;
        EXPECT_TRUE(d7.pages[0].lines().contains(QStringLiteral("Page 1 of 2"))) << str(d7.pages[0].lines());
        EXPECT_FALSE(d7.pages[0].lines().contains(QStringLiteral("Splitting Instruction :"))) << login;
        EXPECT_TRUE(d7.pages[1].lines().contains(QStringLiteral("Splitting Instruction :"))) << login;
        EXPECT_FALSE(d7.pages[1].text().contains(QStringLiteral("PickList No"))) << login;

        // Eight lots: the eighth under the repeated header, page 2 of 2.
        auto eight = run(QStringLiteral("PL8"), QString::fromLatin1(login));
        const Document& d8 = eight->document();
        ASSERT_EQ(d8.pages.size(), 2) << login;
        EXPECT_EQ(lotRows(d8.pages[0]).size(), 7) << login;
        EXPECT_EQ(lotRows(d8.pages[1]), QStringList{QStringLiteral("SLB08")}) << login;
        // The Ship Qty column on page 2 holds the eighth row's 800, then the sum 100 + 200 + … +
        // 800 = 3600.
        const QStringList second = d8.pages[1].lines();
        EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 2"))) << str(second);
        EXPECT_TRUE(d8.pages[1].text().contains(QStringLiteral("PickList No PL8"))) << str(second);
        EXPECT_TRUE(second.contains(QStringLiteral("Splitting Instruction :"))) << login;
        // The sum of the eight rows, under the Ship Qty column.
        EXPECT_EQ(test::textsAt(d8.pages[1], kMargin + 5858, isNumber), (QStringList{"800", "3600"})) << login;
    }
}

TEST_F(PickingListReports, ListsOfThreeAndFiveLotsInOneRunCountTheirRowsTogether)
{
    pickingList(QStringLiteral("PLA"), lots(QStringLiteral("A"), 3));
    pickingList(QStringLiteral("PLB"), lots(QStringLiteral("B"), 5));
    // Signing in as clerk makes the dialog print in the user layout.
    t.signInAs(QStringLiteral("clerk"));
    PrintDialog dialog(t.ctx(), printPickingListDialog());
    // One click prints every saved list in one run, into a single preview.
    dialog.cmdPrint_Click(0);
    ASSERT_EQ(output.previews.size(), 1);
    const Document& doc = output.previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("Picking List"));
    // PLB starts a new page and breaks after its fourth row, the report's
    // seventh; each list counts its own pages.
    ASSERT_EQ(doc.pages.size(), 3);
    // PLA's three rows leave room for four more. PLB still starts a fresh page and breaks after
    // its fourth row, the run's seventh.
    EXPECT_EQ(lotRows(doc.pages[0]), (QStringList{"SLA01", "SLA02", "SLA03"}));
    EXPECT_EQ(lotRows(doc.pages[1]), (QStringList{"SLB01", "SLB02", "SLB03", "SLB04"}));
    EXPECT_EQ(lotRows(doc.pages[2]), (QStringList{"SLB05"}));
    EXPECT_TRUE(doc.pages[0].lines().contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(doc.pages[1].lines().contains(QStringLiteral("Page 1 of 2")));
    EXPECT_TRUE(doc.pages[2].lines().contains(QStringLiteral("Page 2 of 2")));
    // Ship Qty and its sum per list.
    EXPECT_EQ(test::textsAt(doc.pages[0], kMargin + 5858, isNumber), (QStringList{"100", "200", "300", "600"}));
    // PLB's first page carries no sum, since the sum prints only on a list's last page. Page 3
    // then shows 500 and 100 + … + 500 = 1500; PLA's page ended with 600 = 100 + 200 + 300.
    EXPECT_EQ(test::textsAt(doc.pages[1], kMargin + 5858, isNumber), (QStringList{"100", "200", "300", "400"}));
    EXPECT_EQ(test::textsAt(doc.pages[2], kMargin + 5858, isNumber), (QStringList{"500", "1500"}));
}

TEST_F(PickingListReports, AdministratorAndUserLayouts)
{
    // KX: a lot whose tenth character is C shows the plant's lot id on the
    // label, the other its trace code.
    pickingList(QStringLiteral("PLKX"), {{QStringLiteral("SLKX00001C"), 100, 2}, {QStringLiteral("SLKX000020"), 200, 3}},
                QStringLiteral("KX"));
    // A customer other than KX, used at the end to check that nothing prints under Remark.
    pickingList(QStringLiteral("PLQ"), lots(QStringLiteral("Q"), 1));

    EXPECT_EQ(pickingListReportFor(QStringLiteral("chief"))->name(), QStringLiteral("PickingList"));
    EXPECT_EQ(pickingListReportFor(QStringLiteral("ChIeF"))->name(), QStringLiteral("PickingList"));
    EXPECT_EQ(pickingListReportFor(QStringLiteral("clerk"))->name(), QStringLiteral("UserPickingList"));
    EXPECT_EQ(pickingListReportFor(QString())->name(), QStringLiteral("UserPickingList"));

    // "CHIEF" in capitals still selects the administrator layout.
    auto admin = run(QStringLiteral("PLKX"), QStringLiteral("CHIEF"));
    const Page& a = admin->document().pages.at(0);
    const QStringList al = a.lines();
    EXPECT_TRUE(al.contains(QStringLiteral("Ship Lot# Cust Lot# Date Code Trace Code Ship Qty Shelf# Partial Box Qty COO "
                                           "Bal Qty Total Inner Box Ship Partial Box Qty Pack Method")))
        << str(al);
    EXPECT_TRUE(al.contains(QStringLiteral("Ship Lot# Original Qty Split Qty Balance Qty"))) << str(al);
    // The sums of Ship Qty and of the inner boxes.
    EXPECT_EQ(test::textsAt(a, kMargin + 5858, isNumber), (QStringList{"100", "200", "300"}));
    // The inner box sum 5 is the KX lots' 2 + 3 boxes.
    EXPECT_EQ(test::textsAt(a, kMargin + 10394), QStringList{"5"});
    // The admin layout has no Remark column at this x.
    EXPECT_TRUE(test::textsAt(a, kMargin + 9630).isEmpty());

    auto user = run(QStringLiteral("PLKX"), QStringLiteral("clerk"));
    const Page& u = user->document().pages.at(0);
    const QStringList ul = u.lines();
    EXPECT_TRUE(ul.contains(QStringLiteral("Ship Lot# Cust Lot# Date Code Trace Code Ship Qty COO Partial Box Qty Shelf# Remark")))
        << str(ul);
    EXPECT_TRUE(test::inOrder(ul, {"Ship Lot# Split Qty Balance Qty", "Original  Qty"})) << str(ul);
    // The first lot's tenth character is C, so it shows its plant lot id; the second shows its
    // trace code.
    EXPECT_EQ(test::textsAt(u, kMargin + 9630, notHeading), (QStringList{"SLKX00001", "T-SLKX000020"}));
    EXPECT_TRUE(test::textsAt(u, kMargin + 10394).isEmpty());
    // Both the lot number and the Shelf# heading print at 9 points in the user layout.
    for (const PageItem& it : u.items)
        if (it.kind == PageItem::Kind::Text && (it.text == u"SLKX00001C" || it.text == u"Shelf#")) {
            EXPECT_EQ(it.font.points, 9) << it.text.toStdString();
        }

    // Common to both: the title, the creator, the remark (not the special
    // label flag), the formatted date and price.
    for (const QStringList& lines : {al, ul}) {
        // The first line carries the customer and the picking list's creator, whichever layout
        // printed it.
        EXPECT_EQ(lines.value(0), QStringLiteral("KX PICKLIST REPORT Prepared By PLCLERK"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Unit Price 1,234.50 Remark: Handle with care"))) << str(lines);
        EXPECT_TRUE(lines.contains(QStringLiteral("Customer PO# PO-77 Ship Date 05-Dec-2026"))) << str(lines);
    }
    // Other customers have nothing under Remark.
    auto other = run(QStringLiteral("PLQ"), QStringLiteral("clerk"));
    // PLQ's customer is not KX, so the Remark column is empty apart from its heading.
    EXPECT_TRUE(test::textsAt(other->document().pages.at(0), kMargin + 9630, notHeading).isEmpty());
}

TEST_F(PickingListReports, BarcodesEncodeTheirValues)
{
    pickingList(QStringLiteral("PL-2026-0001"), lots(QStringLiteral("A"), 2));
    auto admin = run(QStringLiteral("PL-2026-0001"), QStringLiteral("chief"));
    auto user = run(QStringLiteral("PL-2026-0001"), QStringLiteral("clerk"));
    // Every listed value must appear as a barcode in both layouts.
    for (const Report* r : {admin.get(), user.get()}) {
        const Page& page = r->document().pages.at(0);
        for (const char* value : {"PL-2026-0001", "INV-PL-2026-0001", "SR-PL-2026-0001", "10", "QX-2209", "PO-77", "CP-4410",
                                  "300", "SO-7781", "SLA01", "C-SLA02", "2648", "200", "MY"})
            EXPECT_TRUE(test::hasBarcode(page, QString::fromLatin1(value))) << r->name().toStdString() << " " << value;
        // Values that stand as text only.
        for (const char* value : {"QUARN DOCK 3", "A-01", "T-SLA01"})
            EXPECT_FALSE(test::hasBarcode(page, QString::fromLatin1(value))) << value;
    }
    // The user's footer: split and balance quantities and the combined one.
    const Page& u = user->document().pages.at(0);
    const Page& a = admin->document().pages.at(0);
    // These split, balance and combined quantities are barcodes only in the user's footer; the
    // admin page must have none of them.
    for (const char* value : {"5", "995", "8"}) {
        EXPECT_TRUE(test::hasBarcode(u, QString::fromLatin1(value))) << value;
        EXPECT_FALSE(test::hasBarcode(a, QString::fromLatin1(value))) << value;
    }
}

TEST_F(PickingListReports, PlantRowsOfOneLotPrintAsOneRowWithTheirQuantitiesAdded)
{
    // The picking list is tied to invoice INV-S, so only invoiced rows of INV-S count toward its
    // lots.
    pickingList(QStringLiteral("PLS"), lots(QStringLiteral("S"), 3), QStringLiteral("QUARN"),
                QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("INV-S"));
    // SLS01 is invoiced twice, 60 + 40 = 100, matching its Ship Qty of 100, which makes it CLOSED.
    // SLS02's 150 falls short of 200, making it QTY NOT TALLY-OPEN. SLS03 is invoiced only under
    // another invoice, so it stays OPEN.
    invoiced(QStringLiteral("INV-S"), QStringLiteral("SLS01"), 60);
    invoiced(QStringLiteral("INV-S"), QStringLiteral("SLS01"), 40);
    invoiced(QStringLiteral("INV-S"), QStringLiteral("SLS02"), 150);
    invoiced(QStringLiteral("INV-OTHER"), QStringLiteral("SLS03"), 300);
    auto r = run(QStringLiteral("PLS"));
    // The two invoiced rows of SLS01 add no fourth printed row.
    EXPECT_EQ(lotRows(r->document().pages.at(0)), (QStringList{"SLS01", "SLS02", "SLS03"}));
    // The Ship Qty values and their sum of 600 are unchanged by the invoiced quantities.
    EXPECT_EQ(test::textsAt(r->document().pages.at(0), kMargin + 5858, isNumber), (QStringList{"100", "200", "300", "600"}));
    QStringList lotStatus;
    QStringList invStatus;
    // `rows()` holds one field set per printed row, in print order.
    for (const Fields& f : r->rows()) {
        lotStatus << f.text(QStringLiteral("LOT_PL_STATUS"));
        invStatus << f.text(QStringLiteral("INV_PL_STATUS"));
    }
    EXPECT_EQ(lotStatus, (QStringList{"CLOSED", "QTY NOT TALLY-OPEN", "OPEN"}));
    EXPECT_EQ(invStatus, (QStringList{"QTY NOT TALLY-OPEN", "QTY NOT TALLY-OPEN", "OPEN"}));
}

TEST_F(PickingListReports, TheWindowsPrintPreviewsOneSavedPickingList)
{
    // The quote in "PL'7" checks that the number is bound as saved.
    pickingList(QStringLiteral("PL'7"), lots(QStringLiteral("A"), 2));
    pickingList(QStringLiteral("PL8"), lots(QStringLiteral("B"), 2));
    t.signInAs(QStringLiteral("chief"));
    // The chief is signed in, so the preview is expected in the administrator column layout.
    EXPECT_TRUE(PrintPickingList(t.ctx(), nullptr, QStringLiteral("PL'7")));
    ASSERT_EQ(output.previews.size(), 1);
    EXPECT_EQ(output.previews[0].title, QStringLiteral("Picking List"));
    EXPECT_EQ(lotRows(output.previews[0].pages.at(0)), (QStringList{"SLA01", "SLA02"}));
    EXPECT_TRUE(output.previews[0].pages.at(0).lines().contains(
        QStringLiteral("Ship Lot# Cust Lot# Date Code Trace Code Ship Qty Shelf# Partial Box Qty COO Bal Qty Total Inner Box "
                       "Ship Partial Box Qty Pack Method")));

    // Cleared so that the check below sees only this print's message.
    t.messages().clear();
    // PL9 was never saved, so the print returns false with the no-data message.
    EXPECT_FALSE(PrintPickingList(t.ctx(), nullptr, QStringLiteral("PL9")));
    EXPECT_EQ(t.messages().texts(), QStringList{QString::fromLatin1(kNoData)});
    // The preview count stays at 1: the failed print added no preview.
    EXPECT_EQ(output.previews.size(), 1);
}

} // namespace

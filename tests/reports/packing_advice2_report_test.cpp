// The packing advice by picking list report with its cartons-used
// subreport, the print of its window, and the two print dialogs of the
// picking-list documents.
#include "frame/frmMain.h"
#include "frame/rights.h"
#include "frame/window_registry.h"
#include "pl_documents_fixture.h"
#include "platform/reporting/export.h"
#include "platform/widgets/twips.h"
#include "report_set.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "support/report_files.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

// Joins the lines one per row, so that a failed expectation prints the page as it was laid out.
std::string str(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

class PackingAdvice2Report : public test::PlDocuments {
protected:
    // Clears the recorded previews first so that a preview left by an earlier call can never be
    // taken for this one; gives nullopt when PrintPackingAdvice2 reports failure or records no
    // preview, else the first preview recorded.
    std::optional<Document> print(const QString& plNo)
    {
        output.previews.clear();
        if (!PrintPackingAdvice2(t.ctx(), nullptr, plNo) || output.previews.isEmpty())
            return std::nullopt;
        return output.previews.front();
    }

    // Picking list PA-1 of four lots, packed in three boxes: box 1 holds three
    // lots, box 3 was saved as the carton split saves, its code on its first
    // row only.
    void packedPickingList()
    {
        pickingList(QStringLiteral("PA-1"), lots(QStringLiteral("A"), 4));
        // Each row is carton code, box, lot and quantity, then optional fields; box 2's fifth
        // field of 2 shows as its "Total Inner Boxes", the other rows count one each, so the
        // totals come to 1+1+1+2+1+1 = 7 inner boxes and 100+200+300+400+50+30 = 1080.
        packingAdvice(QStringLiteral("PA-1"), {{"CTN-A", 1, "SLA01", 100},
                                               {"CTN-A", 1, "SLA02", 200},
                                               {"CTN-A", 1, "SLA03", 300},
                                               {"CTN-A", 2, "SLA04", 400, 2},
                                               {"CTN-B", 3, "SLA02", 50, 1, "50"},
                                               {"", 3, "SLA03", 30, 1, "50"}});
    }
};

TEST_F(PackingAdvice2Report, BoxesPrintTheirCodeOnceAndTheCartonsUsedCountEachBoxOnce)
{
    packedPickingList();
    const auto doc = print(QStringLiteral("PA-1"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->title, QStringLiteral("Packing Advice"));
    ASSERT_EQ(doc->pages.size(), 1);
    const QStringList lines = doc->pages[0].lines();
    // A box's carton code and number print on its first row only: box 1's second and third rows,
    // and box 3's second row, start at the inner-box count.
    EXPECT_TRUE(test::inOrder(lines, {
                                   "Carton Code Outer Carton No Total Inner Boxes Empty Ship Lot No Cust Lot No Qty Net Weight "
                                   "Gross Weight",
                                   "CTN-A 1 1 SLA01 C-SLA01 100",
                                   "1 SLA02 C-SLA02 200",
                                   "1 SLA03 C-SLA03 300",
                                   "CTN-A 2 2 SLA04 C-SLA04 400",
                                   "CTN-B 3 1 SLA02 C-SLA02 50",
                                   "1 SLA03 C-SLA03 30",
                                   // The totals of the picking list.
                                   "Total Inner Boxes: 7 Total Qty: 1080",
                                   "Carton Code Box Dimension VW",
                               }))
        << str(lines);
    // Box 1 of three lots and box 2 make two CTN-A boxes; box 3 one CTN-B.
    EXPECT_TRUE(lines.contains(QStringLiteral("CTN-A 2 60 x 25 x 40 1,234.50"))) << str(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("CTN-B 1 50 x 25 x 40 1,234.50"))) << str(lines);
    EXPECT_TRUE(test::inOrder(lines, {"PREPARED BY: PACKER PICK SCAN BY:", "DATE:", "PACKED BY: INVOICING BY:", "DATE: DATE:"}))
        << str(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Page 1 of 1"))) << str(lines);

    // The cartons-used query alone: one row per carton type.
    const qint64 paId = db().scalar(QStringLiteral("SELECT id FROM tQA2_PACKING_ADVICE_MASTER2 WHERE pl_no = 'PA-1'")).toLongLong();
    // The cartons-used query takes the packing advice's id as an int, so the id read from the
    // master table is narrowed here.
    const db::BoundStatement q = cartonUsedQuery(static_cast<int>(paId));
    const db::RowSet rs = db().query(q.sql, q.params);
    QStringList boxes;
    for (int i = 0; i < rs.size(); ++i)
        boxes << rs.text(i, QStringLiteral("carton_code")) + u'=' + rs.text(i, QStringLiteral("box"));
    // Sorted so that the check does not depend on the order in which the query returns carton
    // types.
    boxes.sort();
    EXPECT_EQ(boxes, (QStringList{"CTN-A=2", "CTN-B=1"}));
}

// The preview lays a report out again for another printer's paper: the
// first box's carton code prints again, though the last row's box is the same.
TEST_F(PackingAdvice2Report, AReportLaidOutAgainPrintsItsFirstBoxAgain)
{
    pickingList(QStringLiteral("PA-1"), lots(QStringLiteral("A"), 2));
    packingAdvice(QStringLiteral("PA-1"), {{"CTN-A", 1, "SLA01", 100}, {"CTN-A", 1, "SLA02", 200}});
    PackingAdvice2 report;
    const db::BoundStatement q = packingAdvice2Query(db().dialect(), QStringLiteral("PA-1"));
    report.setRecordSource(q.sql, q.params);
    // The second run goes over the same record source again; its first row is box 1 like the last
    // row of the first run, and its carton code must still print.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(report.run(db(), t.ctx().messages));
        const QStringList lines = report.document().pages[0].lines();
        EXPECT_TRUE(test::inOrder(lines, {"CTN-A 1 1 SLA01 C-SLA01 100", "1 SLA02 C-SLA02 200"})) << "run " << run << '\n'
                                                                                                << str(lines);
    }
}

TEST_F(PackingAdvice2Report, HeaderShowsThePickingListWithItsBarcodes)
{
    packedPickingList();
    const auto doc = print(QStringLiteral("PA-1"));
    ASSERT_TRUE(doc);
    const Page& page = doc->pages[0];
    const QStringList lines = page.lines();
    // Only the start of the first line is checked, since the pick-list date that follows it is not
    // fixed by the fixture.
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Packing Advice Report PickList Date "))) << str(lines);
    EXPECT_TRUE(test::inOrder(lines, {"PickList No PA-1 Ship Date 05-Dec-2026", "Invoice No INV-PA-1 Ship To QUARN DOCK 3",
                                "Cust. PickList No SR-PA-1 Currency USD", "Line Item 10 Total Ship Qty 1000",
                                "Device Type QX-2209 Unit Price 1,234.50", "Customer PO# PO-77 Cust Part No CP-4410"}))
        << str(lines);
    // These header values are drawn as barcodes as well as text.
    for (const char* value : {"PA-1", "INV-PA-1", "SR-PA-1", "10", "QX-2209", "PO-77", "SO-7781", "CP-4410"})
        EXPECT_TRUE(test::hasBarcode(page, QString::fromLatin1(value))) << value;
    // These header values, and a lot number from the body, print as text only.
    for (const char* value : {"QUARN DOCK 3", "USD", "1000", "SLA01"})
        EXPECT_FALSE(test::hasBarcode(page, QString::fromLatin1(value))) << value;
}

TEST_F(PackingAdvice2Report, KxPrintsTheTraceCodeAndOnlyLotsOfThePickingListPrint)
{
    // A KX picking list: its lot's trace code TR-K1 prints in the column where other picking lists
    // show the customer lot.
    pickingList(QStringLiteral("PA-KX"), {{QStringLiteral("SLK01"), 100, 1, QStringLiteral("TR-K1")}}, QStringLiteral("KX"));
    // Box 2 holds a lot that is not on the picking list: not printed, not
    // summed, but its box is counted.
    packingAdvice(QStringLiteral("PA-KX"), {{"CTN-A", 1, "SLK01", 100}, {"CTN-A", 2, "SLNOTPL", 70}});
    const auto doc = print(QStringLiteral("PA-KX"));
    ASSERT_TRUE(doc);
    const QStringList lines = doc->pages[0].lines();
    // The total counts box 1 alone (1 inner box, 100), while the cartons used still count box 2,
    // so CTN-A shows 2.
    EXPECT_TRUE(test::inOrder(
        lines, {"CTN-A 1 1 SLK01 TR-K1 100", "Total Inner Boxes: 1 Total Qty: 100", "CTN-A 2 60 x 25 x 40 1,234.50"}))
        << str(lines);
    EXPECT_FALSE(doc->pages[0].text().contains(QStringLiteral("SLNOTPL")));
}

TEST_F(PackingAdvice2Report, EachPickingListOfARunHasItsOwnBoxesPagesAndTotals)
{
    // A ends with box 3, B starts with box 3: B's box prints its code.
    pickingList(QStringLiteral("PA-A"), lots(QStringLiteral("A"), 1));
    pickingList(QStringLiteral("PA-B"), lots(QStringLiteral("B"), 1));
    packingAdvice(QStringLiteral("PA-A"), {{"CTN-A", 3, "SLA01", 100}});
    packingAdvice(QStringLiteral("PA-B"), {{"CTN-C", 3, "SLB01", 100}});
    // The picking-list dialog with empty criteria, so every picking list with a packing advice
    // goes into one run.
    PrintDialog dialog(t.ctx(), printPackingAdvice2Dialog());
    // Button index 0 is the one that records a preview here.
    dialog.cmdPrint_Click(0);
    ASSERT_EQ(output.previews.size(), 1);
    const Document& doc = output.previews.front();
    QStringList all;
    for (const Page& p : doc.pages) {
        const QStringList lines = p.lines();
        // Each page reads "Page 1 of 1" exactly once: page numbers start again with each picking
        // list, which here fills one page.
        EXPECT_EQ(lines.count(QStringLiteral("Page 1 of 1")), 1) << str(lines);
        all << lines;
    }
    // PA-B's box 3 follows PA-A's box 3, yet prints CTN-C, and each picking list's totals and
    // cartons used cover its own boxes only.
    EXPECT_TRUE(test::inOrder(all, {"PickList No PA-A Ship Date 05-Dec-2026", "CTN-A 3 1 SLA01 C-SLA01 100",
                                    "Total Inner Boxes: 1 Total Qty: 100",
                              "CTN-A 1 60 x 25 x 40 1,234.50", "PickList No PA-B Ship Date 05-Dec-2026",
                              "CTN-C 3 1 SLB01 C-SLB01 100", "Total Inner Boxes: 1 Total Qty: 100",
                              "CTN-C 1 60 x 25 x 40 1,234.50"}))
        << str(all);
}

TEST_F(PackingAdvice2Report, WithoutAPackingAdviceNothingIsPreviewed)
{
    pickingList(QStringLiteral("PA-NONE"), lots(QStringLiteral("N"), 1));
    // Cleared so that only the message of this print is compared.
    t.messages().clear();
    EXPECT_FALSE(print(QStringLiteral("PA-NONE")));
    EXPECT_EQ(t.messages().texts(), QStringList{QString::fromLatin1(kNoData)});
}

// ---- The two dialogs of the Reports menu ----

class PlDocumentDialogs : public test::PlDocuments {};

TEST_F(PlDocumentDialogs, CriteriaSelectByNumberInvoiceAndThePickingListsCreation)
{
    // Keys with a quote, that only bound values match.
    const QString quarn = QStringLiteral("QUARN");
    // PL'1 is created one second after midnight, PL2 at the midnight ending 1 December, PL3 one
    // second before the midnight opening it.
    pickingList(QStringLiteral("PL'1"), lots(QStringLiteral("A"), 1), quarn, QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1)),
                QStringLiteral("INV'1"));
    // No invoice is passed here, so the invoice case can match PL'1 alone.
    pickingList(QStringLiteral("PL2"), lots(QStringLiteral("B"), 1), quarn, QDateTime(QDate(2026, 12, 2), QTime(0, 0, 0)));
    pickingList(QStringLiteral("PL3"), lots(QStringLiteral("C"), 1), quarn, QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
    packingAdvice(QStringLiteral("PL'1"), {{"CTN-A", 1, "SLA01", 100}});
    packingAdvice(QStringLiteral("PL2"), {{"CTN-A", 1, "SLB01", 100}});
    packingAdvice(QStringLiteral("PL3"), {{"CTN-A", 1, "SLC01", 100}});

    const struct {
        QStringList boxes;
        QDate from;
        QDate to;
        QStringList lists;
    } cases[] = {
        {{}, {}, {}, {"PL'1", "PL2", "PL3"}},
        {{"PL'1"}, {}, {}, {"PL'1"}},
        {{"", "INV'1"}, {}, {}, {"PL'1"}},
        {{" PL2"}, {}, {}, {}},
        // The picking list's creation stamp, the first day from just after midnight.
        {{}, QDate(2026, 12, 1), QDate(2026, 12, 1), {"PL'1"}},
        {{}, QDate(2026, 11, 30), QDate(2026, 12, 1), {"PL'1", "PL3"}},
        {{}, QDate(2026, 12, 2), QDate(2026, 12, 1), {}},
    };
    // Both dialogs are driven with the same cases, so they must select picking lists alike.
    for (const PrintDialogDescriptor& d : {printPickingListDialog(), printPackingAdvice2Dialog()}) {
        PrintDialog dialog(t.ctx(), d);
        for (const auto& c : cases) {
            // Each case types over every box and resets the flat check box, so no criterion
            // carries over from the case before.
            test::enterCriteria(dialog, c.boxes, c.from, c.to);
            output.previews.clear();
            t.messages().clear();
            dialog.cmdPrint_Click(0);
            const std::string label = d.window.toStdString() + " " + c.boxes.join(u'|').toStdString();
            if (c.lists.isEmpty()) {
                EXPECT_TRUE(output.previews.isEmpty()) << label;
                EXPECT_EQ(t.messages().texts(), QStringList{QString::fromLatin1(kNoData)}) << label;
                continue;
            }
            ASSERT_EQ(output.previews.size(), 1) << label;
            QStringList printed;
            // Splits on line and page breaks and keeps the third word of each "PickList No" header
            // line, the picking list's number.
            for (const QString& line : output.previews[0].text().split(QRegularExpression(QStringLiteral("[\n\f]"))))
                if (line.startsWith(QStringLiteral("PickList No ")))
                    printed << line.section(u' ', 2, 2);
            // A picking list's header can print more than once in a run, so repeats are dropped
            // before comparing to the expected order.
            printed.removeDuplicates();
            EXPECT_EQ(printed, c.lists) << label;
        }
    }
}

TEST_F(PlDocumentDialogs, TheLoginChoosesThePickingListLayoutOfTheSameQuery)
{
    pickingList(QStringLiteral("PL1"), lots(QStringLiteral("A"), 1));
    // The logins differ by case; whether each is an administrator comes from
    // rights::isAdministrator, so the check follows that rule whatever it decides.
    for (const char* login : {"chief", "CHIEF", "clerk"}) {
        t.signInAs(QString::fromLatin1(login));
        PrintDialog dialog(t.ctx(), printPickingListDialog());
        output.previews.clear();
        dialog.cmdPrint_Click(0);
        ASSERT_EQ(output.previews.size(), 1);
        const bool admin = rights::isAdministrator(QString::fromLatin1(login));
        // The administrator's layout is told apart by its "Pack Method" column, the other by
        // "Original  Qty", two spaces as printed.
        EXPECT_EQ(output.previews[0].text().contains(QStringLiteral("Pack Method")), admin) << login;
        EXPECT_EQ(output.previews[0].text().contains(QStringLiteral("Original  Qty")), !admin) << login;
    }
}

TEST_F(PlDocumentDialogs, ExportsWriteEveryFormatAndTheirMessagesNameTheFile)
{
    // Eight lots are enough to make the picking list's export run to two pages.
    pickingList(QStringLiteral("PL1"), lots(QStringLiteral("A"), 8));
    packingAdvice(QStringLiteral("PL1"), {{"CTN-A", 1, "SLA01", 100}, {"CTN-A", 1, "SLA02", 200}});
    for (const PrintDialogDescriptor& d : {printPickingListDialog(), printPackingAdvice2Dialog()}) {
        PrintDialog dialog(t.ctx(), d);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cboExportType"));
        for (const char* type : {"PDF", "Excel", "Tiff", "HTML"}) {
            types->setCurrentText(QString::fromLatin1(type));
            t.messages().clear();
            // Button index 2 exports in the format chosen in cboExportType.
            dialog.cmdPrint_Click(2);
            // The expected file name is built from the dialog's export base and the type the combo
            // box ends up showing.
            const QString file = exportFileName(d.exportBase, *exportTypeFromText(types->currentText()));
            EXPECT_EQ(t.messages().texts(), QStringList{exportCreatedMessage(t.ctx(), file)}) << type;
            EXPECT_TRUE(QFile::exists(exportPath(file))) << file.toStdString();
        }
    }
    // The PDF and TIFF exports keep the two pages, and the last lot SLA08 reaches the PDF's text.
    EXPECT_EQ(test::pdfPageCount(exportPath(QStringLiteral("PickingList.pdf"))), 2);
    EXPECT_TRUE(test::pdfText(exportPath(QStringLiteral("PickingList.pdf"))).contains(QStringLiteral("SLA08")));
    EXPECT_EQ(test::tiffPageCount(exportPath(QStringLiteral("PickingList.tiff"))), 2);
    EXPECT_TRUE(test::pdfText(exportPath(QStringLiteral("PackingAdvcie2.pdf"))).contains(QStringLiteral("Packing Advice Report")));
    // An xlsx file is a zip archive; its shared strings entry holds the sheet's cell texts, where
    // a lot number must appear.
    const QString strings = QString::fromUtf8(
        test::zipEntries(exportPath(QStringLiteral("PackingAdvcie2.xlsx"))).value(QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("SLA02")));
    QFile html(exportPath(QStringLiteral("PickingList.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(QStringLiteral("SLA08")));
}

TEST_F(PlDocumentDialogs, WindowsCarryTheirNamesCaptionsAndControlsAndTheMenuOpensThem)
{
    WindowRegistry registry;
    const Module m = test::reportsModule();
    // Registers the reports module's windows so that the registry can create them by name.
    m.windows(registry);
    const struct {
        const char* window;
        const char* caption;
        const char* item;
    } cases[] = {
        {"frmPrintPickingList", "QEL VESK - PRINT PICKING LIST", "mnuPrintPL"},
        {"frmPrintPackingAdvice2", "QEL VESK - Print Packing Advice", "mnuPackingAdvice2"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> w(registry.create(QString::fromLatin1(c.window), t.ctx()));
        // Each registered window must be a PrintDialog, the type the rest of the loop inspects.
        auto* dialog = dynamic_cast<PrintDialog*>(w.get());
        ASSERT_NE(dialog, nullptr) << c.window;
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        // The window size is given in twips and converted by twipsSize.
        EXPECT_EQ(dialog->size(), widgets::twipsSize(7410, 3720));
        for (const char* box : {"txtPLNo", "txtInvoiceNo"})
            EXPECT_NE(dialog->findChild<QLineEdit*>(QString::fromLatin1(box)), nullptr) << c.window << " " << box;
        // Both dialogs name their two date pickers dtpCreateDate(0) and dtpCreateDate(1), the
        // names enterCriteria builds from the descriptor.
        EXPECT_NE(dialog->findChild<widgets::DatePicker*>(QStringLiteral("dtpCreateDate(0)")), nullptr);
        EXPECT_NE(dialog->findChild<widgets::DatePicker*>(QStringLiteral("dtpCreateDate(1)")), nullptr);
    }

    frmMain main(t.ctx(), registry, m.menuItems);
    // Print Picking List needs no right; Packing Advice2 the Print Packing
    // Advice right.
    t.signInAs(QStringLiteral("clerk"), QStringLiteral("True,True,True,False,True,True,True"));
    // runModalCommand closes the window from inside its modal loop, so this call returns.
    EXPECT_EQ(test::runModalCommand(main, QStringLiteral("mnuPrintPL")).name, QStringLiteral("frmPrintPickingList"));
    t.messages().clear();
    main.runCommand(QStringLiteral("mnuPackingAdvice2"));
    EXPECT_EQ(t.messages().texts(), QStringList{widgets::messageAsShown(rights::refusalText())});
    // Only the fourth right on: the Packing Advice2 command now opens its window, and modally.
    t.signInAs(QStringLiteral("clerk"), QStringLiteral("False,False,False,True,False,False,False"));
    const test::ModalWindow pa2 = test::runModalCommand(main, QStringLiteral("mnuPackingAdvice2"));
    EXPECT_EQ(pa2.name, QStringLiteral("frmPrintPackingAdvice2"));
    EXPECT_TRUE(pa2.modal);
}

} // namespace

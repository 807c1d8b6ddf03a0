// The 2012 report set: the QA2 report's PA_DATE and the pack scan dialog's
// statement, the picking list summary, the packing advice by picking list's
// statement and the picking list layouts, each beside the reference set.
#include "pl_documents_fixture.h"
#include "platform/reporting/report.h"
#include "qa2_fixture.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "reports/summary_reports.h"
#include "shipment_fixture.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <utility>

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

// Page items sit this far right of their section positions, so section lefts are found on a page
// at kMargin plus the left.
constexpr int kMargin = 360;

std::string str(const QStringList& lines)
{
    // Joins lines into one string so whole pages compare at once and print readably on failure.
    return lines.join(u'\n').toStdString();
}

bool isLot(const QString& text)
{
    // The ship lot numbers made by the picking list fixtures begin with "SL", so this picks the
    // lot texts out of a column.
    return text.startsWith(QStringLiteral("SL"));
}

// The report's rows as the values of one field.
QStringList column(const Report& r, const char* name)
{
    // One entry per row, in the report's row order, so tests can compare both the order and any
    // repeats.
    QStringList out;
    for (const Fields& f : r.rows())
        out << f.text(QString::fromLatin1(name));
    return out;
}

const Control* controlNamed(const Section& s, ControlKind kind, const QString& textOrField)
{
    // Matches a label by its text or a field by its name; the first match in section order wins,
    // and nullptr means none.
    for (const Control& c : s.controls)
        if (c.kind == kind && (c.text == textOrField || c.field == textOrField))
            return &c;
    return nullptr;
}

// left, top, width, height
QList<int> box(const Control* c)
{
    // A missing control gives an empty list, so the comparison fails instead of dereferencing
    // null.
    return c ? QList<int>{c->left, c->top, c->width, c->height} : QList<int>{};
}

class Reports2012 : public test::PlDocuments {
protected:
    // Runs cmdPrint(0) of a dialog with these criteria; the previewed
    // document, if any.
    std::optional<Document> preview(const PrintDialogDescriptor& d, const QStringList& boxes = {})
    {
        // Previews and messages are cleared first, so the result and t.messages() reflect only
        // this print.
        PrintDialog dialog(t.ctx(), d);
        output.previews.clear();
        t.messages().clear();
        test::enterCriteria(dialog, boxes);
        dialog.cmdPrint_Click(0);
        // No preview means the dialog printed nothing, as when the criteria match no data.
        if (output.previews.isEmpty())
            return std::nullopt;
        // Returns a copy, so later calls that clear the previews do not affect it.
        return output.previews.front();
    }

    std::unique_ptr<Report> runQuery(std::unique_ptr<Report> report, const db::BoundStatement& q)
    {
        report->setRecordSource(q.sql, q.params);
        // EXPECT rather than ASSERT, so a failed run still returns the report and the test goes on
        // with its empty rows.
        EXPECT_TRUE(report->run(db(), t.ctx().messages));
        return report;
    }
};

// ---- QA2 and the pack scan dialog

TEST_F(Reports2012, TheQa2ReportPrintsPaDateAsTheQueryReturnsIt)
{
    test::addFixtureShipment(db());
    // PA_DATE gets a time of day, so the two dialogs can differ in whether they print it.
    db().exec("UPDATE tQA2_PACKING_ADVICE_MASTER SET PA_DATE = ? WHERE SHIP_NO = ?",
              {QDateTime(QDate(2012, 3, 5), QTime(14, 30)), test::kShip()});
    const struct {
        PrintDialogDescriptor dialog;
        const char* dateLine;
    } cases[] = {
        {printQA2Dialog(), "DATE: 05/03/2012 SHIP DATE: 25/11/2015"},
        {printQA2Dialog2012(), "DATE: 05/03/2012 14:30:00 SHIP DATE: 25/11/2015"},
    };
    for (const auto& c : cases) {
        // The ship number goes into the first criteria box.
        const auto doc = preview(c.dialog, {test::kShip()});
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->pages[0].lines().contains(QString::fromLatin1(c.dateLine))) << str(doc->pages[0].lines());
    }
    // The scan windows' print takes the same report.
    EXPECT_EQ(qa2Report2012()->name(), QStringLiteral("QA2"));
}

TEST_F(Reports2012, PackScanDialogPrintsTheCustomerPoNumberAndOnlyRowsUnderTheCustomerPickingList)
{
    test::addShipmentDocuments(db());
    // The non-B2B pack scan saved box 3 under the invoice number.
    db().exec("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
              "VALUES (?, 3, 'IB3000000001A', 'LOTC000003', 150, 'OP3', ?)",
              {test::kInvoice(), QDateTime(QDate(2015, 11, 19), QTime(9, 0))});
    // A picking list scanned only under its invoice, and one never packed.
    test::addPickingList(db(), "INV151200P151200009", "SR15120000000009", "INV151200009", "CP-4410");
    test::addShipment(db(), "INV151200009", "INV151200009",
                      {{1, "IB-BY-INVOICE", "LOTI", 10, "OP2", QDateTime(QDate(2015, 12, 1), QTime(9, 0))}});
    test::addPickingList(db(), "INV151200P151200010", "SR15120000000010", "INV151200010", "CP-4410", false);
    test::addShipment(db(), "SR15120000000010", "INV151200010",
                      {{1, "IB-UNPACKED", "LOTU", 10, "OP2", QDateTime(QDate(2015, 12, 1), QTime(9, 0))}});

    // The 2012 dialog prints the customer PO under SALES ORDER too, and leaves out box 3, which is
    // saved under the invoice number.
    const auto doc = preview(printPackScanDialog2012(), {test::kShip()});
    ASSERT_TRUE(doc);
    const QStringList lines = doc->pages[0].lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("SALES ORDER: PO-PL-1 DEVICE TYPE: QX-2209 SOIC8"))) << str(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("CUST PO NO: PO-PL-1 TOTAL SCAN QTY: 2000"))) << str(lines);
    EXPECT_FALSE(doc->text().contains(QStringLiteral("IB3000000001A")));
    // The reference dialog takes the invoice's rows too, and the sales order.
    const auto reference = preview(printPackScanDialog(), {test::kShip()});
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference->text().contains(QStringLiteral("IB3000000001A")));

    // The first ship has rows only under its invoice; the second, added with its last argument
    // false, has rows under its ship number yet still yields no data.
    for (const char* ship : {"SR15120000000009", "SR15120000000010"}) {
        EXPECT_FALSE(preview(printPackScanDialog2012(), {QString::fromLatin1(ship)})) << ship;
        EXPECT_EQ(t.messages().texts(), QStringList{QString::fromLatin1(kNoData)}) << ship;
    }
    // Every shipment: the ones saved under a customer picking list number,
    // by ship and outer box.
    const auto all = preview(printPackScanDialog2012());
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->text().contains(QStringLiteral("IB-BY-INVOICE")));
    EXPECT_FALSE(all->text().contains(QStringLiteral("IB-UNPACKED")));

    // Typed texts are bound, a quote included.
    Criteria c;
    // The empty second box adds no parameter; only the typed ship number is bound, quote and all.
    c.boxes = {QStringLiteral("SR'1"), QString()};
    const db::BoundStatement q = composeQuery(printPackScanDialog2012(), c, db().dialect());
    EXPECT_TRUE(q.sql.contains(QStringLiteral("a.cust_po_no as sales_order")));
    // The join on the customer picking list number is what keeps rows saved under an invoice
    // number out.
    EXPECT_TRUE(q.sql.contains(QStringLiteral("inner join tqa2_qa2_details c on a.cust_pl_no = c.ship_no left outer join")));
    EXPECT_EQ(q.params, db::Params{QStringLiteral("SR'1")});
}

// ---- picking list summary

TEST_F(Reports2012, PickingListSummaryHasNoCustomerPoColumn)
{
    pickingList("PLS1", lots("A", 1), "QUARN", QDateTime(QDate(2012, 3, 1), QTime(0, 0, 1)));
    pickingList("PLS2", lots("B", 1), "QUARN", QDateTime(QDate(2012, 3, 4), QTime(9, 0)));
    // Every row gets a customer PO so the page below would show it if the report had that column;
    // the expected lines do not.
    db().exec("UPDATE tQA2_PL_MASTER SET ship_date = ?, cust_po_no = 'PO-778'", {QDate(2012, 3, 5)});

    const auto doc = preview(printPLSummaryDialog2012());
    ASSERT_TRUE(doc);
    EXPECT_EQ(str(doc->pages[0].lines()),
              str({"QELM - FGI PICKLIST REPORT",
                   "CREATED DATE & TIME SHIP ID LINE INVOICE PICKLIST NO. SHIP TO SHIP DATE DEVICE TYPE SHIP QTY PREPARED BY",
                   "01/03/2012 00:00:01 SR-PLS1 10 INV-PLS1 PLS1 QUARN DOCK 3 05/03/2012 QX-2209 100 PLCLERK",
                   "04/03/2012 09:00:00 SR-PLS2 10 INV-PLS2 PLS2 QUARN DOCK 3 05/03/2012 QX-2209 100 PLCLERK"}));
    // With only the second box filled, PLS1 drops out and PLS2 stays.
    const auto ranged = preview(printPLSummaryDialog2012(), {QString(), "INV-PLS2"});
    ASSERT_TRUE(ranged);
    EXPECT_FALSE(ranged->text().contains(QStringLiteral("PLS1")));
    // PREPARED BY prints the created_by column read by the 2012 select.
    EXPECT_TRUE(plSummarySelect2012(db().dialect()).contains(QStringLiteral("created_by from")));
    EXPECT_EQ(printPLSummaryDialog2012().exportBase, QStringLiteral("PLSummary"));

    // Ten columns on 17175 twips, rows of 285.
    PLSummary2012 r;
    // std::as_const picks the const overload of layout().
    const Layout& l = std::as_const(r).layout();
    EXPECT_EQ(l.page.printWidth, 17175);
    EXPECT_EQ(l.pageHeader.height, 1425);
    EXPECT_EQ(l.detail.height, 285);
    EXPECT_EQ(l.pageFooter.height, 360);
    EXPECT_TRUE(l.pageFooter.controls.isEmpty());
    const struct {
        const char* caption;
        QList<int> captionAt; // left, width
        const char* field;
        QList<int> fieldAt; // left, width, height
    } columns[] = {
        {"CREATED DATE & TIME", {71, 2126}, "DATE_CREATED", {71, 2055, 283}},
        {"SHIP ID", {2197, 1701}, "CUST_PL_NO", {2197, 1630, 283}},
        {"LINE", {3898, 496}, "LINE", {3898, 567, 283}},
        {"INVOICE", {4535, 1347}, "INVOICE_NO", {4535, 1347, 283}},
        {"PICKLIST NO.", {6300, 1620}, "PL_NO", {6300, 1620, 270}},
        {"SHIP TO", {7920, 1260}, "SHIP_TO", {7937, 3402, 283}},
        {"SHIP DATE", {11339, 1133}, "SHIP_DATE", {11339, 1133, 283}},
        {"DEVICE TYPE", {12472, 1985}, "DEVICE_TYPE", {12472, 1985, 283}},
        {"SHIP QTY", {14457, 1134}, "TOTAL_SHIP_QTY", {14457, 1134, 283}},
        {"PREPARED BY", {15591, 1511}, "CREATED_BY", {15591, 1511, 283}},
    };
    int fields = 0;
    for (const Control& c : l.detail.controls)
        fields += c.kind == ControlKind::Field ? 1 : 0;
    // Exactly ten field controls in the detail, one per column below.
    EXPECT_EQ(fields, 10);
    for (const auto& c : columns) {
        const Control* caption = controlNamed(l.pageHeader, ControlKind::Label, QString::fromLatin1(c.caption));
        const Control* field = controlNamed(l.detail, ControlKind::Field, QString::fromLatin1(c.field));
        ASSERT_TRUE(caption && field) << c.caption;
        EXPECT_EQ((QList<int>{caption->left, caption->width}), c.captionAt) << c.caption;
        EXPECT_EQ((QList<int>{field->left, field->width, field->height}), c.fieldAt) << c.field;
    }
    // The rules end at 17102.
    for (const Control& c : l.detail.controls) {
        if (c.kind == ControlKind::Line) {
            // Taking the larger end covers rules stored with a negative width; every end stays
            // inside the 17175 print width.
            EXPECT_LE(std::max(c.left, c.left + c.width), 17102);
        }
    }

    // Captions and values print whole.
    for (const PageItem& item : doc->pages[0].items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        QFont font(item.font.family);
        // Pixel size is the point size in twips, so the metrics come out in twips and compare
        // directly with the item's width.
        font.setPixelSize(qRound(item.font.points * kTwipsPerPoint));
        font.setBold(item.font.bold);
        const QFontMetricsF metrics(font);
        // Each word is checked alone, so a value may wrap between words but no word may be cut.
        for (const QString& word : item.text.split(u' ', Qt::SkipEmptyParts))
            EXPECT_LE(metrics.horizontalAdvance(word), item.width) << word.toStdString();
    }
}

// ---- packing advice by picking list

TEST_F(Reports2012, PackingAdvice2PrintsEveryLineOnceWithItsStoredCustomerLot)
{
    // KX: the picking list's trace code of SLK01 is T1234; SLK01 stands on
    // two of its lines; SLK09 on none.
    pickingList("PLK", {{"SLK01", 100, 1, "T1234"}, {"SLK01", 50, 1, "T1234"}, {"SLK02", 100, 1}}, "KX");
    packingAdvice("PLK", {{"KW-L", 1, "SLK01", 150}, {"", 1, "SLK02", 100}, {"KW-S", 2, "SLK09", 20}});

    auto r2012 = runQuery(std::make_unique<PackingAdvice2>(), packingAdvice2Query2012(db().dialect(), "PLK"));
    // The 2012 statement prints each ship lot once: SLK01 once for its two picking list lines, and
    // SLK09, which stands only on the packing advice.
    EXPECT_EQ(column(*r2012, "SHIP_LOT_NO"), (QStringList{"SLK01", "SLK02", "SLK09"}));
    EXPECT_EQ(column(*r2012, "CUST_LOT_NO"), (QStringList{"C-SLK01", "C-SLK02", "C-SLK09"}));
    auto reference = runQuery(std::make_unique<PackingAdvice2>(), packingAdvice2Query(db().dialect(), "PLK"));
    EXPECT_EQ(column(*reference, "SHIP_LOT_NO"), (QStringList{"SLK01", "SLK01", "SLK02"}));
    // The reference statement follows the picking list lines instead: SLK01 twice with its trace
    // code as the customer lot, and no SLK09.
    EXPECT_EQ(column(*reference, "CUST_LOT_NO"), (QStringList{"T1234", "T1234", "T-SLK02"}));

    // The window's print and the dialog.
    EXPECT_TRUE(PrintPackingAdvice2_2012(t.ctx(), nullptr, "PLK"));
    ASSERT_EQ(output.previews.size(), 1);
    EXPECT_TRUE(output.previews[0].text().contains(QStringLiteral("C-SLK09")));
    // Invoice in the second box, ship number left empty.
    const auto doc = preview(printPackingAdvice2Dialog2012(), {QString(), "INV-PLK"});
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->text().contains(QStringLiteral("C-SLK01")));
    EXPECT_FALSE(doc->text().contains(QStringLiteral("T1234")));
    // The export base name is checked exactly as spelled.
    EXPECT_EQ(printPackingAdvice2Dialog2012().exportBase, QStringLiteral("PackingAdvcie2"));
}

// ---- picking list

TEST_F(Reports2012, PickingListReadsFortyOneFieldsAndNoLotIdOnTheLabel)
{
    pickingList("PLKX", {{"SLKX00001C", 100, 2}, {"SLKX000020", 200, 3}}, "KX");
    const QStringList names = {
        "Id", "PL_NO", "INVOICE_NO", "LINE_ITEM", "DEVICE_TYPE", "CUST_PO_NO", "CUST_PART_NO", "CURRENCY",
        "DATE_ORDER_RECEIVE", "CUST_ID", "CUST_PL_NO", "SHIP_TO", "SHIP_DATE", "TOTAL_SHIP_QTY", "UNIT_PRICE",
        "SPECIAL_LABEL_REQ", "SI_SHIP_LOT_NO", "SI_STD_QTY", "SI_SPLIT_QTY", "SI_BALANCE_QTY", "COMBINE_INSTRUCTION",
        "SHIP_LOT_NO", "CUST_LOT_NO", "DATE_CODE", "TRACE_CODE", "SHELF_NO", "PACKAGE", "LEAD_COUNT", "OPEN_QTY",
        "PARTIAL_BOX_QTY", "SHIP_TRANSFER_QTY", "BALANCE_QTY", "TOTAL_INNER_CARTON", "SHIP_PARTIAL_BOX_QTY", "PACK_METHOD",
        "COO", "INV_PL_STATUS", "LOT_PL_STATUS", "CREATED_BY", "TITLE", "SALES_ORDER"};
    // Guards the list itself against a dropped or added name.
    ASSERT_EQ(names.size(), 41);
    const db::BoundStatement q = pickingListQuery2012(db().dialect(), "PLKX");
    // Case-insensitive, so the check holds whatever case the database returns column names in.
    EXPECT_FALSE(db().query(q.sql, q.params).columns().contains(QStringLiteral("LOTID_ON_LABEL"), Qt::CaseInsensitive));
    // Both logins' layouts read all forty-one fields and neither reads LOTID_ON_LABEL or
    // TOTAL_COMBINE_QTY.
    for (const char* login : {"chief", "clerk"}) {
        auto r = runQuery(pickingListReport2012For(QString::fromLatin1(login)), q);
        const Fields& f = r->rows().at(0);
        for (const QString& n : names)
            EXPECT_TRUE(f.has(n)) << login << " " << n.toStdString();
        EXPECT_FALSE(f.has(QStringLiteral("LOTID_ON_LABEL"))) << login;
        EXPECT_FALSE(f.has(QStringLiteral("TOTAL_COMBINE_QTY"))) << login;
        EXPECT_EQ(f.text(QStringLiteral("SPECIAL_LABEL_REQ")), QStringLiteral("Handle with care")) << login;
    }
    // The login is matched regardless of case: "ChIeF" gets the same report as "chief".
    EXPECT_EQ(pickingListReport2012For("ChIeF")->name(), QStringLiteral("PickingList"));
    EXPECT_EQ(pickingListReport2012For("clerk")->name(), QStringLiteral("UserPickingList"));

    // The user's "Remark" column stays empty, also for a KX lot with C as
    // its tenth character.
    auto user = runQuery(pickingListReport2012For("clerk"), q);
    const Page& u = user->document().pages.at(0);
    EXPECT_TRUE(u.lines().contains(QStringLiteral("Ship Lot# Cust Lot# Date Code Trace Code Ship Qty COO Partial Box Qty Shelf# Remark")))
        << str(u.lines());
    // The predicate skips the "Remark" heading, so any other text at x 9630 would be a value in
    // that column; none appears, not even for SLKX00001C.
    EXPECT_TRUE(test::textsAt(u, kMargin + 9630, [](const QString& s) { return s != u"Remark"; }).isEmpty());
}

TEST_F(Reports2012, PickingListLayoutsOf2012)
{
    pickingList("PL2", test::PlDocuments::lots("A", 2));
    // Each login paired with whether the admin layout is expected.
    const auto layouts = {std::pair<const char*, bool>{"chief", true}, {"clerk", false}};
    for (const auto& [login, admin] : layouts) {
        auto r = pickingListReport2012For(QString::fromLatin1(login));
        const Layout& l = std::as_const(*r).layout();
        EXPECT_EQ(l.page.printWidth, 14970) << login;
        EXPECT_EQ(l.group->footer.height, 1980) << login;
        EXPECT_EQ(l.pageFooter.height, 360) << login;
        const Section& gf = l.group->footer;
        EXPECT_EQ(box(controlNamed(gf, ControlKind::Label, "Combine Instruction :")), (QList<int>{90, 1350, 1980, 270})) << login;
        EXPECT_EQ(box(controlNamed(gf, ControlKind::Field, "COMBINE_INSTRUCTION")), (QList<int>{2070, 1350, 5760, 540})) << login;
        EXPECT_EQ(box(controlNamed(gf, ControlKind::Label, "Picked By:")), (QList<int>{10394, 1606, 1039, 284})) << login;
        int footerBarcodes = 0;
        for (const Control& c : gf.controls)
            footerBarcodes += c.kind == ControlKind::Barcode ? 1 : 0;
        EXPECT_EQ(footerBarcodes, 0) << login;
        // The split and balance quantity fields stay.
        EXPECT_TRUE(controlNamed(gf, ControlKind::Field, "SI_SPLIT_QTY")) << login;
        EXPECT_TRUE(controlNamed(gf, ControlKind::Field, "SI_BALANCE_QTY")) << login;
        // The admin layout's detail is not checked here; only the user layout's follows.
        if (admin)
            continue;
        // The user's detail: no lot id field, the barcodes further left.
        const Section& d = l.detail;
        EXPECT_FALSE(controlNamed(d, ControlKind::Field, "LOTID_ON_LABEL"));
        // The three detail barcodes, each at its left and at top 360.
        for (const auto& [fieldName, left] : {std::pair<const char*, int>{"DATE_CODE", 5760}, {"SHIP_TRANSFER_QTY", 7200}, {"COO", 8730}}) {
            const Control* b = controlNamed(d, ControlKind::Barcode, QString::fromLatin1(fieldName));
            ASSERT_TRUE(b) << fieldName;
            EXPECT_EQ(b->left, left) << fieldName;
            EXPECT_EQ(b->top, 360) << fieldName;
        }
    }

    // Printed: the instruction whole, no barcode of the split, balance or
    // combined quantities; the date code's bars at the 2012 place.
    auto user = runQuery(pickingListReport2012For("clerk"), pickingListQuery2012(db().dialect(), "PL2"));
    const Page& u = user->document().pages.at(0);
    EXPECT_TRUE(u.text().contains(QStringLiteral("SPLIT QTY (5 PCS) + PARTIAL BOX QTY (3 PCS)")));
    // No barcode carries the split, balance or combined quantity values.
    for (const char* value : {"5", "995", "8"})
        EXPECT_FALSE(test::hasBarcode(u, QString::fromLatin1(value))) << value;
    EXPECT_TRUE(test::hasBarcode(u, QStringLiteral("2648")));
    QList<int> barcodeLefts;
    for (const PageItem& it : u.items)
        if (it.kind == PageItem::Kind::Barcode)
            barcodeLefts << it.x - kMargin;
    EXPECT_TRUE(barcodeLefts.contains(5760) && barcodeLefts.contains(7200) && barcodeLefts.contains(8730));
    // No barcode stands at 6660, 9000 or 11520.
    EXPECT_FALSE(barcodeLefts.contains(6660) || barcodeLefts.contains(9000) || barcodeLefts.contains(11520));
}

TEST_F(Reports2012, NineLinesGoSevenAndTwoInBothLayouts)
{
    pickingList("PL9", test::PlDocuments::lots("N", 9));
    t.signInAs(QStringLiteral("clerk"));
    for (const char* login : {"chief", "clerk"}) {
        // Each login is signed in before printing, so the print runs under that user and both
        // layouts are checked.
        t.signInAs(QString::fromLatin1(login));
        output.previews.clear();
        EXPECT_TRUE(PrintPickingList2012(t.ctx(), nullptr, "PL9")) << login;
        ASSERT_EQ(output.previews.size(), 1) << login;
        const Document& doc = output.previews[0];
        ASSERT_EQ(doc.pages.size(), 2) << login;
        // Lot texts in the first column, at section left 90: seven on the first page.
        EXPECT_EQ(test::textsAt(doc.pages[0], kMargin + 90, isLot).size(), 7) << login;
        EXPECT_EQ(test::textsAt(doc.pages[1], kMargin + 90, isLot), (QStringList{"SLN08", "SLN09"})) << login;
    }
    // The dialog with no criterion: every line of every picking list.
    pickingList("PL1", test::PlDocuments::lots("O", 1));
    const auto doc = preview(printPickingListDialog2012());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->text().contains(QStringLiteral("SLO01")));
    EXPECT_EQ(printPickingListDialog2012().exportBase, QStringLiteral("PickingList"));
}

} // namespace

// The four summaries of the Reports menu: frmPrintPLSummary,
// frmPrintPASummary, frmPrintFGIPackingAdviceSummary and frmPrintFGIQA2,
// their statements, what their criteria select, their lines, pages and
// exports, their windows and menu items.
#include "dialog_driver.h"
#include "frame/frmMain.h"
#include "frame/menus.h"
#include "frame/rights.h"
#include "frame/window_registry.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/twips.h"
#include "qa2_fixture.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"
#include "reports/summary_reports.h"
#include "report_set.h"
#include "support/report_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

// Texts compared as standard strings, so that a failure shows them.
std::string str(const QString& s)
{
    // gtest prints std::string operands of a failed EXPECT_EQ as readable text, which is why these
    // helpers convert before comparing.
    return s.toStdString();
}

// Joining with newlines makes a failure show one printed line per row, so a whole page's lines
// compare as a single value.
std::string str(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// Every fixture stamp is in 2015, in November unless `month` says otherwise. For example, at(1, 0,
// 0, 1) is 1 Nov 2015 00:00:01 and at(31, 23, 59, 59, 10) is 31 Oct 2015 23:59:59, so the day
// boundaries the criteria tests probe all fall on these dates.
QDateTime at(int day, int h, int m, int s, int month = 11)
{
    return QDateTime(QDate(2015, month, day), QTime(h, m, s));
}

// A saved picking list; a packing advice by picking list of it when
// `packed` holds a day.
void addPickingList(db::Database& db, const QString& plNo, const QString& invoiceNo, const QString& custPlNo,
                    const QDateTime& created, const QDate& packed = QDate(), int qty = 2000)
{
    // Most columns are fixed: line item 20, ship date 26/11/2015 and creator PLCLERK are what
    // LinesShowTheirColumns expects to read. The bound values go in the order pl_no, invoice_no,
    // cust_pl_no, ship_date, total_ship_qty, date_created. cust_pl_no holds the ship request
    // number that the summaries print as SHIP ID.
    db.exec(QStringLiteral("INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, "
                           "cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, created_by, date_created) "
                           "VALUES (?, ?, '20', 'QX-2209 SOIC8', 'PO-PL-1', 'CP-4410', 'QUARN', ?, 'QUARN PL SHIP TO', ?, ?, "
                           "'PLCLERK', ?)"),
            {plNo, invoiceNo, custPlNo, QDate(2015, 11, 26), qty, created});
    // The default QDate() is invalid, so a picking list gets a packing advice only when a day is
    // passed. The advice's date_created is a plain date, which is why the packing advice summary
    // prints it without a time.
    if (packed.isValid())
        db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) VALUES (?, ?, 'PACKER')"),
                {plNo, packed});
}

// A packing advice by ship request first saved at `created`.
void addPackingAdvice(db::Database& db, const QString& shipNo, const QString& invoiceNo, const QDateTime& created,
                      const QList<test::ScanRow>& scans = {})
{
    // The UPDATE runs after test::addShipment, so the first-save time the range cases depend on is
    // always the caller's `created`.
    test::addShipment(db, shipNo, invoiceNo, scans);
    db.exec(QStringLiteral("UPDATE tQA2_PACKING_ADVICE_MASTER SET CREATE_DATE = ? WHERE SHIP_NO = ?"), {created, shipNo});
}

// Scan rows are inserted on their own, with no packing advice. This lets a test add rows under
// another letter case of a ship number, or for a shipment that has no advice at all.
void addScans(db::Database& db, const QString& shipNo, const QList<test::ScanRow>& rows)
{
    // Each ScanRow field goes to one column, in the order of the column list. One INSERT is made
    // per row, so the rows' IDs follow the list's order.
    for (const test::ScanRow& r : rows)
        db.exec(QStringLiteral("INSERT INTO tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX, BOX_ID, LOT_NO, QTY, SCAN_BY, CREATE_DATE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {shipNo, r.outerBox, r.boxId, r.lotNo, r.qty, r.scanBy, r.createDate});
}

// Keys with a quote, that only bound values match.
const QString kPlA = QStringLiteral("INV151100P151100001");
// The quote in this key and in kInvB means a criterion pasted into the SQL text would break the
// statement. Only a bound value can select these rows.
const QString kPlB = QStringLiteral("O'NEIL-PL-0002");
const QString kPlC = QStringLiteral("INV151100P151100003");
const QString kPlD = QStringLiteral("INV151100P151100004");
// Its "INV151000" prefix sorts before every November key, so an ORDER BY pl_no prints it first.
const QString kPlE = QStringLiteral("INV151000P151000009");
// No picking list carries this number; only the orphan packing advice inserted in addPickingLists
// refers to it.
const QString kPlGone = QStringLiteral("INV-GONE");
const QString kInvB = QStringLiteral("INV'151100043");

const QString kShipA = QStringLiteral("SR'15110000000001");
const QString kShipB = QStringLiteral("SR15110000000002");
const QString kShipC = QStringLiteral("SR15110000000003");
// Only addScans uses this shipment, so it has scan rows but never a packing advice.
const QString kShipNoAdvice = QStringLiteral("SR15110000000009");

// Picking lists created around 1 November: just after the midnight opening
// it, in its last second, at the next midnight, on the next morning and in
// the last second of the day before. A, B and D have a packing advice by
// picking list (1, 2 and 1 November), and one packing advice lost its
// picking list.
void addPickingLists(db::Database& db)
{
    // C's creation at exactly midnight falls in neither day. A one-day range keeps stamps greater
    // than the day's 00:00:00 and up to its 23:59:59, so 2 Nov 00:00:00 is not after 2 Nov
    // 00:00:00 and not within 1 Nov either.
    addPickingList(db, kPlC, QStringLiteral("INV151100044"), QStringLiteral("SR15110000000003"), at(2, 0, 0, 0));
    // A's quantity of 2500, rather than the default 2000, is what lets the printed line prove that
    // SHIP QTY comes from this row. Its stamp of 00:00:01 is the first second that a 1 November
    // range takes.
    addPickingList(db, kPlA, QStringLiteral("INV151100042"), QStringLiteral("SR15110000000001"), at(1, 0, 0, 1),
                   QDate(2015, 11, 1), 2500);
    // B is created in the last second of 1 November, which the `<=` bound still includes, but its
    // packing advice is dated 2 November. The two picking-list summaries therefore place B on
    // different days.
    addPickingList(db, kPlB, kInvB, QStringLiteral("SR15110000000002"), at(1, 23, 59, 59), QDate(2015, 11, 2));
    // D is the reverse of B: it is created on 2 November while its advice is dated 1 November. The
    // packing advice summary's range follows the advice's own day.
    addPickingList(db, kPlD, QStringLiteral("INV151100045"), QStringLiteral("SR15110000000004"), at(2, 8, 0, 0),
                   QDate(2015, 11, 1));
    addPickingList(db, kPlE, QStringLiteral("INV151000046"), QStringLiteral("SR15100000000005"), at(31, 23, 59, 59, 10));
    // This advice's pl_no has no picking list, so the packing advice summary's join drops it and
    // searching for kPlGone reports no data.
    db.exec(QStringLiteral("INSERT INTO tQA2_PACKING_ADVICE_MASTER2 (pl_no, date_created, created_by) VALUES (?, ?, 'PACKER')"),
            {kPlGone, QDate(2015, 11, 1)});
}

// Packing advices first saved just after midnight opening 1 November (A),
// in its last second (B) and at the next midnight (C). A was scanned in two
// saves: box 1 late on 1 November by OP2, entered first, and boxes 2 to 10
// early that day by OP1; C on 2 November, with an error logged. One
// shipment was scanned without a packing advice.
void addShipments(db::Database& db)
{
    // Boxes 2 to 10 hold 100 each, 900 in all, scanned by OP1 at 00:00:01. With box 1's 50 by OP2
    // the shipment totals 950, its greatest box is 10 and its earliest scan is OP1's, which gives
    // the "10 950 OP1" in the expected line.
    QList<test::ScanRow> early;
    for (int box = 2; box <= 10; ++box)
        early << test::ScanRow{box, QStringLiteral("IBA%1").arg(box), QStringLiteral("LOTA000001"), 100, QStringLiteral("OP1"),
                               at(1, 0, 0, 1)};
    // Box 1 goes in with the advice, before the early rows, so it has the lowest ID but the latest
    // time. The summary showing OP1 proves it picks the earliest row by time and not by entry
    // order.
    addPackingAdvice(db, kShipA, QStringLiteral("INV151100042"), at(1, 0, 0, 1),
                     {{1, QStringLiteral("IBA1"), QStringLiteral("LOTA000001"), 50, QStringLiteral("OP2"), at(1, 23, 59, 59)}});
    addScans(db, kShipA, early);
    // B gets a packing advice but no scan rows, so the FGI QA2 summary never prints it, even when
    // it is searched for by number.
    addPackingAdvice(db, kShipB, QStringLiteral("INV151100043"), at(1, 23, 59, 59));
    // C's rows total 300 + 200 = 500 with greatest box 2. Its first row is stamped exactly at
    // midnight, so a 2 November range skips that row and starts C's line at the 10:00 row.
    addPackingAdvice(db, kShipC, QStringLiteral("INV151100044"), at(2, 0, 0, 0),
                     {{1, QStringLiteral("IBC1"), QStringLiteral("LOTC000001"), 300, QStringLiteral("OP3"), at(2, 0, 0, 0)},
                      {2, QStringLiteral("IBC2"), QStringLiteral("LOTC000001"), 200, QStringLiteral("OP4"), at(2, 10, 0, 0)}});
    // This logged error is what turns C's ERROR (Y/N) column to Y; A, with no error, shows N.
    test::addError(db, kShipC, QStringLiteral("2"), QStringLiteral("Overpack!"), at(2, 9, 0, 0));
    // These rows belong to a shipment with no packing advice, so both FGI summaries must leave it
    // out.
    addScans(db, kShipNoAdvice, {{1, QStringLiteral("IBX"), QStringLiteral("LOTX"), 1, QStringLiteral("OP1"), at(1, 12, 0, 0)}});
}

// Windows are matched by exact name, and any name matching none of the first three falls through
// to the FGI QA2 dialog.
PrintDialogDescriptor dialogNamed(const QString& window)
{
    if (window == u"frmPrintPLSummary")
        return printPLSummaryDialog();
    if (window == u"frmPrintPASummary")
        return printPASummaryDialog();
    if (window == u"frmPrintFGIPackingAdviceSummary")
        return printFGIPackingAdviceSummaryDialog();
    return printFGIQA2Dialog();
}

class Summaries : public ::testing::Test {
protected:
    // The report output is redirected to the recording member, so previews are captured as
    // documents rather than shown. TearDown clears it, so no output points at the member once the
    // fixture is gone.
    void SetUp() override { reporting::setReportOutput(&output); }
    void TearDown() override { reporting::setReportOutput(nullptr); }

    // Enters the criteria and presses cmdPrint(index).
    void click(PrintDialog& dialog, int index, const QStringList& boxes = {}, const QDate& from = QDate(),
               const QDate& to = QDate())
    {
        // The boxes are filled in the dialog's order and the dates set before the press. Index 0
        // previews, as `preview` uses it, and index 2 exports, as the export test uses it.
        test::enterCriteria(dialog, boxes, from, to);
        dialog.cmdPrint_Click(index);
    }

    // The one previewed document of a Preview with these criteria; none when
    // the report said there was no data.
    std::optional<reporting::Document> preview(const QString& window, const QStringList& boxes = {},
                                               const QDate& from = QDate(), const QDate& to = QDate())
    {
        PrintDialog dialog(t.ctx(), dialogNamed(window));
        // Clearing both the recorded previews and the messages first means what is read afterwards
        // comes from this click only.
        output.previews.clear();
        t.messages().clear();
        click(dialog, 0, boxes, from, to);
        // An empty preview list is how a "no data" run shows up here. The caller then checks the
        // message that took its place.
        if (output.previews.isEmpty())
            return std::nullopt;
        return output.previews.front();
    }

    // The dialogs write their exports to an "export" folder under the test's folder, and their
    // messages name that same folder.
    QString exportPath(const QString& name) const { return QDir(t.folder()).filePath(QStringLiteral("export/") + name); }

    test::TestDb t;
    test::RecordingOutput output;
};

// The candidates that a document prints, in the order of their first lines.
QStringList printedKeys(const reporting::Document& doc, const QStringList& candidates)
{
    // Keys are matched as whole blank-separated words, so a key found inside a longer word does
    // not count. Each key is recorded once, at its first line, so the list gives print order.
    QStringList out;
    for (const reporting::Page& page : doc.pages)
        for (const QString& line : page.lines())
            for (const QString& key : candidates)
                if (line.split(u' ').contains(key) && !out.contains(key))
                    out << key;
    return out;
}

TEST_F(Summaries, EachDialogComposesItsStatementWithBoundCriteria)
{
    // Three dialogs bound their range with whole timestamps, from 1 Nov 00:00 to 30 Nov 23:59:59.
    // The packing advice summary binds the plain dates, because its advice stamps are days.
    const db::Dialect& dialect = t.db().dialect();
    const QDate from(2015, 11, 1);
    const QDate to(2015, 11, 30);
    const QDateTime fromStamp(from, QTime(0, 0));
    const QDateTime toStamp(to, QTime(23, 59, 59));
    const QString quoted = QStringLiteral("O'NEIL");
    struct Case {
        const char* window;
        QStringList boxes;
        bool range;
        QString where; // between the select text and the order
        db::Params params;
    };
    // The expected text keeps every blank exactly. Each criterion adds its own leading and
    // trailing blank, so two criteria meet with two blanks, as in " and pl_no = ?  and invoice_no
    // = ? ". An empty box adds nothing, while a box holding only a blank still adds its criterion.
    const Case cases[] = {
        {"frmPrintPLSummary", {"", ""}, false, "", {}},
        {"frmPrintPLSummary", {quoted, ""}, false, " and pl_no = ? ", {quoted}},
        {"frmPrintPLSummary", {"", quoted}, false, " and invoice_no = ? ", {quoted}},
        // Blanks count and go in as typed.
        {"frmPrintPLSummary", {" ", quoted}, true, " and pl_no = ?  and invoice_no = ?  AND date_created > ? AND date_created <= ? ",
         {" ", quoted, fromStamp, toStamp}},
        {"frmPrintPASummary", {quoted, ""}, false, " and a.pl_no = ? ", {quoted}},
        {"frmPrintPASummary", {"", quoted}, false, " and b.invoice_no = ? ", {quoted}},
        // The packing advice's day: both days whole.
        {"frmPrintPASummary", {"", ""}, true, " AND a.date_created >= ? AND a.date_created <= ? ", {from, to}},
        {"frmPrintFGIPackingAdviceSummary", {""}, false, "", {}},
        {"frmPrintFGIPackingAdviceSummary", {quoted}, true, " AND a.SHIP_NO = ?  AND a.CREATE_DATE > ? AND a.CREATE_DATE <= ? ",
         {quoted, fromStamp, toStamp}},
        {"frmPrintFGIQA2", {quoted}, false, " AND A.SHIP_NO = ? ", {quoted}},
        {"frmPrintFGIQA2", {""}, true, " AND A.CREATE_DATE > ? AND A.CREATE_DATE <= ? ", {fromStamp, toStamp}},
    };
    for (const Case& c : cases) {
        const PrintDialogDescriptor d = dialogNamed(QString::fromLatin1(c.window));
        // The Criteria are built from the boxes in the dialog's order, the range flag and both
        // dates. With the flag false the dates are ignored, as the cases without a range show.
        const Criteria criteria{c.boxes, c.range, from, to};
        const db::BoundStatement q = composeQuery(d, criteria, dialect);
        // A select with a grouped part holds the criteria there too.
        const db::BoundStatement select = d.select(d, criteria, dialect);
        // The composed statement is the dialog's own select, then the criteria, then the ORDER BY,
        // with nothing else between them.
        EXPECT_EQ(q.sql, select.sql + c.where + d.orderBy) << c.window;
        // The criteria's values are bound after any the select binds itself, so their placeholders
        // count in the same order as the text.
        EXPECT_EQ(q.params, select.params + c.params) << c.window << " " << c.where.toStdString();
        // The quoted key must never appear in the SQL text; it reaches the database only as a
        // bound value.
        EXPECT_FALSE(q.sql.contains(quoted)) << c.window;
    }
    // These ORDER BY texts are compared blank for blank, because composeQuery appends them to the
    // criteria exactly as stored.
    EXPECT_EQ(printPLSummaryDialog().orderBy, QStringLiteral("ORDER BY pl_no "));
    EXPECT_EQ(printPASummaryDialog().orderBy, QStringLiteral("ORDER BY a.pl_no "));
    EXPECT_EQ(printFGIPackingAdviceSummaryDialog().orderBy, QStringLiteral(" ORDER BY a.SHIP_NO"));
    EXPECT_EQ(printFGIQA2Dialog().orderBy, QStringLiteral(" ORDER BY A.SHIP_NO, A.CREATE_DATE, A.ID"));
}

TEST_F(Summaries, CriteriaSelectTheRowsTheyName)
{
    addPickingLists(t.db());
    addShipments(t.db());
    const QDate oct31(2015, 10, 31);
    const QDate nov1(2015, 11, 1);
    const QDate nov2(2015, 11, 2);
    // Every printed key is looked up among all the fixture's keys. A row printed by mistake then
    // shows up in the list instead of being missed.
    const QStringList pls{kPlA, kPlB, kPlC, kPlD, kPlE, kPlGone};
    const QStringList ships{kShipA, kShipB, kShipC, kShipNoAdvice};
    struct Case {
        const char* window;
        QStringList boxes;
        QDate from;
        QDate to;
        QStringList printed; // in print order; empty: no data
    };
    // Order is by key. For example, kPlE ("INV151000…") sorts before kPlA ("INV151100…001"), and
    // kPlB ("O'NEIL…") sorts last because O follows I, hence E, A, C, D, B for the picking list
    // summary.
    const Case cases[] = {
        // Every picking list, by number; a picking list without lines too.
        {"frmPrintPLSummary", {}, {}, {}, {kPlE, kPlA, kPlC, kPlD, kPlB}},
        {"frmPrintPLSummary", {kPlB}, {}, {}, {kPlB}},
        {"frmPrintPLSummary", {"", kInvB}, {}, {}, {kPlB}},
        {"frmPrintPLSummary", {kPlA, kInvB}, {}, {}, {}},
        {"frmPrintPLSummary", {kPlA + u' '}, {}, {}, {kPlA}}, // a trailing blank is no other key
        // One day: from just after its midnight to its last second.
        {"frmPrintPLSummary", {}, nov1, nov1, {kPlA, kPlB}},
        {"frmPrintPLSummary", {}, oct31, oct31, {kPlE}},
        {"frmPrintPLSummary", {}, nov2, nov2, {kPlD}},
        {"frmPrintPLSummary", {}, nov2, nov1, {}},
        // Packing advices whose picking list exists, by the advice's own day.
        {"frmPrintPASummary", {}, {}, {}, {kPlA, kPlD, kPlB}},
        {"frmPrintPASummary", {kPlB}, {}, {}, {kPlB}},
        {"frmPrintPASummary", {"", kInvB}, {}, {}, {kPlB}},
        {"frmPrintPASummary", {kPlC}, {}, {}, {}},
        {"frmPrintPASummary", {kPlGone}, {}, {}, {}},
        {"frmPrintPASummary", {}, nov1, nov1, {kPlA, kPlD}},
        {"frmPrintPASummary", {}, nov2, nov2, {kPlB}},
        {"frmPrintPASummary", {}, oct31, oct31, {}},
        // Every packing advice by ship request, by ship number and first save.
        {"frmPrintFGIPackingAdviceSummary", {}, {}, {}, {kShipA, kShipB, kShipC}},
        {"frmPrintFGIPackingAdviceSummary", {kShipA}, {}, {}, {kShipA}},
        {"frmPrintFGIPackingAdviceSummary", {}, nov1, nov1, {kShipA, kShipB}},
        {"frmPrintFGIPackingAdviceSummary", {}, nov2, nov2, {}}, // C was saved at the midnight opening it
        {"frmPrintFGIPackingAdviceSummary", {kShipNoAdvice}, {}, {}, {}},
        // Scanned shipments that have a packing advice, by their rows' saves.
        {"frmPrintFGIQA2", {}, {}, {}, {kShipA, kShipC}},
        {"frmPrintFGIQA2", {kShipA}, {}, {}, {kShipA}},
        {"frmPrintFGIQA2", {kShipNoAdvice}, {}, {}, {}},
        {"frmPrintFGIQA2", {kShipB}, {}, {}, {}},
        {"frmPrintFGIQA2", {}, nov1, nov1, {kShipA}},
        {"frmPrintFGIQA2", {}, nov2, nov2, {kShipC}},
        {"frmPrintFGIQA2", {}, oct31, oct31, {}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.window) + " " + c.boxes.join(u'/').toStdString() + " "
            + c.from.toString(Qt::ISODate).toStdString() + ".." + c.to.toString(Qt::ISODate).toStdString();
        const std::optional<reporting::Document> doc = preview(QString::fromLatin1(c.window), c.boxes, c.from, c.to);
        // A case expecting nothing must produce no document and exactly one message, the report's
        // no-data text.
        if (c.printed.isEmpty()) {
            EXPECT_FALSE(doc) << label;
            EXPECT_EQ(t.messages().texts(), QStringList{QString::fromLatin1(reporting::kNoData)}) << label;
            continue;
        }
        ASSERT_TRUE(doc) << label << " " << t.messages().texts().join(u'|').toStdString();
        EXPECT_TRUE(t.messages().shown.isEmpty()) << label;
        // The FGI summaries print ship numbers, the others picking list numbers, so the candidate
        // list follows the window.
        const bool byShip = QLatin1StringView(c.window).contains(QLatin1StringView("FGI"));
        EXPECT_EQ(printedKeys(*doc, byShip ? ships : pls), c.printed) << label;
    }
}

TEST_F(Summaries, LinesShowTheirColumns)
{
    addPickingLists(t.db());
    addShipments(t.db());
    // The footers carry today's date in the report's dd/MM/yyyy form, so it is built at run time
    // rather than fixed.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    auto pl = preview(QStringLiteral("frmPrintPLSummary"), {kPlA});
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->title, QStringLiteral("Picking List Summary"));
    // The picking list summary has no footer line. Its page is only the title, the captions and
    // the one row, whose stamp keeps its seconds.
    EXPECT_EQ(str(pl->pages[0].lines()),
              str(QStringList{"QELM - FGI PICKLIST REPORT",
                           "CREATED DATE & TIME SHIP ID LINE INVOICE PICKLIST NO. SHIP TO SHIP DATE DEVICE TYPE SHIP QTY "
                           "PREPARED BY CUSTOMER PO NO",
                           "01/11/2015 00:00:01 SR15110000000001 20 INV151100042 " + kPlA
                               + " QUARN PL SHIP TO 26/11/2015 QX-2209 SOIC8 2500 PLCLERK PO-PL-1"}));

    // The packing advice summary prints the advice's day without a time and PACKER, the creator of
    // the advice row, as preparer.
    auto pa = preview(QStringLiteral("frmPrintPASummary"), {kPlA});
    ASSERT_TRUE(pa);
    EXPECT_EQ(pa->title, QStringLiteral("Packing Advice Summary"));
    EXPECT_EQ(str(pa->pages[0].lines()),
              str(QStringList{"QELM - PACKIGN ADVICE SUMMARY REPORT",
                           "CREATED DATE & TIME PICKLIST NO. SHIP ID LINE INVOICE# SHIP TO SHIP DATE DEVICE TYPE SHIP QTY "
                           "PREPARED BY",
                           "01/11/2015 " + kPlA + " SR15110000000001 20 INV151100042 QUARN PL SHIP TO 26/11/2015 QX-2209 SOIC8 "
                                                  "2500 PACKER"}));

    // The creation date without its time; prepared by the last saver.
    auto fgiPa = preview(QStringLiteral("frmPrintFGIPackingAdviceSummary"), {kShipB});
    ASSERT_TRUE(fgiPa);
    EXPECT_EQ(fgiPa->title, QStringLiteral("FGI Packing Advice Summary"));
    const QStringList paLines = fgiPa->pages[0].lines();
    // Four lines are expected: the title, the captions, B's row and the footer. A fifth would mean
    // another shipment slipped past the ship criterion.
    ASSERT_EQ(paLines.size(), 4);
    EXPECT_EQ(str(paLines[0]), "QELM - FGI PACKING ADVICE REPORT");
    EXPECT_EQ(str(paLines[1]), "CREATED DATE SHIP ID INVOICE SHIP DATE DEVICE TYPE ORDER QTY PREPARED BY");
    EXPECT_EQ(str(paLines[2]), "01/11/2015 SR15110000000002 INV151100043 25/11/2015 QX-2209 SOIC8 5000 CLERK");
    // This footer has two blanks before its colon and the FGI QA2 footer one; each pattern holds
    // the text exactly as that report prints it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Print Date & Time  : %1 \\d\\d:\\d\\d Page: 1$").arg(today)).match(paLines[3]).hasMatch())
        << paLines[3].toStdString();

    // One line per shipment: the greatest box by number, the sum of all its
    // rows, the earliest scan's time and operator, and its error mark.
    auto qa2 = preview(QStringLiteral("frmPrintFGIQA2"));
    ASSERT_TRUE(qa2);
    EXPECT_EQ(qa2->title, QStringLiteral("FGI QA2 Summary"));
    const QStringList qa2Lines = qa2->pages[0].lines();
    // Only A and C print, each on one line, with B having no rows and the advice-less shipment
    // left out.
    ASSERT_EQ(qa2Lines.size(), 5);
    EXPECT_EQ(str(qa2Lines[0]), "QELM - FGI QA2  REPORT");
    EXPECT_EQ(str(qa2Lines[1]),
              "COMPLETION DATE SHIP ID INVOICE SHIP DATE DEVICE TYPE ORDER QTY OUTER BOX QTY SCAN BY ERROR (Y/N)");
    // A's stamp 00:00:01 prints with its time. C's next line, stamped exactly at midnight, prints
    // the date alone.
    EXPECT_EQ(str(qa2Lines[2]), str("01/11/2015 00:00:01 " + kShipA + " INV151100042 25/11/2015 QX-2209 SOIC8 5000 10 950 OP1 N"));
    EXPECT_EQ(str(qa2Lines[3]), str("02/11/2015 " + kShipC + " INV151100044 25/11/2015 QX-2209 SOIC8 5000 2 500 OP3 Y"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Print Date & Time : %1 \\d\\d:\\d\\d Page: 1$").arg(today)).match(qa2Lines[4]).hasMatch())
        << qa2Lines[4].toStdString();

    // Within a range the line starts at the shipment's earliest row in it;
    // its box and quantity still cover every row.
    auto ranged = preview(QStringLiteral("frmPrintFGIQA2"), {}, QDate(2015, 11, 2), QDate(2015, 11, 2));
    ASSERT_TRUE(ranged);
    EXPECT_EQ(str(ranged->pages[0].lines().at(2)),
              str("02/11/2015 10:00:00 " + kShipC + " INV151100044 25/11/2015 QX-2209 SOIC8 5000 2 500 OP4 Y"));
}

// The statement groups a shipment's rows as the database compares ship
// numbers, without regard to letter case, and so does the summary: one line
// for each shipment, with its quantity once.
TEST_F(Summaries, FgiQa2PrintsOneLinePerShipmentWhateverTheLetterCaseOfItsRows)
{
    const QString ship3 = QStringLiteral("SR26120000000003");
    const QString ship4 = QStringLiteral("SR26120000000004");
    // 3: saved under capitals, small letters and capitals again, in turn.
    // 4: its first scan under small letters; an error logged under those.
    addPackingAdvice(t.db(), ship3, QStringLiteral("INV261200003"), at(1, 6, 0, 0, 12),
                     {{1, QStringLiteral("IB31"), QStringLiteral("LOT3"), 200, QStringLiteral("OP1"), at(3, 7, 0, 0, 12)}});
    // Shipment 3's second row is stored under small letters between two rows under capitals. This
    // makes the grouping, not the row order, decide whether they join.
    addScans(t.db(), ship3.toLower(),
             {{2, QStringLiteral("IB32"), QStringLiteral("LOT3"), 200, QStringLiteral("OP2"), at(3, 8, 0, 0, 12)}});
    addScans(t.db(), ship3, {{3, QStringLiteral("IB33"), QStringLiteral("LOT3"), 200, QStringLiteral("OP1"), at(3, 9, 0, 0, 12)}});
    // Shipment 4's row under capitals is scanned at 08:30, after the 08:15 row under small
    // letters.
    addPackingAdvice(t.db(), ship4, QStringLiteral("INV261200004"), at(1, 6, 0, 0, 12),
                     {{2, QStringLiteral("IB42"), QStringLiteral("LOT4"), 70, QStringLiteral("OP4"), at(3, 8, 30, 0, 12)}});
    addScans(t.db(), ship4.toLower(),
             {{1, QStringLiteral("IB41"), QStringLiteral("LOT4"), 50, QStringLiteral("OP3"), at(3, 8, 15, 0, 12)}});
    test::addError(t.db(), ship4.toLower(), QStringLiteral("1"), QStringLiteral("Overpack!"), at(3, 8, 20, 0, 12));

    // Shipment 3 has boxes 1 to 3 at 200 each, giving greatest box 3 and 600 in all; its earliest
    // scan is OP1's at 07:00, and it has no error.
    const std::string line3 = "03/12/2015 07:00:00 SR26120000000003 INV261200003 25/11/2015 QX-2209 SOIC8 5000 3 600 OP1 N";
    // Shipment 4 has 70 + 50 = 120 with greatest box 2. Its earliest row, by OP3 at 08:15, is
    // under small letters, so the printed ship ID comes out in small letters too. The error logged
    // under that spelling still gives Y.
    const std::string line4 = "03/12/2015 08:15:00 sr26120000000004 INV261200004 25/11/2015 QX-2209 SOIC8 5000 2 120 OP3 Y";
    // Searching by one spelling finds a shipment stored under the other, and a 3 December range
    // takes every row of both.
    const struct {
        QStringList boxes;
        QDate from;
        QDate to;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {}, {}, {line3, line4}},
        {{ship3.toLower()}, {}, {}, {line3}},
        {{ship4}, {}, {}, {line4}},
        {{}, QDate(2015, 12, 3), QDate(2015, 12, 3), {line3, line4}},
    };
    for (const auto& c : cases) {
        const std::optional<reporting::Document> doc = preview(QStringLiteral("frmPrintFGIQA2"), c.boxes, c.from, c.to);
        ASSERT_TRUE(doc) << c.boxes.join(u'/').toStdString();
        ASSERT_EQ(doc->pages.size(), 1);
        const QStringList lines = doc->pages[0].lines();
        // The title and the captions above, the footer below.
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(c.lines.size()) + 3) << str(lines);
        std::vector<std::string> printed;
        // Only the lines between the captions and the footer are kept, so the comparison covers
        // the shipment lines alone.
        for (qsizetype i = 2; i + 1 < lines.size(); ++i)
            printed.push_back(str(lines[i]));
        EXPECT_EQ(printed, c.lines) << c.boxes.join(u'/').toStdString();
    }
}

// Captions and values print whole: no word is wider than its box, the
// 19-character picking list numbers included.
TEST_F(Summaries, EveryWordFitsItsBox)
{
    addPickingLists(t.db());
    addShipments(t.db());
    for (const char* window : {"frmPrintPLSummary", "frmPrintPASummary", "frmPrintFGIPackingAdviceSummary", "frmPrintFGIQA2"}) {
        auto doc = preview(QString::fromLatin1(window));
        ASSERT_TRUE(doc) << window;
        for (const reporting::PageItem& item : doc->pages[0].items) {
            if (item.kind != reporting::PageItem::Kind::Text)
                continue;
            // A point is 20 twips, so setting the point size times kTwipsPerPoint as the pixel
            // size makes the metrics come out in twips. An 8-point font, for example, gets pixel
            // size 160, which is directly comparable with the item's width.
            QFont font(item.font.family);
            font.setPixelSize(qRound(item.font.points * reporting::kTwipsPerPoint));
            font.setBold(item.font.bold);
            const QFontMetricsF metrics(font);
            // Words are measured one by one, so only a single word wider than its box fails; a
            // text longer than its box is not a failure by itself.
            for (const QString& word : item.text.split(u' ', Qt::SkipEmptyParts))
                EXPECT_LE(metrics.horizontalAdvance(word), item.width) << window << ": " << str(word) << " of " << str(item.text);
        }
    }
}

TEST_F(Summaries, LongListsGoOnUnderTheirHeadingsOnEveryPage)
{
    // Forty-five rows are enough to spill onto a second page in every summary, which the
    // page-count assertion below checks.
    for (int n = 1; n <= 45; ++n) {
        // The number is padded to three digits, so n = 7 gives "007" and keys such as
        // "INV151100P151100007", and every key has the same length.
        const QString key = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        addPickingList(t.db(), "INV151100P151100" + key, "INV151100" + key, "SR15110000000" + key, at(3, 9, 0, 0), QDate(2015, 11, 3));
        addPackingAdvice(t.db(), "SR15110000000" + key, "INV151100" + key, at(3, 9, 0, 0),
                         {{1, "IB" + key, QStringLiteral("LOT"), 10, QStringLiteral("OP1"), at(3, 10, 0, 0)}});
    }
    const struct {
        const char* window;
        // Only the FGI packing advice summary repeats its captions on each page. The others are
        // checked for their title alone.
        QStringList everyPage; // lines each page holds
    } cases[] = {
        {"frmPrintPLSummary", {"QELM - FGI PICKLIST REPORT"}},
        {"frmPrintPASummary", {"QELM - PACKIGN ADVICE SUMMARY REPORT"}},
        {"frmPrintFGIPackingAdviceSummary",
         {"QELM - FGI PACKING ADVICE REPORT", "CREATED DATE SHIP ID INVOICE SHIP DATE DEVICE TYPE ORDER QTY PREPARED BY"}},
        {"frmPrintFGIQA2", {"QELM - FGI QA2  REPORT"}},
    };
    for (const auto& c : cases) {
        auto doc = preview(QString::fromLatin1(c.window));
        ASSERT_TRUE(doc) << c.window;
        ASSERT_GE(doc->pages.size(), 2) << c.window;
        int rows = 0;
        for (int p = 0; p < doc->pages.size(); ++p) {
            const QStringList lines = doc->pages[p].lines();
            for (const QString& expected : c.everyPage)
                EXPECT_TRUE(lines.contains(expected)) << c.window << " page " << p + 1;
            // Only the FGI summaries end each page with a footer whose page number must match the
            // page.
            if (QLatin1StringView(c.window).contains(QLatin1StringView("FGI"))) {
                EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page: %1").arg(p + 1))) << c.window << " page " << p + 1;
            }
            // Each shipment's row carries its "SR15110000000" number once. Exactly 45 such lines
            // across all pages means no row was lost or repeated at a page break.
            for (const QString& line : lines)
                rows += line.contains(QStringLiteral("SR15110000000")) ? 1 : 0;
        }
        EXPECT_EQ(rows, 45) << c.window;
    }
}

TEST_F(Summaries, ExportsWriteTheFilesTheirMessagesName)
{
    addPickingLists(t.db());
    addShipments(t.db());
    // The message names the folder with native separators and ends in a separator before "
    // folder.". The expected text is built the same way so the test holds on any platform.
    const QString folderTail = QStringLiteral(" was created at ") + QDir::toNativeSeparators(t.folder()) + QDir::separator()
        + QStringLiteral("export") + QDir::separator() + QStringLiteral(" folder.");
    const struct {
        const char* window;
        const char* type;
        const char* file;
        bool namesFolder;
    } cases[] = {
        {"frmPrintPLSummary", "PDF", "PLSummary.pdf", true},
        {"frmPrintPLSummary", "Excel", "PLSummary.xlsx", true},
        {"frmPrintPLSummary", "Tiff", "PLSummary.tiff", true},
        {"frmPrintPLSummary", "HTML", "PLSummary.html", true},
        {"frmPrintPASummary", "PDF", "PASummary.pdf", true},
        {"frmPrintPASummary", "Excel", "PASummary.xlsx", true},
        {"frmPrintPASummary", "Tiff", "PASummary.tiff", true},
        {"frmPrintPASummary", "HTML", "PASummary.html", true},
        {"frmPrintFGIQA2", "PDF", "FGIQA2Summary.pdf", true},
        {"frmPrintFGIQA2", "Excel", "FGIQA2Summary.xlsx", true},
        {"frmPrintFGIQA2", "Tiff", "FGIQA2Summary.tiff", true},
        {"frmPrintFGIQA2", "HTML", "FGIQA2Summary.html", true},
        // The file and its message carry one name.
        {"frmPrintFGIPackingAdviceSummary", "PDF", "FGIPackingAdviceSummary.pdf", true},
        {"frmPrintFGIPackingAdviceSummary", "Excel", "FGIPackinAdviceSummary.xlsx", false},
        {"frmPrintFGIPackingAdviceSummary", "Tiff", "FGIPackingAdviceSummary.tiff", false},
        {"frmPrintFGIPackingAdviceSummary", "HTML", "FGIPackingAdviceSummary.html", false},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        const std::string label = std::string(c.window) + " " + c.type;
        PrintDialog dialog(t.ctx(), dialogNamed(QString::fromLatin1(c.window)));
        // The export type is chosen by the combo box's visible text; each case names one of the
        // list's entries.
        dialog.findChild<QComboBox*>(QStringLiteral("cboExportType"))->setCurrentText(QString::fromLatin1(c.type));
        const QStringList before = QDir(t.folder() + QStringLiteral("/export")).entryList(QDir::Files);
        t.messages().clear();
        click(dialog, 2);
        // Each export shows exactly one message: the file's name, followed either by its folder or
        // by a bare " was created".
        EXPECT_EQ(t.messages().texts(), QStringList{file + (c.namesFolder ? folderTail : QStringLiteral(" was created"))}) << label;
        EXPECT_EQ(t.messages().shown.value(0).icon, widgets::Icon::Information) << label;
        // Exactly this file was written.
        QStringList after = QDir(t.folder() + QStringLiteral("/export")).entryList(QDir::Files);
        // Files present before the click are removed from the list. What remains must be nothing,
        // when a file of that name already existed, or exactly the named file.
        for (const QString& f : before)
            after.removeAll(f);
        EXPECT_TRUE(after.isEmpty() || after == QStringList{file}) << label << " " << after.join(u' ').toStdString();
        EXPECT_TRUE(QFile::exists(exportPath(file))) << label;
    }
    // What the files hold.
    EXPECT_TRUE(test::pdfText(exportPath(QStringLiteral("PLSummary.pdf"))).contains(QStringLiteral("QELM - FGI PICKLIST REPORT")));
    EXPECT_TRUE(test::pdfText(exportPath(QStringLiteral("FGIPackingAdviceSummary.pdf"))).contains(kShipA));
    EXPECT_EQ(test::pdfPageCount(exportPath(QStringLiteral("FGIQA2Summary.pdf"))), 1);
    EXPECT_EQ(test::tiffPageCount(exportPath(QStringLiteral("PASummary.tiff"))), 1);
    // An .xlsx file is a zip archive whose shared strings part holds the texts of its cells, so
    // the ship number is looked for there.
    const QString strings = QString::fromUtf8(
        test::zipEntries(exportPath(QStringLiteral("FGIPackinAdviceSummary.xlsx"))).value(QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("SR15110000000002")));

    // Any other text of the type list writes nothing and says nothing.
    PrintDialog dialog(t.ctx(), printFGIPackingAdviceSummaryDialog());
    // "pdf" in small letters matches none of the type texts as compared here. This checks that an
    // unknown type falls through without writing or saying anything.
    dialog.findChild<QComboBox*>(QStringLiteral("cboExportType"))->setCurrentText(QStringLiteral("pdf"));
    const QStringList before = QDir(t.folder() + QStringLiteral("/export")).entryList(QDir::Files);
    t.messages().clear();
    // The earlier PDF is removed first, so its absence afterwards shows that this click wrote
    // nothing.
    QFile::remove(exportPath(QStringLiteral("FGIPackingAdviceSummary.pdf")));
    click(dialog, 2);
    EXPECT_TRUE(t.messages().shown.isEmpty());
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("FGIPackingAdviceSummary.pdf"))));
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("FGIPackinAdviceSummary.pdf"))));
}

TEST_F(Summaries, WindowsCarryTheirNamesCaptionsAndControls)
{
    WindowRegistry registry;
    test::reportsModule().windows(registry);
    using widgets::twipsToPixels;
    // All places and sizes are in twips and converted to pixels before comparing, as the dialogs
    // lay themselves out in twips.
    const struct {
        const char* window;
        const char* caption;
        int width;
        int height;
        QStringList boxes;
        int boxLeft;
        const char* rangeCaption;
        const char* fromPicker;
        const char* toPicker;
        int toPickerLeft;
        int buttonsTop;
    } cases[] = {
        {"frmPrintPLSummary", "QEL VESK - PRINT PICKING LIST SUMMARY", 7410, 3720, {"txtPLNo", "txtInvoiceNo"}, 1440,
         "CREATE DATE:", "dtpCreateDate(0)", "dtpCreateDate(1)", 4080, 3240},
        {"frmPrintPASummary", "QEL VESK - PRINT PACKING ADVICE SUMMARY", 7410, 3720, {"txtPLNo", "txtInvoiceNo"}, 1440,
         "CREATE DATE:", "dtpCreateDate(0)", "dtpCreateDate(1)", 4080, 3240},
        {"frmPrintFGIPackingAdviceSummary", "QEL VESK - PRINT FGI PACKING ADVICE SUMMARY", 7320, 2730, {"txtship"}, 1440,
         "CREATE DATE:", "dtpShipDate(2)", "dtpShipDate(3)", 4080, 2280},
        {"frmPrintFGIQA2", "QEL VESK - PRINT FGI QA2  SUMMARY", 7410, 2730, {"txtship"}, 1680, "COMPETED DATE:",
         "dtpShipDate(2)", "dtpShipDate(3)", 3960, 2280},
    };
    for (const auto& c : cases) {
        const QString window = QString::fromLatin1(c.window);
        ASSERT_TRUE(registry.has(window)) << c.window;
        std::unique_ptr<QWidget> w(registry.create(window, t.ctx()));
        auto* dialog = dynamic_cast<PrintDialog*>(w.get());
        ASSERT_NE(dialog, nullptr) << c.window;
        EXPECT_EQ(dialog->objectName(), window);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dialog->size(), widgets::twipsSize(c.width, c.height)) << c.window;
        // Boxes are stacked 360 twips apart from a top of 360. The date pickers sit on the next
        // row, so with two boxes they are at 1080.
        for (int i = 0; i < c.boxes.size(); ++i) {
            auto* box = dialog->findChild<QLineEdit*>(c.boxes[i]);
            ASSERT_NE(box, nullptr) << c.window << " " << c.boxes[i].toStdString();
            EXPECT_EQ(box->x(), twipsToPixels(c.boxLeft)) << c.window;
            EXPECT_EQ(box->y(), twipsToPixels(360 + 360 * i)) << c.window;
            EXPECT_TRUE(box->text().isEmpty());
        }
        auto* from = dialog->findChild<widgets::DatePicker*>(QString::fromLatin1(c.fromPicker));
        auto* to = dialog->findChild<widgets::DatePicker*>(QString::fromLatin1(c.toPicker));
        ASSERT_TRUE(from && to) << c.window;
        EXPECT_EQ(from->date(), QDate::currentDate());
        // Both pickers start disabled, since no range is chosen by default; the start date still
        // shows today.
        EXPECT_FALSE(from->isEnabled() || to->isEnabled()) << c.window;
        EXPECT_EQ(to->x(), twipsToPixels(c.toPickerLeft)) << c.window;
        EXPECT_EQ(from->y(), twipsToPixels(360 + 360 * c.boxes.size())) << c.window;
        EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("chkFlat"))->isChecked());
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cboExportType"))->currentText(), QStringLiteral("PDF"));
        EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("cmdExit"))->y(), twipsToPixels(c.buttonsTop))
            << c.window;
        QStringList labels;
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.rangeCaption))) << c.window;
        EXPECT_TRUE(labels.contains(QStringLiteral("TO:"))) << c.window;
    }
}

TEST_F(Summaries, ReportsMenuOpensTheSummariesAfterTheirRightsChecks)
{
    WindowRegistry registry;
    const Module m = test::reportsModule();
    m.windows(registry);
    frmMain main(t.ctx(), registry, m.menuItems);
    // Every Reports item has its window.
    for (const MenuItem& item : m.menuItems) {
        if (item.menu != u"&Reports")
            continue;
        // Every item of the Reports menu has to be enabled, because each has a registered window
        // in the module.
        EXPECT_TRUE(main.menuAction(item.name)->isEnabled()) << item.name.toStdString();
    }

    // Without Print Packing Advice (index 3) both FGI summaries are refused.
    t.signInAs(QStringLiteral("clerk"), QStringLiteral("True,True,True,False,True,True,True"));
    for (const char* item : {"mnuReportsFGIPackingAdvice", "mnuReportFGIQA2"}) {
        t.messages().clear();
        main.runCommand(QString::fromLatin1(item));
        EXPECT_EQ(t.messages().texts(), QStringList{widgets::messageAsShown(rights::refusalText())}) << item;
    }
    // A refused command leaves no instance behind, so no FGI QA2 window is open.
    EXPECT_EQ(main.openInstance(QStringLiteral("frmPrintFGIQA2")), nullptr);

    // With it (and without Print QA2) they open modally.
    t.signInAs(QStringLiteral("clerk"), QStringLiteral("False,False,False,True,False,False,False"));
    for (const char* item : {"mnuReportsFGIPackingAdvice", "mnuReportFGIQA2"}) {
        t.messages().clear();
        // The window is run modally and recorded under its name, so each menu item is checked to
        // open its own summary.
        const test::ModalWindow shown = test::runModalCommand(main, QString::fromLatin1(item));
        EXPECT_EQ(shown.name, QString::fromLatin1(item) == u"mnuReportFGIQA2" ? QStringLiteral("frmPrintFGIQA2")
                                                                              : QStringLiteral("frmPrintFGIPackingAdviceSummary"));
        EXPECT_TRUE(shown.modal) << item;
        EXPECT_TRUE(t.messages().shown.isEmpty()) << item;
    }

    // The picking-list summaries need no right: the picking list summary
    // opens modally, the packing advice summary beside the main window.
    t.signInAs(QStringLiteral("none"), QStringLiteral("False,False,False,False,False,False,False"));
    const test::ModalWindow pl = test::runModalCommand(main, QStringLiteral("mnuPrintPLSummary"));
    EXPECT_EQ(pl.name, QStringLiteral("frmPrintPLSummary"));
    EXPECT_TRUE(pl.modal);
    // The packing advice summary opens without blocking, so it is found afterwards as an open
    // instance rather than through a modal run.
    main.runCommand(QStringLiteral("mnuPASummary"));
    QWidget* pa = main.openInstance(QStringLiteral("frmPrintPASummary"));
    ASSERT_NE(pa, nullptr);
    EXPECT_TRUE(pa->isVisible());
    EXPECT_FALSE(pa->isModal());
    // It has no parent widget, so it is a top-level window beside the main one rather than inside
    // it.
    EXPECT_EQ(pa->parentWidget(), nullptr);
    pa->close();
    // Processing events lets the close take effect before the test checks that no message was
    // shown.
    QApplication::processEvents();
    EXPECT_TRUE(t.messages().shown.isEmpty());
}

} // namespace

// The .xlsx export of every report of the Reports menu, reference and 2012
// sets, read back: every heading of a report's table stands in the column
// of the values printed under it, also where the layout starts a heading
// and its values a few twips apart; every caption of a picking list's
// header has its value on its row, also where the layout sets the value a
// little lower than its caption; every number's cell is wide enough to
// show it rather than "###".
#include "pl_documents_fixture.h"
#include "platform/reporting/export.h"
#include "platform/reporting/formats.h"
#include "platform/reporting/report.h"
#include "reports/packing_advice2_report.h"
#include "reports/packing_advice_report.h"
#include "reports/picking_list_reports.h"
#include "reports/print_dialog.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "reports/shipment_dialogs.h"
#include "reports/summary_dialogs.h"
#include "shipment_fixture.h"
#include "support/report_files.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <memory>

using namespace vesk;
using namespace vesk::reporting;
using namespace vesk::reports;

namespace {

// A heading of a report's table and the left edge of the values under it,
// in twips from the paper's edge.
struct HeadedColumn {
    QString heading;
    int headingLeft = 0;
    int valueLeft = 0;
    std::string field;
};

// The table columns of a layout: each field of the band that prints the
// rows (the detail, or the group header where the detail does not print)
// under the lowest caption of the headers over it. `offset`: where a
// subreport's layout stands in its parent's.
QList<HeadedColumn> headedColumns(const Layout& l, int offset)
{
    const bool detailPrints = l.detail.visible && l.detail.height > 0;
    const Section* values = detailPrints ? &l.detail : l.group ? &l.group->header : nullptr;
    QList<const Section*> headers{&l.pageHeader};
    if (detailPrints && l.group)
        headers << &l.group->header;
    QList<HeadedColumn> out;
    if (!values)
        return out;
    const int margin = l.page.marginLeft + offset;
    for (const Control& f : values->controls) {
        if (f.kind != ControlKind::Field || f.field.isEmpty() || !f.visible)
            continue;
        // The lowest caption over the field; of two on one line, the one
        // over more of it.
        const Control* heading = nullptr;
        int headingOverlap = 0;
        for (const Section* s : headers)
            for (const Control& c : s->controls) {
                const int overlap = std::min(c.left + c.width, f.left + f.width) - std::max(c.left, f.left);
                if (c.kind != ControlKind::Label || !c.visible || c.text.trimmed().isEmpty() || overlap <= 0)
                    continue;
                if (!heading || c.top > heading->top || (c.top == heading->top && overlap > headingOverlap)) {
                    heading = &c;
                    headingOverlap = overlap;
                }
            }
        if (heading)
            out.append({heading->text, margin + heading->left, margin + f.left, f.field.toStdString()});
    }
    return out;
}

// Where each line of the pages lands in the sheet (rows counted from 1).
QMap<std::pair<int, int>, int> sheetRows(const Document& doc)
{
    const SpreadsheetRows rows = spreadsheetRows(doc);
    QMap<std::pair<int, int>, int> out;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (auto r = rows.row[p].cbegin(); r != rows.row[p].cend(); ++r)
            out[{p, r.key()}] = r.value() + 1;
    return out;
}

QString columnName(int index)
{
    QString name;
    for (++index; index > 0; index = (index - 1) / 26)
        name.prepend(QChar(u'A' + (index - 1) % 26));
    return name;
}

bool cellShows(const test::SheetCell& cell, const PageItem& it)
{
    if (cell.number && it.isNumber())
        return qFuzzyCompare(1 + cell.value.toDouble(), 1 + it.number);
    return cell.value == it.text;
}

// The captions of a layout's group header that have their value on their
// line: each label whose nearest control to its right among those that
// share its height is a field, with that field.
QList<std::pair<const Control*, const Control*>> captionedValues(const Layout& l)
{
    QList<std::pair<const Control*, const Control*>> out;
    if (!l.group)
        return out;
    const QList<Control>& controls = l.group->header.controls;
    for (const Control& c : controls) {
        if (c.kind != ControlKind::Label || !c.visible || c.text.trimmed().isEmpty())
            continue;
        const Control* next = nullptr;
        for (const Control& n : controls) {
            const bool sameLine = n.top < c.top + c.height && c.top < n.top + n.height;
            if (&n != &c && n.visible && sameLine && n.left > c.left && (n.kind == ControlKind::Label || n.kind == ControlKind::Field) &&
                (!next || n.left < next->left))
                next = &n;
        }
        if (next && next->kind == ControlKind::Field)
            out.append(std::make_pair(&c, next));
    }
    return out;
}

// A cell's column and row ("R12": 17 and 12, the first column 0).
std::pair<int, int> cellPlace(const QString& ref)
{
    int col = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].unicode() - u'A' + 1);
    return {col - 1, ref.mid(i).toInt()};
}

// Every workbook of the Reports menu, reference and 2012 sets, for the
// logins whose layouts differ, and the subreport its layout holds.
enum class Subreport { None, ErrorLog, Cartons };
struct WorkbookExport {
    PrintDialogDescriptor dialog;
    const char* login;
    Subreport subreport = Subreport::None;
};

QList<WorkbookExport> everyWorkbookExport()
{
    return {
        {printPackingAdviceDialog(), "clerk"},
        {printQA2Dialog(), "clerk", Subreport::ErrorLog},
        {printPackScanDialog(), "clerk", Subreport::ErrorLog},
        {printFGIPackingAdviceSummaryDialog(), "clerk"},
        {printFGIQA2Dialog(), "clerk"},
        {printPLSummaryDialog(), "clerk"},
        {printPASummaryDialog(), "clerk"},
        {printPickingListDialog(), "chief"},
        {printPickingListDialog(), "clerk"},
        {printPackingAdvice2Dialog(), "clerk", Subreport::Cartons},
        {printQA2Dialog2012(), "clerk", Subreport::ErrorLog},
        {printPackScanDialog2012(), "clerk", Subreport::ErrorLog},
        {printPLSummaryDialog2012(), "clerk"},
        {printPackingAdvice2Dialog2012(), "clerk", Subreport::Cartons},
        {printPickingListDialog2012(), "chief"},
        {printPickingListDialog2012(), "clerk"},
    };
}

class SpreadsheetColumns : public test::PlDocuments {
protected:
    void SetUp() override
    {
        PlDocuments::SetUp();
        test::addShipmentDocuments(db());
        pickingList(QStringLiteral("INV261200P261200001"), lots(QStringLiteral("A"), 9), QStringLiteral("KY"),
                    QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("INV261200001"));
        packingAdvice(QStringLiteral("INV261200P261200001"),
                      {{QStringLiteral("CTN-A"), 1, QStringLiteral("SLA01"), 100, 2},
                       {QString(), 1, QStringLiteral("SLA02"), 200, 2},
                       {QStringLiteral("CTN-B"), 2, QStringLiteral("SLA03"), 300, 3, QStringLiteral("40.5")}});
    }

    // The report of the dialog, run as the dialog runs it without criteria
    // for `login`, and the cells of its Excel export.
    struct Exported {
        std::unique_ptr<Report> report;
        QMap<QString, test::SheetCell> cells;
        test::SheetColumns columns;
    };
    Exported exportWorkbook(const PrintDialogDescriptor& d, const QString& login)
    {
        t.signInAs(login);
        Exported out{d.report(t.ctx()), {}, {}};
        const db::BoundStatement q = composeQuery(d, Criteria(), db().dialect());
        out.report->setRecordSource(q.sql, q.params);
        EXPECT_TRUE(out.report->run(db(), t.ctx().messages));
        QTemporaryDir dir;
        const QString path = exportDocument(out.report->document(), ExportType::Excel, dir.path(), QStringLiteral("Report"));
        out.cells = test::sheetCells(path);
        out.columns = test::sheetColumns(path);
        EXPECT_FALSE(out.cells.isEmpty());
        return out;
    }

    // Exports the report as the dialog does without criteria, reads the
    // workbook back and checks every headed column of its layout and of
    // the subreports it holds; the number of values checked.
    int expectHeadingsOverValues(const PrintDialogDescriptor& d, const QString& login,
                                 const QList<std::pair<QString, std::function<std::unique_ptr<Report>()>>>& subreports = {})
    {
        SCOPED_TRACE((d.window + u' ' + login).toStdString());
        const Exported exported = exportWorkbook(d, login);
        const std::unique_ptr<Report>& report = exported.report;
        const Document& doc = report->document();
        const QMap<QString, test::SheetCell>& cells = exported.cells;

        const Layout& layout = std::as_const(*report).layout();
        QList<HeadedColumn> columns = headedColumns(layout, 0);
        for (const auto& [holder, make] : subreports) {
            int offset = 0;
            for (const Section* s : {&layout.detail, &layout.group->footer})
                if (const Control* c = s->find(holder))
                    offset = c->left;
            const std::unique_ptr<const Report> child = make();
            columns << headedColumns(child->layout(), offset);
        }
        EXPECT_FALSE(columns.isEmpty());

        const QMap<std::pair<int, int>, int> rows = sheetRows(doc);
        int checked = 0;
        for (const HeadedColumn& c : columns) {
            for (int p = 0; p < doc.pages.size(); ++p) {
                const Page& page = doc.pages[p];
                for (const PageItem& value : page.items) {
                    if (value.kind != PageItem::Kind::Text || value.x != c.valueLeft || value.text.isEmpty())
                        continue;
                    // The heading printed nearest above the value.
                    const PageItem* heading = nullptr;
                    for (const PageItem& h : page.items)
                        if (h.kind == PageItem::Kind::Text && h.x == c.headingLeft && h.text == c.heading && h.y < value.y &&
                            (!heading || h.y > heading->y))
                            heading = &h;
                    if (!heading || heading == &value)
                        continue;
                    // The heading's column in the sheet: the one cell of its row
                    // that shows it.
                    const int headingRow = rows.value({p, heading->y});
                    QStringList found;
                    for (int col = 0; col < 200; ++col)
                        if (cells.value(columnName(col) + QString::number(headingRow)).value == c.heading)
                            found << columnName(col);
                    EXPECT_EQ(found.size(), 1) << c.heading.toStdString() << " on page " << p + 1;
                    if (found.size() != 1)
                        continue;
                    const QString ref = found[0] + QString::number(rows.value({p, value.y}));
                    EXPECT_TRUE(cellShows(cells.value(ref), value))
                        << c.field << " " << value.text.toStdString() << " should stand under " << c.heading.toStdString()
                        << " in " << ref.toStdString() << ", which shows " << cells.value(ref).value.toStdString();
                    ++checked;
                }
            }
        }
        return checked;
    }
};

TEST_F(SpreadsheetColumns, EveryCaptionOfThePickingListHeaderHasItsValueOnItsRow)
{
    const struct {
        PrintDialogDescriptor dialog;
        const char* login;
    } exports[] = {
        {printPickingListDialog(), "chief"},
        {printPickingListDialog(), "clerk"},
        {printPickingListDialog2012(), "chief"},
        {printPickingListDialog2012(), "clerk"},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE((e.dialog.window + u' ' + QString::fromLatin1(e.login)).toStdString());
        const Exported exported = exportWorkbook(e.dialog, QString::fromLatin1(e.login));
        const Document& doc = exported.report->document();
        const QMap<QString, test::SheetCell>& cells = exported.cells;
        ASSERT_FALSE(doc.pages.isEmpty());
        const Layout& layout = std::as_const(*exported.report).layout();
        const int margin = layout.page.marginLeft;
        int checked = 0;
        for (const auto& [caption, value] : captionedValues(layout)) {
            // The caption and its value as the first page prints them.
            const PageItem* printedCaption = nullptr;
            for (const PageItem& it : doc.pages.first().items)
                if (it.kind == PageItem::Kind::Text && it.x == margin + caption->left && it.text == caption->text)
                    printedCaption = &it;
            ASSERT_NE(printedCaption, nullptr) << caption->text.toStdString();
            const PageItem* printedValue = nullptr;
            for (const PageItem& it : doc.pages.first().items)
                if (it.kind == PageItem::Kind::Text && it.x == margin + value->left &&
                    it.y == printedCaption->y + value->top - caption->top)
                    printedValue = &it;
            if (!printedValue || printedValue->text.isEmpty())
                continue;
            // The sheet's first cell that shows the caption, and its row.
            std::pair<int, int> at{0, 1 << 30};
            for (auto c = cells.cbegin(); c != cells.cend(); ++c)
                if (c.value().value == caption->text && cellPlace(c.key()).second < at.second)
                    at = cellPlace(c.key());
            ASSERT_LT(at.second, 1 << 30) << caption->text.toStdString();
            QStringList row;
            bool found = false;
            for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
                const auto [col, r] = cellPlace(c.key());
                if (r != at.second)
                    continue;
                row << c.key() + u'=' + c.value().value;
                found = found || (col > at.first && cellShows(c.value(), *printedValue));
            }
            EXPECT_TRUE(found) << caption->text.toStdString() << " in " << columnName(at.first).toStdString() << at.second
                               << ": its value " << printedValue->text.toStdString() << " is not on its row, "
                               << row.join(QStringLiteral(", ")).toStdString();
            ++checked;
        }
        EXPECT_GE(checked, 12);
    }
}

TEST_F(SpreadsheetColumns, EveryHeadingStandsOverItsValues)
{
    const auto errorLog = std::make_pair(QStringLiteral("SubReport1"), [] { return std::unique_ptr<Report>(new ErrorLog()); });
    const auto cartons = std::make_pair(QStringLiteral("SubReport1"), [] { return std::unique_ptr<Report>(new CartonUsedInPA()); });
    for (const WorkbookExport& e : everyWorkbookExport()) {
        QList<std::pair<QString, std::function<std::unique_ptr<Report>()>>> subreports;
        if (e.subreport == Subreport::ErrorLog)
            subreports << errorLog;
        else if (e.subreport == Subreport::Cartons)
            subreports << cartons;
        EXPECT_GT(expectHeadingsOverValues(e.dialog, QString::fromLatin1(e.login), subreports), 0)
            << e.dialog.window.toStdString() << " " << e.login;
    }
}

TEST_F(SpreadsheetColumns, EveryNumberHasTheWidthOfItsText)
{
    // A spreadsheet shows "###" for a number whose text its cell cannot
    // hold (a text would run on into the empty cells beside it).
    for (const WorkbookExport& e : everyWorkbookExport()) {
        SCOPED_TRACE((e.dialog.window + u' ' + QString::fromLatin1(e.login)).toStdString());
        const Exported exported = exportWorkbook(e.dialog, QString::fromLatin1(e.login));
        const test::SheetColumns& sheet = exported.columns;
        int numbers = 0;
        for (auto c = exported.cells.cbegin(); c != exported.cells.cend(); ++c) {
            if (!c.value().number || c.value().value.isEmpty())
                continue;
            ++numbers;
            // The number as the cell's format shows it, one character of the
            // default font at least for each of its characters.
            const QString format = c.value().numberFormat == u"General" ? QString() : c.value().numberFormat;
            const QString shown = formatValue(c.value().value.toDouble(), format);
            // Its room: its column, or the columns of the merged range it opens.
            const int first = cellPlace(c.key()).first;
            int last = first;
            for (const auto& [from, to] : sheet.merges)
                if (from == c.key())
                    last = cellPlace(to).first;
            int pixels = 0;
            for (int col = first; col <= last; ++col)
                pixels += sheet.pixels(col);
            // A cell keeps 5 pixels of margin; a character is 7.
            EXPECT_GE((pixels - 5) / 7.0, shown.size())
                << c.key().toStdString() << " shows " << shown.toStdString() << " in " << pixels << " pixels";
        }
        EXPECT_GT(numbers, 0);
    }
}

} // namespace

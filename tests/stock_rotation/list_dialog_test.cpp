#include "rotation_fixture.h"

#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "stock_rotation/frmPrintStockRotationList.h"
#include "support/report_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace vesk;
using namespace vesk::stock_rotation;
using test::RotationFixture;

namespace {

class Recorder : public reporting::ReportOutput {
public:
    void preview(const reporting::Document& d, QWidget*) override
    {
        ++previews;
        previewed = d;
    }
    void print(const reporting::Document& d) override
    {
        ++prints;
        printed = d.setup;
    }
    std::optional<reporting::PrinterPaper> printerPaper() override { return paper; }
    int previews = 0;
    int prints = 0;
    std::optional<reporting::PrinterPaper> paper;
    reporting::PageSetup printed;
    reporting::Document previewed;
};

} // namespace

TEST(StockRotationListDialog, PreviewsPrintsAndExportsTheListOfItsCriteria)
{
    RotationFixture f;
    f.note("KY", "RMA-1", {"A1"});
    Recorder output;
    reporting::setReportOutput(&output);
    frmPrintStockRotationList d(f.t.ctx());

    // As loaded: no period, today in both pickers, PDF, every customer.
    EXPECT_FALSE(d.chkEnableCreateDate->isChecked());
    EXPECT_FALSE(d.dtpFrom->isEnabled());
    EXPECT_FALSE(d.dtpTo->isEnabled());
    EXPECT_EQ(d.dtpFrom->date(), QDate::currentDate());
    EXPECT_EQ(d.cboExportType->currentText(), "PDF");
    EXPECT_EQ(d.cboCustomer->currentText(), "");
    d.chkEnableCreateDate->setChecked(true);
    EXPECT_TRUE(d.dtpFrom->isEnabled() && d.dtpTo->isEnabled());

    // The period leaves out the QA2 rows of requests of 1 December.
    d.cboCustomer->setEditText("KY");
    d.cmdPrint_Click(0);
    d.cmdPrint_Click(1);
    EXPECT_EQ(output.previews, 1);
    EXPECT_EQ(output.prints, 1);
    d.dtpFrom->setDate(QDate::currentDate().addDays(1));
    f.t.messages().clear();
    d.cmdPrint_Click(0);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"No data is available to print. "});
    EXPECT_EQ(output.previews, 1);

    d.chkEnableCreateDate->setChecked(false);
    d.cboExportType->setCurrentText("Excel");
    f.t.messages().clear();
    d.cmdPrint_Click(2);
    const QString file = QDir(f.t.folder()).filePath("export/StockRotation.xlsx");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(f.t.messages().last(), "StockRotation.xlsx was created at " + QDir::toNativeSeparators(f.t.folder())
                                         + QDir::separator() + "export" + QDir::separator() + " folder.");
    // Another text exports nothing and says nothing.
    d.cboExportType->setCurrentText("Word");
    f.t.messages().clear();
    d.cmdPrint_Click(2);
    EXPECT_TRUE(f.t.messages().texts().isEmpty());
    reporting::setReportOutput(nullptr);
}

// The list is too wide for A4 upright: on an A4 printer set upright it
// prints on A4 across, which the printer has, not on its designed Letter.
TEST(StockRotationListDialog, OnAnA4PrinterSetUprightTheListPrintsOnA4Across)
{
    RotationFixture f;
    f.note("KY", "RMA-1", {"A1"});
    Recorder output;
    output.paper = reporting::PrinterPaper{QPageSize::A4, QPageLayout::Portrait};
    reporting::setReportOutput(&output);
    frmPrintStockRotationList d(f.t.ctx());
    d.cmdPrint_Click(1);
    reporting::setReportOutput(nullptr);
    ASSERT_EQ(output.prints, 1);
    EXPECT_EQ(output.printed.paper, QPageSize::A4);
    EXPECT_EQ(output.printed.orientation, QPageLayout::Landscape);
}

// A 50-character invoice number, an RMA number as long as its column, a
// box's long list of RMA numbers and a shipment number of two lines (an
// older record's) print whole: each row grows to hold its lines, and no
// value stands over the next row's, in the preview as in the PDF.
TEST(StockRotationListDialog, LongValuesPrintWholeOnRowsThatGrowToHoldThem)
{
    RotationFixture f;
    const QString invoice = "INV" + QString("0123456789").repeated(4) + "ABCDEFG";
    const QString rma = "RMA" + QString(47, 'R');
    QString list;
    for (int i = 1; i <= 20; ++i)
        list += QString("RMA-2013-%1,").arg(i, 4, 10, QChar('0'));
    list.chop(1);
    ASSERT_EQ(invoice.size(), 50);
    const qint64 id = f.note("KY", "RMA-1", {"A1"});
    f.t.db().exec("UPDATE tQA2_STOCK_ROTATION_MASTER SET INVOICE_NO = ?, RMA_NO = ?, SHIPMENT_NO = ? WHERE ID = ?",
                  {invoice, rma, "SHIP-1\r\nSECOND LINE", id});
    f.t.db().exec("UPDATE tQA2_QA2_DETAILS SET RMA_NO = ? WHERE BOX_ID = 'A2'", {list});
    Recorder output;
    reporting::setReportOutput(&output);
    frmPrintStockRotationList d(f.t.ctx());
    d.cboCustomer->setEditText("KY");
    d.cmdPrint_Click(0);
    d.cboExportType->setCurrentText("PDF");
    d.cmdPrint_Click(2);
    reporting::setReportOutput(nullptr);
    ASSERT_EQ(output.previews, 1);

    // Down each column, each value below the one above it.
    QMap<int, QList<const reporting::PageItem*>> columns;
    QStringList texts;
    for (const reporting::Page& page : output.previewed.pages) {
        columns.clear();
        for (const reporting::PageItem& it : page.items)
            if (it.kind == reporting::PageItem::Kind::Text && !it.text.isEmpty() && it.y >= 720 + 1725) {
                columns[it.x] << &it;
                texts << it.text;
            }
        for (auto c = columns.cbegin(); c != columns.cend(); ++c)
            for (int i = 1; i < c->size(); ++i)
                EXPECT_GE(c->at(i)->y, c->at(i - 1)->y + c->at(i - 1)->height) << c->at(i)->text.toStdString();
    }
    for (const QString& v : {invoice, rma, list, QString("SHIP-1\r\nSECOND LINE")})
        EXPECT_TRUE(texts.contains(v)) << v.toStdString();

    // The PDF holds each whole.
    // Its texts in the order drawn, each value's lines one after another.
    QProcess text;
    text.start("pdftotext", {"-raw", QDir(f.t.folder()).filePath("export/StockRotation.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000) && text.exitCode() == 0);
    QString pdf = test::normalisedText(QString::fromUtf8(text.readAllStandardOutput()));
    pdf.remove(QRegularExpression("\\s"));
    for (const QString& v : {invoice, rma, list, QString("SHIP-1SECONDLINE")})
        EXPECT_TRUE(pdf.contains(v)) << v.toStdString() << "\n" << pdf.toStdString();

    // And no word of a row passes the right edge of its column (points, from
    // the 720 twips margin).
    QProcess boxes;
    boxes.start("pdftotext", {"-bbox", QDir(f.t.folder()).filePath("export/StockRotation.pdf"), "-"});
    ASSERT_TRUE(boxes.waitForFinished(60000) && boxes.exitCode() == 0);
    const QList<std::pair<int, int>> edges = {{90, 1350}, {1530, 1530}, {3150, 990}, {4230, 2430},
                                              {6750, 1530}, {8370, 2880}, {11340, 1530}, {12960, 1350}};
    const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    int words = 0;
    for (auto m = word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput())); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(2).toDouble() < (720 + 1725) / 20.0)
            continue; // the page header
        const double left = w.captured(1).toDouble() * 20 - 720;
        const double right = w.captured(3).toDouble() * 20 - 720;
        int edge = 0;
        for (const auto& [x, width] : edges)
            if (left >= x - 20)
                edge = x + width;
        EXPECT_LE(right, edge + 10) << w.captured(4).toStdString();
        ++words;
    }
    EXPECT_GT(words, 40);
}

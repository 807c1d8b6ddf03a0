#include "rotation_fixture.h"

#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "stock_rotation/frmPrintStockRotationList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace vesk;
using namespace vesk::stock_rotation;
using test::RotationFixture;

namespace {

class Recorder : public reporting::ReportOutput {
public:
    void preview(const reporting::Document&, QWidget*) override { ++previews; }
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

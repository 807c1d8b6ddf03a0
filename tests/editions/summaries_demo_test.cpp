// The README's criteria of the four summaries show rows of the demo data,
// and each summary exports from it.
#include "reports/dialog_driver.h"
#include "demo_folder.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "frame/app_state.h"
#include "frame/startup.h"
#include "plant/plant.h"
#include "platform/inifile.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "reports/print_dialog.h"
#include "reports/summary_dialogs.h"
#include "support/recording_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

using test::readme;

// Installs the recording output before each test and removes it afterwards. The member is
// destroyed with the fixture, so no report output may still point at it.
class SummariesDemo : public ::testing::Test, protected test::DemoFolder {
protected:
    void SetUp() override { reporting::setReportOutput(&output); }
    void TearDown() override { reporting::setReportOutput(nullptr); }

    test::RecordingOutput output;
};

TEST_F(SummariesDemo, TheReadmesCriteriaShowRows)
{
    const QString text = readme();
    // boxes fills the dialog's text criteria in order, and an empty string leaves that box blank,
    // so one criterion is tried at a time. An invalid from means no date is entered.
    struct Case {
        PrintDialogDescriptor dialog;
        QStringList boxes; // one criterion at a time
        QDate from;
        QStringList shows; // texts of the lines
    };
    // These numbers serve both as criteria and as the text expected on the printed lines.
    const QString pl = QStringLiteral("INV261200P261200001");
    const QString invoice = QStringLiteral("INV261200006");
    // For example, the PL summary must show pl whether it is found by pl alone, by the invoice
    // alone or by 19/12/2026 alone.
    const QList<Case> cases = {
        {printPLSummaryDialog(), {pl, ""}, {}, {pl}},
        {printPLSummaryDialog(), {"", invoice}, {}, {pl}},
        {printPLSummaryDialog(), {}, QDate(2026, 12, 19), {pl}},
        {printPASummaryDialog(), {pl, ""}, {}, {pl}},
        {printPASummaryDialog(), {"", invoice}, {}, {pl}},
        {printPASummaryDialog(), {}, QDate(2026, 12, 20), {pl}},
        {printFGIPackingAdviceSummaryDialog(), {"SR26120000000003"}, {}, {"SR26120000000003"}},
        {printFGIPackingAdviceSummaryDialog(), {"SR26120000000004"}, {}, {"SR26120000000004"}},
        {printFGIPackingAdviceSummaryDialog(), {"MANUAL-0000"}, {}, {"MANUAL-0000"}},
        {printFGIPackingAdviceSummaryDialog(), {}, QDate(2026, 12, 10), {"SR26120000000003", "SR26120000000004"}},
        {printFGIPackingAdviceSummaryDialog(), {}, QDate(2026, 11, 27), {"MANUAL-0000"}},
        {printFGIQA2Dialog(), {"MANUAL-0000"}, {}, {"MANUAL-0000 INV261100009 30/11/2026 KW-7400 DIP8 500 10 500 qa2 Y"}},
        {printFGIQA2Dialog(), {}, QDate(2026, 11, 28), {"MANUAL-0000"}},
    };
    for (const Case& c : cases) {
        // Names the case in failure output by window, the boxes joined by '/', and the ISO date,
        // which is empty when no date is set.
        const std::string label = c.dialog.window.toStdString() + " " + c.boxes.join(u'/').toStdString() + " "
            + c.from.toString(Qt::ISODate).toStdString();
        for (const QString& b : c.boxes) {
            if (!b.isEmpty()) {
                // The README must quote each non-empty criterion in backticks, so that the
                // documentation and the demo data agree.
                EXPECT_TRUE(text.contains(u'`' + b + u'`')) << label;
            }
        }
        if (c.from.isValid()) {
            // Dates in the README are written dd/MM/yyyy, e.g. `19/12/2026`.
            EXPECT_TRUE(text.contains(u'`' + c.from.toString(QStringLiteral("dd/MM/yyyy")) + u'`')) << label;
        }

        PrintDialog dialog(*ctx, c.dialog);
        // from is both ends of the date range, so a single day is selected.
        test::enterCriteria(dialog, c.boxes, c.from, c.from);
        // Clearing first makes the size check count only this print and limits the failure text to
        // this print's messages.
        output.previews.clear();
        messages.clear();
        dialog.cmdPrint_Click(0);
        // ASSERT returns from the test, so the cases after a failed print are not run.
        ASSERT_EQ(output.previews.size(), 1) << label << " " << messages.texts().join(u'|').toStdString();
        const QString printed = output.previews.front().text();
        for (const QString& s : c.shows)
            EXPECT_TRUE(printed.contains(s)) << label << ": " << s.toStdString() << "\n" << printed.toStdString();
    }
}

TEST_F(SummariesDemo, EachSummaryExportsTheWholeList)
{
    for (const PrintDialogDescriptor& d :
         {printPLSummaryDialog(), printPASummaryDialog(), printFGIPackingAdviceSummaryDialog(), printFGIQA2Dialog()}) {
        PrintDialog dialog(*ctx, d);
        messages.clear();
        // With no criteria entered, argument 2 must export the whole list as a PDF.
        dialog.cmdPrint_Click(2);
        const QString file = exportNaming(d, reporting::ExportType::Pdf).base + QStringLiteral(".pdf");
        // The only message allowed is the one announcing this file.
        EXPECT_EQ(messages.texts(), QStringList{exportCreatedMessage(*ctx, file)}) << d.window.toStdString();
        // The file must land in the export subfolder of the fixture's folder.
        EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("export/") + file))) << d.window.toStdString();
    }
}

} // namespace

// Printing through a real print system: the private CUPS daemon of this test
// program, whose default printer vesk-a4 takes A4 and keeps every job it
// receives. The reports print from the print dialogs (no printer dialog)
// and from the preview (Ctrl+P and the print dialog).
#include "platform/widgets/messages.h"
#include "platform/reporting/output.h"
#include "printing/private_cups.h"
#include "reports/packing_advice2_report.h"
#include "reports/picking_list_reports.h"
#include "reports/pl_documents_fixture.h"
#include "reports/print_dialog.h"
#include "reports/qa2_fixture.h"
#include "reports/qa2_report.h"
#include "reports/shipment_dialogs.h"
#include "reports/shipment_fixture.h"
#include "reports/summary_dialogs.h"
#include "support/print_qstring.h"
#include "support/memory_kept.h"
#include "support/recording_messages.h"
#include "support/report_files.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


#include <functional>
#include <stdexcept>

using namespace vesk;
using vesk::test::privateCups;

namespace {

const QSizeF kA4(595.28, 841.89);
const QSizeF kA4Across(841.89, 595.28);
const QString kShip2 = QStringLiteral("SR15110099999999");

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
}

std::string sizes(const QList<QSizeF>& list)
{
    QStringList out;
    for (const QSizeF& s : list)
        out << QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    return out.join(QStringLiteral(", ")).toStdString();
}

// The values the barcodes of the first page read as (zbar at 300 dots per inch).
QStringList barcodesOnFirstPage(const QString& pdf, const QString& folder)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf,
                                              folder + QStringLiteral("/page")});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    const QStringList images = QDir(folder).entryList({QStringLiteral("page*.png")});
    if (images.isEmpty())
        return {};
    QProcess read;
    read.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QDir(folder).filePath(images.first())});
    read.waitForFinished(60000);
    return QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The words of the first page of a PDF, each with its box in points from
// the top-left corner of the page as it reads (pdftotext), top to bottom.
QList<QPair<QString, QRectF>> wordsOnFirstPage(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, QStringLiteral("-")});
    QList<QPair<QString, QRectF>> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << qMakePair(m.captured(5), QRectF(from, to));
    }
    return words;
}

// Whether the first page reads upright: `first` and `next`, two words of
// its first line, stand near the top of the page, `first` left of `next`.
// A page turned half round shows them at the bottom, right to left; turned
// a quarter, one above the other.
::testing::AssertionResult readsUpright(const QString& pdf, const QString& first, const QString& next)
{
    const QList<QSizeF> pages = test::pdfPageSizes(pdf);
    const auto words = wordsOnFirstPage(pdf);
    QRectF a;
    QRectF b;
    for (const auto& [text, box] : words) {
        if (text == first && a.isNull())
            a = box;
        else if (text == next && b.isNull())
            b = box;
    }
    QStringList seen;
    for (const auto& [text, box] : words.mid(0, 12))
        seen << QStringLiteral("%1@%2,%3").arg(text).arg(box.x()).arg(box.y());
    if (pages.isEmpty() || a.isNull() || b.isNull())
        return ::testing::AssertionFailure() << "words not found: " << seen.join(u' ').toStdString();
    const bool upright = a.top() < pages.first().height() / 4 && a.left() < b.left() && qAbs(a.top() - b.top()) < 2;
    if (!upright)
        return ::testing::AssertionFailure() << "page " << sizes(pages) << ": " << seen.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::addFixtureShipment(t.db());
        test::addPackingAdviceLines(t.db(), test::kShip(), {{1, "1", "4", "", "LOTA000001", 1000, "FG-A01"}});
        before_ = static_cast<int>(privateCups().jobs().size());
    }

    // The jobs the printers received since the test began.
    QList<test::PrivateCups::Job> newJobs() const { return privateCups().jobs().mid(before_); }

    // The job the test's action sent (waits for it).
    test::PrivateCups::Job oneJob()
    {
        if (!privateCups().waitForJobs(before_ + 1))
            throw std::runtime_error(("no job reached the printer:\n" + privateCups().log()).toStdString());
        const auto jobs = newJobs();
        EXPECT_EQ(jobs.size(), 1);
        return jobs.last();
    }

    // Shows the QA2 report of every shipment in the preview; `atPreview` runs
    // once it shows, `atPrintDialog` once Ctrl+P has opened the print dialog
    // over it (the dialog then takes Enter). Returns whether the preview was
    // still open after the print dialog closed, then closes it.
    bool previewAndPrint(const std::function<void(QPrintDialog&)>& atPrintDialog)
    {
        reports::QA2 report;
        report.setRecordSource(test::qa2Select(t.db().dialect()) + test::qa2Order());
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* preview = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())); }));
            QApplication::setActiveWindow(preview);
            QTimer::singleShot(0, [&] {
                QPrintDialog* ask = nullptr;
                ASSERT_TRUE(QTest::qWaitFor([&] { return (ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())); }));
                QApplication::setActiveWindow(ask);
                atPrintDialog(*ask);
                QTest::keyClick(ask, Qt::Key_Return);
            });
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : preview, Qt::Key_P, Qt::ControlModifier);
            stillOpen = QApplication::activeModalWidget() == preview;
            if (stillOpen)
                preview->close();
        });
        EXPECT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
        return stillOpen;
    }

    // What the QA2 preview showed: how soon it opened, on which paper, and
    // whether Ctrl+P then opened the print dialog (closed at once).
    struct Previewed {
        qint64 openedMs = -1;
        QPageSize::PageSizeId paper = QPageSize::Custom;
        bool printDialog = false;
    };
    Previewed previewThenCtrlP()
    {
        reports::QA2 report;
        report.setRecordSource(test::qa2Select(t.db().dialect()) + test::qa2Order());
        QElapsedTimer clock;
        Previewed seen;
        // Watched without waiting: the wait for the print system runs the
        // window's events, this watch included.
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            watch.stop();
            seen.openedMs = clock.elapsed();
            seen.paper = preview->printer()->pageLayout().pageSize().id();
            QApplication::setActiveWindow(preview);
            QTimer::singleShot(500, [&] {
                seen.printDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr;
                if (seen.printDialog)
                    QApplication::activeModalWidget()->close();
            });
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : preview, Qt::Key_P, Qt::ControlModifier);
            QTest::qWait(600);
            preview->close();
        });
        watch.start();
        clock.start();
        EXPECT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
        return seen;
    }

    test::TestDb t;
    int before_ = 0;
};

// QA2 and the packing instruction leave paper and orientation to the
// printer: on an A4 printer they print on A4 (the layouts are drawn on
// Letter). The FGI QA2 summary names A4 across and keeps it. Each job is
// named by its report in the queue, and the print shows the busy cursor.
TEST_F(Printing, ReportsPrintOnThePrintersPaperUnlessTheirLayoutNamesOne)
{
    struct Case {
        const char* name;
        reports::PrintDialogDescriptor dialog;
        QSizeF paper;
        const char* title;
        const char* text;
    };
    const QList<Case> cases{
        {"QA2", reports::printQA2Dialog(), kA4, "QA2 Buy Off", "QA2 Buy Off Report"},
        {"packing advice", reports::printPackingAdviceDialog(), kA4, "Packing Advice", "LOTA000001"},
        {"FGI QA2 summary", reports::printFGIQA2Dialog(), kA4Across, "FGI QA2 Summary", "SR15110012345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports::PrintDialog dialog(t.ctx(), c.dialog);
        dialog.cmdPrint_Click(1);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCoreApplication::processEvents(); // idle again: the cursor goes
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();

        const test::PrivateCups::Job job = oneJob();
        EXPECT_EQ(job.printer, QStringLiteral("vesk-a4"));
        EXPECT_EQ(job.title, QString::fromLatin1(c.title));
        const QList<QSizeF> pages = test::pdfPageSizes(job.document);
        ASSERT_FALSE(pages.isEmpty());
        for (const QSizeF& page : pages)
            EXPECT_TRUE(sameSize(page, c.paper)) << sizes(pages);
        EXPECT_TRUE(test::pdfText(job.document).contains(QString::fromLatin1(c.text)));
        before_ += 1;
    }
}

// A printer set to print across by default: QA2, which leaves the
// orientation to the printer, prints across on it.
TEST_F(Printing, APrinterThatPrintsAcrossByDefaultGetsQa2Across)
{
    privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-o"),
                                                  QStringLiteral("orientation-requested-default=4")});
    const auto upright = qScopeGuard([] {
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-R"),
                                                      QStringLiteral("orientation-requested-default")});
    });
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    const QList<QSizeF> pages = test::pdfPageSizes(oneJob().document);
    ASSERT_FALSE(pages.isEmpty());
    for (const QSizeF& page : pages)
        EXPECT_TRUE(sameSize(page, kA4Across)) << sizes(pages);
}

// The barcodes of a report printed on the printer's paper read as their
// values.
TEST_F(Printing, TheQa2BarcodesReadOnThePrintedPage)
{
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    const test::PrivateCups::Job job = oneJob();
    QTemporaryDir images;
    const QStringList read = barcodesOnFirstPage(job.document, images.path());
    EXPECT_TRUE(read.contains(test::kShip())) << read.join(u',').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("INV151100042"))) << read.join(u',').toStdString();
}

// After Yes to the print question the preview prints by keys: Ctrl+P opens
// the print dialog, Enter prints. The pages and copies chosen there are
// what the printer receives.
TEST_F(Printing, ThePreviewPrintsByCtrlPThePagesAndCopiesOfThePrintDialog)
{
    test::addShipment(t.db(), kShip2, QStringLiteral("INV151100077"),
                      {{1, QStringLiteral("IB7000000001A"), QStringLiteral("LOTZ000007"), 70, QStringLiteral("OP2"),
                        QDateTime(QDate(2015, 11, 19), QTime(9, 0))}});
    const bool stillOpen = previewAndPrint([](QPrintDialog& ask) {
        ask.findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        ask.findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
        ask.findChild<QSpinBox*>(QStringLiteral("to"))->setValue(2);
        ask.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
    });
    EXPECT_FALSE(stillOpen) << "the preview closes once it has printed";
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    const test::PrivateCups::Job job = oneJob();
    EXPECT_EQ(job.title, QStringLiteral("QA2 Buy Off"));
    EXPECT_EQ(job.copies, 2);
    const QList<QSizeF> pages = test::pdfPageSizes(job.document);
    ASSERT_EQ(pages.size(), 1) << "pages 2 to 2 of 2";
    EXPECT_TRUE(sameSize(pages.first(), kA4)) << sizes(pages);
    const QString text = test::pdfText(job.document);
    EXPECT_TRUE(text.contains(kShip2));
    EXPECT_FALSE(text.contains(test::kShip()));
}

// Another printer chosen in the print dialog counts as the printer: QA2,
// which leaves its paper to the printer, is laid out again on that
// printer's Letter paper, and the job says so.
TEST_F(Printing, APrinterChosenInThePrintDialogGetsPagesOfItsPaper)
{
    privateCups().addPrinter(QStringLiteral("vesk-letter"), QStringLiteral("Letter"));
    const auto gone = qScopeGuard([] { privateCups().removePrinter(QStringLiteral("vesk-letter")); });
    EXPECT_FALSE(previewAndPrint([](QPrintDialog& ask) {
        auto* printers = ask.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("vesk-letter")));
    }));
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    const test::PrivateCups::Job job = oneJob();
    EXPECT_EQ(job.printer, QStringLiteral("vesk-letter"));
    EXPECT_TRUE(job.options.contains(QStringLiteral("media=Letter"))) << job.options.toStdString();
    const QList<QSizeF> pages = test::pdfPageSizes(job.document);
    ASSERT_FALSE(pages.isEmpty());
    for (const QSizeF& page : pages)
        EXPECT_TRUE(sameSize(page, QSizeF(612, 792))) << sizes(pages);
}

// A print server that takes connections and never answers (hung, or its
// scheduler stopped): Print says in the program's words that the print
// system did not answer and nothing was printed, within 5 s. Meanwhile the
// window is drawn under the busy cursor, and a key typed on another button
// is dropped, so it does not act once the wait is over.
TEST_F(Printing, APrintSystemThatDoesNotAnswerIsToldWithinFiveSeconds)
{
    const test::OtherPrintServer hung(true);
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.show();
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint(2)"));
    bool drawnBusy = false;
    QTimer::singleShot(1500, &dialog, [&] {
        drawnBusy = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClick(exportButton, Qt::Key_Space);
    });
    QElapsedTimer clock;
    clock.start();
    dialog.cmdPrint_Click(1);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(drawnBusy) << "the window went on, under the busy cursor";
    QTest::qWait(100);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer within 3 seconds.\nNothing was printed."));
}

// The preview does not wait for a print system that does not answer: it
// opens within 5 s on the layout's own paper, and Ctrl+P says that the
// print system did not answer, opening no print dialog.
TEST_F(Printing, APreviewOpensWithinFiveSecondsWhenThePrintSystemDoesNotAnswer)
{
    const test::OtherPrintServer hung(true);
    const Previewed seen = previewThenCtrlP();
    EXPECT_GE(seen.openedMs, 0);
    EXPECT_LT(seen.openedMs, 5000);
    EXPECT_EQ(seen.paper, QPageSize::Letter) << "the layout's own";
    EXPECT_FALSE(seen.printDialog);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer within 3 seconds.\nNothing was printed."));
}

// No print server at all (the scheduler is not running): Print says that
// the print system cannot be reached, not that no printer is set up, and
// so does Ctrl+P in the preview, which writes no file in its place.
TEST_F(Printing, APrintSystemThatCannotBeReachedIsToldAsSuch)
{
    const test::OtherPrintServer none(false);
    const QString cannot = QStringLiteral("The print system cannot be reached.\nNothing was printed.");
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, cannot);

    EXPECT_FALSE(previewThenCtrlP().printDialog);
    ASSERT_EQ(t.messages().shown.size(), 2) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[1].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[1].text, cannot);
}

// A print that goes to a file (the print dialog's Print to File) says
// which file it wrote.
TEST_F(Printing, APrintToAFileSaysWhichFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("qa2.pdf"));
    EXPECT_FALSE(previewAndPrint([&](QPrintDialog& ask) {
        auto* printers = ask.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1); // Print to File (PDF)
        ask.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
    }));
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print was written to the file %1.").arg(file));
}

// A printer that takes no jobs: the print dialog's Print says so and prints
// nothing; so does the preview, which stays open for another try.
TEST_F(Printing, APrinterThatTakesNoJobsIsTold)
{
    privateCups().run(QStringLiteral("cupsreject"), {QStringLiteral("vesk-a4")});
    const auto accept = qScopeGuard([] { privateCups().run(QStringLiteral("cupsaccept"), {QStringLiteral("vesk-a4")}); });

    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_TRUE(t.messages().shown[0].title.isEmpty()) << "the application title";
    EXPECT_EQ(t.messages().shown[0].text,
              QStringLiteral("The printer vesk-a4 did not take the print: it does not accept jobs now.\nNothing was printed."));

    EXPECT_TRUE(previewAndPrint([](QPrintDialog&) {}));
    ASSERT_EQ(t.messages().shown.size(), 2);
    EXPECT_EQ(t.messages().shown[1].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[1].text, t.messages().shown[0].text);
    QTest::qWait(300);
    EXPECT_TRUE(newJobs().isEmpty());
}

// The printer chosen in the print dialog is removed before the dialog
// closes: the preview says so and stays open.
TEST_F(Printing, APrinterRemovedWhileThePrintDialogIsOpenIsTold)
{
    privateCups().addPrinter(QStringLiteral("vesk-gone"), QStringLiteral("A4"));
    EXPECT_TRUE(previewAndPrint([](QPrintDialog& ask) {
        auto* printers = ask.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("vesk-gone")));
        privateCups().removePrinter(QStringLiteral("vesk-gone"));
    }));
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_TRUE(t.messages().shown[0].text.startsWith(QStringLiteral("The printer vesk-gone did not take the print: ")))
        << t.messages().last().toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(newJobs().isEmpty());
}

// A printer that is there and accepts jobs, but cannot print what the
// program sends (it takes raster pictures only): the spooler refuses the
// job as it is handed over, and the print dialog's Print says so.
TEST_F(Printing, AJobTheSpoolerRefusesIsTold)
{
    privateCups().addPrinter(QStringLiteral("vesk-raster"), QStringLiteral("A4"), true, false);
    const auto back = qScopeGuard([] {
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("vesk-a4")});
        privateCups().removePrinter(QStringLiteral("vesk-raster"));
    });
    reports::PrintDialog dialog(t.ctx(), reports::printPackingAdviceDialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The printer vesk-raster did not take the print: Unsupported "
                                                         "document-format \"application/pdf\".\nNothing was printed."));
    QTest::qWait(300);
    EXPECT_TRUE(newJobs().isEmpty());
}

} // namespace

namespace {

// Prints what the program would preview, on the default printer, as the
// print dialog's Print does.
class PrintInsteadOfPreview : public reporting::ReportOutput {
public:
    void preview(const reporting::Document& d, QWidget*) override { printer.print(d); }
    void print(const reporting::Document& d) override { printer.print(d); }
    std::optional<reporting::PrinterPaper> printerPaper() const override { return printer.printerPaper(); }

    test::RecordingMessages messages;
    reporting::QtReportOutput printer{messages};
};

class PickingListPrinting : public test::PlDocuments {
protected:
    void SetUp() override
    {
        test::PlDocuments::SetUp();
        reporting::setReportOutput(&printing);
        before_ = static_cast<int>(privateCups().jobs().size());
        pickingList(QStringLiteral("PA-1"), lots(QStringLiteral("A"), 2));
        packingAdvice(QStringLiteral("PA-1"), {{"CTN-A", 1, "SLA01", 100}, {"CTN-A", 2, "SLA02", 200}});
    }

    test::PrivateCups::Job nextJob()
    {
        if (!privateCups().waitForJobs(before_ + 1))
            throw std::runtime_error(("no job reached the printer:\n" + privateCups().log()).toStdString());
        return privateCups().jobs().at(before_++);
    }

    PrintInsteadOfPreview printing;
    int before_ = 0;
};

// A queue set to print across by default, as plants set a wide-form
// printer's: every job says the orientation its pages were laid out in, so
// the packing advice (portrait) comes out upright, and the picking list
// (across) as it does on a queue set upright, never turned by the queue's
// default.
TEST_F(PickingListPrinting, EveryJobSaysItsOrientationAndComesOutAsLaidOutOnAQueueSetAcross)
{
    const auto printBoth = [&] {
        EXPECT_TRUE(reports::PrintPackingAdvice2(t.ctx(), nullptr, QStringLiteral("PA-1")));
        EXPECT_TRUE(reports::PrintPickingList(t.ctx(), nullptr, QStringLiteral("PA-1")));
        return std::pair{nextJob(), nextJob()};
    };
    const auto [adviceUpright, listUpright] = printBoth();
    privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-o"),
                                                  QStringLiteral("orientation-requested-default=4")});
    const auto upright = qScopeGuard([] {
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-R"),
                                                      QStringLiteral("orientation-requested-default")});
    });
    const auto [advice, list] = printBoth();

    EXPECT_TRUE(advice.options.contains(QStringLiteral("orientation-requested=3"))) << advice.options.toStdString();
    EXPECT_TRUE(advice.options.contains(QStringLiteral("media=A4"))) << advice.options.toStdString();
    for (const QSizeF& page : test::pdfPageSizes(advice.document))
        EXPECT_TRUE(sameSize(page, kA4));
    EXPECT_TRUE(readsUpright(advice.document, QStringLiteral("Packing"), QStringLiteral("Advice")));
    EXPECT_EQ(wordsOnFirstPage(advice.document), wordsOnFirstPage(adviceUpright.document));

    EXPECT_TRUE(list.options.contains(QStringLiteral("orientation-requested=4"))) << list.options.toStdString();
    for (const QSizeF& page : test::pdfPageSizes(list.document))
        EXPECT_TRUE(sameSize(page, kA4Across));
    const auto listWords = wordsOnFirstPage(list.document);
    EXPECT_FALSE(listWords.isEmpty());
    EXPECT_EQ(listWords, wordsOnFirstPage(listUpright.document));
    EXPECT_TRUE(printing.messages.shown.isEmpty()) << printing.messages.last().toStdString();
}

} // namespace

namespace {

// With a print system to ask, a QA2 preview opened, drawn and closed keeps
// nothing: a hundred in a row leave the program's memory where the first
// ten left it, within the allocator's noise.
TEST_F(Printing, QA2PreviewsInARowKeepNoMemory)
{
    auto previewOnce = [&] {
        reports::QA2 report;
        report.setRecordSource(test::qa2Select(t.db().dialect()) + test::qa2Order());
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            QTest::qWait(20); // shown and drawn
            dialog->reject();
        });
        poll.start();
        EXPECT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
    };
    const long kept = test::bytesKeptPerCall(previewOnce);
    EXPECT_LT(kept, 1024) << kept << " bytes kept by each of 100 previews";
}

} // namespace

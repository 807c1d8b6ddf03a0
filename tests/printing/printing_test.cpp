// Printing through a real print system: the private CUPS daemon of this test
// program, whose default printer vesk-a4 takes A4 and keeps every job it
// receives. The reports print from the print dialogs (no printer dialog)
// and from the preview (Ctrl+P and the print dialog).
#include "platform/widgets/messages.h"
#include "platform/widgets/outside_wait.h"
#include "platform/errors.h"
#include "platform/reporting/export.h"
#include "platform/reporting/output.h"
#include "platform/reporting/ipp_connection.h"
#include "platform/reporting/print_system.h"
#include "printing/bulky_document.h"
#include "printing/private_cups.h"
#include "printing/slow_print_server.h"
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
#include <QBuffer>
#include <QMap>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>


#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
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

// Sets the default orientation of the queue vesk-a4 (IPP
// orientation-requested: 4 across, 5 across turned the other way round)
// until the guard returned goes.
[[nodiscard]] auto queueOrientation(const QString& value)
{
    privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-o"),
                                                  QStringLiteral("orientation-requested-default=") + value});
    return qScopeGuard([] {
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("vesk-a4"), QStringLiteral("-R"),
                                                      QStringLiteral("orientation-requested-default")});
    });
}

// Adds the printer `name` as the default printer until the guard returned
// goes; vesk-a4 is the default again then.
[[nodiscard]] auto defaultPrinterWhileHere(const QString& name,
                                           test::PrivateCups::Takes takes = test::PrivateCups::Takes::Pdf)
{
    privateCups().addPrinter(name, QStringLiteral("A4"), true, takes);
    return qScopeGuard([name] {
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("vesk-a4")});
        privateCups().removePrinter(name);
    });
}

// The notices of the program's waits on the print system, watched while the
// test's action runs (a wait runs the window's events, this watch's too):
// when each showed, what they said, and, where asked, Esc once its text is
// as asked, once for the wait of the print and once for its cancel's (a
// print's one notice stays for both); `seen` is called at each look with
// what a notice says.
class NoticeWatch {
public:
    explicit NoticeWatch(std::function<bool(const QString&)> escWhen = {}, std::function<void(const QString&)> seen = {})
        : escWhen_(std::move(escWhen))
        , seen_(std::move(seen))
    {
        clock.start();
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    QElapsedTimer clock;
    QList<qint64> shownAtMs; // each notice, since the watch began
    QStringList texts;       // what they said, each change once
    QList<qint64> escAtMs;   // each Esc (OutsideWait::nowMs())

private:
    void look()
    {
        QWidget* notice = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"outsideWait" && w->isVisible())
                notice = w;
        }
        if (notice != current_) {
            current_ = notice;
            escapedOn_.clear();
            if (notice)
                shownAtMs << clock.elapsed();
        }
        if (!notice)
            return;
        const QString text = notice->findChild<QLabel*>(QStringLiteral("waitText"))->text();
        if (texts.isEmpty() || texts.last() != text)
            texts << text;
        if (seen_)
            seen_(text);
        // "Waiting ..." or "Cancelling ...".
        const QString wait = text.section(u' ', 0, 0);
        if (escWhen_ && escapedOn_ != wait && escWhen_(text)) {
            escapedOn_ = wait;
            escAtMs << widgets::OutsideWait::nowMs();
            QTest::keyClick(notice, Qt::Key_Escape);
        }
    }

    std::function<bool(const QString&)> escWhen_;
    std::function<void(const QString&)> seen_;
    QTimer timer_;
    QPointer<QWidget> current_;
    QString escapedOn_; // the wait Esc was last pressed in
};

// Chooses `paper` under the print dialog's properties.
void choosePaper(QPrintDialog& ask, QPageSize::PageSizeId paper)
{
    QTimer::singleShot(0, [paper] {
        QWidget* properties = QApplication::activeModalWidget();
        ASSERT_NE(properties, nullptr);
        auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(sizes, nullptr);
        for (int i = 0; i < sizes->count(); ++i) {
            if (qvariant_cast<QPageSize>(sizes->itemData(i)).id() == paper)
                sizes->setCurrentIndex(i);
        }
        QTest::keyClick(properties, Qt::Key_Return);
    });
    ask.findChild<QPushButton*>(QStringLiteral("properties"))->click();
}

// Messages that note how many jobs the print system had when each showed.
class JobCountingMessages : public test::RecordingMessages {
public:
    QList<qsizetype> jobsAt;

protected:
    widgets::Answer display(const QString& text, widgets::Icon icon, widgets::Buttons buttons, const QString& title,
                            widgets::Answer defaultButton) override
    {
        jobsAt << privateCups().jobStates().size();
        return RecordingMessages::display(text, icon, buttons, title, defaultButton);
    }
};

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

    // The number of the print system's last job so far.
    static int lastJobNumber()
    {
        const QMap<int, int> states = privateCups().jobStates();
        return states.isEmpty() ? 0 : states.lastKey();
    }
    // The states of the print system's jobs after job `after`, in order.
    static QList<int> jobStatesAfter(int after)
    {
        QList<int> out;
        const QMap<int, int> states = privateCups().jobStates();
        for (auto it = states.upperBound(after); it != states.end(); ++it)
            out << it.value();
        return out;
    }

    // Whether nothing that the print system had after job `after` printed:
    // every such job ended (waited for as long as one goes on) cancelled or
    // aborted, and no printer received a job.
    ::testing::AssertionResult nothingPrintedAfter(int after) const
    {
        QList<int> states;
        const bool over = QTest::qWaitFor(
            [&] {
                states = jobStatesAfter(after);
                return std::all_of(states.begin(), states.end(), [](int state) { return state >= IPP_JSTATE_CANCELED; });
            },
            30000);
        if (!over || states.contains(IPP_JSTATE_COMPLETED) || !newJobs().isEmpty())
            return ::testing::AssertionFailure() << "job states " << ::testing::PrintToString(states) << ", "
                                                 << newJobs().size() << " received";
        return ::testing::AssertionSuccess();
    }

    // A QA2 print dialog whose criteria match no row: a report read before
    // the user is told that the print cannot go would say so instead.
    std::unique_ptr<reports::PrintDialog> dialogOfNoRows()
    {
        auto dialog = std::make_unique<reports::PrintDialog>(t.ctx(), reports::printQA2Dialog());
        dialog->findChild<QLineEdit*>(QStringLiteral("txtshipno"))->setText(QStringLiteral("SR00000000000000"));
        return dialog;
    }

    // Whether a preview was open as each message showed, from now on, and
    // when each showed (OutsideWait::nowMs()).
    const QList<bool>& notePreviewAtEachMessage()
    {
        t.messages().whenShown = [this](const test::RecordingMessages::Shown&) {
            previewOpen_ << (qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()) != nullptr);
            messageAtMs_ << widgets::OutsideWait::nowMs();
        };
        return previewOpen_;
    }

    // The job the test's action sent (waits for it).
    test::PrivateCups::Job oneJob()
    {
        if (!privateCups().waitForJobs(before_ + 1))
            throw std::runtime_error(("no job reached the printer:\n" + privateCups().log()).toStdString());
        const auto jobs = newJobs();
        EXPECT_EQ(jobs.size(), 1);
        return jobs.last();
    }

    // Shows the QA2 report of every shipment in the preview (or what
    // `openPreview` shows there); `atPrintDialog` runs once Ctrl+P has opened
    // the print dialog over it (the dialog then takes Enter). Returns whether
    // the preview was still open after the print dialog closed, then closes
    // it.
    bool previewAndPrint(const std::function<void(QPrintDialog&)>& atPrintDialog,
                         const std::function<void()>& openPreview = {})
    {
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* preview = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())); }, 60000));
            QApplication::setActiveWindow(preview);
            QTimer::singleShot(0, [&] {
                QPrintDialog* ask = nullptr;
                ASSERT_TRUE(QTest::qWaitFor([&] { return (ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())); }, 60000));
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
        if (openPreview) {
            openPreview();
        } else {
            reports::QA2 report;
            report.setRecordSource(test::qa2Select(t.db().dialect()) + test::qa2Order());
            EXPECT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
        }
        return stillOpen;
    }

    // What the QA2 preview showed: how soon it opened, on which paper, and
    // whether Ctrl+P then opened the print dialog (closed at once), at any
    // time while it ran.
    struct Previewed {
        qint64 openedMs = -1;
        QPageSize::PageSizeId paper = QPageSize::Custom;
        bool printDialog = false;
    };
    Previewed previewThenCtrlP(bool ctrlP = true)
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
            if (ctrlP) {
                QApplication::setActiveWindow(preview);
                QTimer dialogs;
                dialogs.setInterval(20);
                QObject::connect(&dialogs, &QTimer::timeout, [&] {
                    if (auto* ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                        seen.printDialog = true;
                        ask->close();
                    }
                });
                dialogs.start();
                // The whole action, its waits included, runs in the key's
                // event.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : preview, Qt::Key_P, Qt::ControlModifier);
            }
            preview->close();
        });
        watch.start();
        clock.start();
        EXPECT_TRUE(reports::previewReport(t.ctx(), report, nullptr));
        return seen;
    }

    test::TestDb t;
    int before_ = 0;
    QList<bool> previewOpen_;
    QList<qint64> messageAtMs_;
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
    const auto upright = queueOrientation(QStringLiteral("4"));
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
// scheduler stopped). Within 2 s a notice says what the program waits for
// and for how long; the window is drawn under the busy cursor, and a key
// typed on another button and a request to close the window are held back,
// so nothing acts once the wait is over; Enter on the notice (a barcode
// reader's) does not cancel the print. After 10 s of silence Print says in
// the program's words that the print system did not answer and nothing was
// printed, once: the rest of the action does not wait again, and nothing
// is laid out for it (its criteria match no row).
TEST_F(Printing, APrintSystemThatNeverAnswersIsToldAfterTenSecondsOfSilence)
{
    const test::OtherPrintServer hung(true);
    const auto ofNoRows = dialogOfNoRows();
    reports::PrintDialog& dialog = *ofNoRows;
    dialog.show();
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint(2)"));
    bool drawnBusy = false;
    bool closed = true;
    QTimer::singleShot(1500, &dialog, [&] {
        drawnBusy = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClick(exportButton, Qt::Key_Space);
        closed = dialog.close();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"outsideWait" && w->isVisible())
                QTest::keyClick(w, Qt::Key_Return);
        }
    });
    NoticeWatch watch;
    dialog.cmdPrint_Click(1);
    const qint64 elapsed = watch.clock.elapsed();
    EXPECT_GE(elapsed, 10000);
    EXPECT_LT(elapsed, 13000) << "one wait for the action";
    ASSERT_EQ(watch.shownAtMs.size(), 1);
    EXPECT_LT(watch.shownAtMs.first(), 2000);
    EXPECT_EQ(watch.texts.first(), QStringLiteral("Waiting for the print system: its answer, for 1 second."));
    EXPECT_TRUE(watch.texts.contains(QStringLiteral("Waiting for the print system: its answer, for 9 seconds.")))
        << watch.texts.join(u'|').toStdString();
    EXPECT_TRUE(drawnBusy) << "the window went on, under the busy cursor";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog.isVisible());
    QTest::qWait(100);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed."));
}

// The preview waits for the print system's paper only until the user says
// so: Esc on the notice ends the wait at once, and the preview opens on the
// layout's own paper, which it says as it opens. Its Ctrl+P is a new action
// that asks the print system again (a notice again); Esc there says that the
// print was cancelled and opens no print dialog.
TEST_F(Printing, EscOnTheNoticeEndsTheWaitAtOnceAndTheNextActionAsksAgain)
{
    const test::OtherPrintServer hung(true);
    const QList<bool>& previewOpen = notePreviewAtEachMessage();
    NoticeWatch watch([](const QString&) { return true; });
    const Previewed seen = previewThenCtrlP();
    ASSERT_GE(seen.openedMs, 0);
    ASSERT_EQ(watch.shownAtMs.size(), 2) << watch.texts.join(u'|').toStdString();
    ASSERT_EQ(watch.escAtMs.size(), 2);
    ASSERT_EQ(messageAtMs_.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(messageAtMs_[i] - watch.escAtMs[i], 500) << "not told at the Esc, " << i;
    EXPECT_EQ(seen.paper, QPageSize::Letter) << "the layout's own";
    EXPECT_FALSE(seen.printDialog);
    ASSERT_EQ(t.messages().shown.size(), 2) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Information);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The wait for the print system was cancelled.\nThe preview shows the "
                                                         "pages on Letter upright, the report's own paper."));
    EXPECT_EQ(previewOpen, (QList<bool>{false, true})) << "said before the preview opened";
    EXPECT_EQ(t.messages().shown[1].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[1].text, QStringLiteral("The print was cancelled.\nNothing was printed."));
}

// A preview on a print system that never answers: after 10 s of silence it
// says so, and on which paper it shows, before it opens on that paper.
TEST_F(Printing, APreviewOnAPrintSystemThatNeverAnswersSaysSoAndOnWhichPaperItShows)
{
    const test::OtherPrintServer hung(true);
    const QList<bool>& previewOpen = notePreviewAtEachMessage();
    const Previewed seen = previewThenCtrlP(false);
    EXPECT_GE(seen.openedMs, widgets::OutsideWait::kSilenceMs);
    EXPECT_EQ(seen.paper, QPageSize::Letter) << "the layout's own";
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nThe preview shows the pages "
                                                         "on Letter upright, the report's own paper."));
    EXPECT_EQ(previewOpen, QList<bool>{false}) << "said before the preview opened";
}

// A loaded print server that holds each answer 0.6 s, or 1.5 s (each
// question needs several): three prints in a row each print, and nothing
// is told.
TEST_F(Printing, APrintSystemThatAnswersSlowlyPrintsEveryTime)
{
    for (const int hold : {600, 1500}) {
        SCOPED_TRACE(hold);
        test::SlowPrintServer slow;
        slow.holdAnswers(hold);
        for (int print = 0; print < 3; ++print) {
            reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
            dialog.cmdPrint_Click(1);
            EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
            EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
            before_ += 1;
        }
    }
}

// A report that takes about 8 s to send over a slow link prints whole,
// while the notice says how much of it went, never more than the print
// server has taken. Cancel on that notice, the next time, stops the sending
// at once (the print server takes much less than the rest of the document
// after it), cancels its job, and the user is told that nothing was printed.
TEST_F(Printing, AReportSentOverASlowLinkPrintsWholeAndCancelOnItsNoticeCancelsItsJob)
{
    const reporting::Document bulky = test::bulkyDocument(40);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(reporting::writePdfPages(bulky, reporting::pagesToPrint(40, {}), pdf));
    const qint64 size = pdf.size();
    ASSERT_GT(size, 300 * 1024) << "more than the link's buffers hold";
    test::SlowPrintServer slow;
    slow.passAt(static_cast<int>(size / 8));
    reporting::QtReportOutput output(t.messages());
    static const QRegularExpression going(QStringLiteral("^Waiting for the printer vesk-a4: (\\d+) of (\\d+) kB sent\\.$"));
    {
        // The most the notice said had gone beyond what the print server took.
        qint64 aheadKb = 0;
        const qint64 takenBefore = slow.bytesTaken();
        NoticeWatch watch({}, [&](const QString& text) {
            if (const QRegularExpressionMatch m = going.match(text); m.hasMatch())
                aheadKb = std::max(aheadKb, m.captured(1).toLongLong() - (slow.bytesTaken() - takenBefore) / 1024);
        });
        output.printerPaperForPrint(); // as every print asks first
        output.print(bulky);
        EXPECT_GT(watch.clock.elapsed(), 6000);
        // Within what the print server takes at a time.
        EXPECT_LE(aheadKb, 8) << "counted as sent before the print server took it";
        QList<qint64> sent;
        for (const QString& text : std::as_const(watch.texts)) {
            if (const QRegularExpressionMatch m = going.match(text); m.hasMatch()) {
                sent << m.captured(1).toLongLong();
                EXPECT_NEAR(m.captured(2).toLongLong(), size / 1024, 2);
            }
        }
        EXPECT_GE(sent.size(), 3) << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    }
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    const test::PrivateCups::Job whole = oneJob();
    EXPECT_EQ(test::pdfPageSizes(whole.document).size(), 40);
    EXPECT_TRUE(test::pdfText(whole.document).contains(QStringLiteral("Page 40 of 40")));
    before_ += 1;

    const int lastJob = lastJobNumber();
    // Esc once, while the document goes; the wait for the job's cancel that
    // follows is left alone.
    qint64 takenAtEsc = -1;
    NoticeWatch watch([&, done = false](const QString& text) mutable {
        if (done || !text.contains(u" kB sent.") || text.contains(u": 0 of "))
            return false;
        takenAtEsc = slow.bytesTaken();
        return done = true;
    });
    output.printerPaperForPrint();
    try {
        output.print(bulky);
        ADD_FAILURE() << "printed";
    } catch (const FileError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The print was cancelled.\nNothing was printed."));
    }
    ASSERT_GE(takenAtEsc, 0);
    EXPECT_LT(slow.bytesTaken() - takenAtEsc, size / 2) << "the document went on after Cancel";
    EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_CANCELED});
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server that stops taking the job's document after its first
// 3,000 bytes: after 10 s of silence the program cancels the job, whose
// number it knows (a notice says so), and tells the user that nothing was
// printed once the print system has confirmed the cancel, also where the
// print system, busy, takes a moment to answer it.
TEST_F(Printing, AJobWhoseDocumentStalledIsCancelledBeforeTheUserIsToldThatNothingWasPrinted)
{
    for (const int cancelAnsweredAfterMs : {0, 400}) {
        SCOPED_TRACE(cancelAnsweredAfterMs);
        test::SlowPrintServer slow;
        slow.stallRequestsAfter(3000);
        slow.holdAnswersTo(0x0008, cancelAnsweredAfterMs); // Cancel-Job
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        QList<QList<int>> statesWhenTold;
        t.messages().whenShown = [&](const test::RecordingMessages::Shown&) { statesWhenTold << jobStatesAfter(lastJob); };
        NoticeWatch watch;
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        t.messages().whenShown = {};
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed."));
        EXPECT_EQ(statesWhenTold, QList<QList<int>>{{IPP_JSTATE_CANCELED}}) << "told before the print system confirmed the cancel";
        EXPECT_FALSE(watch.texts.filter(QStringLiteral("Cancelling the print on the printer vesk-a4")).isEmpty())
            << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(watch.texts.filter(QStringLiteral("for 0 seconds")).isEmpty()) << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }
}

// An answer that trickles in without a pause is an answer coming: it is
// waited for however long it takes, longer than the silence that ends a wait.
TEST_F(Printing, AnAnswerThatTricklesInForLongerThanTheSilenceIsWaitedFor)
{
    test::SlowPrintServer slow;
    slow.passAnswersToAt(0x0005, 40); // Create-Job: about 13 s
    QElapsedTimer took;
    took.start();
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    EXPECT_GT(took.elapsed(), widgets::OutsideWait::kSilenceMs + 1000);
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
}

// A print server that answers the creation of the job only after the user
// was told that it did not answer: nothing of the document went, so the
// message says that nothing was printed, and that the queue may hold an
// empty job until the program can cancel it. The program waits on for the
// job's number after the message, through several of its reports of silence
// (one a second), and once the number comes, cancels the job.
TEST_F(Printing, AJobWhoseNumberComesAfterTheUserWasToldIsCancelled)
{
    test::SlowPrintServer slow;
    slow.holdAnswersTo(0x0005, 3600 * 1000); // Create-Job, until let go
    const int lastJob = lastJobNumber();
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed, but the queue "
                                                         "of the printer vesk-a4 may hold an empty job until the program can "
                                                         "cancel it."));
    QTest::qWait(3000); // the number comes well after the window gave up
    slow.holdAnswersTo(0x0005, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_CANCELED}; }, 20000))
        << "job states: " << ::testing::PrintToString(jobStatesAfter(lastJob));
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print system that stops answering, then answers again: the print the
// user cancelled meanwhile is not printed, and the next Print asks again and
// prints.
TEST_F(Printing, TheFirstPrintAfterThePrintSystemAnswersAgainPrints)
{
    test::SlowPrintServer slow;
    slow.holdAnswers(3600 * 1000);
    {
        // Nothing is laid out for it: its criteria match no row.
        NoticeWatch watch([](const QString&) { return true; });
        dialogOfNoRows()->cmdPrint_Click(1);
        EXPECT_EQ(watch.shownAtMs.size(), 1);
    }
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print was cancelled.\nNothing was printed."));
    slow.holdAnswers(0);
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    EXPECT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
}

// A paper chosen under the print dialog's properties for the FGI QA2
// summary, which names A4 across: Legal, which its width fits across, is
// used; Letter, which it fits neither way, is told before the print goes,
// which then goes on A4 across.
TEST_F(Printing, APaperChosenInThePrintDialogIsUsedWhereTheLayoutFitsItElseTold)
{
    struct Case {
        QPageSize::PageSizeId chosen;
        QSizeF printed;
        QString told;
    };
    const QList<Case> cases{
        {QPageSize::Legal, QSizeF(1008, 612), QString()},
        {QPageSize::Letter, kA4Across,
         QStringLiteral("The FGI QA2 Summary does not fit on Letter paper, upright or across.\nIt prints on A4 across.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QPageSize::key(c.chosen).toStdString());
        JobCountingMessages messages;
        reporting::QtReportOutput output(messages);
        reporting::setReportOutput(&output);
        const auto restore = qScopeGuard([] { reporting::setReportOutput(nullptr); });
        const qsizetype jobsBefore = privateCups().jobStates().size();
        reports::PrintDialog dialog(t.ctx(), reports::printFGIQA2Dialog());
        EXPECT_FALSE(previewAndPrint([&](QPrintDialog& ask) { choosePaper(ask, c.chosen); }, [&] { dialog.cmdPrint_Click(0); }));
        const test::PrivateCups::Job job = oneJob();
        for (const QSizeF& page : test::pdfPageSizes(job.document))
            EXPECT_TRUE(sameSize(page, c.printed)) << sizes({page});
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.last().toStdString();
        } else {
            ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(messages.shown[0].text, c.told);
            EXPECT_EQ(messages.shown[0].icon, widgets::Icon::Information);
            EXPECT_EQ(messages.jobsAt.value(0), jobsBefore) << "told before the print went";
        }
        before_ += 1;
    }
}

// No print server at all (the scheduler is not running): meanwhile the
// notice says that the program waits for the print system to be reached,
// and Print then says that it cannot be reached, not that no printer is set
// up, and lays nothing out (its criteria match no row). The preview says so with the
// paper it shows, and so does Ctrl+P there, which writes no file in its
// place.
TEST_F(Printing, APrintSystemThatCannotBeReachedIsToldAsSuch)
{
    const test::OtherPrintServer none(false);
    const QString cannot = QStringLiteral("The print system cannot be reached.\nNothing was printed.");
    {
        NoticeWatch watch;
        dialogOfNoRows()->cmdPrint_Click(1);
        EXPECT_TRUE(watch.texts.contains(QStringLiteral("Waiting for the print system to be reached, for 3 seconds.")))
            << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(watch.texts.filter(QStringLiteral("its answer")).isEmpty()) << watch.texts.join(u'|').toStdString();
    }
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[0].text, cannot);

    EXPECT_FALSE(previewThenCtrlP().printDialog);
    ASSERT_EQ(t.messages().shown.size(), 3) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[1].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[1].text, QStringLiteral("The print system cannot be reached.\nThe preview shows the pages "
                                                         "on Letter upright, the report's own paper."));
    EXPECT_EQ(t.messages().shown[2].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[2].text, cannot);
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

// A printer that takes no jobs: the print dialog's Print says so, lays
// nothing out (its criteria match no row) and prints nothing; so does the
// preview, which stays open for another try.
TEST_F(Printing, APrinterThatTakesNoJobsIsTold)
{
    privateCups().run(QStringLiteral("cupsreject"), {QStringLiteral("vesk-a4")});
    const auto accept = qScopeGuard([] { privateCups().run(QStringLiteral("cupsaccept"), {QStringLiteral("vesk-a4")}); });
    const int lastJob = lastJobNumber();

    dialogOfNoRows()->cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_TRUE(t.messages().shown[0].title.isEmpty()) << "the application title";
    EXPECT_EQ(t.messages().shown[0].text,
              QStringLiteral("The printer vesk-a4 did not take the print: it does not accept jobs now.\nNothing was printed."));

    EXPECT_TRUE(previewAndPrint([](QPrintDialog&) {}));
    ASSERT_EQ(t.messages().shown.size(), 2);
    EXPECT_EQ(t.messages().shown[1].icon, widgets::Icon::Critical);
    EXPECT_EQ(t.messages().shown[1].text, t.messages().shown[0].text);
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// The printer chosen in the print dialog is removed before the dialog
// closes: the preview says so and stays open.
TEST_F(Printing, APrinterRemovedWhileThePrintDialogIsOpenIsTold)
{
    privateCups().addPrinter(QStringLiteral("vesk-gone"), QStringLiteral("A4"));
    const int lastJob = lastJobNumber();
    EXPECT_TRUE(previewAndPrint([](QPrintDialog& ask) {
        auto* printers = ask.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("vesk-gone")));
        privateCups().removePrinter(QStringLiteral("vesk-gone"));
    }));
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_TRUE(t.messages().shown[0].text.startsWith(QStringLiteral("The printer vesk-gone did not take the print: ")))
        << t.messages().last().toStdString();
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A printer that is there and accepts jobs, but cannot print what the
// program sends (it takes raster pictures only): the spooler refuses the
// job as it is handed over, and the print dialog's Print says so. Nothing
// was printed once the print system confirmed the job's cancel, or refused
// it for a job it had stopped itself; a cancel whose connection closed
// before its answer is asked again, and the print system then says that the
// job is cancelled already.
TEST_F(Printing, AJobTheSpoolerRefusesIsTold)
{
    const auto back = defaultPrinterWhileHere(QStringLiteral("vesk-raster"), test::PrivateCups::Takes::RasterOnly);
    const QString refusal = QStringLiteral("The printer vesk-raster did not take the print: Unsupported document-format "
                                           "\"application/pdf\".\n");
    struct Case {
        const char* what;
        std::function<void(test::SlowPrintServer&)> server;
        QString told;
    };
    const Case cases[] = {
        {"the cancel confirmed", [](test::SlowPrintServer&) {}, refusal + QStringLiteral("Nothing was printed.")},
        {"the cancel's answer lost once", [](test::SlowPrintServer& s) { s.dropAnswersTo(0x0008, 1); }, // Cancel-Job
         refusal + QStringLiteral("Nothing was printed.")},
        {"the cancel refused, the job aborted",
         [](test::SlowPrintServer& s) {
             s.refuseOperation(0x0008);
             s.sayJobsAre(IPP_JSTATE_ABORTED);
         },
         refusal + QStringLiteral("Nothing was printed.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        c.server(slow);
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        reports::PrintDialog dialog(t.ctx(), reports::printPackingAdviceDialog());
        dialog.cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
        EXPECT_EQ(t.messages().shown[0].text, c.told);
        privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-raster")});
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }
}

// A print server whose connection ends while the job's document goes,
// without an answer (restarted, say). One that stopped taking the document
// after its first 3,000 bytes and closed the connection both ways 3 s later
// holds a job without its document: the job is cancelled and the user
// told, once the print system has confirmed the cancel, that nothing was
// printed, without waiting for silence, whatever the print system would say
// of the job (it is not asked: without the whole document it cannot print).
// So too where the print server is away for 3 s after the cut, as it
// restarts: it is asked again until it is back. A print server that ends
// the connection after it numbered the job and is away for 3 s is asked
// again for the document once it is back, and the job prints. One that took
// the document whole and closed the connection before its answer is asked
// what became of the job, which prints, and nothing is told.
TEST_F(Printing, AJobWhoseDocumentGotNoAnswerIsToldByWhatThePrintSystemSaysOfIt)
{
    struct Case {
        const char* what;
        std::function<void(test::SlowPrintServer&)> server;
        bool printed;
    };
    const Case cases[] = {
        {"cut after 3,000 bytes", [](test::SlowPrintServer& s) { s.cutRequestsAfter(3000, 3000); }, false},
        {"cut, the job said to print without its document",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 3000);
             s.sayJobsAre(IPP_JSTATE_PROCESSING);
         },
         false},
        {"cut, and the answer about the job lost",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 3000);
             s.dropAnswersTo(0x0009); // Get-Job-Attributes
         },
         false},
        {"cut, and the question about the job refused",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 3000);
             s.refuseOperation(0x0009);
         },
         false},
        {"the connection ended after the job's number, the print server away for 3 s",
         [](test::SlowPrintServer& s) { s.awayAfterAnswerTo(0x0005, 3000); }, true}, // Create-Job
        {"cut, and the print server away for 3 s",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 1000);
             s.awayAfterCut(3000);
         },
         false},
        {"the document's answer lost", [](test::SlowPrintServer& s) { s.dropAnswersTo(0x0006); }, true}, // Send-Document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        c.server(slow);
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        QList<QList<int>> statesWhenTold;
        t.messages().whenShown = [&](const test::RecordingMessages::Shown&) { statesWhenTold << jobStatesAfter(lastJob); };
        QElapsedTimer took;
        took.start();
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        EXPECT_LT(took.elapsed(), widgets::OutsideWait::kSilenceMs) << "waited for silence";
        if (c.printed) {
            EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
            EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_COMPLETED}; }, 15000))
                << ::testing::PrintToString(jobStatesAfter(lastJob));
            before_ += 1;
        } else {
            ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
            EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed."));
            EXPECT_EQ(statesWhenTold, QList<QList<int>>{{IPP_JSTATE_CANCELED}}) << "told before the print system confirmed the cancel";
            EXPECT_TRUE(nothingPrintedAfter(lastJob));
        }
        t.messages().whenShown = {};
    }
}

// The window's silence is counted from the last byte that went either way,
// across every try and the job's cancel: the user is told about 10 s after
// it, never later because the program tried again (a connection that a
// restarting print server takes and closes at once is no byte) or began to
// cancel the job (its wait goes on in the same silence), never sooner
// because the last byte was an answer. The job, left without its document,
// is cancelled once the print server is back.
TEST_F(Printing, SilenceIsCountedFromTheLastByteEitherWayAcrossEveryTryAndTheCancel)
{
    constexpr qint64 kSilence = widgets::OutsideWait::kSilenceMs;
    struct Case {
        const char* what;
        std::function<void(test::SlowPrintServer&)> server;
    };
    const Case cases[] = {
        {"the job's number 5 s into the wait, then the print server away 14 s",
         [](test::SlowPrintServer& s) {
             s.holdAnswersTo(0x0005, 5000); // Create-Job
             s.awayAfterAnswerTo(0x0005, 14000);
         }},
        {"the document stalled 3 s, its connection cut, the print server away 12 s",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 3000);
             s.awayAfterCut(12000);
         }},
        {"the document stalled 1 s, its connection cut, the print server restarting 16 s",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3000, 1000);
             s.restartAfterCut(16000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        c.server(slow);
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        qint64 silenceWhenTold = -1;
        t.messages().whenShown = [&](const test::RecordingMessages::Shown&) {
            silenceWhenTold = widgets::OutsideWait::nowMs() - slow.lastByteAtMs();
        };
        NoticeWatch watch;
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        t.messages().whenShown = {};
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed, but the queue "
                                                             "of the printer vesk-a4 may hold an empty job until the program can "
                                                             "cancel it."));
        EXPECT_GE(silenceWhenTold, kSilence) << "told before 10 s of silence";
        EXPECT_LT(silenceWhenTold, kSilence + 2500) << "the silence began again";
        EXPECT_TRUE(watch.texts.filter(QStringLiteral("Cancelling the print on the printer vesk-a4: its answer, for 1 second.")).isEmpty())
            << "the cancel counted a silence of its own: " << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_CANCELED}; }, 25000))
            << "job states: " << ::testing::PrintToString(jobStatesAfter(lastJob));
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }
}

// A print server that restarts while the job's document goes: the private
// print system itself stopped (SIGTERM) behind the test print server, and
// started again 1.5 s later, or a print server that takes connections and
// closes them at once for 3 s after it cut the document's connection. The
// program asks again until it answers, well before 10 s of silence, and the
// job it was left with, which holds no document, is cancelled before the
// user is told that nothing was printed.
TEST_F(Printing, APrintServerThatRestartsIsAskedAgainAndTheJobItWasLeftWithIsCancelled)
{
    struct Case {
        const char* what;
        bool restartsItself; // the private print system, else the test print server
    };
    const Case cases[] = {
        {"the print system stopped as the document goes, started again 1.5 s later", true},
        {"the print server taking and closing connections for 3 s after the cut", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        if (c.restartsItself) {
            slow.stallRequestsAfter(12000);
        } else {
            slow.cutRequestsAfter(3000, 1000);
            slow.restartAfterCut(3000);
        }
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        QList<QList<int>> statesWhenTold;
        t.messages().whenShown = [&](const test::RecordingMessages::Shown&) { statesWhenTold << jobStatesAfter(lastJob); };
        bool stopped = false;
        NoticeWatch watch({}, [&](const QString&) {
            if (!c.restartsItself || stopped || slow.bytesTaken() < 12000)
                return;
            stopped = true;
            privateCups().terminate();
        });
        // Started again 1.5 s after it ended; how long the test held the
        // window meanwhile, starting it, is the test's own time.
        qint64 endedAt = -1;
        qint64 startingMs = 0;
        QTimer restart;
        restart.setInterval(20);
        QObject::connect(&restart, &QTimer::timeout, [&] {
            if (!stopped || (endedAt < 0 && privateCups().running()))
                return;
            if (endedAt < 0)
                endedAt = widgets::OutsideWait::nowMs();
            if (widgets::OutsideWait::nowMs() - endedAt < 1500)
                return;
            restart.stop();
            const qint64 from = widgets::OutsideWait::nowMs();
            try {
                privateCups().start();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            startingMs = widgets::OutsideWait::nowMs() - from;
        });
        if (c.restartsItself)
            restart.start();
        QElapsedTimer took;
        took.start();
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        t.messages().whenShown = {};
        EXPECT_LT(took.elapsed() - startingMs, widgets::OutsideWait::kSilenceMs) << "waited for silence";
        EXPECT_EQ(stopped, c.restartsItself);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !restart.isActive(); }, 60000)) << "the print system was not started again";
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed."));
        EXPECT_EQ(statesWhenTold, QList<QList<int>>{{IPP_JSTATE_CANCELED}}) << "told before the print system confirmed the cancel";
        if (!c.restartsItself) {
            EXPECT_GE(slow.connectionsClosedAtOnce(), 2) << "not asked again";
        }
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }
}

// A print server that restarts just as the job is asked for, taking each
// connection and closing it once the request came, unread, for 3 s: the
// job's creation, which it never took, is asked again until it answers, and
// the job prints, once.
TEST_F(Printing, AJobsCreationThatARestartingPrintServerLeftUnreadIsAskedAgain)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("restart.pdf"));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    ASSERT_TRUE(reporting::writePdfPages(test::bulkyDocument(1), reporting::pagesToPrint(1, {}), pdf));
    pdf.close();
    test::SlowPrintServer slow;
    slow.restartFor(3000);
    const int lastJob = lastJobNumber();
    reporting::print_system::Action().submit(QStringLiteral("vesk-a4"), file, QStringLiteral("Restart"), {});
    EXPECT_GE(slow.connectionsClosedAtOnce(), 2) << "not asked again";
    EXPECT_EQ(oneJob().title, QStringLiteral("Restart"));
    EXPECT_EQ(jobStatesAfter(lastJob).size(), 1) << "a second job";
}

// A job that the printer had begun printing when it was cancelled, on the
// user's Esc (while the print server holds its answer to the document) or
// after 10 s of silence: the user is told that the print was cancelled, but
// that pages the printer had received may still come out, never that
// nothing was printed; where the print system's answer about the job is
// lost after it confirmed the cancel, that the printer may have begun. Over
// the network too, where the print system's word alone says that it had the
// document.
TEST_F(Printing, ACancelOfAJobThePrinterHadBegunPrintingSaysThatPagesMayStillComeOut)
{
    const auto back = defaultPrinterWhileHere(QStringLiteral("vesk-slow"), test::PrivateCups::Takes::PdfSlowly);
    const auto pagesOut = [](const char* begun) {
        return QStringLiteral("The print was cancelled, but the printer vesk-slow %1 printing it: pages it had already "
                              "received may still come out.")
            .arg(QLatin1String(begun));
    };
    using Over = test::SlowPrintServer::Over;
    struct Case {
        const char* what;
        bool esc;
        bool jobUnsaid; // the answer about the job lost
        Over over;
        QString told;
    };
    const Case cases[] = {
        {"Esc", true, false, Over::LocalSocket, pagesOut("had begun")},
        {"silence", false, false, Over::LocalSocket, QStringLiteral("The print system did not answer.\n") + pagesOut("had begun")},
        {"Esc, the answer about the job lost", true, true, Over::LocalSocket, pagesOut("may have begun")},
        {"Esc, over the network", true, false, Over::Network, pagesOut("had begun")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow(c.over);
        slow.holdAnswersTo(0x0006, 3600 * 1000); // Send-Document
        if (c.jobUnsaid)
            slow.dropAnswersTo(0x0009); // Get-Job-Attributes
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        bool printing = false;
        NoticeWatch watch([&](const QString& text) {
            printing = printing || jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_PROCESSING};
            return c.esc && printing && text.startsWith(QStringLiteral("Waiting for the printer"));
        });
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        EXPECT_TRUE(printing) << "the printer never printed the job";
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, c.told);
        EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_CANCELED});
    }
}

// A link that stalls 2.5 s inside the job's document (a slow link, a
// segment sent again): the print system still takes the document whole,
// and every page prints.
TEST_F(Printing, ADocumentWhoseLinkStallsInsideItPrintsWhole)
{
    const reporting::Document bulky = test::bulkyDocument(10);
    test::SlowPrintServer slow;
    slow.pauseRequestsInside(20000, 2500);
    reporting::QtReportOutput output(t.messages());
    output.printerPaperForPrint();
    QElapsedTimer took;
    took.start();
    output.print(bulky);
    EXPECT_GT(took.elapsed(), 2000) << "the link did not stall";
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    const test::PrivateCups::Job whole = oneJob();
    EXPECT_EQ(test::pdfPageSizes(whole.document).size(), 10);
    EXPECT_TRUE(test::pdfText(whole.document).contains(QStringLiteral("Page 10 of 10")));
}

// The connection ends where the print system's answer to the job's
// creation begins: it refused nothing, so the user is told that it did not
// answer, that nothing was printed, and where a job left without its
// document may be. A creation it refuses is told with its reason.
TEST_F(Printing, AJobWhoseCreationGotNoAnswerIsToldAsNotAnswered)
{
    struct Case {
        const char* what;
        std::function<void(test::SlowPrintServer&)> server;
        QString told; // how it begins
    };
    const Case cases[] = {
        {"the answer lost", [](test::SlowPrintServer& s) { s.dropAnswersTo(0x0005); }, // Create-Job
         QStringLiteral("The print system did not answer.\nNothing was printed, but the queue of the printer vesk-a4 may "
                        "hold an empty job.")},
        {"refused", [](test::SlowPrintServer& s) { s.refuseOperation(0x0005); },
         QStringLiteral("The printer vesk-a4 did not take the print: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        c.server(slow);
        t.messages().shown.clear();
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        const QString told = t.messages().shown[0].text;
        EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Nothing was printed"))) << told.toStdString();
        privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
        EXPECT_TRUE(newJobs().isEmpty());
    }
}

// The connection that asks for the default printer, or for its paper, ends
// without an answer: Print says that the print system did not answer (not
// that no printer is set up), and the preview says so, and on which paper
// it shows, before it opens. So too where the default printer is the
// workstation's own (lpoptions), whose questions all go unanswered.
TEST_F(Printing, AQuestionAboutThePrinterThatGotNoAnswerIsToldAsSuch)
{
    privateCups().addPrinter(QStringLiteral("vesk-letter"), QStringLiteral("Letter"));
    const auto gone = qScopeGuard([] { privateCups().removePrinter(QStringLiteral("vesk-letter")); });
    struct Case {
        const char* what;
        int operation;
        bool workstationsOwn; // the default printer set on the workstation (lpoptions), not on the print system
    };
    const Case cases[] = {
        {"the default printer", 0x4001, false},              // CUPS-Get-Default
        {"its paper", 0x000B, false},                        // Get-Printer-Attributes
        {"the workstation's default printer", 0x000B, true}, // Get-Printer-Attributes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where libcups reads the user's options: under HOME, which the
        // tests' print system set.
        const QString options = QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.cups/lpoptions");
        if (c.workstationsOwn) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(options).path()));
            QFile file(options);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("Default vesk-letter\n") > 0);
        }
        const auto removeOptions = qScopeGuard([&] { QFile::remove(options); });
        if (c.workstationsOwn) {
            EXPECT_EQ(reporting::print_system::Action().defaultPrinter().name, QStringLiteral("vesk-letter")) << "not in effect";
        }
        test::SlowPrintServer slow;
        slow.dropAnswersTo(c.operation);
        t.messages().shown.clear();
        dialogOfNoRows()->cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed."));
        const Previewed seen = previewThenCtrlP(false);
        EXPECT_EQ(seen.paper, QPageSize::Letter) << "the layout's own";
        ASSERT_EQ(t.messages().shown.size(), 2) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[1].text, QStringLiteral("The print system did not answer.\nThe preview shows the pages "
                                                             "on Letter upright, the report's own paper."));
    }
}

// What the print system answers is told in its own words: an HTTP status of
// its own (403, 404, 500) to a question about the printer, to the job's
// creation or part way into its document; an IPP answer that comes before
// the whole document went; a refusal without a message of its own, by its
// status in words; a yes to the job without its number, which may leave an
// empty job. A print system without a default printer says so. Nothing is
// printed.
TEST_F(Printing, EveryAnswerThePrintSystemGivesIsToldInItsOwnWords)
{
    using Server = test::SlowPrintServer;
    const reporting::Document bulky = test::bulkyDocument(10);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(reporting::writePdfPages(bulky, reporting::pagesToPrint(10, {}), pdf));
    const qint64 size = pdf.size();
    const QString nothing = QStringLiteral("\nNothing was printed.");
    const QString refused = QStringLiteral("The printer vesk-a4 did not take the print: ");
    const QString defaultRefused = QStringLiteral("The default printer did not take the print: ");
    // Into the document, over a link slow enough that the answer comes
    // while the document still goes.
    constexpr int kIntoDocument = 20000;
    constexpr int kSlowLink = 40000;
    struct Case {
        const char* what;
        int operation;
        QByteArray answer;
        int afterBytes;
        QString told;
    };
    const Case cases[] = {
        {"403 to the default printer", 0x4001, Server::httpAnswer("403 Forbidden"), 0, defaultRefused + QStringLiteral("Forbidden") + nothing},
        {"404 to its paper", 0x000B, Server::httpAnswer("404 Not Found"), 0, refused + QStringLiteral("Not Found") + nothing},
        {"500 to the job", 0x0005, Server::httpAnswer("500 Internal Server Error"), 0,
         refused + QStringLiteral("Internal Server Error") + nothing},
        {"403 into the document", 0x0006, Server::httpAnswer("403 Forbidden"), kIntoDocument,
         refused + QStringLiteral("Forbidden") + nothing},
        {"an IPP refusal into the document", 0x0006,
         Server::ippAnswer(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "Unsupported document-format \"application/pdf\"."),
         kIntoDocument, refused + QStringLiteral("Unsupported document-format \"application/pdf\".") + nothing},
        {"a refusal of the job without a message", 0x0005, Server::ippAnswer(IPP_STATUS_ERROR_FORBIDDEN), 0,
         refused + QStringLiteral("Forbidden") + nothing},
        {"a yes to the job without its number", 0x0005, Server::ippAnswer(IPP_STATUS_OK), 0,
         QStringLiteral("The print system did not give the print a job number.\nNothing was printed, but the queue of the printer "
                        "vesk-a4 may hold an empty job.")},
    };
    reporting::QtReportOutput output(t.messages());
    const auto told = [&] {
        try {
            output.printerPaperForPrint();
            output.print(bulky);
        } catch (const FileError& e) {
            return e.text();
        }
        return QStringLiteral("printed");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int lastJob = lastJobNumber();
        before_ = static_cast<int>(privateCups().jobs().size());
        Server slow;
        slow.answerRequestsWith(c.operation, c.answer, c.afterBytes);
        if (c.afterBytes > 0)
            slow.passAt(kSlowLink);
        EXPECT_EQ(told(), c.told);
        if (c.afterBytes > 0) {
            // What went of it once the answer came: what the link passes
            // in a second at most, well short of the whole.
            EXPECT_LT(slow.bytesTaken(), c.afterBytes + kSlowLink) << "the document went on after the answer came, of " << size;
            EXPECT_GT(size, c.afterBytes + 2 * kSlowLink);
        }
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }

    SCOPED_TRACE("no default printer");
    privateCups().addPrinter(QStringLiteral("vesk-gone"), QStringLiteral("A4"), true);
    privateCups().removePrinter(QStringLiteral("vesk-gone"));
    const auto back = qScopeGuard([] { privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("vesk-a4")}); });
    EXPECT_EQ(told(), QStringLiteral("No default printer is set up."));
}

// An IPP message as it went: the names of its attributes in order, their
// first values as text, and its length.
struct IppSeen {
    QStringList names;
    QMap<QString, QString> values;
    qsizetype length = -1; // -1: it did not read whole
};

IppSeen readIpp(const QByteArray& bytes)
{
    struct Source {
        QByteArray data;
        qsizetype at = 0;
    } source{bytes};
    const auto read = [](void* from, ipp_uchar_t* buffer, size_t wanted) -> ssize_t {
        auto& s = *static_cast<Source*>(from);
        const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(wanted), s.data.size() - s.at);
        std::memcpy(buffer, s.data.constData() + s.at, static_cast<size_t>(n));
        s.at += n;
        return n;
    };
    IppSeen seen;
    ipp_t* message = ippNew();
    ipp_state_t state;
    while ((state = ippReadIO(&source, read, 1, nullptr, message)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
    }
    if (state == IPP_STATE_DATA)
        seen.length = source.at;
    for (ipp_attribute_t* a = ippFirstAttribute(message); a; a = ippNextAttribute(message)) {
        const QString name = QString::fromUtf8(ippGetName(a));
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        seen.names << name;
        seen.values.insert(name, QString::fromUtf8(value));
    }
    ippDelete(message);
    return seen;
}

// A job's document goes to the print system as PDF, named so, with its
// length (never in chunks), and a printer that takes PDF as it comes
// receives it byte for byte. Each request about the job names its printer,
// then the job, then the user, as RFC 8011 orders them and libcups's own
// requests do (the answer to the document lost, the program asks what
// became of the job).
TEST_F(Printing, AJobsDocumentGoesAsPdfWithItsLengthAndReachesThePrinterByteForByte)
{
    privateCups().addPrinter(QStringLiteral("vesk-as-sent"), QStringLiteral("A4"), false, test::PrivateCups::Takes::PdfAsSent);
    const auto gone = qScopeGuard([] { privateCups().removePrinter(QStringLiteral("vesk-as-sent")); });
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bulky.pdf"));
    QByteArray sent;
    {
        QBuffer pdf(&sent);
        pdf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reporting::writePdfPages(test::bulkyDocument(10), reporting::pagesToPrint(10, {}), pdf));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(sent) == sent.size());
    }
    test::SlowPrintServer slow;
    slow.dropAnswersTo(0x0006); // Send-Document
    reporting::print_system::Action action;
    action.printerTakingJobs(QStringLiteral("vesk-as-sent"));
    action.submit(QStringLiteral("vesk-as-sent"), file, QStringLiteral("Bulky"), {{"media", "A4"}});
    EXPECT_FALSE(QFile::exists(file)) << "the program's file is left";
    const test::PrivateCups::Job job = oneJob();
    QFile received(job.document);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    const QByteArray got = received.readAll();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "not byte for byte";

    const QList<test::SlowPrintServer::Request> documents = slow.requestsOf(0x0006);
    ASSERT_EQ(documents.size(), 1);
    const IppSeen document = readIpp(documents[0].ipp);
    ASSERT_GT(document.length, 0);
    const QString head = QString::fromLatin1(documents[0].head).toLower();
    EXPECT_FALSE(head.contains(QStringLiteral("transfer-encoding"))) << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("content-length: %1\r\n").arg(document.length + sent.size()))) << head.toStdString();
    EXPECT_EQ(document.names, (QStringList{QStringLiteral("attributes-charset"), QStringLiteral("attributes-natural-language"),
                                           QStringLiteral("printer-uri"), QStringLiteral("job-id"),
                                           QStringLiteral("requesting-user-name"), QStringLiteral("document-name"),
                                           QStringLiteral("document-format"), QStringLiteral("last-document")}));
    EXPECT_EQ(document.values.value(QStringLiteral("document-format")), QStringLiteral("application/pdf"));
    EXPECT_EQ(document.values.value(QStringLiteral("job-id")), QString::number(job.id));

    const QList<test::SlowPrintServer::Request> questions = slow.requestsOf(0x0009); // Get-Job-Attributes
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(readIpp(questions[0].ipp).names.mid(2, 3),
              (QStringList{QStringLiteral("printer-uri"), QStringLiteral("job-id"), QStringLiteral("requesting-user-name")}));
}

// The user cancels a print before the job's number came: nothing of its
// document went, so nothing was printed, but the queue may hold the job,
// empty. Where the creation's connection then ends without an answer, that
// is said once the wait for it ends; Cancel on the wait for the cancel too
// says that the program cancels it once it can, and it does, once the
// number comes.
TEST_F(Printing, ACancelBeforeTheJobsNumberCameSaysWhatTheQueueMayHold)
{
    struct Case {
        const char* what;
        bool connectionEnds; // else Cancel on the wait for the cancel
        QString told;
    };
    const Case cases[] = {
        {"the creation's connection ends", true,
         QStringLiteral("The print was cancelled.\nNothing was printed, but the queue of the printer vesk-a4 may hold an empty "
                        "job.")},
        {"Cancel on the cancel's wait", false,
         QStringLiteral("The print was cancelled.\nNothing was printed, but the queue of the printer vesk-a4 may hold an empty "
                        "job until the program can cancel it.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        slow.holdAnswersTo(0x0005, 3600 * 1000); // Create-Job, until let go
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        NoticeWatch watch(
            [&](const QString& text) { return !c.connectionEnds || text.startsWith(QStringLiteral("Waiting for the printer")); },
            [&](const QString& text) {
                if (c.connectionEnds && text.startsWith(QStringLiteral("Cancelling the print")))
                    slow.endConnections();
            });
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, c.told);
        EXPECT_FALSE(watch.texts.filter(QStringLiteral("Cancelling the print")).isEmpty()) << watch.texts.join(u'|').toStdString();
        EXPECT_EQ(watch.shownAtMs.size(), 1) << "one notice for the print and its cancel";
        slow.holdAnswersTo(0x0005, 0);
        if (c.connectionEnds) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return jobStatesAfter(lastJob).size() == 1; }, 15000)) << "no empty job";
            privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
        }
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
    }
}

// The program's own document for the print system cannot be read: where
// its file is missing, no job is asked for; where it is cut short while it
// goes, nothing more of it goes and the job is cancelled. The user is told
// that the print could not be prepared, never that the printer refused it.
TEST_F(Printing, TheProgramsOwnDocumentThatCannotBeReadIsToldAsSuch)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.pdf"));
    const int before = lastJobNumber();
    reporting::print_system::Action action;
    try {
        action.submit(QStringLiteral("vesk-a4"), missing, QStringLiteral("Missing"), {});
        ADD_FAILURE() << "printed";
    } catch (const FileError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The print could not be prepared: No such file or directory\nNothing was printed."));
    }
    EXPECT_TRUE(jobStatesAfter(before).isEmpty()) << "a job was asked for";

    // Cut short once the print system has some of it, over a slow link.
    const QString file = folder.filePath(QStringLiteral("bulky.pdf"));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadWrite));
    ASSERT_TRUE(reporting::writePdfPages(test::bulkyDocument(40), reporting::pagesToPrint(40, {}), pdf));
    ASSERT_TRUE(pdf.flush());
    test::SlowPrintServer slow;
    slow.passAt(static_cast<int>(pdf.size() / 8));
    const int lastJob = lastJobNumber();
    NoticeWatch watch({}, [&](const QString& text) {
        if (text.contains(u" kB sent.") && !text.contains(u": 0 of ") && pdf.size() > 0)
            pdf.resize(0);
    });
    try {
        reporting::print_system::Action().submit(QStringLiteral("vesk-a4"), file, QStringLiteral("Bulky"), {});
        ADD_FAILURE() << "printed";
    } catch (const FileError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The print could not be prepared: its file was cut short.\nNothing was printed."));
    }
    EXPECT_EQ(pdf.size(), 0) << "not cut short";
    EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_CANCELED});
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server that asks for a password (HTTP 401, Basic): the program
// gives none, and says that the print system asks for one and what was
// printed. Asked by every request, Print says so before anything is laid
// out, and so does the preview, with the paper it shows; asked for the
// job's document, the job is cancelled first; asked for the cancel of a job
// whose document the printer refused, the job may still print.
TEST_F(Printing, APrintServerThatAsksForAPasswordIsToldSoAndGivenNone)
{
    privateCups().addPrinter(QStringLiteral("vesk-raster"), QStringLiteral("A4"), false, test::PrivateCups::Takes::RasterOnly);
    const auto gone = qScopeGuard([] { privateCups().removePrinter(QStringLiteral("vesk-raster")); });
    const QByteArray asks = test::SlowPrintServer::httpAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n");
    struct Case {
        const char* what;
        int operation; // 0: every request
        QString printer; // the default printer for the case
        QString told;
    };
    const Case cases[] = {
        {"every request", 0, QStringLiteral("vesk-a4"),
         QStringLiteral("The print system asks for a password to name its default printer, which the program does not give.\n"
                        "Nothing was printed.")},
        {"the document", 0x0006, QStringLiteral("vesk-a4"), // Send-Document
         QStringLiteral("The print system asks for a password to print on the printer vesk-a4, which the program does not "
                        "give.\nNothing was printed.")},
        {"the cancel of a job the printer refused", 0x0008, QStringLiteral("vesk-raster"), // Cancel-Job
         QStringLiteral("The printer vesk-raster did not take the print: Unsupported document-format \"application/pdf\".\n"
                        "The print system asks for a password to cancel the print on the printer vesk-raster, which the "
                        "program does not give.\nNothing was printed, but the queue of the printer vesk-raster may hold "
                        "an empty job.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), c.printer});
        const auto back = qScopeGuard([] { privateCups().run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("vesk-a4")}); });
        test::SlowPrintServer slow;
        slow.answerRequestsWith(c.operation, asks);
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        // Asked by every request, nothing is laid out: its criteria match no row.
        reports::PrintDialog dialog(t.ctx(), c.operation == 0 ? reports::printQA2Dialog() : reports::printPackingAdviceDialog());
        if (c.operation == 0)
            dialog.findChild<QLineEdit*>(QStringLiteral("txtshipno"))->setText(QStringLiteral("SR00000000000000"));
        dialog.cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].icon, widgets::Icon::Critical);
        EXPECT_EQ(t.messages().shown[0].text, c.told);
        if (c.operation == 0x0008) {
            privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), c.printer});
            continue;
        }
        EXPECT_TRUE(nothingPrintedAfter(lastJob));
        if (c.operation != 0)
            continue;
        EXPECT_EQ(previewThenCtrlP(false).paper, QPageSize::Letter) << "the layout's own";
        ASSERT_EQ(t.messages().shown.size(), 2) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[1].text, QStringLiteral("The print system asks for a password, which the program does not "
                                                             "give.\nThe preview shows the pages on Letter upright, the report's "
                                                             "own paper."));
    }
}

// A printer whose jobs the print system takes only from a user it knows
// (AuthType Basic, Require valid-user): on its local socket the print system
// knows the program's user by the socket's own credentials, without a
// password, and the print goes.
TEST_F(Printing, APrinterForKnownUsersTakesThePrintWithoutAPasswordOnTheLocalSocket)
{
    const auto back = defaultPrinterWhileHere(QStringLiteral("vesk-auth"));
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
    const test::PrivateCups::Job job = oneJob();
    EXPECT_EQ(job.printer, QStringLiteral("vesk-auth"));
    EXPECT_EQ(job.title, QStringLiteral("QA2 Buy Off"));
}

// The user cancels a print whose document stalled after its first 16,500
// bytes, and the print system refuses the cancel for a reason of its own:
// the user is told that it did not cancel the print, and why. The document
// fits in the socket's buffer, so the program handed it over whole at once,
// but it counts as the print system's only once it has taken its last byte:
// the queue may hold an empty job, never that it may still print the job,
// nor that the print went or was cancelled; its queue holds the job without
// its document.
TEST_F(Printing, ACancelThePrintSystemRefusesIsToldWithItsReason)
{
    // About 45 kB, as the demo's QA2 report.
    const reporting::Document small = test::bulkyDocument(3);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(reporting::writePdfPages(small, reporting::pagesToPrint(3, {}), pdf));
    ASSERT_GT(pdf.size(), 30 * 1024);
    ASSERT_LT(pdf.size(), 64 * 1024) << "more than the socket's buffer holds";
    test::SlowPrintServer slow;
    slow.stallRequestsAfter(16500);
    slow.refuseOperation(0x0008); // Cancel-Job
    const int lastJob = lastJobNumber();
    static const QRegularExpression going(QStringLiteral(": (\\d+) of (\\d+) kB sent\\.$"));
    // Esc once the print server has stopped taking it.
    NoticeWatch watch([&](const QString& text) { return going.match(text).hasMatch() && slow.bytesTaken() >= 16500; });
    reporting::QtReportOutput output(t.messages());
    output.printerPaperForPrint();
    try {
        output.print(small);
        ADD_FAILURE() << "printed";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("The print system did not cancel the print: "))) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("\nNothing was printed, but the queue of the printer vesk-a4 may hold an "
                                                     "empty job.")))
            << e.text().toStdString();
    }
    EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_HELD}) << "the job holds no document";
    privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server that holds its answer to the job's document while the job
// prints: a cancel, the user's (Esc once the job has printed) or the
// program's after 10 s of silence, is refused by the print system, and the
// user is told that the print had gone to the printer, never that it was
// cancelled.
TEST_F(Printing, ACancelRefusedForAJobThatPrintedIsToldAsPrinted)
{
    struct Case {
        const char* what;
        bool esc;
        QString told;
    };
    const Case cases[] = {
        {"Esc", true, QStringLiteral("The print had already gone to the printer vesk-a4: it could not be cancelled.")},
        {"silence", false,
         QStringLiteral("The print system did not answer in time, but the print had already gone to the printer vesk-a4.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SlowPrintServer slow;
        slow.holdAnswersTo(0x0006, 3600 * 1000); // Send-Document
        t.messages().shown.clear();
        const int lastJob = lastJobNumber();
        // Esc on the wait for the answer, not on the wait for the cancel.
        NoticeWatch watch([&](const QString& text) {
            return c.esc && text.startsWith(QStringLiteral("Waiting for the printer"))
                   && jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_COMPLETED};
        });
        reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
        dialog.cmdPrint_Click(1);
        ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
        EXPECT_EQ(t.messages().shown[0].text, c.told);
        EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_COMPLETED});
        EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
        before_ += 1;
    }
}

// A print server in front of the print system takes the whole document on
// its local socket, passes only its first 3,320 bytes on and closes the
// connection 2 s later, then takes the job's cancel and never answers it.
// The print system says that the job holds no document: the user is never
// told that it may still print the job, but that the queue may hold an
// empty job, about 10 s after the print system's last word (the cancel's
// answer awaited 2 s past that); the notice says that the print is being
// cancelled from the moment the cancel is under way to the end.
TEST_F(Printing, AJobThePrintSystemListsWithoutItsDocumentIsNeverSaidToBeLikelyToPrint)
{
    constexpr qint64 kSilence = widgets::OutsideWait::kSilenceMs;
    test::SlowPrintServer slow;
    slow.passOnlyAndCut(3320, 2000);
    slow.holdAnswersTo(0x0008, 3600 * 1000); // Cancel-Job
    const int lastJob = lastJobNumber();
    qint64 silenceWhenTold = -1;
    t.messages().whenShown = [&](const test::RecordingMessages::Shown&) {
        silenceWhenTold = widgets::OutsideWait::nowMs() - slow.lastAnswerAtMs();
    };
    qint64 cancelTakenAt = -1;
    qint64 cancellingFrom = -1;
    NoticeWatch watch({}, [&](const QString& text) {
        const qint64 now = widgets::OutsideWait::nowMs();
        if (cancelTakenAt < 0 && !slow.requestsOf(0x0008).isEmpty())
            cancelTakenAt = now;
        if (cancellingFrom < 0 && text.startsWith(QStringLiteral("Cancelling the print on the printer vesk-a4")))
            cancellingFrom = now;
    });
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    t.messages().whenShown = {};
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed, but the queue "
                                                         "of the printer vesk-a4 may hold an empty job until the program can "
                                                         "cancel it."));
    EXPECT_GE(silenceWhenTold, kSilence) << "told before 10 s of silence";
    EXPECT_LT(silenceWhenTold, kSilence + widgets::OutsideWait::kUndoAfterSilenceMs + 1000) << "the cancel's request began a silence";
    ASSERT_GE(cancelTakenAt, 0) << "no cancel came";
    ASSERT_GE(cancellingFrom, 0) << watch.texts.join(u'|').toStdString();
    EXPECT_LT(cancellingFrom - cancelTakenAt, 1000) << "said late that the print is being cancelled: "
                                                     << watch.texts.join(u'|').toStdString();
    const qsizetype first = watch.texts.indexOf(watch.texts.filter(QStringLiteral("Cancelling")).value(0));
    EXPECT_EQ(watch.texts.mid(first).filter(QStringLiteral("Cancelling")).size(), watch.texts.size() - first)
        << "not cancelling to the end: " << watch.texts.join(u'|').toStdString();
    privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server that stops taking the document after its first 6,000
// bytes: the notice counts what it took of it ("5 of 17 kB sent."), never
// more, whatever the local socket holds of what the program handed it. Esc
// then cancels the print, and the same notice says so until the print
// system confirms the cancel.
TEST_F(Printing, TheNoticeCountsWhatThePrintServerTookOfTheDocument)
{
    test::SlowPrintServer slow;
    slow.stallRequestsAfter(6000);
    const int lastJob = lastJobNumber();
    static const QRegularExpression going(QStringLiteral("^Waiting for the printer vesk-a4: (\\d+) of (\\d+) kB sent\\.$"));
    qint64 shownKb = -1;
    qint64 aheadKb = 0;
    qint64 takenBefore = -1;
    NoticeWatch watch(
        [&](const QString& text) {
            const QRegularExpressionMatch m = going.match(text);
            return m.hasMatch() && m.captured(1).toLongLong() >= 4;
        },
        [&](const QString& text) {
            if (takenBefore < 0)
                takenBefore = slow.bytesTaken();
            if (const QRegularExpressionMatch m = going.match(text); m.hasMatch()) {
                shownKb = std::max(shownKb, m.captured(1).toLongLong());
                aheadKb = std::max(aheadKb, m.captured(1).toLongLong() - slow.bytesTaken() / 1024);
            }
        });
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    EXPECT_GE(shownKb, 4) << "what the print server took was not counted: " << watch.texts.join(u'|').toStdString();
    EXPECT_LE(aheadKb, 0) << "counted as sent before the print server took it";
    ASSERT_EQ(watch.escAtMs.size(), 1) << watch.texts.join(u'|').toStdString();
    EXPECT_FALSE(watch.texts.filter(QStringLiteral("Cancelling the print on the printer vesk-a4")).isEmpty())
        << watch.texts.join(u'|').toStdString();
    EXPECT_EQ(watch.shownAtMs.size(), 1) << "one notice for the print and its cancel";
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print was cancelled.\nNothing was printed."));
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server that stops taking the document, then takes the job's
// cancel and never answers it: Esc on the notice that says the print is
// being cancelled ends that wait at once, on the notice the print showed
// from the start.
TEST_F(Printing, EscOnTheCancelsNoticeEndsItsWaitAtOnce)
{
    test::SlowPrintServer slow;
    slow.stallRequestsAfter(3000);
    slow.holdAnswersTo(0x0008, 3600 * 1000); // Cancel-Job
    const int lastJob = lastJobNumber();
    const QList<bool>& previewOpen = notePreviewAtEachMessage();
    NoticeWatch watch([](const QString& text) { return text.startsWith(QStringLiteral("Cancelling the print")); });
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(previewOpen.size(), 1) << t.messages().texts().join(u'|').toStdString();
    ASSERT_EQ(watch.escAtMs.size(), 1) << watch.texts.join(u'|').toStdString();
    EXPECT_LT(messageAtMs_[0] - watch.escAtMs[0], 500) << "Esc did not end the wait at once";
    EXPECT_EQ(watch.shownAtMs.size(), 1) << "one notice for the print and its cancel";
    // What follows depends on whether the document's connection still lived.
    EXPECT_TRUE(t.messages().shown[0].text.startsWith(QStringLiteral("The print system did not answer.\n")))
        << t.messages().last().toStdString();
    privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A document that stalled, then a print server that takes connections and
// never reads them (a hung host) until some seconds after the user was
// told, then answers again: each try of the cancel ends on its own silence,
// so a later one reaches it and the job is cancelled.
TEST_F(Printing, ACancelAfterAStallReachesThePrintServerOnceItAnswersAgainAfterHanging)
{
    test::SlowPrintServer slow;
    slow.cutRequestsAfter(3000, 1000);
    slow.hangAfterCut(14000);
    const int lastJob = lastJobNumber();
    reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
    dialog.cmdPrint_Click(1);
    ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
    EXPECT_EQ(t.messages().shown[0].text, QStringLiteral("The print system did not answer.\nNothing was printed, but the queue "
                                                         "of the printer vesk-a4 may hold an empty job until the program can "
                                                         "cancel it."));
    EXPECT_EQ(jobStatesAfter(lastJob), QList<int>{IPP_JSTATE_HELD}) << "the print server did not hang";
    EXPECT_TRUE(QTest::qWaitFor([&] { return jobStatesAfter(lastJob) == QList<int>{IPP_JSTATE_CANCELED}; }, 40000))
        << "job states: " << ::testing::PrintToString(jobStatesAfter(lastJob));
    EXPECT_TRUE(nothingPrintedAfter(lastJob));
}

// A print server at a network address, where what the host's kernel took
// of the document says nothing of what the print system read (it takes a
// document of this size whole at once), and on a local socket: the print
// system's own word says whether it has the document. One that reset the
// document's connection and answers is asked, and the job cancelled; one
// that then cannot be reached never may still print; one whose answer was
// lost, having taken it whole, prints.
TEST_F(Printing, ThePrintSystemsOwnWordSaysWhetherItTookTheDocumentOverTheNetworkAsOnItsSocket)
{
    using Over = test::SlowPrintServer::Over;
    struct Case {
        const char* what;
        std::function<void(test::SlowPrintServer&)> server;
        std::optional<QString> told; // none: printed
        QString noticeOnTheSocket;   // what the notice said meanwhile, on the local socket
    };
    const Case cases[] = {
        {"printed", [](test::SlowPrintServer&) {}, std::nullopt, {}},
        {"cut after 3,321 bytes", [](test::SlowPrintServer& s) { s.cutRequestsAfter(3321, 1000); },
         QStringLiteral("The print system did not answer.\nNothing was printed."), {}},
        {"cut after 3,321 bytes, then refusing",
         [](test::SlowPrintServer& s) {
             s.cutRequestsAfter(3321, 1000);
             s.awayAfterCut(3600 * 1000);
         },
         QStringLiteral("The print system did not answer.\nNothing was printed, but the queue of the printer vesk-a4 may hold "
                        "an empty job until the program can cancel it."),
         QStringLiteral("Cancelling the print on the printer vesk-a4: waiting for the print system to be reached, for 3 seconds.")},
        {"the document's answer lost", [](test::SlowPrintServer& s) { s.dropAnswersTo(0x0006); }, std::nullopt, {}}, // Send-Document
    };
    for (const Over over : {Over::LocalSocket, Over::Network}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(over == Over::Network ? "over the network, " : "on the local socket, ") + c.what);
            test::SlowPrintServer slow(over);
            c.server(slow);
            t.messages().shown.clear();
            const int lastJob = lastJobNumber();
            NoticeWatch watch;
            reports::PrintDialog dialog(t.ctx(), reports::printQA2Dialog());
            dialog.cmdPrint_Click(1);
            if (over == Over::LocalSocket && !c.noticeOnTheSocket.isEmpty()) {
                EXPECT_TRUE(watch.texts.contains(c.noticeOnTheSocket)) << watch.texts.join(u'|').toStdString();
            }
            if (!c.told) {
                EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().last().toStdString();
                EXPECT_EQ(oneJob().title, QStringLiteral("QA2 Buy Off"));
                before_ += 1;
                continue;
            }
            ASSERT_EQ(t.messages().shown.size(), 1) << t.messages().texts().join(u'|').toStdString();
            EXPECT_EQ(t.messages().shown[0].text, *c.told);
            privateCups().run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("vesk-a4")});
            EXPECT_TRUE(nothingPrintedAfter(lastJob));
        }
    }
}

} // namespace

namespace {

// Prints what the program would preview, on the default printer, as the
// print dialog's Print does.
class PrintInsteadOfPreview : public reporting::ReportOutput {
public:
    void preview(const reporting::Document& d, QWidget*) override { printer.print(d); }
    void print(const reporting::Document& d) override { printer.print(d); }
    std::optional<reporting::PrinterPaper> printerPaper() override { return printer.printerPaper(); }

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
    const auto upright = queueOrientation(QStringLiteral("4"));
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

// A queue whose default orientation is across turned the other way round
// (orientation-requested-default=5): an across page goes to it as its own
// across jobs do (5), an upright page as upright (3).
TEST_F(PickingListPrinting, AQueueThatTurnsAcrossTheOtherWayGetsAcrossPagesAsItsOwn)
{
    const auto upright = queueOrientation(QStringLiteral("5"));
    EXPECT_TRUE(reports::PrintPackingAdvice2(t.ctx(), nullptr, QStringLiteral("PA-1")));
    EXPECT_TRUE(reports::PrintPickingList(t.ctx(), nullptr, QStringLiteral("PA-1")));
    const test::PrivateCups::Job advice = nextJob();
    const test::PrivateCups::Job list = nextJob();
    EXPECT_TRUE(advice.options.contains(QStringLiteral("orientation-requested=3"))) << advice.options.toStdString();
    EXPECT_TRUE(list.options.contains(QStringLiteral("orientation-requested=5"))) << list.options.toStdString();
    for (const QSizeF& page : test::pdfPageSizes(list.document))
        EXPECT_TRUE(sameSize(page, kA4Across));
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

namespace {

// Whether a process runs: it exists and has not ended (a zombie has).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line.at(state) != 'Z' && line.at(state) != 'X';
}

// The process named `name` among the children of process `parent`; 0 when
// none.
qint64 childNamed(qint64 parent, const QByteArray& name)
{
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!entry.toLongLong() || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (open > 0 && close > open && line.mid(open + 1, close - open - 1) == name && rest.size() > 1
            && rest.at(1).toLongLong() == parent)
            return entry.toLongLong();
    }
    return 0;
}

// A print test ended from outside, as a test run ends one at its timeout
// (SIGKILL): its print system ends with it, not left running.
TEST(PrintingTestProgram, ItsPrintSystemEndsWithItHoweverItEnds)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=hold")});
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += child.readAllStandardOutput()).contains("ready\n"); }, 60000))
        << said.toStdString() << child.readAllStandardError().toStdString();
    const qint64 daemon = childNamed(child.processId(), "cupsd");
    ASSERT_GT(daemon, 0) << "no print system under the test program";
    // Its folder (cupsd -f -c FOLDER/cupsd.conf ...), which nothing removes
    // once the test program is killed.
    QFile arguments(QStringLiteral("/proc/%1/cmdline").arg(daemon));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QString folder = QFileInfo(QString::fromLocal8Bit(arguments.readAll().split('\0').value(3))).path();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    EXPECT_TRUE(child.waitForFinished(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(daemon); }, 15000)) << "cupsd " << daemon << " outlived its test program";
    if (folder.startsWith(QDir::tempPath() + QStringLiteral("/vesk-cups-")))
        QDir(folder).removeRecursively();
}

// The program ends while it cancels a job whose document stalled (it quits
// in the wait for the cancel, its event loops ended from outside): the
// cancel goes on, before anything it uses goes, for a few seconds at most.
// A print system that confirms the cancel within them has the job
// cancelled; one that does not, or is away meanwhile (the program tries to
// reach it again), is given up. Nothing of the program runs on after it
// (under AddressSanitizer, nothing is reported).
TEST(PrintingTestProgram, ACancelUnderWayAsTheProgramEndsIsFinishedOrGivenUpWithinSeconds)
{
    constexpr int kGrace = widgets::OutsideWait::kEndingGraceMs;
    // The document stalled after its first 3,000 bytes: where its connection
    // still lives as the program quits, the print system may yet take the
    // rest; once the program closed it, or the print server cut it, never.
    const QString mayPrint = QStringLiteral("told: The print system did not confirm that the print was cancelled.|It may still print "
                                            "the job: see the queue of the printer vesk-a4.\n");
    const QString emptyJob = QStringLiteral("told: The print was cancelled.|Nothing was printed, but the queue of the printer "
                                            "vesk-a4 may hold an empty job until the program can cancel it.\n");
    struct Case {
        QString child;
        bool cancelled; // the print system confirms the cancel within the time given
        bool cut;       // the print server cut the document's connection
    };
    const Case cases[] = {
        {QStringLiteral("exit-while-cancelling=1000"), true, false},
        {QStringLiteral("exit-while-cancelling=3600000"), false, false},
        {QStringLiteral("exit-while-cancelling-away"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child.toStdString());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=") + c.child});
        const bool finished = child.waitForFinished(60000);
        if (!finished) {
            child.kill();
            child.waitForFinished(5000);
        }
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        ASSERT_TRUE(finished) << "still running a minute on: " << out.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Sanitizer")) || err.contains(QStringLiteral("runtime error"))) << err.toStdString();
        EXPECT_TRUE(out.contains(emptyJob) || (!c.cut && out.contains(mayPrint))) << out.toStdString();
        const QRegularExpressionMatch ended = QRegularExpression(QStringLiteral("ended after (-?\\d+) ms")).match(out);
        ASSERT_TRUE(ended.hasMatch()) << out.toStdString();
        const qint64 endedMs = ended.captured(1).toLongLong();
        EXPECT_GE(endedMs, 0) << "the program did not quit in the wait for the cancel";
        EXPECT_LT(endedMs, kGrace + 2500) << "the cancel held the program's end";
        if (c.cancelled)
            EXPECT_TRUE(out.contains(QStringLiteral("job states: 7\n"))) << "the cancel was not finished: " << out.toStdString();
        else
            EXPECT_GE(endedMs, kGrace - 100) << "the cancel was not given its time";
    }
}

} // namespace

namespace {

// A print started from a terminal (the terminal of its session, which no
// one types into) on a print server that asks for a password: the program
// asks for none there and reads nothing from it; it says at once that the
// print system asks for a password, which it does not give, and ends.
TEST(PrintingTestProgram, APasswordThePrintSystemAsksForIsNeverAskedOnTheTerminal)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    const auto closeTerminal = qScopeGuard([terminal] { ::close(terminal); });
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const QByteArray side = ::ptsname(terminal);
    QProcess child;
    // Its own session, whose controlling terminal is the test's.
    child.setChildProcessModifier([side] {
        ::setsid();
        const int fd = ::open(side.constData(), O_RDWR);
        if (fd < 0 || ::ioctl(fd, TIOCSCTTY, 0) != 0)
            ::_exit(3);
    });
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=print-asked-for-password")});
    // What it writes there is read as it comes: a terminal loses it once
    // its last user has gone.
    QByteArray written;
    const auto readTerminal = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            written.append(buffer, n);
    };
    bool ended = false;
    while (!ended && took.elapsed() < 30000) {
        ended = child.waitForFinished(100);
        readTerminal();
    }
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    // libcups's own way writes its prompt on the standard output, and reads
    // the terminal.
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_TRUE(ended) << "still running after 30 s: " << out.toStdString();
    EXPECT_LT(took.elapsed(), 15000) << "waited for silence";
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(written.isEmpty()) << written.toStdString();
    EXPECT_TRUE(out.contains("told: The print system asks for a password to name its default printer, which the program does "
                             "not give.|Nothing was printed.\n"))
        << out.toStdString();
}

} // namespace

namespace {

// What the notice counts as taken by the print system leaves out the bytes
// that libcups still holds in its own write buffer (a piece smaller than
// that buffer waits there) and those in the socket that the other side has
// not read yet, and counts those it read of a piece that it read in part;
// once the other side has closed the connection, leaving bytes unread, the
// socket's empty queue is no news of what it took.
TEST(PrintSystemConnection, BytesStillOnThisSideAreNotCountedAsTaken)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("peer.sock")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    http_t* http = httpConnect2(path.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_NE(http, nullptr);
    int peer = ::accept(listener, nullptr, nullptr);
    const auto close = qScopeGuard([&] {
        httpClose(http);
        if (peer >= 0)
            ::close(peer);
        ::close(listener);
    });
    ASSERT_GE(peer, 0);
    using reporting::print_system::bytesTaken;

    const QByteArray piece(1000, 'x');
    ASSERT_EQ(httpWrite2(http, piece.constData(), static_cast<size_t>(piece.size())), piece.size());
    ASSERT_EQ(httpGetPending(http), static_cast<size_t>(piece.size())) << "libcups holds a small piece";
    EXPECT_EQ(bytesTaken(http, piece.size()), 0) << "in libcups's buffer";
    ASSERT_EQ(httpFlushWrite(http), piece.size());
    EXPECT_EQ(bytesTaken(http, piece.size()), 0) << "in the socket, unread";
    QByteArray read(piece.size(), '\0');
    qsizetype got = 0;
    while (got < 300) {
        const ssize_t n = ::recv(peer, read.data() + got, static_cast<size_t>(300 - got), 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(bytesTaken(http, piece.size()), 300) << "read in part by the other side";
    while (got < read.size()) {
        const ssize_t n = ::recv(peer, read.data() + got, static_cast<size_t>(read.size() - got), 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(bytesTaken(http, piece.size()), piece.size()) << "read by the other side";
    ASSERT_EQ(httpWrite2(http, piece.constData(), static_cast<size_t>(piece.size())), piece.size());
    ASSERT_EQ(httpFlushWrite(http), piece.size());
    ::close(peer);
    peer = -1;
    EXPECT_EQ(bytesTaken(http, 2 * piece.size()), std::nullopt) << "closed with the second piece unread";
}

} // namespace

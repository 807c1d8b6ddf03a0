// Printing by real keys on a real window manager. The preview: Ctrl+P opens
// the print dialog, and so does the print button, which Tab reaches and
// Enter presses. (What the print dialog then prints is the printing tests'.)
#include "desktop/keyboard.h"
#include "desktop/virtual_desktop.h"
#include "platform/errors.h"
#include "platform/reporting/output.h"
#include "platform/widgets/outside_wait.h"
#include "printing/private_cups.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace vesk;

namespace {

// A modal window whose Print waits, as a print dialog's does, shown and
// active on the desktop.
bool showAsAPrintDialog(QDialog& window)
{
    window.setWindowTitle(QStringLiteral("Print"));
    window.resize(400, 200);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&] { return window.isActiveWindow(); }, 10000);
}

TEST(PreviewKeys, CtrlPAndThePrintButtonOpenThePrintDialog)
{
    // A print system to print on: without one the preview says so, and
    // opens no print dialog.
    test::PrivateCups cups;
    cups.addPrinter(QStringLiteral("vesk-a4"), QStringLiteral("A4"), true);
    reporting::Document doc;
    doc.title = QStringLiteral("Sample");
    doc.pages << reporting::Page{} << reporting::Page{};
    test::RecordingMessages messages;
    test::Keyboard keys(test::desktop().display());
    // Each print dialog that takes the keyboard is counted and left by Escape.
    int dialogs = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!ask || !ask->isActiveWindow() || ask->property("counted").toBool())
            return;
        ask->setProperty("counted", true);
        ++dialogs;
        QTimer::singleShot(200, [&] { keys.press(test::Keyboard::Escape); });
    });
    watch.start();
    QStringList tabs;
    QTimer::singleShot(0, [&] {
        QWidget* preview = nullptr;
        const auto close = qScopeGuard([&] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return (preview = QApplication::activeModalWidget()) && preview->isActiveWindow(); }, 10000));
        const auto backToPreview = [&] {
            return QApplication::activeModalWidget() == preview && preview->isActiveWindow();
        };
        keys.press('p', test::Keyboard::Control);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs == 1 && backToPreview(); }, 10000)) << "Ctrl+P";
        for (int tab = 0; tab < 12 && !tabs.contains(QStringLiteral("Print")); ++tab) {
            keys.press(test::Keyboard::Tab);
            QTest::qWait(50);
            tabs << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString());
        }
        keys.press(test::Keyboard::Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs == 2 && backToPreview(); }, 10000)) << "Enter on the print button";
    });
    reporting::QtReportOutput(messages).preview(doc, nullptr);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(tabs.contains(QStringLiteral("Print"))) << tabs.join(u',').toStdString();
}

// A print system that takes the connection and never answers: within two
// seconds a notice that says what the program waits for takes the keyboard;
// Esc on it ends the wait at once, the user is told, and the keyboard is back
// in the field it was in.
TEST(PreviewKeys, TheNoticeOfAWaitForThePrintSystemTakesEscAndGivesTheKeyboardBack)
{
    test::OtherPrintServer hung(true);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Scan"));
    auto* field = new QLineEdit(&window);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow() && QApplication::focusWidget() == field; }, 10000));

    reporting::Document doc;
    doc.title = QStringLiteral("Sample");
    doc.pages << reporting::Page{};
    test::RecordingMessages messages;
    test::Keyboard keys(test::desktop().display());
    QElapsedTimer clock;
    qint64 noticeAt = -1;
    QString said;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* notice = QApplication::activeWindow();
        if (noticeAt >= 0 || !notice || notice->objectName() != QStringLiteral("outsideWait"))
            return;
        noticeAt = clock.elapsed();
        if (auto* text = notice->findChild<QLabel*>())
            said = text->text();
        keys.press(test::Keyboard::Escape);
    });
    watch.start();
    clock.start();
    QString told;
    try {
        // As every print does: the printer's paper first, then the pages.
        reporting::QtReportOutput output(messages);
        output.printerPaper();
        output.print(doc);
    } catch (const VeskError& e) {
        told = e.text();
    }
    const qint64 ended = clock.elapsed();
    watch.stop();
    EXPECT_GE(noticeAt, 0) << "no notice took the keyboard";
    EXPECT_LT(noticeAt, 2000);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Waiting for the print system"))) << said.toStdString();
    EXPECT_LT(ended - noticeAt, 1500) << "Esc did not end the wait at once";
    EXPECT_EQ(told, QStringLiteral("The print was cancelled.\nNothing was printed."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow() && QApplication::focusWidget() == field; }, 5000))
        << "the keyboard is not back in the field";
}

// The notice's own close button (the window manager's frame) and Alt+F4 act
// as its Cancel, over a modal dialog whose Print waits, as a print dialog's
// does: the wait ends at once and the user is told that the print was
// cancelled.
TEST(PreviewKeys, TheNoticesCloseButtonAndAltF4CancelTheWait)
{
    test::OtherPrintServer hung(true);
    test::Keyboard keys(test::desktop().display());
    for (const bool altF4 : {true, false}) {
        SCOPED_TRACE(altF4 ? "Alt+F4" : "close button");
        QDialog window;
        ASSERT_TRUE(showAsAPrintDialog(window));

        test::RecordingMessages messages;
        QElapsedTimer clock;
        qint64 closedAt = -1;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* notice = QApplication::activeWindow();
            if (closedAt >= 0 || !notice || notice->objectName() != QStringLiteral("outsideWait"))
                return;
            closedAt = clock.elapsed();
            if (altF4)
                keys.press(test::Keyboard::F4, test::Keyboard::Alt);
            else
                test::desktop().closeWindow(notice->winId());
        });
        watch.start();
        QString told;
        QTimer::singleShot(500, &window, [&] {
            clock.start();
            try {
                reporting::QtReportOutput(messages).printerPaperForPrint();
            } catch (const VeskError& e) {
                told = e.text();
            }
            window.accept();
        });
        window.exec();
        const qint64 ended = clock.elapsed();
        watch.stop();
        EXPECT_GE(closedAt, 0) << "no notice took the keyboard";
        EXPECT_LT(ended - closedAt, 1500) << "closing the notice did not end the wait at once";
        EXPECT_EQ(told, QStringLiteral("The print was cancelled.\nNothing was printed."));
    }
}

// The waits of one print, as they follow each other under a real window
// manager: once the wait for the print has ended (on silence, or on Esc),
// the wait for its cancel shows on the same notice, which keeps the
// keyboard; Esc there, or a click on its Cancel, ends that wait at once.
TEST(PreviewKeys, TheNoticeOfACancelTakesEscAndAClickOnCancelAtOnce)
{
    using widgets::OutsideWait;
    test::Keyboard keys(test::desktop().display());
    struct Case {
        const char* what;
        bool silentFirst; // the wait for the print ends on silence, else on Esc
        bool click;       // the cancel's wait is ended by a click on Cancel, else by Esc
    };
    const Case cases[] = {
        {"silence, then Esc", true, false},
        {"Esc, then a click on Cancel", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog window;
        ASSERT_TRUE(showAsAPrintDialog(window));

        // The print system says nothing more of the print; once the window
        // gave up, it keeps answering the cancel without an end.
        auto release = std::make_shared<std::atomic<bool>>(false);
        const auto work = [release, silentFirst = c.silentFirst](OutsideWait::Progress& p) {
            while (!*release && !p.timeUp()) {
                if (p.abandoned())
                    p.heard();
                else if (silentFirst)
                    p.quietSinceLastByte();
                else
                    p.activity();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        QElapsedTimer clock;
        int stage = 0; // 0: the print's wait, 1: its cancel's
        qint64 stageAt = 0;
        qint64 actedAt = -1;
        WId notices[2] = {0, 0};
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* notice = QApplication::activeWindow();
            if (!notice || notice->objectName() != u"outsideWait" || !clock.isValid())
                return;
            notices[stage] = notice->winId();
            if (stage == 0 && !c.silentFirst && actedAt < 0 && clock.elapsed() > 1500) {
                actedAt = clock.elapsed();
                keys.press(test::Keyboard::Escape);
            } else if (stage == 1 && actedAt < 0 && clock.elapsed() - stageAt > 500) {
                actedAt = clock.elapsed();
                if (c.click) {
                    auto* cancel = notice->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
                    keys.click(cancel->mapToGlobal(cancel->rect().center()));
                } else {
                    keys.press(test::Keyboard::Escape);
                }
            }
        });
        watch.start();
        OutsideWait::End ends[2] = {OutsideWait::End::Done, OutsideWait::End::Done};
        qint64 endedAt = -1;
        QTimer::singleShot(300, &window, [&] {
            clock.start();
            OutsideWait wait(QStringLiteral("Print system"), work);
            ends[0] = wait.wait(QStringLiteral("Waiting for the printer vesk-a4"));
            stage = 1;
            stageAt = clock.elapsed();
            actedAt = -1;
            ends[1] = wait.wait(QStringLiteral("Cancelling the print on the printer vesk-a4"));
            endedAt = clock.elapsed();
            *release = true;
            window.accept();
        });
        window.exec();
        watch.stop();
        EXPECT_EQ(ends[0], c.silentFirst ? OutsideWait::End::Silent : OutsideWait::End::Cancelled);
        EXPECT_EQ(ends[1], OutsideWait::End::Cancelled);
        ASSERT_GE(actedAt, 0) << "the notice did not keep the keyboard for the cancel's wait";
        EXPECT_LT(endedAt - actedAt, 1500) << "the cancel's wait did not end at once";
        EXPECT_EQ(notices[0], notices[1]) << "a notice of its own for the cancel";
    }
}

} // namespace

// The preview prints by real keys on a real window manager: Ctrl+P opens
// the print dialog, and so does the print button, which Tab reaches and
// Enter presses. (What the print dialog then prints is the printing tests'.)
#include "desktop/keyboard.h"
#include "desktop/virtual_desktop.h"
#include "platform/reporting/output.h"
#include "printing/private_cups.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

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

} // namespace

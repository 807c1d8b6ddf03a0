// The notice of a wait for the print system shows its whole text on the
// screen, whatever the printer's name; looked at through the X server.

#include "desktop/virtual_desktop.h"
#include "desktop/whole_text_check.h"
#include "platform/widgets/outside_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vesk;

namespace {

// What keeps the notice from showing its whole text as it should; empty
// when it does. A notice keeps its usual width for a name that fits it,
// widens for one that does not, and breaks a word only once it is as wide as
// the screen.
QString fault(const QWidget* notice, const QLabel* text)
{
    if (const QString cut = test::whatIsCut(text); !cut.isEmpty())
        return QStringLiteral("cut: ") + cut;
    const QRect screen = test::desktop().workArea();
    const QRect frame = test::desktop().placementOf(notice->winId()).frame;
    if (!screen.contains(frame))
        return QStringLiteral("its frame %1 x %2 at %3, %4 is not within the screen")
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.x())
            .arg(frame.y());
    const int word = test::widestWord(text);
    if (word <= 360 && text->contentsRect().width() != 360)
        return QStringLiteral("%1 px wide for a text whose words fit 360 px").arg(text->contentsRect().width());
    if (word <= screen.width() - (frame.width() - text->contentsRect().width())) {
        if (const QString broken = test::brokenWord(text); !broken.isEmpty())
            return broken + QStringLiteral(", in a notice %1 px wide").arg(frame.width());
    } else if (frame.width() != screen.width()) {
        return QStringLiteral("a word broken in a notice %1 px wide").arg(frame.width());
    }
    return {};
}

} // namespace

TEST(WaitNotice, ShowsItsWholeTextWhateverThePrintersName)
{
    struct Case {
        const char* what;
        QString printer;
    };
    const Case cases[] = {
        {"a queue named as usual", QStringLiteral("vesk-a4")},
        {"a name of 60 characters", test::nameWithoutBreak(60)},
        {"a name of 255 characters", test::nameWithoutBreak(255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> release{false};
        widgets::OutsideWait wait(QStringLiteral("QEL VESK"), [&release](widgets::OutsideWait::Progress& progress) {
            while (!release) {
                progress.activity();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // Looked at until the notice shows as it should (the window manager
        // takes its size in its own time), or for 20 s.
        QString seen = QStringLiteral("no notice showed");
        QElapsedTimer clock;
        clock.start();
        QTimer look;
        look.setInterval(100);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == u"outsideWait" && w->isVisible())
                    seen = fault(w, w->findChild<QLabel*>(QStringLiteral("waitText")));
            }
            if (seen.isEmpty() || clock.elapsed() > 20000)
                release = true;
        });
        look.start();
        EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the printer ") + c.printer), widgets::OutsideWait::End::Done);
        look.stop();
        EXPECT_EQ(seen, QString());
    }
}

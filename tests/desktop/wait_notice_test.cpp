// The notice of a wait for the print system shows its whole text on the
// screen, whatever the printer's name; looked at through the X server.

#include "desktop/virtual_desktop.h"
#include "desktop/whole_text_check.h"
#include "platform/widgets/outside_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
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

// Run on each screen size the program is made for, and again with edges of
// the screen reserved: the work area holds the notice.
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
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> release{false};
        widgets::OutsideWait wait(QStringLiteral("QEL VESK"), [&release](widgets::OutsideWait::Progress& progress) {
            while (!release) {
                progress.activity();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // Judged once the notice has come to rest on the screen, or after
        // 20 s: the window manager frames, sizes and places it in its own
        // time, and on the way it can show whole and then not.
        QString seen = QStringLiteral("no notice showed");
        std::optional<test::RestWatch> rest;
        QElapsedTimer clock;
        clock.start();
        QTimer look;
        look.setInterval(50);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (release)
                return;
            const bool late = clock.elapsed() > 20000;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"outsideWait" || !w->isVisible())
                    continue;
                if (!rest)
                    rest.emplace(w->winId());
                const bool atRest = rest->atRest();
                if (atRest || late) {
                    seen = fault(w, w->findChild<QLabel*>(QStringLiteral("waitText")));
                    if (!atRest)
                        seen += QStringLiteral(" (the notice did not come to rest)");
                    release = true;
                }
            }
            release = release || late;
        });
        look.start();
        EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the printer ") + c.printer), widgets::OutsideWait::End::Done);
        look.stop();
        EXPECT_EQ(seen, QString());
    };
    for (const Case& c : cases)
        check(c);

    SCOPED_TRACE("edges of the screen reserved");
    const auto restore = qScopeGuard([] {
        EXPECT_TRUE(test::reserveEdgesForTheProgram({})) << "the work area did not change back";
    });
    ASSERT_TRUE(test::reserveEdgesForTheProgram(QMargins(40, 25, 10, 30))) << "the work area did not change";
    for (const Case& c : cases)
        check(c);
}

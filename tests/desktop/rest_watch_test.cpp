// The watch that the notice tests wait on before they judge a window's
// place: it must not call a window at rest while the window still moves,
// and must once it stops.

#include "desktop/virtual_desktop.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vesk;
using test::desktop;

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Moves the window and returns once the window manager has put it there;
// false when it does not in time.
bool moveTo(QWidget& window, const QRect& r)
{
    window.setGeometry(r);
    return QTest::qWaitFor([&] { return desktop().catchUp() && desktop().placementOf(window.winId()).window == r; });
}

} // namespace

TEST(RestWatch, TellsRestOnlyOnceAWindowHasStoppedMoving)
{
    constexpr int restMs = 400;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Moving"));
    const QRect start(100, 80, 300, 200);
    window.setGeometry(start);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop().catchUp() && !desktop().placementOf(window.winId()).frame.isEmpty(); }))
        << "the window manager did not frame the window";
    ASSERT_TRUE(moveTo(window, start));

    test::RestWatch watch(window.winId(), restMs);

    // Two looks that agree, a rest apart, are not enough: the window may
    // have gone and come back between them.
    EXPECT_FALSE(watch.atRest()) << "at rest at its first look";
    QElapsedTimer sinceFirstLook;
    sinceFirstLook.start();
    ASSERT_TRUE(moveTo(window, start.translated(200, 150)));
    ASSERT_TRUE(moveTo(window, start));
    QTest::qWait(qMax(0, int(restMs + 100 - sinceFirstLook.elapsed())));
    EXPECT_FALSE(watch.atRest()) << "at rest after two looks";

    // Moved and resized every 100 ms for a second, with at least four looks
    // between moves. However late the looks come on a busy machine, one that
    // calls the window at rest comes a whole rest after the last move.
    QStringList early;
    QRect last;
    for (int i = 1; i <= 10; ++i) {
        last = QRect(start.topLeft() + QPoint(17 * i, 11 * i), start.size() + QSize(9 * i, 7 * i));
        window.setGeometry(last);
        QElapsedTimer sinceMove;
        sinceMove.start();
        for (int look = 0; look < 4 || sinceMove.elapsed() < 100; ++look) {
            if (watch.atRest() && sinceMove.elapsed() < restMs)
                early << QStringLiteral("look %1 after move %2, %3 ms after it").arg(look).arg(i).arg(sinceMove.elapsed());
            QTest::qWait(10);
        }
    }
    EXPECT_EQ(early, QStringList()) << "at rest while the window moved";

    // Once it stops, at rest in good time, where it was moved last.
    QElapsedTimer sinceStop;
    sinceStop.start();
    bool rested = false;
    while (!(rested = watch.atRest()) && sinceStop.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(rested) << "not at rest 10 s after the window stopped";
    const test::VirtualDesktop::Placement placed = desktop().placementOf(window.winId());
    EXPECT_EQ(text(placed.window), text(last)) << "at rest before the window stood where it was moved last";
}

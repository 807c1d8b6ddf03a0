// The wait for work done outside the program, on its own: how the window
// gives up and what the work then learns, a wait ended from outside, and
// what the wait leaves alone.
#include "platform/widgets/outside_wait.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace vesk;
using widgets::OutsideWait;

namespace {

// Work that keeps talking (never silent) until the window gives up or
// `done` is set; then `then` runs on its thread.
OutsideWait::Work busyUntil(std::shared_ptr<std::atomic<bool>> done, std::function<void(OutsideWait::Progress&)> then = {})
{
    return [done = std::move(done), then = std::move(then)](OutsideWait::Progress& progress) {
        while (!progress.abandoned() && !*done) {
            progress.activity();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (then)
            then(progress);
    };
}

// Esc on the notice as soon as it shows.
void escOnTheNotice(QTimer& timer)
{
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"outsideWait" && w->isVisible())
                QTest::keyClick(w, Qt::Key_Escape);
        }
    });
    timer.start();
}

// A work that comes to its step that cannot be taken back (a job handed
// over) only after the user cancelled the wait: the step is refused, and the
// window learns of no step taken.
TEST(OutsideWait, AStepAfterTheWindowGaveUpIsRefused)
{
    struct Seen {
        std::atomic<bool> tried{false};
        std::atomic<bool> allowed{true};
    };
    auto seen = std::make_shared<Seen>();
    QTimer esc;
    escOnTheNotice(esc);
    OutsideWait wait(QStringLiteral("Test"), busyUntil(std::make_shared<std::atomic<bool>>(false), [seen](OutsideWait::Progress& p) {
                         seen->allowed = p.commit();
                         seen->tried = true;
                     }));
    EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the test")), OutsideWait::End::Cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->tried.load(); }, 10000));
    EXPECT_FALSE(seen->allowed) << "a step taken after the user was told nothing was done";
    EXPECT_FALSE(wait.committed());
}

// The work reads a count of what has gone lower than before (the socket's
// own count of what it still holds can run ahead of its bytes): the
// notice's count never goes back.
TEST(OutsideWait, TheNoticesCountOfWhatWentNeverGoesBack)
{
    OutsideWait wait(QStringLiteral("Test"), [](OutsideWait::Progress& p) {
        // Past the notice's first second, and never a second silent.
        const std::pair<qint64, int> counts[] = {{40, 1300}, {20, 400}, {30, 400}, {60, 400}};
        for (const auto& [kb, thenMs] : counts) {
            p.sending(kb * 1024, 100 * 1024);
            std::this_thread::sleep_for(std::chrono::milliseconds(thenMs));
        }
    });
    QList<int> shown;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        static const QRegularExpression count(QStringLiteral(": (\\d+) of 100 kB sent\\.$"));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != u"outsideWait" || !w->isVisible())
                continue;
            if (const auto m = count.match(w->findChild<QLabel*>(QStringLiteral("waitText"))->text()); m.hasMatch())
                shown << m.captured(1).toInt();
        }
    });
    look.start();
    EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the test")), OutsideWait::End::Done);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.first(), 40);
    EXPECT_EQ(shown.last(), 60);
}

// The program quits during a wait (its event loops ended from outside): the
// wait ends as cancelled, decided as it ends: the work learns that the
// window gave up while the wait is still there.
TEST(OutsideWait, AWaitWhoseEventLoopIsEndedFromOutsideEndsAsCancelled)
{
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    std::optional<OutsideWait::End> ended;
    bool learned = false;
    QTimer::singleShot(0, [&] {
        OutsideWait wait(QStringLiteral("Test"), busyUntil(std::make_shared<std::atomic<bool>>(false),
                                                           [abandoned](OutsideWait::Progress& p) { *abandoned = p.abandoned(); }));
        QTimer::singleShot(OutsideWait::kNoticeAfterMs, [] { QCoreApplication::quit(); });
        ended = wait.wait(QStringLiteral("Waiting for the test"));
        learned = QTest::qWaitFor([&] { return abandoned->load(); }, 5000);
    });
    QCoreApplication::exec();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, OutsideWait::End::Cancelled);
    EXPECT_TRUE(learned) << "the wait ended undecided";
}

// What is typed or clicked is held back during a wait, but menus and tool
// tips close as they always do: none stays over the notice.
TEST(OutsideWait, MenusAndToolTipsCloseDuringAWait)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    QToolTip::showText(window.mapToGlobal(QPoint(50, 50)), QStringLiteral("Tip"), &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible() && QToolTip::isVisible(); }, 5000));

    auto done = std::make_shared<std::atomic<bool>>(false);
    bool closed = false;
    QTimer::singleShot(500, [&] {
        menu.close();
        QToolTip::hideText();
        closed = QTest::qWaitFor([&] { return !menu.isVisible() && !QToolTip::isVisible(); }, 5000);
        *done = true;
    });
    OutsideWait wait(QStringLiteral("Test"), busyUntil(done));
    EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the test")), OutsideWait::End::Done);
    EXPECT_TRUE(closed) << "menu " << menu.isVisible() << ", tool tip " << QToolTip::isVisible();
}

// The work's silence is one clock, counted from its last byte: after the
// window gave up on it, a further wait for the work (to undo what it
// committed) goes on in the same silence, never in a silence of its own. A
// request the other side took meanwhile is no word from it; the undo's
// answer is awaited kUndoAfterSilenceMs past the silence, unless a try the
// work made after the window gave up missed the other side: nothing is
// awaited then, and the wait ends at once. A try made before, that missed
// after, ends nothing early.
TEST(OutsideWait, TheWaitForTheUndoEndsPastTheSilenceOrAtOnceWhereNothingIsAwaited)
{
    struct Case {
        const char* what;
        bool triedAfterGivingUp;
        qint64 endsAfterMs;
    };
    const Case cases[] = {
        {"a try made before the window gave up misses, the next one's request is taken", false,
         OutsideWait::kSilenceMs + OutsideWait::kUndoAfterSilenceMs},
        {"a try made after the window gave up misses", true, OutsideWait::kSilenceMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        const qint64 start = OutsideWait::nowMs();
        OutsideWait wait(QStringLiteral("Test"), [stop, after = c.triedAfterGivingUp](OutsideWait::Progress& p) {
            const auto silentUntil = [&](const std::function<bool()>& over) {
                while (!over() && !*stop && !p.timeUp()) {
                    p.quietSinceLastByte();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            };
            p.trying();
            silentUntil([&] { return p.abandoned(); });
            if (after)
                p.trying();
            p.missed();
            if (!after) {
                // The next try, a moment later, as a try again comes.
                silentUntil([until = OutsideWait::nowMs() + 500] { return OutsideWait::nowMs() >= until; });
                p.trying();
                p.activity();
            }
            silentUntil([] { return false; });
        });
        EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the test")), OutsideWait::End::Silent);
        EXPECT_GE(OutsideWait::nowMs() - start, OutsideWait::kSilenceMs);
        EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the undo")), OutsideWait::End::Silent);
        const qint64 ended = OutsideWait::nowMs() - start;
        *stop = true;
        EXPECT_GE(ended, c.endsAfterMs) << "ended early";
        EXPECT_LT(ended, c.endsAfterMs + 1500) << "a silence of its own";
    }
}

} // namespace

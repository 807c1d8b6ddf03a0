#include "platform/widgets/held_close.h"
#include "platform/widgets/messages.h"
#include "support/mdi_desk.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

// What a handler of the test window does, step by step.
enum class Step {
    Message,     // shows a message box and waits for its answer
    OwnLoop,     // waits in an event loop of its own, nothing modal shown
    CloseItself, // closes its own window
    HideItself,  // puts its own window (in the MDI area its sub-window) away, loaded
};

// A work window with a Close button and one button whose handler runs its
// steps, telling after each step whether its window is still there.
class Work : public QWidget {
public:
    explicit Work(widgets::Messages& messages, QList<Step> steps, QStringList& seen, bool deleteOnClose = true)
    {
        setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        auto* layout = new QVBoxLayout(this);
        act = new QPushButton(QStringLiteral("Act"), this);
        cmdClose = new QPushButton(QStringLiteral("Close"), this);
        layout->addWidget(act);
        layout->addWidget(cmdClose);
        connect(cmdClose, &QPushButton::clicked, this, [this] { closeWindow(); });
        connect(act, &QPushButton::clicked, this, [this, &messages, steps, &seen] {
            QPointer<Work> self(this);
            for (const Step s : steps) {
                switch (s) {
                case Step::Message:
                    messages.info(QStringLiteral("Std Qty not set. Please set the Std Qty first."));
                    break;
                case Step::OwnLoop: {
                    QEventLoop wait;
                    QTimer::singleShot(100, &wait, &QEventLoop::quit);
                    wait.exec();
                    break;
                }
                case Step::CloseItself:
                    closeWindow();
                    break;
                case Step::HideItself:
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                        sub->hide();
                    else
                        hide();
                    break;
                }
                seen << (self ? QStringLiteral("there") : QStringLiteral("gone"));
                if (!self)
                    return;
            }
        });
    }

    void closeWindow()
    {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    }

    QPushButton* act;
    QPushButton* cmdClose;
    int* closeEvents = nullptr; // counted outside: the window may be gone

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (closeEvents)
            ++*closeEvents;
        QWidget::closeEvent(e);
    }
};

// Presses a button as a screen reader does.
void pressThroughAccessibility(QPushButton* button)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Runs the test's event loop until `done` holds, at most `ms`.
bool runUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace

// A close pressed while a handler of the window waits on its message is held
// until that handler has returned, whatever the handler does after the
// answer: a second message, a wait in an event loop of its own (no modal
// box), closing the window itself (then it is not closed twice) or putting it
// away (then it is left so), on its own and in the MDI area. Pressed on the
// window's own Close button through the accessibility interface, and in the
// MDI area also by the sub-window's own close.
TEST(HeldClose, AWindowIsClosedOnlyOnceTheHandlerThatWaitsOnItsMessageHasReturned)
{
    struct Case {
        const char* name;
        bool mdi;
        bool deleteOnClose;
        QList<Step> steps;
        QStringList seen; // by the handler, after each step
        int closeEvents = 1;
    };
    const QString there = QStringLiteral("there");
    const Case cases[] = {
        {"own window", false, true, {Step::Message}, {there}},
        {"MDI sub-window", true, true, {Step::Message}, {there}},
        {"two messages", false, true, {Step::Message, Step::Message}, {there, there}},
        {"a wait of its own after the message", false, true, {Step::Message, Step::OwnLoop}, {there, there}},
        {"MDI, a wait of its own after the message", true, true, {Step::Message, Step::OwnLoop}, {there, there}},
        {"the handler closes its window", false, true, {Step::Message, Step::CloseItself}, {there, there}},
        {"MDI, the handler closes its window", true, true, {Step::Message, Step::CloseItself}, {there, there}},
        {"the handler puts its window away", false, false, {Step::Message, Step::HideItself}, {there, there}, 0},
        {"MDI, the handler puts its window away", true, false, {Step::Message, Step::HideItself}, {there, there}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::QtMessages messages(QStringLiteral("QEL VESK"));
        QStringList seen;
        test::MdiDesk desk;
        QPointer<Work> work = new Work(messages, c.steps, seen, c.deleteOnClose);
        const auto unload = qScopeGuard([&] { delete work.data(); });
        QPointer<QMdiSubWindow> sub;
        if (c.mdi) {
            desk.open(work);
            sub = qobject_cast<QMdiSubWindow*>(work->parentWidget());
            ASSERT_TRUE(sub);
            sub->setAttribute(Qt::WA_DeleteOnClose, c.deleteOnClose);
        } else {
            work->show();
            QApplication::setActiveWindow(work);
        }
        int closeEvents = 0;
        work->closeEvents = &closeEvents;

        // Every message that stands: the first one gets the close pressed
        // under it and is answered once the press has landed; the window must
        // be there while each one stands.
        int messagesSeen = 0, clicks = 0;
        bool pressed = false, thereUnderMessage = true;
        QObject::connect(work->cmdClose, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!pressed) {
                pressed = true;
                pressThroughAccessibility(work->cmdClose);
                if (sub)
                    sub->close();
                return;
            }
            if (messagesSeen == 0 && clicks == 0 && work)
                return; // the press lands shortly
            thereUnderMessage = thereUnderMessage && work && work->isVisible() && widgets::heldCloses() > 0;
            ++messagesSeen;
            box->accept();
        });
        poll.start(10);
        QTimer::singleShot(0, work->act, &QPushButton::click);
        ASSERT_TRUE(runUntil([&] { return seen.size() == c.steps.size(); })) << seen.join(',').toStdString();
        EXPECT_EQ(seen, c.seen);
        EXPECT_TRUE(thereUnderMessage) << "the window went while its message stood";
        EXPECT_TRUE(runUntil([&] {
            return c.deleteOnClose ? work.isNull() && sub.isNull() : (sub ? sub->isHidden() : work->isHidden());
        }))
            << "the held close was not carried out";
        runUntil([] { return false; }, 200); // what else the close set going
        EXPECT_EQ(closeEvents, c.closeEvents);
        EXPECT_EQ(widgets::heldCloses(), 0);
        EXPECT_EQ(messagesSeen, c.steps.count(Step::Message));
    }
}

// With nothing modal standing, Close closes at once.
TEST(HeldClose, AWindowThatNothingCoversClosesAtOnce)
{
    widgets::QtMessages messages(QStringLiteral("QEL VESK"));
    QStringList seen;
    QPointer<Work> work = new Work(messages, {}, seen);
    work->show();
    work->cmdClose->click();
    EXPECT_FALSE(work->isVisible());
    EXPECT_EQ(widgets::heldCloses(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(work.isNull());
}

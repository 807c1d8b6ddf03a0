#include "platform/widgets/activation_step.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/validated_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A window whose activation step counts its runs, and can fail as a look-up
// that could not finish does: the guard notes the failure and tells it in a
// real message box, answered as soon as it is up.
struct StepWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    int runs = 0;
    // The step's failures to come: a few, so that a step that repeats on its
    // own message ends.
    int stepFailures = 0;
    widgets::QtMessages messages{QStringLiteral("QEL VESK")};

    explicit StepWindow(QWidget* form = nullptr)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        widgets::ActivationStep::attach(form ? form : &window, [this] {
            ++runs;
            if (stepFailures > 0) {
                --stepFailures;
                fail();
            }
        });
    }

    // What the guard does with a failure: notes it, then tells it; told in
    // a box of the window's own, or by a message that leaves the window
    // active.
    void fail() { tell(true); }
    void tell(bool failure, bool inABox = true)
    {
        if (failure)
            widgets::ValidatedField::noteFailure();
        if (!inABox)
            return;
        answerTheMessage();
        messages.show(QStringLiteral("The database file is locked by another program."),
                      failure ? widgets::Icon::Critical : widgets::Icon::Information);
    }
    static void answerTheMessage()
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isActiveWindow()) {
                box->accept();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
};

void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

// The step runs each time the window becomes the active one, except when it
// is made active again by the closing of its own message box after a failure
// (the step's own failure included): then nothing is looked up again and the
// keyboard is in the field that held it. Coming back from another window
// runs it again, also after a failure, told in a box or not; a message that
// tells no failure changes nothing.
TEST(ActivationStep, AFailureToldInTheWindowsOwnMessageIsNotLookedUpAgainByItsClosing)
{
    const struct {
        const char* name;
        bool failure;         // the message tells of a failure
        bool inABox;          // in a box that takes the keyboard
        bool stepFails;       // the step itself fails (at the next activation)
        bool otherWindowThen; // the user goes to another window and back
        int runsAfterMessage; // steps run once the message closed
    } cases[] = {
        {"a look-up that could not finish", true, true, false, false, 0},
        {"the step's own failure", true, true, true, false, 0},
        {"a refusal", false, true, false, false, 1},
        {"a failure, then another window", true, true, false, true, 1},
        {"a failure the window kept the keyboard through, then another window", true, false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget elsewhere;
        StepWindow w;
        activate(&w.window);
        ASSERT_EQ(w.runs, 1);
        w.field->setFocus();
        if (c.stepFails) {
            // From another window, where the step fails and tells it.
            w.stepFailures = 3;
            activate(&elsewhere);
            activate(&w.window);
            ASSERT_EQ(w.runs, 2);
            w.runs = 1;
        } else {
            w.tell(c.failure, c.inABox);
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        if (c.otherWindowThen) {
            activate(&elsewhere);
            activate(&w.window);
        }
        EXPECT_EQ(w.runs - 1, c.runsAfterMessage);
        EXPECT_EQ(QApplication::focusWidget(), w.field);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A form inside an MDI area: its own message (the main window's) after a
// failure runs nothing; another work window of the main window and back runs
// the step, also after a failure told without a box.
TEST(ActivationStep, AFormInAnMdiAreaComesBackFromAnotherWorkWindowOnly)
{
    QWidget main;
    auto* area = new QMdiArea(&main);
    auto* layout = new QVBoxLayout(&main);
    layout->addWidget(area);
    auto* form = new QWidget;
    StepWindow w(form);
    area->addSubWindow(form)->show();
    auto* sibling = area->addSubWindow(new QLineEdit);
    sibling->show();
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    activate(&main);
    const int first = w.runs;
    ASSERT_GE(first, 1);

    w.fail();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(w.runs, first);

    for (const bool inABox : {true, false}) {
        if (!inABox)
            w.tell(true, false);
        area->setActiveSubWindow(sibling);
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    }
    EXPECT_EQ(w.runs, first + 2);
}

// A window that runs its step as it is shown (before it is active, where a
// failure is told over the window it came from) runs it no second time at
// the activation that the showing brings; after that, as ever.
TEST(ActivationStep, TheShowingIsTheFirstActivation)
{
    struct Shown : QWidget {
        widgets::ActivationStep* step = nullptr;
        void showEvent(QShowEvent* e) override
        {
            QWidget::showEvent(e);
            step->shown();
        }
    } window;
    int runs = 0;
    window.step = widgets::ActivationStep::attach(&window, [&] { ++runs; });
    activate(&window);
    EXPECT_EQ(runs, 1);
    QWidget elsewhere;
    activate(&elsewhere);
    activate(&window);
    EXPECT_EQ(runs, 2);
}

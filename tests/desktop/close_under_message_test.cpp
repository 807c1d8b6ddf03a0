// A screen reader can press a window's buttons while a message box of that
// window stands, where mouse and keys cannot reach them: the window's CLOSE,
// its MDI sub-window's own close, the main window's Exit. Whichever is
// pressed, the window stays until the handler that waits on the message has
// returned, and is then closed as asked: the program goes on (or, after
// Exit, ends) without a window deleted under a running handler.

#include "desktop/keyboard.h"
#include "desktop/virtual_desktop.h"
#include "editions/demo.h"
#include "editions/descriptors.h"
#include "editions/program.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "frame/program.h"
#include "platform/db/database.h"
#include "platform/widgets/messages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

using namespace vesk;
using test::desktop;
using test::Keyboard;

namespace {

constexpr int kWaitMs = 10000;

// The program on a fresh demo folder with the real message boxes.
struct DemoProgram {
    QTemporaryDir folder;
    widgets::QtMessages messages{QStringLiteral("QEL VESK")};
    std::unique_ptr<Program> program;

    DemoProgram()
    {
        prepareDemoFolder(folder.path(), false);
        program = Program::Main(editions::quarn_new, folder.path(), messages, editionSetup(editions::quarn_new));
    }
    ~DemoProgram()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmMain* main() const { return program->shell().mainWindow(); }
};

// The user and the screen reader, on a thread of their own while the
// program runs its event loops (the message boxes' included) on this one.
class User {
public:
    User() : keys(desktop().display()) {}

    // Runs `f` on the program's thread, between two of its events.
    template <typename F>
    auto look(F f) -> std::invoke_result_t<F>
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
        } else {
            std::invoke_result_t<F> r{};
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection, &r);
            return r;
        }
    }

    bool waitFor(const std::function<bool()>& seen)
    {
        const QDeadlineTimer deadline(kWaitMs);
        while (!look(seen)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    Keyboard keys;
};

// Runs `script` as the user while this thread runs the program.
void run(const std::function<void(User&)>& script)
{
    QEventLoop loop;
    std::thread user([&] {
        try {
            User u;
            script(u);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    user.join();
}

// Signs in as the administrator, who may open every window; false (with a
// failure added) when the main window does not take the keyboard.
bool signIn(User& u, DemoProgram& p)
{
    frmLogin* login = p.program->shell().login();
    const bool signedIn = u.waitFor([login] { return login->isActiveWindow(); }) && u.look([login] {
        login->txtLoginId->setText(QStringLiteral("chief"));
        login->txtPassword->setText(QStringLiteral("chief"));
        return login->signIn();
    });
    if (signedIn && u.waitFor([&] {
            frmMain* m = p.main();
            return m && m->isActiveWindow() && desktop().activeWindow() == quint32(m->winId());
        }))
        return true;
    ADD_FAILURE() << "no sign-in";
    return false;
}

// The message box in front, with the keyboard, when it shows `text`.
bool messageStands(const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text() == text && box->isActiveWindow();
}

// Presses what a screen reader offers to press: a button, or a menu's item.
void press(QAbstractButton* button)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    if (a && a->actionInterface())
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

bool pressMenuItem(QMenu* menu, const std::function<bool(const QAction*)>& which)
{
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; m && i < m->childCount(); ++i) {
        QAccessibleInterface* item = m->child(i);
        auto* action = item ? qobject_cast<QAction*>(item->object()) : nullptr;
        if (action && which(action) && item->actionInterface()) {
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
    }
    return false;
}

// A window whose handler shows a message: opened from the menu, the
// keyboard in `field`, `typed` and Enter there bring up `message`.
struct MessageOfAWindow {
    const char* name;
    const char* menuItem;
    const char* window;
    const char* field;
    const char* typed;
    const char* message;
    const char* closeButton;
    bool mdi;
};

const MessageOfAWindow windows[] = {
    // A customer whose standard quantity is 0 (Maintain Std Qty takes 0).
    {"Picking List", "mnuPickingList", "frmPickingList", "txtInvoiceNo", "INV261200005",
     "Std Qty not set. Please set the Std Qty first.", "Command4", false},
    {"PA2", "mnuPackingAdvicePL", "frmPackingAdvice4", "cmdOK", "", "Please choose a PickList No first.", "cmdClose", false},
    {"QA2", "mnuTransactionsQA2", "frmQA2", "txtShipId", "1SRNOSUCHSHIPMENT-KY/1OF1X", "Invalid Ship ID.", "cmdCancel",
     true},
    {"Packing Advice", "mnuTransactionsPackingAdvice", "frmPackingAdvice", "txtShipId", "SR2612NOSUCHSHIP",
     "Invalid Ship Id! Please try again.", "Command3", true},
    {"Maintain Dimension", "mnuFileMaintainDimension", "frmDimension", "cmdDelete", "",
     "Are you sure you want to delete this dimension?", "cmdClose", true},
};

// Opens the window and brings up its message, with the window's handler
// waiting on it. False (with a failure added) when it does not come.
bool bringUpTheMessage(User& u, DemoProgram& p, const MessageOfAWindow& w, QPointer<QWidget>& form,
                       QPointer<QMdiSubWindow>& sub)
{
    u.look([&] { p.main()->runCommand(QLatin1String(w.menuItem)); });
    const QString field = QLatin1String(w.field);
    const bool ready = u.waitFor([&] {
        form = p.main()->openInstance(QLatin1String(w.window));
        if (!form)
            return false;
        sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QWidget* f = form->findChild<QWidget*>(field);
        if (f && !f->hasFocus())
            f->setFocus(Qt::OtherFocusReason);
        return f && f->hasFocus() && form->isActiveWindow() && desktop().activeWindow() == quint32(form->window()->winId());
    });
    if (!ready) {
        ADD_FAILURE() << "the window did not open with the keyboard in " << w.field;
        return false;
    }
    u.keys.type(QLatin1String(w.typed));
    u.keys.press(Keyboard::Return);
    if (!u.waitFor([&] { return messageStands(QLatin1String(w.message)); })) {
        ADD_FAILURE() << "no message \"" << w.message << "\" with the keyboard";
        return false;
    }
    return true;
}

// The window and the message are both still there once what a press set
// going has run.
bool stillThereUnderItsMessage(User& u, const QPointer<QWidget>& form, const QString& message)
{
    u.look([] {});
    return u.look([&] { return form && form->isVisible() && messageStands(message); });
}

} // namespace

// CLOSE, and in the MDI area the sub-window's own close, pressed while a
// message of the window stands: the window stays until the message is
// answered and its handler has returned, then closes; the program goes on.
TEST(CloseUnderMessage, AWindowClosesOnlyOnceTheHandlerThatWaitsOnItsMessageHasReturned)
{
    DemoProgram p;
    p.program->context().db.exec(QStringLiteral("UPDATE tQA2_STDQTY_MASTER SET std_qty = 0 WHERE cust_id = 'KW'"));
    run([&](User& u) {
        if (!signIn(u, p))
            return;
        for (const MessageOfAWindow& w : windows) {
            SCOPED_TRACE(w.name);
            QPointer<QWidget> form;
            QPointer<QMdiSubWindow> sub;
            if (!bringUpTheMessage(u, p, w, form, sub))
                return;
            const QString message = QLatin1String(w.message);
            if (w.mdi) {
                const bool pressed = u.look([&] {
                    return sub && pressMenuItem(sub->systemMenu(), [](const QAction* a) {
                               return a->shortcut() == QKeySequence(QKeySequence::Close);
                           });
                });
                EXPECT_TRUE(pressed) << "the sub-window offers no close";
                EXPECT_TRUE(stillThereUnderItsMessage(u, form, message)) << "the sub-window's own close";
            }
            auto clicks = std::make_shared<std::atomic<int>>(0);
            u.look([&] {
                auto* button = form->findChild<QAbstractButton*>(QLatin1String(w.closeButton));
                QObject::connect(button, &QAbstractButton::clicked, [clicks] { ++*clicks; });
                press(button);
            });
            // A pressed button clicks a moment later, as a click shows.
            EXPECT_TRUE(u.waitFor([&] { return *clicks > 0 || !form; })) << w.closeButton << " was not pressed";
            EXPECT_TRUE(stillThereUnderItsMessage(u, form, message)) << w.closeButton;

            u.keys.press(Keyboard::Return);
            EXPECT_TRUE(u.waitFor([&] { return !form && !sub && !QApplication::activeModalWidget(); }))
                << "the window was not closed once its handler had returned";
            EXPECT_TRUE(u.look([&] { return p.main() && p.main()->isVisible(); }));
        }
    });
}

// Exit chosen while a message of a work window stands ends the program once
// the message is answered and its handler has returned.
TEST(CloseUnderMessage, ExitEndsTheProgramOnlyOnceTheHandlerThatWaitsOnAMessageHasReturned)
{
    DemoProgram p;
    p.program->context().db.exec(QStringLiteral("UPDATE tQA2_STDQTY_MASTER SET std_qty = 0 WHERE cust_id = 'KW'"));
    std::atomic<bool> ended{false};
    QObject::connect(&p.program->shell(), &Shell::finished, [&ended] { ended = true; });
    run([&](User& u) {
        if (!signIn(u, p))
            return;
        const MessageOfAWindow& w = windows[0];
        QPointer<QWidget> form;
        QPointer<QMdiSubWindow> sub;
        if (!bringUpTheMessage(u, p, w, form, sub))
            return;
        const bool pressed = u.look([&] {
            for (QAction* m : p.main()->menuBar()->actions()) {
                if (m->menu() && pressMenuItem(m->menu(), [](const QAction* a) { return a->objectName() == "mnuFileExit"; }))
                    return true;
            }
            return false;
        });
        ASSERT_TRUE(pressed) << "no Exit to press";
        EXPECT_TRUE(stillThereUnderItsMessage(u, form, QLatin1String(w.message)));
        EXPECT_FALSE(ended) << "the program ended under the message";

        // Once the program has ended nothing is looked at any more, as its
        // event loop would be over.
        u.keys.press(Keyboard::Return);
        const QDeadlineTimer deadline(kWaitMs);
        while (!ended && !deadline.hasExpired())
            QThread::msleep(10);
        EXPECT_TRUE(ended) << "Exit was not carried out once the handler had returned";
    });
    EXPECT_TRUE(ended);
}

// The demo's walks by keys alone, as an operator with a barcode reader does
// them: real key presses through the X server (XTest) on the test's own
// desktop with a real window manager, no mouse and no calls into the
// windows to drive them. After every dialog the keyboard must be back in the
// program, in the field the next label belongs to.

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
#include "printing/private_cups.h"
#include "support/held_lock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

using namespace vesk;
using test::desktop;
using test::Keyboard;

namespace {

// How long the program and the window manager may take to answer a key.
constexpr int kWaitMs = 5000;

// Ends a walk at its first failure.
struct WalkStopped {};

// The program of an edition started on a fresh demo folder, with the real
// message boxes: everything is answered by keys. It previews and prints on a
// print system of the test's own, never the machine's.
struct DemoProgram {
    test::PrivateCups printSystem;
    QTemporaryDir folder;
    widgets::QtMessages messages{QStringLiteral("QEL VESK")};
    std::unique_ptr<Program> program;

    explicit DemoProgram(const Edition& edition)
    {
        printSystem.addPrinter(QStringLiteral("vesk-a4"), QStringLiteral("A4"), true);
        prepareDemoFolder(folder.path(), false);
        program = Program::Main(edition, folder.path(), messages, editionSetup(edition));
    }
    ~DemoProgram()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The person at the keyboard: presses keys on a thread of their own while
// the program runs its event loops (modal dialogs included) on the main
// thread, looks at the screen through calls run on that thread, and waits
// for the program as a person waits for the screen to change.
class Operator {
public:
    explicit Operator(DemoProgram& p)
        : keys_(desktop().display())
        , program_(p)
    {
    }

    Keyboard& keys() { return keys_; }

    // Runs `f` on the program's thread and returns its result.
    template <typename F>
    auto look(F f) -> std::invoke_result_t<F>
    {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
        } else {
            R r{};
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection, &r);
            return r;
        }
    }

    bool waitFor(const std::function<bool()>& seen, int ms = kWaitMs)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            if (look(seen))
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
    }

    // Fails the test with what the screen shows, and ends the walk.
    [[noreturn]] void fail(const QString& what)
    {
        ADD_FAILURE() << what.toStdString() << "\n  on the screen: " << screen().toStdString();
        throw WalkStopped{};
    }

    void need(bool ok, const QString& what)
    {
        if (!ok)
            fail(what);
    }

    // The name of the control that has the keyboard, as the window calls it:
    // the edit inside an editable combo box by the combo's name.
    static QString focusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return {};
        if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
            return combo->objectName();
        return w->objectName();
    }

    void waitForFocus(const QString& name, const QString& after)
    {
        need(waitFor([name] { return focusName() == name; }), after + QStringLiteral(": the focus did not reach ") + name);
    }

    // What the screen shows: the focus, the dialog in front, the X server's
    // active window.
    QString screen()
    {
        const quint32 active = desktop().activeWindow();
        const bool exists = active && desktop().exists(active);
        return look([] {
                   QString s = QStringLiteral("focus %1").arg(focusName());
                   if (QWidget* active = QApplication::activeWindow())
                       s += QStringLiteral(", active window \"%1\" (%2)").arg(active->windowTitle()).arg(active->winId());
                   if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                       s += QStringLiteral(", message \"%1\"").arg(box->text());
                   else if (QWidget* modal = QApplication::activeModalWidget())
                       s += QStringLiteral(", dialog %1").arg(modal->objectName());
                   return s;
               })
            + QStringLiteral(", X active window %1%2, X keyboard focus %3")
                  .arg(active)
                  .arg(exists ? QString() : QStringLiteral(" (gone)"))
                  .arg(desktop().inputFocus());
    }

    // A label as a barcode reader sends it: its characters, then Enter.
    void scan(const QString& label, const QString& nextFocus)
    {
        keys_.type(label);
        keys_.press(Keyboard::Return);
        waitForFocus(nextFocus, QStringLiteral("after the label %1").arg(label));
    }

    // The message box in front, once it is up; fails when another is.
    void waitForMessage(const QString& text)
    {
        need(waitFor([text] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 return box && box->text() == text && box->isActiveWindow();
             }),
             QStringLiteral("no message \"%1\" with the keyboard").arg(text));
    }

    // The dialog in front, once it has the keyboard.
    void waitForDialog(const QString& name)
    {
        need(waitFor([name] {
                 QWidget* modal = QApplication::activeModalWidget();
                 return modal && modal->objectName() == name && modal->isActiveWindow();
             }),
             QStringLiteral("no dialog %1 with the keyboard").arg(name));
    }

    // Presses `key` in a dialog while the window manager is busy (held
    // still, as on a loaded machine), until the program has closed the
    // dialogs it closes on that key: the window manager then finds them all
    // gone at once and must still hand the keyboard back to the program.
    void closeWhileTheWindowManagerIsBusy(quint32 key)
    {
        desktop().holdWindowManager(true);
        const auto release = qScopeGuard([] { desktop().holdWindowManager(false); });
        keys_.press(key);
        waitFor([] { return QApplication::activeModalWidget() == nullptr; });
        QThread::msleep(200);
    }

    // Once every dialog has closed: the window that holds `field` is the
    // program's active window on the X server, `field` has the keyboard, and
    // a label typed now lands in it. Returns the text the field held.
    QString expectKeyboardBackIn(const QString& field, const QString& after)
    {
        need(waitFor([] { return QApplication::activeModalWidget() == nullptr; }),
             after + QStringLiteral(": a dialog is still open"));
        const auto window = [field] {
            QWidget* f = QApplication::focusWidget();
            return f && Operator::focusName() == field ? quint32(f->window()->winId()) : 0u;
        };
        // The window manager may take its time; a person looks at the
        // title bar before the next scan.
        const bool active = waitFor([&, this] {
            const quint32 w = window();
            return w != 0 && desktop().activeWindow() == w && QApplication::activeWindow() == QApplication::focusWidget()->window();
        });
        need(active, after + QStringLiteral(": the X server's active window is not the window of ") + field);
        const QString before = look([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(); });
        const QString label = QStringLiteral("1SRNEXT");
        keys_.type(label);
        need(waitFor([&] {
                 auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                 return edit && focusName() == field && edit->text().endsWith(label);
             }),
             after + QStringLiteral(": the next label did not land in ") + field);
        // Taken back, so the window is as the program left it.
        for (int i = 0; i < label.size(); ++i)
            keys_.press(Keyboard::BackSpace);
        need(waitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget())->text() == before; }),
             after + QStringLiteral(": the label could not be taken back"));
        return before;
    }

    // Signs in on the sign-in window, by keys.
    void signIn(const QString& login, const QString& password)
    {
        waitForFocus(QStringLiteral("txtLoginId"), QStringLiteral("at start"));
        need(waitFor([this] {
                 frmLogin* l = program_.program->shell().login();
                 return l->isActiveWindow() && desktop().activeWindow() == quint32(l->winId());
             }),
             QStringLiteral("the sign-in window is not the active window"));
        keys_.type(login);
        keys_.press(Keyboard::Tab);
        keys_.type(password);
        const auto typed = [this] {
            frmLogin* l = program_.program->shell().login();
            return l->txtLoginId->text() + QLatin1Char('|') + l->txtPassword->text();
        };
        const QString wanted = login + QLatin1Char('|') + password;
        need(waitFor([&] { return typed() == wanted; }), QStringLiteral("the sign-in window holds ") + look(typed));
        keys_.press(Keyboard::Return);
        need(waitFor([this] {
                 frmMain* m = program_.program->shell().mainWindow();
                 return m && m->isActiveWindow() && desktop().activeWindow() == quint32(m->winId());
             }),
             QStringLiteral("the main window is not active after the sign-in"));
    }

    // Chooses a menu item by keys: Alt+F opens the first menu, the arrow
    // keys go right to the item's menu and down to the item, Enter runs it.
    void choose(const QString& itemName)
    {
        const QPoint steps = look([this, itemName] {
            const QList<QAction*> menus = program_.program->shell().mainWindow()->menuBar()->actions();
            int right = 0;
            for (QAction* m : menus) {
                if (!m->isVisible())
                    continue;
                int down = 0;
                for (QAction* item : m->menu() ? m->menu()->actions() : QList<QAction*>{}) {
                    if (item->objectName() == itemName)
                        return QPoint(right, down);
                    if (item->isVisible() && !item->isSeparator())
                        ++down;
                }
                ++right;
            }
            return QPoint(-1, -1);
        });
        need(steps.x() >= 0, QStringLiteral("no menu item ") + itemName);
        // A menu takes keys once it shows on the screen.
        const auto shown = [](const QWidget* popup) {
            return popup && popup->windowHandle() && popup->windowHandle()->isExposed();
        };
        keys_.press('f', Keyboard::Alt);
        need(waitFor([&] { return shown(qobject_cast<QMenu*>(QApplication::activePopupWidget())); }),
             QStringLiteral("Alt+F opened no menu"));
        // As a person does, each key once the menu shows the last one's effect.
        const auto onItem = [itemName](bool itsMenu) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            if (itsMenu) {
                const QList<QAction*> items = menu->actions();
                return std::any_of(items.begin(), items.end(), [&](QAction* a) { return a->objectName() == itemName; });
            }
            return menu->activeAction() && menu->activeAction()->objectName() == itemName;
        };
        for (int i = 0; i < steps.x(); ++i) {
            const QWidget* before = look([] { return static_cast<QWidget*>(QApplication::activePopupWidget()); });
            keys_.press(Keyboard::Right);
            need(waitFor([&] {
                     return shown(QApplication::activePopupWidget()) && QApplication::activePopupWidget() != before;
                 }),
                 QStringLiteral("Right opened no next menu"));
        }
        need(look([&] { return onItem(true); }), QStringLiteral("the menu of ") + itemName + QStringLiteral(" is not open"));
        for (int i = 0; i < steps.y(); ++i) {
            const QString before = look([] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
            });
            keys_.press(Keyboard::Down);
            need(waitFor([before] {
                     auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                     return menu && menu->activeAction() && menu->activeAction()->text() != before;
                 }),
                 QStringLiteral("Down moved to no other item"));
        }
        need(look([&] { return onItem(false); }), QStringLiteral("the arrow keys did not reach ") + itemName);
        keys_.press(Keyboard::Return);
    }

private:
    Keyboard keys_;
    DemoProgram& program_;
};

// Runs `script` as the operator while this thread runs the program. A walk
// that stops halfway closes what it left open.
void walk(DemoProgram& p, const std::function<void(Operator&)>& script)
{
    QEventLoop loop;
    std::thread person([&] {
        try {
            Operator op(p);
            try {
                script(op);
            } catch (const WalkStopped&) {
                op.look([] {
                    for (int i = 0; i < 10; ++i) {
                        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                            d->done(QDialog::Rejected);
                    }
                    if (QWidget* popup = QApplication::activePopupWidget())
                        popup->close();
                });
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    person.join();
}

// A walk of a scan window: the labels of each outer box in turn.
struct ScanWalk {
    const char* name;
    const char* menuItem;
    const char* approval; // the dialog SAVE opens
    const char* customer; // empty: the window has no customer field
    QStringList labels;   // outer-box label, then box id and quantity of each inner box
    const char* shipKey;  // the shipment's rows in the database
    int innerBoxes;
    bool printIt; // Yes to the print question, then the preview closed by Escape
};

QStringList outerBox(const QString& outer, const QString& boxPrefix, int from, int to, const QString& qty)
{
    QStringList labels{outer};
    for (int i = from; i <= to; ++i)
        labels << boxPrefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) << qty;
    return labels;
}

} // namespace

// The README's QA2, B2B pack scan and non-B2B pack scan walks, by keys: the
// shipment is saved, and after the approval and the print question (and the
// print preview) the keyboard is in the emptied ship field of the window.
TEST(KeyboardWalk, ScanWalksEndInASavedShipmentWithTheKeyboardInTheShipField)
{
    const QString q200 = QStringLiteral("Q200"), q490 = QStringLiteral("Q490");
    const ScanWalk walks[] = {
        {"QA2", "mnuTransactionsQA2", "frmQA2Verification", "",
         outerBox(QStringLiteral("1SRSR26120000000003-KY/1OF2X"), QStringLiteral("3SKY2600001A"), 1, 5, q200)
             + outerBox(QStringLiteral("1SRSR26120000000003-KY/2OF2X"), QStringLiteral("3SKY2600002A"), 1, 5, q200),
         "SR26120000000003", 10, false},
        {"B2B pack scan", "mnuPackScanReport", "frmPackScanVerification", "KX",
         outerBox(QStringLiteral("1SRSR26120000000004-KX/1OF2X"), QStringLiteral("3SKX2600001A"), 1, 2, q490)
             + outerBox(QStringLiteral("1SRSR26120000000004-KX/2OF2X"), QStringLiteral("3SKX2600003C"), 1, 1, q490),
         "SR26120000000004", 3, true},
        {"non-B2B pack scan", "mnuNonB2BPackScan", "frmPackScanVerification2", "KY",
         outerBox(QStringLiteral("1SRINV261200006-KY/1OF2X"), QStringLiteral("3SKY2600003A"), 1, 5, q200)
             + outerBox(QStringLiteral("1SRINV261200006-KY/2OF2X"), QStringLiteral("3SKY2600004A"), 1, 5, q200),
         "INV261200006", 10, false},
    };
    for (const ScanWalk& w : walks) {
        SCOPED_TRACE(w.name);
        DemoProgram p(editions::quarn_new);
        walk(p, [&](Operator& op) {
            op.signIn(QStringLiteral("qa2"), QStringLiteral("qa2"));
            op.choose(QLatin1String(w.menuItem));
            const QString ship = QStringLiteral("txtShipId"), box = QStringLiteral("txtBoxId"), qty = QStringLiteral("txtQty");
            if (*w.customer) {
                op.waitForFocus(QStringLiteral("cboCustomer"), QStringLiteral("the window opened"));
                op.scan(QLatin1String(w.customer), ship);
            } else {
                op.waitForFocus(ship, QStringLiteral("the window opened"));
            }
            for (qsizetype i = 0; i < w.labels.size(); ++i) {
                const QString& label = w.labels[i];
                const bool outer = label.startsWith(QLatin1String("1SR"));
                const bool lastOfBox = i + 1 == w.labels.size() || w.labels[i + 1].startsWith(QLatin1String("1SR"));
                const bool last = i + 1 == w.labels.size();
                op.scan(label, outer ? box : label.startsWith(QLatin1String("3S")) ? qty : (lastOfBox && !last ? ship : box));
            }
            // The order is complete: Tab on to SAVE, Enter presses it.
            for (int tabs = 0; tabs < 4 && op.look(&Operator::focusName) != QLatin1String("cmdSave"); ++tabs) {
                const QString before = op.look(&Operator::focusName);
                op.keys().press(Keyboard::Tab);
                op.waitFor([before] { return Operator::focusName() != before; }, 1000);
            }
            op.need(op.look(&Operator::focusName) == QLatin1String("cmdSave"),
                    QStringLiteral("Tab does not reach SAVE"));
            op.keys().press(Keyboard::Return);
            op.waitForDialog(QLatin1String(w.approval));
            op.waitForFocus(QStringLiteral("txtPassword"), QStringLiteral("SAVE"));
            op.keys().type(QStringLiteral("qa2"));
            op.keys().press(Keyboard::Return);
            op.need(op.waitFor([] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        return box && box->isActiveWindow() && box->text().startsWith(QLatin1String("Do you want to print"));
                    }),
                    QStringLiteral("no print question with the keyboard after the approval"));
            op.keys().press(w.printIt ? 'y' : 'n');
            if (w.printIt) {
                op.need(op.waitFor([] {
                            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                            return preview && preview->isActiveWindow();
                        }),
                        QStringLiteral("no print preview with the keyboard"));
                op.keys().press(Keyboard::Escape);
            }
            const QString left = op.expectKeyboardBackIn(ship, QStringLiteral("after the approval and the print question"));
            EXPECT_EQ(left.toStdString(), "") << "the ship field is not emptied for the next shipment";
        });
        EXPECT_EQ(p.program->context()
                      .db.scalar(QStringLiteral("SELECT COUNT(*) FROM tQA2_QA2_DETAILS WHERE SHIP_NO = ?"),
                                 {QString::fromLatin1(w.shipKey)})
                      .toInt(),
                  w.innerBoxes)
            << "inner boxes saved";
    }
}

// A journal that no longer fits its order is set aside by box 1's label with
// a message; closed by Enter while the window manager is busy (the ship
// field gets the keyboard back as the message goes), the window keeps the key
// cut from the label, and the next inner box is taken under it.
TEST(KeyboardWalk, AfterTheSetAsideMessageTheNextInnerBoxIsTakenUnderTheShipmentsKey)
{
    DemoProgram p(editions::quarn_new);
    const QString key = QStringLiteral("SR26120000000003");
    // Kept from before: box 1's fifth inner box with a label of 100, where
    // the order gives it 200.
    {
        QDir temp(QDir(p.folder.path()).filePath(QStringLiteral("temp")));
        ASSERT_TRUE(temp.mkpath(QStringLiteral(".")));
        QFile journal(temp.filePath(key + QStringLiteral(".bin")));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 5; ++i)
            journal.write(QStringLiteral("%1,1,3SKY2600001A00%2,KY2600001A,%3\r\n").arg(key).arg(i).arg(i == 5 ? 100 : 200).toLatin1());
    }
    walk(p, [&](Operator& op) {
        op.signIn(QStringLiteral("qa2"), QStringLiteral("qa2"));
        op.choose(QStringLiteral("mnuTransactionsQA2"));
        const QString ship = QStringLiteral("txtShipId"), box = QStringLiteral("txtBoxId"), qty = QStringLiteral("txtQty");
        op.waitForFocus(ship, QStringLiteral("the QA2 window opened"));
        op.keys().type(QStringLiteral("1SRSR26120000000003-KY/1OF2X"));
        op.keys().press(Keyboard::Return);
        op.need(op.waitFor([] {
                    auto* msg = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return msg && msg->isActiveWindow() && msg->text().contains(QLatin1String("kept for support"));
                }),
                QStringLiteral("no message that the journal was set aside"));
        op.closeWhileTheWindowManagerIsBusy(Keyboard::Return);
        op.waitForFocus(box, QStringLiteral("after the set-aside message"));
        op.need(op.look([] {
                    auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget()->window()->findChild<QLineEdit*>(
                        QStringLiteral("txtShipId")));
                    return f && f->text() == QLatin1String("SR26120000000003");
                }),
                QStringLiteral("the ship field does not hold the shipment's key"));
        op.scan(QStringLiteral("3SKY2600001A001"), qty);
        op.scan(QStringLiteral("Q200"), box);
        op.need(op.look([] { return QApplication::activeModalWidget() == nullptr; }),
                QStringLiteral("the inner box was refused"));
    });
    EXPECT_EQ(p.program->context().db.scalar(QStringLiteral("SELECT COUNT(*) FROM tQA2_ERROR_MASTER WHERE SHIP_NO = ?"), {key}).toInt(),
              0)
        << "a refusal was logged";
}

// Every other kind of dialog hands the keyboard back as well: a refusal's
// message box, Change Password with its message (the two close one after
// the other), and a find list closed by a pick; each closed while the window
// manager is busy, so that the window manager alone would not bring the
// keyboard back after the two that close together.
TEST(KeyboardWalk, AfterEveryDialogTheKeyboardIsBackWhereItWas)
{
    DemoProgram p(editions::quarn_new);
    walk(p, [&](Operator& op) {
        op.signIn(QStringLiteral("qa2"), QStringLiteral("qa2"));
        const QString ship = QStringLiteral("txtShipId");
        op.choose(QStringLiteral("mnuTransactionsQA2"));
        op.waitForFocus(ship, QStringLiteral("the QA2 window opened"));

        op.keys().type(QStringLiteral("1SRNOSUCHSHIPMENT-KY/1OF1X"));
        op.keys().press(Keyboard::Return);
        op.waitForMessage(QStringLiteral("Invalid Ship ID."));
        op.closeWhileTheWindowManagerIsBusy(Keyboard::Return);
        op.expectKeyboardBackIn(ship, QStringLiteral("after \"Invalid Ship ID.\""));

        op.choose(QStringLiteral("mnuFileChangePassword"));
        op.waitForDialog(QStringLiteral("frmChangePassword"));
        op.waitForFocus(QStringLiteral("txtCurrentPassword"), QStringLiteral("Change Password"));
        for (const char* box : {"txtNewPassword", "txtReTypePassword", "cmdOK"}) {
            op.keys().type(QStringLiteral("qa2"));
            op.keys().press(Keyboard::Return);
            op.waitForFocus(QLatin1String(box), QStringLiteral("Enter in Change Password"));
        }
        op.keys().press(Keyboard::Return);
        op.waitForMessage(QStringLiteral("Password changed successfully."));
        op.closeWhileTheWindowManagerIsBusy(Keyboard::Return);
        op.expectKeyboardBackIn(ship, QStringLiteral("after \"Password changed successfully.\""));

        op.choose(QStringLiteral("mnuPickingList"));
        const QString pickList = QStringLiteral("txtPickListNo");
        op.waitForFocus(pickList, QStringLiteral("the picking list opened"));
        // The README's way through the find list: Tab to the search text,
        // the start of the number, Enter to the list, Enter picks.
        op.keys().press(Keyboard::F4);
        op.waitForDialog(QStringLiteral("frmFind"));
        op.keys().press(Keyboard::Tab);
        op.keys().type(QStringLiteral("INV261200P"));
        op.keys().press(Keyboard::Return);
        op.waitForFocus(QStringLiteral("grid"), QStringLiteral("Enter in the search text"));
        op.closeWhileTheWindowManagerIsBusy(Keyboard::Return);
        op.expectKeyboardBackIn(pickList, QStringLiteral("after the find list closed"));
    });
}

// The outer box dialog of PA2 on a database file that another program holds:
// the lot that could not be looked up is told once. The dialog, active
// again when the message closes, lists its lots again only when the user
// comes back from another window; the message's own closing lists nothing
// and tells nothing more, however long the file stays held, and the keyboard
// is in Ship Lot, where the next label lands. Once the file is free, leaving
// Ship Lot looks the lot up.
TEST(KeyboardWalkOnAHeldFile, ThePa2OuterBoxDialogTellsAFailedLookUpOnce)
{
    DemoProgram p(editions::quarn_new);
    db::Database& db = p.program->context().db;
    // A saved picking list of invoice INV261200005 with three lots.
    const QString plNo = QStringLiteral("INV261200P261200002");
    const qint64 id = db.insert(
        "INSERT INTO tQA2_PL_MASTER (pl_no, invoice_no, line_item, device_type, cust_po_no, cust_part_no, currency, "
        "date_order_receive, cust_id, cust_pl_no, ship_to, ship_date, total_ship_qty, std_qty, sales_order) "
        "VALUES (?, 'INV261200005', '10', 'DEV-W', 'PO-1', 'PART-1', 'USD', ?, 'KW', 'SR26120000000005', 'SHIP-1', ?, 800, "
        "50, 'SO-1')",
        {plNo, QDate(2026, 12, 18), QDate(2026, 12, 20)});
    for (const auto& [lot, qty] : {std::pair{"KW2600001A", 430}, {"KW2600003A", 70}, {"KW2600006A", 300}}) {
        db.exec("INSERT INTO tQA2_PL_DETAILS (pl_id, ship_lot_no, cust_lot_no, ship_transfer_qty, total_inner_carton, "
                "pack_method) VALUES (?, ?, ?, ?, ?, 'TUBE')",
                {id, QString::fromLatin1(lot), QStringLiteral("C-") + QString::fromLatin1(lot), qty, (qty + 49) / 50});
    }
    // A short wait for the lock: every look-up of the dialog that meets the
    // held file fails within a second, so that a few seconds see several.
    constexpr int kLockWaitMs = 1000;
    db.setBusyTimeout(kLockWaitMs);
    const QString folder = p.folder.path();

    walk(p, [&](Operator& op) {
        op.signIn(QStringLiteral("qa2"), QStringLiteral("qa2"));
        op.choose(QStringLiteral("mnuPackingAdvicePL"));
        op.waitForFocus(QStringLiteral("txtPLNo"), QStringLiteral("PA2 opened"));
        op.keys().type(plNo);
        op.keys().press(Keyboard::Return);
        op.need(op.waitFor([] {
                    QWidget* w = QApplication::activeWindow();
                    auto* customer = w ? w->findChild<QLabel*>(QStringLiteral("lblCustId")) : nullptr;
                    return customer && customer->text() == QLatin1String("KW");
                }),
                QStringLiteral("the picking list did not load"));
        for (const char* next : {"cmdCancel", "cmdOuterBox"}) {
            op.keys().press(Keyboard::Tab);
            op.waitForFocus(QLatin1String(next), QStringLiteral("Tab in PA2"));
        }
        op.keys().press(Keyboard::Return);
        op.waitForDialog(QStringLiteral("frmPackingAdviceDetails4"));
        const QString lots = QStringLiteral("cboShipLot");
        op.waitForFocus(QStringLiteral("txtCartonCode"), QStringLiteral("ADD"));
        op.keys().type(QStringLiteral("KW-L"));
        op.keys().press(Keyboard::Tab);
        op.waitForFocus(QStringLiteral("txtEmptyBox"), QStringLiteral("the carton"));
        op.keys().press(Keyboard::Tab);
        op.waitForFocus(lots, QStringLiteral("Empty Box"));
        op.keys().type(QStringLiteral("KW2600001A"));
        op.keys().press(Keyboard::Tab);
        op.waitForFocus(QStringLiteral("OKButton"), QStringLiteral("the first lot"));
        const auto shipQty = [] {
            auto* l = QApplication::activeModalWidget()->findChild<QLabel*>(QStringLiteral("lblTotalTransferQty"));
            return l ? l->text() : QString();
        };
        op.need(op.look(shipQty) == QLatin1String("430"), QStringLiteral("the first lot shows no figures"));
        op.keys().press(Keyboard::Tab, Keyboard::Shift);
        op.waitForFocus(lots, QStringLiteral("Shift+Tab"));

        test::HeldLock other(folder, QStringLiteral("vesk.sqlite"));
        op.need(other.held(), QStringLiteral("the file could not be held"));
        const quint64 before = op.look([] { return widgets::Messages::shownCount(); });
        op.keys().press('a', Keyboard::Control);
        op.keys().type(QStringLiteral("KW2600003A"));
        op.keys().press(Keyboard::Tab);
        const auto message = [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isActiveWindow() ? box->text() : QString();
        };
        op.need(op.waitFor([&] { return !message().isEmpty(); }, kWaitMs + kLockWaitMs),
                QStringLiteral("no message for the held file"));
        const QString told = op.look(message);
        op.need(op.look([] { return widgets::Messages::shownCount(); }) == before + 1,
                QStringLiteral("more than one message: ") + told);
        op.keys().press(Keyboard::Return);

        // The dialog is active again with the keyboard in Ship Lot, and stays
        // so, with no message, for several lock waits' worth of time.
        const auto backInShipLot = [&] {
            QWidget* d = QApplication::activeModalWidget();
            return d && d->objectName() == QLatin1String("frmPackingAdviceDetails4")
                   && desktop().activeWindow() == quint32(d->winId()) && Operator::focusName() == lots;
        };
        op.waitFor([&] { return backInShipLot() || widgets::Messages::shownCount() != before + 1; });
        op.need(op.look([] { return widgets::Messages::shownCount(); }) == before + 1,
                QStringLiteral("a message came again: ") + op.look(message));
        op.need(op.look(backInShipLot), QStringLiteral("the keyboard is not back in Ship Lot"));
        QDeadlineTimer watch(6 * kLockWaitMs);
        while (!watch.hasExpired()) {
            const QString shown = op.look(message);
            op.need(op.look([] { return widgets::Messages::shownCount(); }) == before + 1,
                    QStringLiteral("a message came again: ") + shown);
            op.need(op.look(&Operator::focusName) == lots, QStringLiteral("the keyboard left Ship Lot"));
            QThread::msleep(50);
        }
        // A label typed now lands in Ship Lot; taken back.
        const auto lotText = [] {
            auto* c = QApplication::activeModalWidget()->findChild<QComboBox*>(QStringLiteral("cboShipLot"));
            return c ? c->currentText() : QString();
        };
        op.keys().type(QStringLiteral("X9"));
        op.need(op.waitFor([&] { return lotText() == QLatin1String("KW2600003AX9"); }),
                QStringLiteral("a label typed after the message did not land in Ship Lot"));
        op.keys().press(Keyboard::BackSpace);
        op.keys().press(Keyboard::BackSpace);
        op.need(op.waitFor([&] { return lotText() == QLatin1String("KW2600003A"); }),
                QStringLiteral("the label could not be taken back"));

        other.release();
        op.keys().press(Keyboard::Tab);
        op.waitForFocus(QStringLiteral("OKButton"), QStringLiteral("Tab once the file is free"));
        op.need(op.look(shipQty) == QLatin1String("70"), QStringLiteral("the second lot shows no figures"));
        op.need(op.look([] { return widgets::Messages::shownCount(); }) == before + 1,
                QStringLiteral("a message once the file is free"));
        op.look([] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(QDialog::Rejected);
        });
    });
}

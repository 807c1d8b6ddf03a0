#include "platform/widgets/closebutton.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/validated_field.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct Form {
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    QPushButton* ok = new QPushButton("OK", &window);

    Form()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(ok);
        widgets::EnterAsTab::install(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(EnterAsTab, EnterRunsTheControlsOwnActionThenMovesOn)
{
    Form f;
    QStringList order;
    QObject::connect(f.a, &QLineEdit::returnPressed, [&] { order << "returnPressed"; });
    QObject::connect(f.b, &QLineEdit::textChanged, [&] { order << "typed in b"; });
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(order, QStringList{"returnPressed"});
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    QTest::keyClicks(f.b, "x");
    QTest::keyClick(f.b, Qt::Key_Enter); // the keypad's Enter too
    EXPECT_EQ(QApplication::focusWidget(), f.ok);
}

TEST(EnterAsTab, EnterOnAFocusedButtonPressesItAndTheFocusStays)
{
    Form f;
    int pressed = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++pressed; });
    f.b->setFocus();
    QTest::keyClick(f.b, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f.ok);
    EXPECT_EQ(pressed, 0); // reaching the button presses nothing
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.ok);
    QTest::keyClick(f.ok, Qt::Key_Enter);
    EXPECT_EQ(pressed, 2);
}

TEST(EnterAsTab, AButtonOfADialogIsPressedOnceWhetherItIsADefaultButtonOrNot)
{
    for (const bool autoDefault : {false, true}) {
        QDialog d;
        auto* edit = new QLineEdit(&d);
        auto* ok = new QPushButton("OK", &d);
        auto* cancel = new QPushButton("CANCEL", &d);
        ok->setAutoDefault(autoDefault);
        cancel->setAutoDefault(autoDefault);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(edit);
        l->addWidget(ok);
        l->addWidget(cancel);
        widgets::EnterAsTab::install(&d);
        int pressed = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_EQ(pressed, 1) << autoDefault;
        EXPECT_EQ(QApplication::focusWidget(), ok) << autoDefault;
    }
}

TEST(EnterAsTab, AMessageBoxShownByTheActionTakesTheTab)
{
    Form f;
    test::RecordingMessages messages;
    QObject::connect(f.a, &QLineEdit::returnPressed, [&] {
        messages.show("Invalid Password!");
        f.a->setFocus();
    });
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.a);
}

TEST(SelectAll, EnteringABoxSelectsItsText)
{
    Form f;
    f.b->setText("12345");
    widgets::selectAllOnFocus(f.b);
    f.a->setFocus();
    f.b->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.b->selectedText(), "12345");
}

// Keys typed before the program gets round to anything else (a reader's
// label after the Enter that moved the focus) replace the old text and are
// kept whole.
TEST(SelectAll, KeysTypedRightAfterEnteringReplaceTheTextAndStay)
{
    Form f;
    f.b->setText("OLD");
    widgets::selectAllOnFocus(f.b);
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return); // Enter as Tab: on to b
    QTest::keyClicks(f.b, "qa");
    QApplication::processEvents();
    QTest::keyClicks(f.b, "2");
    EXPECT_EQ(f.b->text(), "qa2");
}

TEST(CloseButton, TheWindowSystemCannotCloseButTheProgramCan)
{
    QDialog d;
    d.show();
    widgets::DisableCloseButton(&d, true);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);

    // A close request of the window system (title bar, Alt+F4).
    d.windowHandle()->close();
    EXPECT_TRUE(d.isVisible());

    widgets::DisableCloseButton(&d, false);
    EXPECT_FALSE(widgets::isCloseButtonDisabled(&d));
    widgets::DisableCloseButton(&d, true);
    d.close();
    EXPECT_TRUE(d.isVisible());
    d.accept(); // the program's own end of the dialog
    EXPECT_FALSE(d.isVisible());
}

TEST(Twips, FifteenToThePixel)
{
    EXPECT_EQ(widgets::twipsToPixels(12825), 855);
    EXPECT_EQ(widgets::twipsSize(6870, 3195), QSize(458, 213));
    EXPECT_EQ(widgets::pixelsToTwips(100), 1500);
}

// Enter on a focused button presses it in any window, also one that does
// not turn Enter into Tab and whose buttons are no default buttons; Enter in
// a field does not move the focus there.
TEST(ProgramRules, EnterOnAFocusedButtonPressesItWithoutEnterAsTab)
{
    QDialog d;
    auto* edit = new QLineEdit(&d);
    auto* ok = new QPushButton("OK", &d);
    ok->setAutoDefault(false);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(edit);
    l->addWidget(ok);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(pressed, 0);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(ok, Qt::Key_Enter);
    EXPECT_EQ(pressed, 2);
    QTest::keyClick(ok, Qt::Key_Return, Qt::ControlModifier); // not Enter alone
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(d.isVisible());
}

// A reader's number taken where it stands: Enter runs the field's check and
// keeps the focus; a further Enter, and leaving with the same text, do not
// run it again; a change, or coming back, does.
TEST(EnterTakesInPlace, EnterRunsTheCheckOnceAndKeepsTheFocus)
{
    Form f; // turns Enter into Tab, but not in the field below
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    auto* l = new QVBoxLayout(&window);
    l->addWidget(field);
    l->addWidget(next);
    QStringList checked;
    widgets::ValidatedField::attach(field, [&] {
        checked << field->text();
        return true;
    });
    widgets::enterTakesInPlace(field);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    QTest::keyClicks(field, "PL-1");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(checked, QStringList{"PL-1"});
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(checked, QStringList{"PL-1"});
    EXPECT_EQ(QApplication::focusWidget(), next);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab); // back in the field and out: the same text, not checked again
    EXPECT_EQ(checked, QStringList{"PL-1"});
    EXPECT_EQ(QApplication::focusWidget(), next);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, "2");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(checked, QStringList({"PL-1", "PL-12"}));
}

// One test of Enter for the three rules that act on it (Enter as Tab, Enter
// on a focused button, Enter taken in place): the keypad's Enter counts, a
// layout group does not matter, Shift, Ctrl, Alt or Meta make it another key.
TEST(PlainEnter, EveryRuleTakesTheSameKeysAsEnter)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enter;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Enter, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::GroupSwitchModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Return, Qt::AltModifier, false},
        {Qt::Key_Return, Qt::MetaModifier, false},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    Form f; // Enter as Tab from a to b; OK
    QWidget other; // Enter taken in place in `field`
    auto* field = new QLineEdit(&other);
    auto* next = new QLineEdit(&other);
    auto* l = new QVBoxLayout(&other);
    l->addWidget(field);
    l->addWidget(next);
    int checked = 0;
    widgets::ValidatedField::attach(field, [&] {
        ++checked;
        return true;
    });
    widgets::enterTakesInPlace(field);
    int pressed = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++pressed; });

    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1, modifiers %2").arg(c.key, 0, 16).arg(int(c.modifiers), 0, 16).toStdString());
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(widgets::isPlainEnter(&event), c.enter);

        QApplication::setActiveWindow(&f.window);
        f.a->setFocus();
        QTest::keyClick(f.a, c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget() == f.b, c.enter) << "Enter as Tab";

        f.ok->setFocus();
        const int before = pressed;
        QTest::keyClick(f.ok, c.key, c.modifiers);
        EXPECT_EQ(pressed - before, c.enter ? 1 : 0) << "button";

        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        field->setFocus();
        field->setText(QStringLiteral("PL-%1").arg(int(c.key) + int(c.modifiers)));
        const int checks = checked;
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(checked - checks, c.enter ? 1 : 0) << "in place";
        EXPECT_EQ(QApplication::focusWidget(), field);
        other.hide();
    }
}

// A find picture: F4 alone in its box presses it, as its tool tip says, and
// only while it can be pressed; a click presses it and leaves the focus in
// the box. Without a box it is a Tab stop that Enter or Space presses.
TEST(FindPicture, F4InItsBoxPressesItAndAPictureWithoutABoxIsATabStop)
{
    Form f;
    QToolButton* picture = widgets::findPicture(&f.window, "imgFind(0)", f.a, "PickList No");
    picture->show();
    int pressed = 0;
    QObject::connect(picture, &QToolButton::clicked, [&] { ++pressed; });
    EXPECT_EQ(picture->toolTip(), "Find (F4)");
    EXPECT_EQ(picture->accessibleName(), "Find PickList No");

    f.a->setFocus();
    const struct {
        QWidget* in;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        int presses;
    } cases[] = {
        {f.a, Qt::NoModifier, true, 1}, {f.a, Qt::ShiftModifier, true, 0}, {f.a, Qt::AltModifier, true, 0},
        {f.a, Qt::NoModifier, false, 0}, {f.b, Qt::NoModifier, true, 0}, // another box
    };
    for (const auto& c : cases) {
        picture->setEnabled(c.enabled);
        c.in->setFocus();
        const int before = pressed;
        QTest::keyClick(c.in, Qt::Key_F4, c.modifiers);
        EXPECT_EQ(pressed - before, c.presses) << c.in->objectName().toStdString() << " " << int(c.modifiers) << " " << c.enabled;
    }
    picture->setEnabled(true);
    f.a->setFocus();
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(QApplication::focusWidget(), f.a);

    QToolButton* own = widgets::findPicture(&f.window, "btnFind", nullptr, "Invoice No");
    EXPECT_EQ(own->toolTip(), "Find");
    EXPECT_EQ(own->focusPolicy(), Qt::TabFocus); // a click still leaves the focus where it is
}

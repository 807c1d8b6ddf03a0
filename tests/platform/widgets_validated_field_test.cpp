#include "platform/widgets/keys.h"
#include "platform/widgets/validated_field.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk;
using widgets::ValidatedField;

namespace {

// A window with a checked field: the check refuses "bad" with a message box.
struct Form {
    QWidget window;
    QLineEdit* scan = new QLineEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
    QPushButton* save = new QPushButton("SAVE", &window);
    test::RecordingMessages messages;
    int checks = 0;
    int saves = 0;
    bool reentered = false;

    Form()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(scan);
        l->addWidget(next);
        l->addWidget(save);
        widgets::EnterAsTab::install(&window);
        ValidatedField* vf = ValidatedField::attach(scan, [this] {
            ++checks;
            if (scan->text() != "bad")
                return true;
            messages.show("Invalid Box ID!");
            // Whatever happens meanwhile (a button, the message box taking
            // the focus) does not start the check again.
            reentered = reentered || ValidatedField::settle(scan) || ValidatedField::of(scan)->validate();
            return false;
        });
        EXPECT_EQ(ValidatedField::of(scan), vf);
        ValidatedField::onClick(save, [this] { ++saves; });
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        scan->setFocus();
    }
};

} // namespace

TEST(ValidatedField, EnterAndTabRunTheCheckAndARefusalKeepsTheFocus)
{
    struct Case {
        const char* text;
        Qt::Key key;
        bool passes;
    };
    for (const Case& c : {Case{"good", Qt::Key_Return, true}, Case{"good", Qt::Key_Tab, true},
                          Case{"bad", Qt::Key_Return, false}, Case{"bad", Qt::Key_Tab, false}}) {
        Form f;
        QTest::keyClicks(f.scan, c.text);
        QTest::keyClick(f.scan, c.key);
        EXPECT_EQ(f.checks, 1) << c.text << " " << c.key;
        EXPECT_EQ(QApplication::focusWidget(), c.passes ? f.next : f.scan) << c.text;
        EXPECT_EQ(f.messages.shown.size(), c.passes ? 0 : 1);
        EXPECT_FALSE(f.reentered);
    }
}

TEST(ValidatedField, AClickElsewhereRunsTheCheckAndARefusalCancelsTheClick)
{
    Form f;
    QTest::keyClicks(f.scan, "bad");
    QTest::mouseClick(f.save, Qt::LeftButton);
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.saves, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.scan);
    EXPECT_EQ(f.messages.texts(), QStringList{"Invalid Box ID!"});

    f.scan->setText("good");
    QTest::mouseClick(f.save, Qt::LeftButton);
    EXPECT_EQ(f.checks, 2); // once for the press, not again for the click
    EXPECT_EQ(f.saves, 1);

    f.scan->setFocus();
    f.scan->setText("fine");
    QTest::mouseClick(f.next, Qt::LeftButton);
    EXPECT_EQ(f.checks, 3);
    EXPECT_EQ(QApplication::focusWidget(), f.next);
}

TEST(ValidatedField, AButtonSettlesThePendingCheckBeforeItActs)
{
    Form f;
    QTest::keyClicks(f.scan, "bad");
    f.save->click(); // a click that moves no focus (program, access key)
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.saves, 0);
    f.scan->setText("good");
    f.save->click();
    EXPECT_EQ(f.checks, 2);
    EXPECT_EQ(f.saves, 1);
    // The text has passed: leaving the field does not check it again.
    QTest::keyClick(f.scan, Qt::Key_Tab);
    EXPECT_EQ(f.checks, 2);
    EXPECT_EQ(QApplication::focusWidget(), f.next);
    // Nothing pending when the focus is elsewhere.
    f.scan->setText("bad");
    f.save->click();
    EXPECT_EQ(f.checks, 2);
    EXPECT_EQ(f.saves, 2);
}

TEST(ValidatedField, APassedTextOrOneTheWindowPutIsNotCheckedAgainWhicheverWayTheFieldIsLeft)
{
    enum class Leave { Tab, Backtab, Enter, Click, Button };
    const auto leave = [](Form& f, Leave how) {
        switch (how) {
        case Leave::Tab:
            return QTest::keyClick(f.scan, Qt::Key_Tab);
        case Leave::Backtab:
            return QTest::keyClick(f.scan, Qt::Key_Backtab);
        case Leave::Enter:
            return QTest::keyClick(f.scan, Qt::Key_Return);
        case Leave::Click:
            return QTest::mouseClick(f.next, Qt::LeftButton);
        case Leave::Button:
            return f.save->click();
        }
    };
    for (Leave how : {Leave::Tab, Leave::Backtab, Leave::Enter, Leave::Click, Leave::Button}) {
        SCOPED_TRACE(static_cast<int>(how));
        Form f;
        QTest::keyClicks(f.scan, "good");
        QTest::keyClick(f.scan, Qt::Key_Tab);
        ASSERT_EQ(f.checks, 1);
        // Back into the field and out again with the same text.
        f.scan->setFocus();
        leave(f, how);
        EXPECT_EQ(f.checks, 1);
        EXPECT_EQ(f.saves, how == Leave::Button ? 1 : 0);
        if (how != Leave::Button) {
            EXPECT_NE(QApplication::focusWidget(), f.scan);
        }

        // The window's own text counts as checked; "bad" would be refused.
        f.scan->setFocus();
        ValidatedField::putText(f.scan, "bad");
        leave(f, how);
        EXPECT_EQ(f.checks, 1);
        EXPECT_TRUE(f.messages.shown.isEmpty());

        // A changed text is checked, and a refused one each time it is left;
        // so is a text that comes back after another (a box id scanned
        // again after the field was emptied).
        f.scan->setFocus();
        f.scan->end(false);
        QTest::keyClicks(f.scan, "!");
        leave(f, how);
        EXPECT_EQ(f.checks, 2);
        f.scan->setFocus();
        f.scan->clear();
        f.scan->setText("bad!");
        leave(f, how);
        EXPECT_EQ(f.checks, 3);
        f.scan->setFocus();
        f.scan->setText("bad");
        leave(f, how);
        leave(f, how);
        EXPECT_EQ(f.checks, 5);
        EXPECT_EQ(f.messages.texts(), QStringList({"Invalid Box ID!", "Invalid Box ID!"}));
        EXPECT_EQ(f.saves, how == Leave::Button ? 4 : 0);
    }
}

TEST(ValidatedField, ACheckSaysWhetherItTookTheText)
{
    struct Case {
        ValidatedField::Outcome outcome;
        int checksAfterLeavingTwice;
    };
    for (const Case& c : {Case{{true}, 1}, Case{{true, nullptr, false, false}, 2}, Case{{false}, 2},
                          Case{{false, nullptr, false, true}, 1}}) {
        Form f;
        ValidatedField::attachRouted(f.scan, [&] {
            ++f.checks;
            return c.outcome;
        });
        QTest::keyClicks(f.scan, "label");
        QTest::keyClick(f.scan, Qt::Key_Tab);
        f.scan->setFocus();
        QTest::keyClick(f.scan, Qt::Key_Tab);
        EXPECT_EQ(f.checks, c.checksAfterLeavingTwice) << c.outcome.pass << " " << c.outcome.taken.value_or(c.outcome.pass);
    }
}

TEST(ValidatedField, TheProgramMovingTheFocusOrAnotherWindowIsNoDeparture)
{
    Form f;
    QTest::keyClicks(f.scan, "bad");
    f.next->setFocus(); // the program's own move
    EXPECT_EQ(f.checks, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.next);

    f.scan->setFocus();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(f.checks, 0);
}

TEST(ValidatedField, WorksInsideAnMdiChild)
{
    QMdiArea mdi;
    auto* form = new QWidget;
    auto* tabs = new QStackedWidget(form);
    auto* entry = new QWidget;
    auto* list = new QWidget;
    tabs->addWidget(list);
    tabs->addWidget(entry);
    auto* scan = new QLineEdit(entry);
    auto* next = new QLineEdit(entry);
    auto* l = new QVBoxLayout(entry);
    l->addWidget(scan);
    l->addWidget(next);
    (new QVBoxLayout(form))->addWidget(tabs);
    tabs->setCurrentIndex(1);
    int checks = 0;
    ValidatedField::attach(scan, [&] {
        ++checks;
        return scan->text() != "bad";
    });
    widgets::EnterAsTab::install(form);
    mdi.addSubWindow(form);
    mdi.show();
    QApplication::setActiveWindow(&mdi);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
    scan->setFocus();
    QTest::keyClicks(scan, "bad");
    QTest::keyClick(scan, Qt::Key_Return);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(QApplication::focusWidget(), scan);
    scan->setText("ok");
    QTest::keyClick(scan, Qt::Key_Return);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(QApplication::focusWidget(), next);

    // Switching the tab away from the field is no departure either.
    scan->setText("bad");
    scan->setFocus();
    tabs->setCurrentIndex(0);
    EXPECT_EQ(checks, 2);
}

// However the same text comes back while the field holds the focus, leaving
// it checks nothing again; a text the window sets itself is checked again.
TEST(ValidatedField, ATextTypedOverWithItsOwnValueIsNotCheckedAgain)
{
    struct Case {
        const char* how;
        std::function<void(QLineEdit*)> retype;
        int checks;
    };
    const Case cases[] = {
        {"selected and typed again", [](QLineEdit* e) { e->selectAll(); QTest::keyClicks(e, "good"); }, 1},
        {"a letter typed and taken off",
         [](QLineEdit* e) {
             e->end(false);
             QTest::keyClicks(e, "s");
             QTest::keyClick(e, Qt::Key_Backspace);
         },
         1},
        {"emptied by keys and typed again",
         [](QLineEdit* e) {
             e->selectAll();
             QTest::keyClick(e, Qt::Key_Delete);
             QTest::keyClicks(e, "good");
         },
         1},
        {"typed over with another text", [](QLineEdit* e) { e->selectAll(); QTest::keyClicks(e, "fine"); }, 2},
        {"emptied by the window and typed again",
         [](QLineEdit* e) {
             e->clear();
             QTest::keyClicks(e, "good");
         },
         2},
        {"emptied by the window with its signals blocked and typed again",
         [](QLineEdit* e) {
             {
                 const QSignalBlocker quiet(e);
                 e->clear();
             }
             QTest::keyClicks(e, "good");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            Form f;
            QTest::keyClicks(f.scan, "good");
            QTest::keyClick(f.scan, Qt::Key_Tab);
            ASSERT_EQ(f.checks, 1);
            f.scan->setFocus();
            c.retype(f.scan);
            QTest::keyClick(f.scan, leave);
            EXPECT_EQ(f.checks, c.checks);
            EXPECT_EQ(QApplication::focusWidget(), f.next);
        }
    }
}

// The same holds for a list that takes typing, whose completion of what is
// typed and whose arrow keys are the field's own doing; the window's own
// choice lets the checked text go.
TEST(ValidatedField, AListTypedOverWithItsOwnEntryIsNotCheckedAgain)
{
    struct Case {
        const char* how;
        std::function<void(QComboBox*)> retype;
        int checks;
    };
    const Case cases[] = {
        {"typed again",
         [](QComboBox* c) {
             c->lineEdit()->selectAll();
             QTest::keyClicks(c, "KZ");
         },
         1},
        {"the next entry and back by the arrow keys",
         [](QComboBox* c) {
             QTest::keyClick(c, Qt::Key_Up);
             QTest::keyClick(c, Qt::Key_Down);
         },
         1},
        {"another entry by an arrow key", [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Up); }, 2},
        {"chosen away and back by the window",
         [](QComboBox* c) {
             c->setCurrentIndex(0);
             c->setCurrentIndex(1);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Form f;
        auto* customer = new QComboBox(&f.window);
        customer->setEditable(true);
        customer->addItems({"KW", "KZ"});
        customer->setCurrentIndex(-1);
        customer->show();
        int checks = 0;
        ValidatedField::attach(customer, [&] {
            ++checks;
            return true;
        });
        customer->setFocus();
        QTest::keyClicks(customer, "KZ");
        QTest::keyClick(customer, Qt::Key_Tab);
        ASSERT_EQ(checks, 1);
        ASSERT_EQ(customer->currentText(), "KZ");
        customer->setFocus();
        c.retype(customer);
        QTest::keyClick(customer, Qt::Key_Tab);
        EXPECT_EQ(checks, c.checks) << customer->currentText().toStdString();
    }
}

// A check that met a failure (the guard caught it and told it) did not check
// its text, whatever it answered: the keyboard stays in the field, and the
// same text is checked again, by a departure and by an Enter that takes the
// text in place.
TEST(ValidatedField, ACheckThatMetAFailureLeavesItsTextUnchecked)
{
    for (const ValidatedField::Outcome& outcome :
         {ValidatedField::Outcome{true}, ValidatedField::Outcome{true, nullptr, false, true}, ValidatedField::Outcome{false}}) {
        SCOPED_TRACE(outcome.pass);
        Form f;
        bool fail = true;
        ValidatedField::attachRouted(f.scan, [&] {
            ++f.checks;
            if (fail)
                ValidatedField::noteFailure();
            return outcome;
        });
        QTest::keyClicks(f.scan, "INV-1");
        QTest::keyClick(f.scan, Qt::Key_Tab);
        ASSERT_EQ(f.checks, 1);
        EXPECT_FALSE(ValidatedField::of(f.scan)->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), f.scan);
        // Nor does a click elsewhere take it, or a button act.
        QTest::mouseClick(f.save, Qt::LeftButton);
        EXPECT_EQ(f.checks, 2);
        EXPECT_EQ(f.saves, 0);
        EXPECT_EQ(QApplication::focusWidget(), f.scan);
        f.checks = 1;
        fail = false;
        f.scan->setFocus();
        QTest::keyClick(f.scan, Qt::Key_Tab);
        EXPECT_EQ(f.checks, 2);
        // Once it ran to its end, the text is checked.
        f.scan->setFocus();
        QTest::keyClick(f.scan, Qt::Key_Tab);
        EXPECT_EQ(f.checks, outcome.pass ? 2 : 3);
    }

    // Taken in place by Enter (no Tab there): a failed run is run again by
    // the next Enter, one that ran to its end is not.
    QWidget window;
    auto* field = new QLineEdit(&window);
    new QLineEdit(&window);
    int checks = 0;
    bool fail = true;
    ValidatedField::attach(field, [&] {
        ++checks;
        if (fail)
            ValidatedField::noteFailure();
        return true;
    });
    widgets::enterTakesInPlace(field);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, "INV-1");
    QTest::keyClick(field, Qt::Key_Return);
    fail = false;
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(checks, 2);
    EXPECT_NE(QApplication::focusWidget(), field);
}

// Once an input that the check reads holds something else than at the check,
// leaving the field checks it again; back as it was, it does not.
TEST(ValidatedField, AnotherInputTheCheckReadsChangedChecksTheFieldAgain)
{
    struct Case {
        const char* what;
        std::function<void(QComboBox*, QCheckBox*)> change;
        int checks;
    };
    const Case cases[] = {
        {"customer emptied", [](QComboBox* c, QCheckBox*) { c->setEditText(QString()); }, 2},
        {"another customer chosen", [](QComboBox* c, QCheckBox*) { c->setCurrentIndex(1); }, 2},
        {"customer typed over with itself",
         [](QComboBox* c, QCheckBox*) {
             c->lineEdit()->selectAll();
             QTest::keyClicks(c->lineEdit(), "KX");
         },
         1},
        {"tick set", [](QComboBox*, QCheckBox* t) { t->setChecked(true); }, 2},
        {"tick set and taken off again",
         [](QComboBox*, QCheckBox* t) {
             t->setChecked(true);
             t->setChecked(false);
         },
         1},
        {"an input the check does not read", [](QComboBox*, QCheckBox*) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        auto* customer = new QComboBox(&f.window);
        customer->setEditable(true);
        customer->addItems({"KX", "KY"});
        auto* tick = new QCheckBox(&f.window);
        customer->show();
        tick->show();
        ValidatedField::of(f.scan)->alsoReads({customer, tick});
        QTest::keyClicks(f.scan, "good");
        QTest::keyClick(f.scan, Qt::Key_Tab);
        ASSERT_EQ(f.checks, 1);
        c.change(customer, tick);
        f.next->setText("changed"); // read by no check
        f.scan->setFocus();
        QTest::keyClick(f.scan, Qt::Key_Tab);
        EXPECT_EQ(f.checks, c.checks);
        // Checked again, it holds until the next change.
        f.scan->setFocus();
        QTest::keyClick(f.scan, Qt::Key_Tab);
        EXPECT_EQ(f.checks, c.checks);
    }
}

// Two fields that each read the other are one check: it runs in the field
// left changed, once; passing through both unchanged runs nothing; a run
// that met a failure leaves both unchecked. (Each reading the other as an
// input of its own, each counts the other's check as a change.)
TEST(ValidatedField, TwoFieldsThatReadEachOtherAreOneCheck)
{
    for (const bool joint : {true, false}) {
        SCOPED_TRACE(joint ? "one check" : "each reads the other");
        QWidget window;
        auto* customer = new QLineEdit(&window);
        auto* ship = new QLineEdit(&window);
        auto* line = new QLineEdit(&window);
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {customer, ship, line})
            l->addWidget(w);
        QStringList ran;
        bool fail = false;
        auto check = [&](QLineEdit* field) {
            return [&, field] {
                ran << field->text();
                if (fail)
                    ValidatedField::noteFailure();
                return true;
            };
        };
        ValidatedField::attach(customer, check(customer));
        ValidatedField::attach(ship, check(ship));
        if (joint) {
            ValidatedField::oneCheck({customer, ship});
        } else {
            ValidatedField::of(customer)->alsoReads({ship});
            ValidatedField::of(ship)->alsoReads({customer});
        }
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto type = [](QLineEdit* field, const QString& text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        };
        // From the third field back to the first and on again.
        auto passThroughBoth = [&] {
            line->setFocus();
            for (Qt::Key k : {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab, Qt::Key_Tab})
                QTest::keyClick(QApplication::focusWidget(), k);
            ASSERT_EQ(QApplication::focusWidget(), line);
        };

        type(customer, "KZ");
        type(ship, "SR1");
        EXPECT_EQ(ran, QStringList({"KZ", "SR1"}));
        ran.clear();
        passThroughBoth();
        EXPECT_EQ(ran, joint ? QStringList{} : QStringList{"KZ"});
        ran.clear();

        // Another customer: checked where it was left, and only there.
        type(customer, "KW");
        passThroughBoth();
        EXPECT_EQ(ran, joint ? QStringList{"KW"} : QStringList({"KW", "SR1"}));
        ran.clear();

        // A run that met a failure checked neither: leaving the customer
        // runs the check, which then holds for both.
        fail = true;
        type(ship, "SR2");
        fail = false;
        type(customer, "KW");
        passThroughBoth();
        EXPECT_EQ(ran, joint ? QStringList({"SR2", "KW"}) : QStringList({"SR2", "KW", "SR2"}));
        ran.clear();
        passThroughBoth();
        EXPECT_EQ(ran, QStringList{});
    }
}

#include "platform/widgets/datepicker.h"
#include "platform/widgets/keys.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using widgets::DatePicker;

namespace {

// A window with a date box between two other controls, as the work windows
// and print dialogs have them.
struct Form {
    QWidget window;
    test::RecordingMessages messages;
    QLineEdit* before = new QLineEdit(&window);
    DatePicker* date = new DatePicker(messages, &window);
    QPushButton* ok = new QPushButton("OK", &window);
    int changes = 0;
    QDate lastChanged;

    Form()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(before);
        l->addWidget(date);
        l->addWidget(ok);
        widgets::EnterAsTab::install(&window);
        date->setDate(QDate(2026, 12, 23));
        QObject::connect(date, &DatePicker::dateChanged, &window, [this](const QDate& d) {
            ++changes;
            lastChanged = d;
        });
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        // In by Tab, as a clerk comes: the whole date is selected.
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), date);
    }
};

} // namespace

TEST(DatePicker, WhatIsTypedIsTheDateOrIsRefusedWithAWordNeverTakenAsAnotherDate)
{
    enum Start { Selected, CursorAtStart };
    struct Case {
        const char* keys;
        Start start;
        Qt::Key leaveBy;
        QDate expected; // invalid: refused
    } cases[] = {
        {"31/02/2026", CursorAtStart, Qt::Key_Tab, {}},
        {"31/02/2026", Selected, Qt::Key_Tab, {}},
        {"31022026", Selected, Qt::Key_Return, {}},
        {"29/02/2026", Selected, Qt::Key_Tab, {}},
        {"3102", Selected, Qt::Key_Tab, {}}, // unfinished
        {"00/00/0000", Selected, Qt::Key_Tab, {}},
        {"15/01/1700", Selected, Qt::Key_Tab, {}}, // before any date the database stores
        {"29/02/2028", Selected, Qt::Key_Tab, QDate(2028, 2, 29)},
        {"31/12/2026", CursorAtStart, Qt::Key_Return, QDate(2026, 12, 31)},
        {"01122026", Selected, Qt::Key_Tab, QDate(2026, 12, 1)},
        {"1/2/2027", Selected, Qt::Key_Tab, QDate(2027, 2, 1)},
        // Over the old date: a "/" empties what is left of the day and month.
        {"1/1/2027", CursorAtStart, Qt::Key_Tab, QDate(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Form f;
        if (c.start == CursorAtStart) {
            f.date->deselect();
            f.date->setCursorPosition(0);
        }
        QTest::keyClicks(f.date, c.keys);
        QTest::keyClick(f.date, c.leaveBy);
        if (c.expected.isValid()) {
            EXPECT_EQ(f.date->date(), c.expected);
            EXPECT_EQ(f.date->text(), c.expected.toString("dd/MM/yyyy"));
            EXPECT_TRUE(f.messages.shown.isEmpty());
            EXPECT_NE(QApplication::focusWidget(), f.date);
            continue;
        }
        // Refused: the date it had, said in a message, and the focus kept
        // there with the date selected for typing again.
        EXPECT_EQ(f.date->date(), QDate(2026, 12, 23));
        EXPECT_EQ(f.date->text(), "23/12/2026");
        if (f.changes > 0) {
            EXPECT_EQ(f.lastChanged, QDate(2026, 12, 23));
        }
        ASSERT_EQ(f.messages.shown.size(), 1);
        EXPECT_TRUE(f.messages.last().contains("is not a date")) << f.messages.last().toStdString();
        EXPECT_TRUE(f.messages.last().contains("The date stays 23/12/2026.")) << f.messages.last().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), f.date);
        EXPECT_EQ(f.date->selectedText(), "23/12/2026");
    }
}

TEST(DatePicker, AClickOnAButtonAfterAnImpossibleDateIsRefusedBeforeTheButtonActs)
{
    Form f;
    int clicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, &f.window, [&] { ++clicks; });
    QTest::keyClicks(f.date, "31/02/2026");
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(f.date->date(), QDate(2026, 12, 23));
    EXPECT_EQ(f.messages.shown.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.date);
}

TEST(DatePicker, AWholeDateTypedIsTheDateAtOnceAndTheProgramSetsOnlyRealDates)
{
    Form f;
    QTest::keyClicks(f.date, "05/01/2027");
    // Read before the box is left (a save started by a key of its own).
    EXPECT_EQ(f.date->date(), QDate(2027, 1, 5));
    EXPECT_EQ(f.changes, 1);
    f.date->setDate(QDate());
    EXPECT_EQ(f.date->date(), QDate(2027, 1, 5));

    // F4 drops the calendar down; a day chosen there is the date.
    QTest::keyClick(f.date, Qt::Key_F4);
    auto* calendar = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>() : nullptr;
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2027, 1, 5));
    emit calendar->activated(QDate(2027, 3, 9));
    EXPECT_EQ(f.date->date(), QDate(2027, 3, 9));
    EXPECT_EQ(f.date->text(), "09/03/2027");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(DatePicker::dateOf("31/04/2026"), QDate());
    EXPECT_EQ(DatePicker::dateOf("30/04/2026"), QDate(2026, 4, 30));
}

// Up and Down step the part under the cursor within its own range; a month
// or year step onto a day the month lacks lands on the month's last day.
TEST(DatePicker, UpAndDownStepTheDayMonthOrYearUnderTheCursor)
{
    enum Part { WholeDate = -1, Day = 1, Month = 4, Year = 8 }; // the cursor's place
    struct Case {
        QDate from;
        Part part;
        Qt::Key key;
        int presses;
        QDate expected;
    } cases[] = {
        {QDate(2026, 12, 23), Day, Qt::Key_Up, 1, QDate(2026, 12, 24)},
        {QDate(2026, 12, 23), WholeDate, Qt::Key_Down, 2, QDate(2026, 12, 21)}, // entered by Tab
        {QDate(2026, 1, 31), Day, Qt::Key_Up, 1, QDate(2026, 1, 1)},             // wraps in its month
        {QDate(2026, 3, 1), Day, Qt::Key_Down, 1, QDate(2026, 3, 31)},
        {QDate(2026, 2, 28), Day, Qt::Key_Up, 1, QDate(2026, 2, 1)},
        {QDate(2028, 2, 28), Day, Qt::Key_Up, 1, QDate(2028, 2, 29)},
        {QDate(2028, 2, 29), Day, Qt::Key_Up, 1, QDate(2028, 2, 1)},
        {QDate(2026, 1, 31), Month, Qt::Key_Up, 1, QDate(2026, 2, 28)},         // the month's last day
        {QDate(2028, 1, 31), Month, Qt::Key_Up, 1, QDate(2028, 2, 29)},
        {QDate(2026, 1, 31), Month, Qt::Key_Up, 2, QDate(2026, 3, 28)},         // from the day it landed on
        {QDate(2026, 3, 31), Month, Qt::Key_Down, 1, QDate(2026, 2, 28)},
        {QDate(2026, 5, 31), Month, Qt::Key_Up, 1, QDate(2026, 6, 30)},
        {QDate(2026, 12, 15), Month, Qt::Key_Up, 1, QDate(2026, 1, 15)},        // wraps in its year
        {QDate(2026, 1, 15), Month, Qt::Key_Down, 1, QDate(2026, 12, 15)},
        {QDate(2026, 12, 23), Year, Qt::Key_Up, 1, QDate(2027, 12, 23)},
        {QDate(2028, 2, 29), Year, Qt::Key_Up, 1, QDate(2029, 2, 28)},
        {QDate(2028, 2, 29), Year, Qt::Key_Down, 1, QDate(2027, 2, 28)},
        {QDate(2028, 2, 29), Year, Qt::Key_Up, 4, QDate(2032, 2, 28)},
        {QDate(9999, 12, 31), Year, Qt::Key_Up, 1, QDate(9999, 12, 31)},        // no date past the last stored
        {QDate(1753, 1, 1), Year, Qt::Key_Down, 1, QDate(1753, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString("dd/MM/yyyy").toStdString() + " part at " + std::to_string(c.part) + " key "
                     + std::to_string(c.key) + " x" + std::to_string(c.presses));
        Form f;
        f.date->setDate(c.from);
        f.date->selectAll();
        if (c.part != WholeDate)
            f.date->setCursorPosition(c.part);
        f.changes = 0;
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(f.date, c.key);
        EXPECT_EQ(f.date->date(), c.expected);
        EXPECT_EQ(f.date->text(), c.expected.toString("dd/MM/yyyy"));
        EXPECT_EQ(f.changes > 0, c.expected != c.from);
        EXPECT_EQ(QApplication::focusWidget(), f.date);
        // The stepped date is taken as it stands when the box is left.
        QTest::keyClick(f.date, Qt::Key_Tab);
        EXPECT_EQ(f.date->date(), c.expected);
        EXPECT_TRUE(f.messages.shown.isEmpty());
    }

    // A text that is no date is not stepped; leaving refuses it as before.
    Form f;
    QTest::keyClicks(f.date, "31/02/2026");
    f.date->setCursorPosition(1);
    QTest::keyClick(f.date, Qt::Key_Up);
    EXPECT_EQ(f.date->text(), "31/02/2026");
    QTest::keyClick(f.date, Qt::Key_Tab);
    EXPECT_EQ(f.date->date(), QDate(2026, 12, 23));
    EXPECT_EQ(f.messages.shown.size(), 1);
}

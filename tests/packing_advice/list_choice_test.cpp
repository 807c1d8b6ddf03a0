// The arrow keys in a list field whose window shows the chosen entry again
// after each choice, as the lot lists of the packing advice dialogs do.
#include "packing_advice/list_choice.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

TEST(ListChoice, ArrowKeysStepThroughEveryEntryDuplicatesIncluded)
{
    struct Case {
        const char* what;
        QStringList items;
        int start;
        QList<Qt::Key> keys;
        QList<int> indexes; // the current entry after each key
    };
    const QStringList lots{"L1", "L2", "L2", "L3", "L3"};
    const QList<Case> cases{
        {"down through a lot listed twice", lots, 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {1, 2, 3, 4}},
        {"down stays on the last entry", lots, 3, {Qt::Key_Down, Qt::Key_Down}, {4, 4}},
        {"up through the twins", lots, 4, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, {3, 2, 1, 0}},
        {"up stays on the first entry", lots, 0, {Qt::Key_Up}, {0}},
        {"from a typed text down to the first", lots, -1, {Qt::Key_Down, Qt::Key_Down}, {0, 1}},
        {"every entry the same", {"L7", "L7", "L7"}, 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, {1, 2, 1}},
        {"an empty list", {}, -1, {Qt::Key_Down, Qt::Key_Up}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox combo;
        combo.setEditable(true);
        combo.setInsertPolicy(QComboBox::NoInsert);
        combo.setCompleter(nullptr);
        combo.addItems(c.items);
        combo.setCurrentIndex(c.start);
        QStringList chosen;
        packing_advice::onListChoice(&combo, [&](int index) {
            chosen << combo.itemText(index);
            // The window shows what it took, as its pull does.
            const QSignalBlocker block(&combo);
            packing_advice::showComboText(&combo, combo.itemText(index));
        });
        combo.show();
        QApplication::setActiveWindow(&combo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
        combo.setFocus();
        QList<int> seen;
        for (Qt::Key key : c.keys) {
            QTest::keyClick(&combo, key);
            seen << combo.currentIndex();
        }
        EXPECT_EQ(seen, c.indexes);
        if (!c.items.isEmpty()) {
            EXPECT_EQ(combo.currentText(), c.items.value(seen.back()));
        }
    }
}

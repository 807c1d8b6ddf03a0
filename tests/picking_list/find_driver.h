#pragma once

#include "frame/frmFind.h"
#include "platform/widgets/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vesk::test {

// Closes the modal dialog still open after ten seconds, so that a driver
// that never ran does not hang the test.
struct ModalWatchdog {
    QTimer timer;
    ModalWatchdog()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        timer.start(10000);
    }
};

// Clicks a find picture and, in the find dialog it opens, picks the row
// whose first column is `pick` ("" closes the dialog without a pick).
inline void pickInFind(QAbstractButton* picture, const QString& pick)
{
    ModalWatchdog watchdog;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<frmFind*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        ran = true;
        for (int r = 1; r < f->grid->Rows(); ++r) {
            if (f->grid->TextMatrix(r, 1) == pick) {
                f->grid->setRow(r);
                f->pick();
                return;
            }
        }
        f->reject();
    });
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(ran);
}

// Keys only: F4 in the box that has the focus; in the find dialog it opens,
// Tab to the search text, type `start`, Enter to the list and Enter to pick
// its first row. Then back in the window with the focus where it was.
inline void findByKeys(const QString& start)
{
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    ModalWatchdog watchdog;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* find = qobject_cast<frmFind*>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        opened = true;
        // The window system gives a modal dialog the focus; the test screen
        // is told to.
        QApplication::setActiveWindow(find);
        ASSERT_TRUE(QTest::qWaitFor([find] { return find->isAncestorOf(QApplication::focusWidget()); }));
        EXPECT_EQ(QApplication::focusWidget(), find->cmbField[0]);
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), find->txtSearchString[0]);
        QTest::keyClicks(QApplication::focusWidget(), start);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), find->grid);
        press(Qt::Key_Return);
    });
    QWidget* field = QApplication::focusWidget();
    press(Qt::Key_F4);
    EXPECT_TRUE(opened) << start.toStdString();
    QApplication::setActiveWindow(field->window());
    EXPECT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; })) << start.toStdString();
}

} // namespace vesk::test

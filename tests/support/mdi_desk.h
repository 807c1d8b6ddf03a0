#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace vesk::test {

// A main window with an MDI area, active, in which a work window opens as
// the menu opens it.
struct MdiDesk {
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);

    MdiDesk()
    {
        main.setCentralWidget(area);
        main.resize(1000, 700);
    }

    void open(QWidget* window)
    {
        area->addSubWindow(window)->show();
        main.show();
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }
};

} // namespace vesk::test

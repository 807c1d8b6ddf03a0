#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A form laid out at designed places, as the work windows are.
struct DesignedForm {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* last = new QLineEdit(&window);
    QLabel* hidden = new QLabel("hidden", &window);

    explicit DesignedForm(QSize designed)
    {
        window.resize(designed);
        first->setGeometry(10, 10, 100, 20);
        last->setGeometry(designed.width() - 110, 10, 100, 20); // the far right: FG Code
        hidden->hide();
    }
};

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// A window designed wider than the screen takes the available size, frame
// included, and its controls scroll; their order and visibility stay.
TEST(ScreenFit, AWindowLargerThanTheScreenTakesItAndItsContentsScroll)
{
    for (const QRect available : {QRect(0, 0, 1024, 768), QRect(0, 30, 800, 570)}) {
        DesignedForm f(QSize(1102, 631));
        f.window.show(); // fitted to the test screen as it opens
        widgets::fitInto(&f.window, available);
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(f.window.frameGeometry())) << available.width();
        EXPECT_TRUE(widgets::scrollsItsContents(&f.window));
        EXPECT_TRUE(f.first->isVisible());
        EXPECT_TRUE(f.hidden->isHidden());
        auto* area = f.window.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(f.last->parentWidget(), area->widget());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        const QRect seen(f.last->mapTo(area->viewport(), QPoint()), f.last->size());
        EXPECT_TRUE(area->viewport()->rect().contains(seen)) << area->horizontalScrollBar()->maximum();

        QApplication::setActiveWindow(&f.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
        f.first->setFocus();
        QTest::keyClick(f.first, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.last);
    }
}

// A window that fits keeps its size and contents; one standing partly off
// the screen moves in, its title bar below the screen's top.
TEST(ScreenFit, AWindowThatFitsStaysAndOneOffTheScreenMovesIn)
{
    DesignedForm f(QSize(600, 400));
    f.window.show();
    QApplication::processEvents();
    f.window.move(-50, -40);
    widgets::fitInto(&f.window, screenRect());
    EXPECT_FALSE(widgets::scrollsItsContents(&f.window));
    EXPECT_EQ(f.window.size(), QSize(600, 400));
    EXPECT_EQ(f.window.frameGeometry().topLeft(), screenRect().topLeft());
}

// The frame, title bar included, covers the given area.
TEST(ScreenFit, PlaceFrameCoversTheAreaWithTheFrame)
{
    QWidget w;
    w.show();
    QApplication::processEvents();
    const QRect area(0, 0, 1024, 768);
    widgets::placeFrame(&w, area);
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), area);
    EXPECT_LT(w.geometry().height(), area.height() + 1);
}

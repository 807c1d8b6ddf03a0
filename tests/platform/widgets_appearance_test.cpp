/*
 * Checks that useDesignedAppearance makes top-level windows report the Window or Dialog accessible
 * role and sets the application fonts.
 */
#include "platform/widgets/appearance.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QAccessible::Role roleOf(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    // With no accessible interface, this gives NoRole, so the role checks fail instead of
    // dereferencing null.
    return i ? i->role() : QAccessible::NoRole;
}

} // namespace

TEST(Appearance, TopLevelWindowsReadAsWindowsAndDialogs)
{
    widgets::useDesignedAppearance();
    QWidget window;
    QWidget dialogLike(nullptr, Qt::Dialog);
    QDialog dialog;
    QMainWindow main;
    auto* control = new QWidget(&window);
    EXPECT_EQ(roleOf(&window), QAccessible::Window);
    EXPECT_EQ(roleOf(&dialogLike), QAccessible::Dialog);
    EXPECT_EQ(roleOf(&dialog), QAccessible::Dialog);
    EXPECT_EQ(roleOf(&main), QAccessible::Window);
    EXPECT_NE(roleOf(control), QAccessible::Window); // a part of a window stays a part
}

TEST(Appearance, WindowsUseLiberationSansAtTheDesignedSize)
{
    widgets::useDesignedAppearance();
    const QFontInfo info(widgets::windowFont());
    EXPECT_EQ(info.family(), "Liberation Sans");
    // exactMatch holds only if the font is really installed and no substitute font is used.
    EXPECT_TRUE(info.exactMatch());
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8.25);
    EXPECT_TRUE(widgets::valueFont().bold());
    EXPECT_EQ(widgets::valueFont().family(), "Liberation Sans");
}

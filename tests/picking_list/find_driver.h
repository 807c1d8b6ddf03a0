#pragma once

#include "frame/frmFind.h"
#include "platform/widgets/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vesk::test {

// Clicks a find picture and, in the find dialog it opens, picks the row
// whose first column is `pick` ("" closes the dialog without a pick).
inline void pickInFind(QAbstractButton* picture, const QString& pick)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    watchdog.start(10000);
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

} // namespace vesk::test

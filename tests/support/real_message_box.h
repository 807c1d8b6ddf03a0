#pragma once

#include "support/recording_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace vesk::test {

// For RecordingMessages::whenShown: each recorded message also stands as a
// real message box over the active window, answered as soon as it has the
// keyboard, so that the window it belongs to is left and made active again
// as the program's own boxes do. Only the first `boxes` messages do (a
// window that answers each box with another message stops there); the
// others are recorded alone.
inline std::function<void(const RecordingMessages::Shown&)> standAsRealBoxes(int boxes = 3)
{
    auto left = std::make_shared<int>(boxes);
    return [left](const RecordingMessages::Shown& m) {
        if (*left <= 0)
            return;
        --*left;
        QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
        box->setText(m.text);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, box, [box] {
            if (box->isActiveWindow())
                box->accept();
        });
        answer.start(10);
        box->exec();
        delete box.data();
    };
}

} // namespace vesk::test

#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vesk::test {

// Test programs run without a display, on one screen of the smallest size
// the program is made for (1024 x 768). Called before the application is
// created; a platform chosen from outside other than plain offscreen stays.
inline void useTestScreen()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VESK_SOURCE_DIR "/tests/support/screen_1024x768.json");
}

} // namespace vesk::test

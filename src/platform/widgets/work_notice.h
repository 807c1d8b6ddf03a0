#pragma once

#include <QString>

namespace vesk::widgets {

// For work that keeps the user waiting before any window of the program is
// on screen: a small window titled `title` that says `text`, with the busy
// cursor, until the program is idle again (back in its event loop). Calls
// while it shows change nothing; without a GUI nothing happens.
void showWorkNoticeUntilIdle(const QString& title, const QString& text);

} // namespace vesk::widgets

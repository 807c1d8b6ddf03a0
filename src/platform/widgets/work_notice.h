#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace vesk::widgets {

// For work that keeps the user waiting before any window of the program is
// on screen: a small window that says `text` under its title, with the busy
// cursor, from show() until the notice is destroyed. It shows its whole
// text, whatever the names in it (WholeTextLabel). It has no frame of the
// window manager's, so no close button (closing it would not stop the work),
// ignores a request to close, and stays above the program's other windows
// (the sign-in shows before it goes). Its text stays drawn as long as the
// event loop turns: the work runs elsewhere meanwhile. Without a GUI nothing
// shows.
class WorkNotice {
public:
    WorkNotice(QString title, QString text);
    ~WorkNotice();
    WorkNotice(const WorkNotice&) = delete;
    WorkNotice& operator=(const WorkNotice&) = delete;

    // What it says from now on, shown or not: the title (its window's too)
    // and the text. A window on screen takes the new text's size.
    void say(QString title, QString text);
    // Shows the window and the busy cursor; `drawn` is called once the text
    // has been drawn (at once without a GUI). Later calls change nothing.
    void show(std::function<void()> drawn = {});
    // The busy cursor alone, for a wait whose end is near.
    void showBusyCursor();

private:
    QString title_;
    QString text_;
    QPointer<QWidget> window_;
    bool shown_ = false;
    bool cursor_ = false;
};

} // namespace vesk::widgets

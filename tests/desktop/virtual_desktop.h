#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

struct xcb_connection_t;

namespace vesk::test {

// An X server of the test's own (Xvfb, on a display number it picks free)
// with a real window manager (openbox), started before the application and
// ended with the test program. Reads geometry as the X server reports it.
class VirtualDesktop {
public:
    // Starts both and waits (bounded) until the window manager runs; sets
    // DISPLAY. Throws std::runtime_error on failure.
    explicit VirtualDesktop(QSize screen);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    QString display() const { return display_; }
    QSize screenSize() const { return screen_; }

    // The work area the window manager announces (_NET_WORKAREA).
    QRect workArea() const;

    // Where a top-level window stands, in root coordinates: the window
    // manager's frame that holds it (title bar and borders included) and the
    // window itself. Empty while the window manager has not framed and
    // mapped it.
    struct Placement {
        QRect frame;
        QRect window;
    };
    Placement placementOf(unsigned long window) const;

    // Returns once the window manager has handled every request the
    // application has sent so far; false when it does not answer within
    // `timeoutMs`.
    bool catchUp(int timeoutMs = 2000) const;

    // The active window the window manager announces (_NET_ACTIVE_WINDOW);
    // 0 when none.
    quint32 activeWindow() const;
    // The window that has the X server's keyboard focus.
    quint32 inputFocus() const;
    // Whether the X server holds that window.
    bool exists(quint32 window) const;

    // Asks the window manager to maximise a top-level window, as its window
    // menu does.
    void maximize(unsigned long window) const;
    // Asks the window manager to close a top-level window, as the close
    // button of its frame does.
    void closeWindow(unsigned long window) const;

    // Holds the window manager still, as a busy machine does, or lets it go
    // on: what happens meanwhile waits for it, and it then handles it all at
    // once.
    void holdWindowManager(bool held) const;

    // Reserves the screen's edges by the window manager's margins, as a
    // changed configuration and `openbox --reconfigure` do while programs
    // run; returns once the window manager announces the new work area
    // (false when it does not in time).
    bool reserveEdges(const QMargins& margins);

private:
    QSize screen_;
    QString display_;
    QTemporaryDir home_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    xcb_connection_t* connection_ = nullptr;
    // An unmapped window of ours that the window manager answers for.
    quint32 probe_ = 0;
};

// The desktop of this test program.
VirtualDesktop& desktop();

// Reserves the screen's edges (VirtualDesktop::reserveEdges) and returns once
// the application has taken in the work area the window manager announces;
// false when either does not happen within `timeoutMs`.
bool reserveEdgesForTheProgram(const QMargins& margins, int timeoutMs = 10000);

// Tells when a top-level window has come to rest on the screen: its place
// and size as the X server holds them, the window manager's frame included,
// the same in every look over `restMs` (and at least three looks), each look
// taken once the window manager has handled what the application asked of it
// so far. A window that is not on the screen is not at rest.
class RestWatch {
public:
    explicit RestWatch(unsigned long window, int restMs = 400);
    // Looks once more; whether the window is at rest.
    bool atRest();

private:
    unsigned long window_;
    int restMs_;
    VirtualDesktop::Placement seen_;
    QElapsedTimer still_;
    int looks_ = 0;
};

// Looks at a window until it is at rest, letting the application's events
// run between looks; false when it did not come to rest within `timeoutMs`.
bool waitForRest(unsigned long window, int timeoutMs = 10000);

} // namespace vesk::test

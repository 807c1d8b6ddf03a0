#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

struct xcb_connection_t;

namespace vesk::test {

// The top-level windows that programs show on the test's desktop (its
// DISPLAY), as the X server and the window manager report them: for tests
// that start programs of their own and look at their windows from outside.
class XClients {
public:
    // Connects to DISPLAY; throws std::runtime_error when it cannot.
    XClients();
    ~XClients();
    XClients(const XClients&) = delete;
    XClients& operator=(const XClients&) = delete;

    struct Client {
        quint32 window = 0;
        qint64 pid = 0;     // _NET_WM_PID
        QString title;      // _NET_WM_NAME
        QRect geometry;     // the window itself, in root coordinates
        QMargins frame;     // what the window manager's frame adds (_NET_FRAME_EXTENTS)
        bool viewable = false;
    };
    // The windows the window manager manages (_NET_CLIENT_LIST).
    QList<Client> clients() const;

    // The windows the window manager manages, from the bottom of its stack to
    // the top (_NET_CLIENT_LIST_STACKING).
    QList<quint32> stacking() const;

    // Asks the window manager to move a window's frame to `topLeft`, as a
    // pager does.
    void move(quint32 window, QPoint topLeft) const;

    // The window's pixels as the X server holds them; a null image when it
    // cannot be read.
    QImage grab(quint32 window) const;

private:
    xcb_connection_t* connection_ = nullptr;
};

} // namespace vesk::test

/*
 * Runs an Xvfb server and an openbox window manager as child processes for tests, then watches and
 * drives them over a private xcb connection. The constructor starts the server, learns its display
 * through a pipe, exports DISPLAY, connects, starts openbox with a private home, and waits until
 * root-window properties show the manager and its work area. Only after that does desktop() refer
 * to the instance, and the destructor clears it. Queries read EWMH root properties and window
 * trees, and requests go to the root as client messages. catchUp synchronizes with the manager
 * through a probe window, and RestWatch and waitForRest build on it to decide that a window has
 * stopped moving.
 */
#include "desktop/virtual_desktop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vesk::test {

namespace {

// Set at the end of a successful constructor and cleared by the destructor; desktop() dereferences
// it unchecked, so it may only be called while a desktop exists.
VirtualDesktop* current = nullptr;

// Bound of every wait for the server and the window manager.
constexpr int kStartSeconds = 20;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Gives at most the last 600 bytes of a log for error messages, or an empty string when the file
// cannot be opened.
QString tail(const QString& logFile)
{
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(600));
}

// Starts `argv` with its output in `logFile`; it ends with this process.
// `keepFd` stays open in the child; `env` is added to its environment.
pid_t start(const QList<QByteArray>& argv, const QString& logFile, int keepFd = -1,
            const QList<std::pair<QByteArray, QByteArray>>& env = {})
{
    // The pointers refer into the caller's QByteArrays, so the child needs no allocation between
    // fork and exec.
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    const QByteArray log = QFile::encodeName(logFile);
    // Recorded before fork so the child can tell whether its parent died before the death signal
    // was armed.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        fail(QStringLiteral("fork failed: %1").arg(errno));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // The log is truncated on each start; if it cannot be opened, the child keeps the
        // inherited stdout and stderr.
        const int out = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (in >= 0)
            dup2(in, 0);
        // Closes inherited descriptors 3 to 1023, so for Xvfb only the pipe's write end survives
        // and the parent's read sees end-of-file if the server dies.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd)
                close(fd);
        }
        for (const auto& [name, value] : env)
            setenv(name.constData(), value.constData(), 1);
        execvp(args[0], args.data());
        // 127 reports a failed exec, the same code a shell uses for a missing command.
        _exit(127);
    }
    return pid;
}

// Sends SIGTERM and reaps the child, then sets pid to -1 so a second call does nothing.
void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// WNOHANG makes waitpid return 0 for a live child; a child that has exited is reaped here.
bool running(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Interns the name, creating the atom if it is new; yields NONE when no reply arrives.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The CARDINAL or WINDOW values of a root property; empty when it is unset.
QList<quint32> rootValues(xcb_connection_t* c, const char* name)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The length is in 32-bit units, so at most 64 values are read, for example 16 desktops of
    // _NET_WORKAREA.
    const auto cookie = xcb_get_property(c, 0, root, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), &free);
    QList<quint32> out;
    // An unset property comes back with format 0, so it yields the empty list.
    if (!reply || reply->format != 32)
        return out;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the count of 32-bit values.
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        out << values[i];
    return out;
}

} // namespace

VirtualDesktop& desktop()
{
    return *current;
}

VirtualDesktop::VirtualDesktop(QSize screen)
    : screen_(screen)
{
    if (!home_.isValid())
        fail(QStringLiteral("No temporary folder for the desktop."));
    const QDir home(home_.path());
    const QString serverLog = home.filePath(QStringLiteral("xvfb.log"));
    const QString managerLog = home.filePath(QStringLiteral("openbox.log"));

    // The server writes the display number it found free into the pipe once
    // it accepts connections.
    int ready[2];
    if (pipe(ready) != 0)
        fail(QStringLiteral("pipe failed"));
    // For example, QSize(1280, 800) gives "1280x800x24", one screen at 24-bit depth.
    const QByteArray size = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24";
    server_ = start({"Xvfb", "-displayfd", QByteArray::number(ready[1]), "-screen", "0", size, "-nolisten", "tcp"},
                    serverLog, ready[1]);
    // The parent drops its write end so that only Xvfb holds one, which lets a dying server end
    // the read with end-of-file.
    close(ready[1]);
    QByteArray number;
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    // Reads until the newline. Timeout, error or end-of-file all break out, and "1\n" becomes
    // display ":1".
    while (!number.endsWith('\n')) {
        pollfd p{ready[0], POLLIN, 0};
        // remainingTime shrinks across iterations, so kStartSeconds bounds the whole wait; once it
        // reaches 0, poll returns 0 and the loop ends.
        const int n = poll(&p, 1, int(deadline.remainingTime()));
        char buf[16];
        const ssize_t got = n > 0 ? read(ready[0], buf, sizeof buf) : -1;
        if (got <= 0)
            break;
        number.append(buf, got);
    }
    close(ready[0]);
    if (!number.endsWith('\n'))
        fail(QStringLiteral("Xvfb did not start: %1").arg(tail(serverLog)));
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // Exported so the application under test and later children, which inherit the environment,
    // use the virtual server.
    qputenv("DISPLAY", display_.toLatin1());

    connection_ = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        fail(QStringLiteral("Cannot connect to the X server %1.").arg(display_));

    // The window manager with the system's configuration, not the user's.
    const QByteArray h = QFile::encodeName(home_.path());
    // HOME and the XDG directories point into the temporary folder, which is where reserveEdges
    // later writes openbox's rc.xml.
    windowManager_ = start({"openbox", "--sm-disable"}, managerLog, -1,
                           {{"HOME", h}, {"XDG_CONFIG_HOME", h + "/config"}, {"XDG_CACHE_HOME", h + "/cache"},
                            {"XDG_DATA_HOME", h + "/data"}});

    // Running once it announces itself and the work area, told by the
    // root window's property changes.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Property changes on the root wake the poll below; the events themselves are discarded and
    // the properties re-read.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    // An unmapped 1x1 window that reports its own property changes; catchUp uses it to hear the
    // manager's answers.
    probe_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    // The manager counts as ready once it has set its check window and at least one work-area
    // rectangle of four values.
    while (rootValues(connection_, "_NET_SUPPORTING_WM_CHECK").isEmpty()
           || rootValues(connection_, "_NET_WORKAREA").size() < 4) {
        if (!running(windowManager_))
            fail(QStringLiteral("openbox ended: %1").arg(tail(managerLog)));
        if (deadline.hasExpired())
            fail(QStringLiteral("openbox did not start within %1 s: %2").arg(kStartSeconds).arg(tail(managerLog)));
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Waits at most 200 ms so the manager's exit and the deadline are rechecked even when no
        // event arrives; the deadline is shared with the server start.
        poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 200)));
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_))
            free(e);
    }
    current = this;
}

// The connection closes first, then openbox is stopped while its server still runs, and the server
// goes last.
VirtualDesktop::~VirtualDesktop()
{
    current = nullptr;
    if (connection_)
        xcb_disconnect(connection_);
    stop(windowManager_);
    stop(server_);
}

// _NET_WORKAREA holds x, y, width and height per desktop; with current desktop 1, values 4 to 7
// are used. Too few values give an empty rect.
QRect VirtualDesktop::workArea() const
{
    const QList<quint32> area = rootValues(connection_, "_NET_WORKAREA");
    const QList<quint32> desktopIndex = rootValues(connection_, "_NET_CURRENT_DESKTOP");
    const qsizetype at = 4 * (desktopIndex.isEmpty() ? 0 : desktopIndex[0]);
    if (area.size() < at + 4)
        return {};
    return QRect(int(area[at]), int(area[at + 1]), int(area[at + 2]), int(area[at + 3]));
}

// Returns the frame's outer rectangle and the window's client rectangle in root coordinates, or an
// empty Placement when the window is unframed, not viewable, or a query fails.
VirtualDesktop::Placement VirtualDesktop::placementOf(unsigned long window) const
{
    const auto id = xcb_window_t(window);
    // The window manager's frame is the ancestor that is a child of the root.
    xcb_window_t frame = id;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs parents until the parent is the root; a window that is itself a root child stays its
    // own frame.
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr), &free);
        if (!tree)
            return {};
        root = tree->root;
        if (tree->parent == tree->root)
            break;
        frame = tree->parent;
    }
    if (frame == id)
        return {}; // not framed
    // Both the client and its frame must be viewable, so a window that is minimized or being
    // unmapped gives no placement.
    for (xcb_window_t w : {id, frame}) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr), &free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return {};
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> f(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frame), nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr), &free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
        xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, id, root, 0, 0), nullptr),
        &free);
    if (!f || !g || !at)
        return {};
    // X geometry excludes the border, so an 800x600 frame with border 1 covers 802x602 from its
    // outer corner.
    const int border = f->border_width;
    // The client's geometry is relative to its frame, so its position comes from translating its
    // origin to the root.
    return {QRect(f->x, f->y, f->width + 2 * border, f->height + 2 * border),
            QRect(at->dst_x, at->dst_y, g->width, g->height)};
}

quint32 VirtualDesktop::activeWindow() const
{
    const QList<quint32> active = rootValues(connection_, "_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active[0];
}

// The server's focus window, or 0 when no reply arrives.
quint32 VirtualDesktop::inputFocus() const
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &free);
    return focus ? focus->focus : 0;
}

// Passing an error pointer keeps a BadWindow error for this call instead of queueing it as an
// event.
bool VirtualDesktop::exists(quint32 window) const
{
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(connection_, window);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(connection_, cookie, &error), &free);
    free(error);
    return attributes != nullptr;
}

namespace {

// Sends the window manager a request about a window, as a pager does
// (EWMH client message of `type` with `data`).
void askWindowManager(xcb_connection_t* c, unsigned long window, const char* type, std::initializer_list<quint32> data)
{
    // Zero-initialized, so unused slots are 0; data must hold at most five values, the size of
    // data32.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window);
    request.type = atom(c, type);
    int i = 0;
    for (const quint32 value : data)
        request.data.data32[i++] = value;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Sent to the root with the substructure masks, which is how an EWMH manager receives such
    // requests.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

} // namespace

void VirtualDesktop::maximize(unsigned long window) const
{
    // Add both states, from a pager or a user's action (2).
    askWindowManager(connection_, window, "_NET_WM_STATE",
                     {1, atom(connection_, "_NET_WM_STATE_MAXIMIZED_VERT"), atom(connection_, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2});
}

void VirtualDesktop::closeWindow(unsigned long window) const
{
    // CurrentTime stands in for a user timestamp, followed by the source indication.
    askWindowManager(connection_, window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

// SIGSTOP freezes openbox so requests pile up in its queue until SIGCONT; catchUp times out while
// it is held.
void VirtualDesktop::holdWindowManager(bool held) const
{
    if (windowManager_ > 0)
        ::kill(windowManager_, held ? SIGSTOP : SIGCONT);
}

// Copies the system rc.xml with new margins into the private config, has openbox reload it, and
// waits up to kStartSeconds for the work area. Returns false if the file is missing, has no
// margins section, cannot be written, or the area never matches.
bool VirtualDesktop::reserveEdges(const QMargins& margins)
{
    QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    if (!system.open(QIODevice::ReadOnly))
        return false;
    QString rc = QString::fromUtf8(system.readAll());
    const qsizetype from = rc.indexOf(QLatin1String("<margins>"));
    const qsizetype to = rc.indexOf(QLatin1String("</margins>"));
    if (from < 0 || to < from)
        return false;
    // Replaces the text from "<margins>" up to, but not including, "</margins>", so the original
    // closing tag ends the new section.
    rc.replace(from, to - from,
               QStringLiteral("<margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right>")
                   .arg(margins.top())
                   .arg(margins.bottom())
                   .arg(margins.left())
                   .arg(margins.right()));
    const QDir home(home_.path());
    home.mkpath(QStringLiteral("config/openbox"));
    QFile own(home.filePath(QStringLiteral("config/openbox/rc.xml")));
    if (!own.open(QIODevice::WriteOnly | QIODevice::Truncate) || own.write(rc.toUtf8()) < 0)
        return false;
    own.close();
    // For example, a 1280x800 screen with a top margin of 30 wants QRect(0, 30, 1280, 770).
    const QRect wanted = QRect(QPoint(), screen_) - margins;
    const QByteArray h = QFile::encodeName(home_.path());
    // The running openbox rereads rc.xml from its config directory, the same path written above.
    pid_t tool = start({"openbox", "--reconfigure"}, home.filePath(QStringLiteral("reconfigure.log")), -1,
                       {{"HOME", h}, {"XDG_CONFIG_HOME", h + "/config"}, {"DISPLAY", display_.toLatin1()}});
    int status = 0;
    // The tool is reaped before the work area is polled every 20 ms.
    waitpid(tool, &status, 0);
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    while (workArea() != wanted) {
        if (deadline.hasExpired())
            return false;
        usleep(20000);
    }
    return true;
}

// True once the manager has answered a request sent after everything the application had sent;
// false on timeout or a connection error.
bool VirtualDesktop::catchUp(int timeoutMs) const
{
    // The application's requests reach the server, the redirected ones the
    // window manager's queue ...
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t* c = x11->connection();
        // The reply proves the server has handled every earlier request of the application,
        // including those redirected to the manager.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // ... where a request of ours follows them, which the window manager
    // answers by setting the probe's frame extents.
    const xcb_atom_t extents = atom(connection_, "_NET_FRAME_EXTENTS");
    // Cleared first so that a new-value notification can only come from this request's answer; the
    // delete's own notification is ignored below.
    xcb_delete_property(connection_, probe_, extents);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe_;
    request.type = atom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            bool answered = false;
            // Masking with 0x7f strips the bit that marks events sent by clients.
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                answered = p->window == probe_ && p->atom == extents && p->state == XCB_PROPERTY_NEW_VALUE;
            }
            free(e);
            if (answered)
                return true;
        }
        if (deadline.hasExpired() || xcb_connection_has_error(connection_))
            return false;
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&p, 1, int(deadline.remainingTime()));
    }
}

// Also waits until Qt's primary screen reports the same available geometry, so the application has
// seen the new work area.
bool reserveEdgesForTheProgram(const QMargins& margins, int timeoutMs)
{
    return desktop().reserveEdges(margins) && QTest::qWaitFor([] {
        return QGuiApplication::primaryScreen()->availableGeometry() == desktop().workArea();
    }, timeoutMs);
}

RestWatch::RestWatch(unsigned long window, int restMs)
    : window_(window)
    , restMs_(restMs)
{
}

// True once the placement has matched on at least three calls after the last change and restMs
// have passed since then; any change or failed catch-up restarts the count.
bool RestWatch::atRest()
{
    // Not caught up: what the window manager still holds may move the window.
    const bool caughtUp = desktop().catchUp();
    const VirtualDesktop::Placement now = desktop().placementOf(window_);
    if (!caughtUp || now.window.isEmpty() || now.frame != seen_.frame || now.window != seen_.window) {
        // Without a catch-up the stored placement is cleared, so the next call also starts over.
        seen_ = caughtUp ? now : VirtualDesktop::Placement{};
        still_.start();
        looks_ = 0;
        return false;
    }
    ++looks_;
    return looks_ >= 3 && still_.elapsed() >= restMs_;
}

// Checks every 50 ms, and qWait processes the application's events in between.
bool waitForRest(unsigned long window, int timeoutMs)
{
    RestWatch watch(window);
    const QDeadlineTimer deadline(timeoutMs);
    while (!watch.atRest()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace vesk::test

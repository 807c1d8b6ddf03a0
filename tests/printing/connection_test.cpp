#include "platform/reporting/ipp_connection.h"
#include "platform/widgets/outside_wait.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vesk::reporting::print_system {
namespace {

using namespace std::chrono_literals;

// What a print server of the test's own does with the one connection it
// takes.
enum class Server {
    ClosesAtOnce,         // before the request came
    ClosesWithItUnread,   // once the whole request came, reading none of it
    ClosesHavingReadIt,   // reads the request, closes without a word
    SaysItsStatusLine,    // reads the request, begins an answer, stalls, closes
    TakesPartAndCloses,   // reads the first part of a request longer than its
                          // socket holds, then closes while the rest waits to go
};

// Bytes come on `fd` that nobody has read yet.
int queued(int fd)
{
    int bytes = 0;
    return ::ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

// The request has come whole: bytes came, and no more for a while.
void awaitRequest(int fd)
{
    int seen = -1;
    for (int quiet = 0; quiet < 4; std::this_thread::sleep_for(50ms)) {
        const int now = queued(fd);
        quiet = now > 0 && now == seen ? quiet + 1 : 0;
        seen = now;
    }
}

void serveOne(int fd, Server how)
{
    if (how == Server::TakesPartAndCloses) {
        // The program meanwhile waits to write the rest, looking at what is
        // left of it several times.
        char buffer[4096];
        std::this_thread::sleep_for(100ms);
        (void)!::recv(fd, buffer, sizeof buffer, 0);
        std::this_thread::sleep_for(1000ms);
        ::close(fd);
        return;
    }
    if (how != Server::ClosesAtOnce)
        awaitRequest(fd);
    if (how == Server::ClosesHavingReadIt || how == Server::SaysItsStatusLine) {
        char buffer[4096];
        while (queued(fd) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    if (how == Server::SaysItsStatusLine) {
        static const char line[] = "HTTP/1.1 200 OK\r\n";
        (void)!::send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(600ms);
    }
    ::close(fd);
}

// Does `how` with every connection it takes (libcups may connect again on
// its own), until `stop`.
void serve(int listener, Server how, const std::atomic<bool>& stop)
{
    while (!stop) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 20) == 1)
            if (const int fd = ::accept(listener, nullptr, nullptr); fd >= 0)
                serveOne(fd, how);
    }
}

struct Asked {
    Came came = Came::Yes;
    bool heard = true;
};

// Asks a print server that does `how` to cancel a job, as the program does,
// on a connection of its own.
Asked askToCancel(Server how)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/print.sock")).toLocal8Bit();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.constData(), sizeof a.sun_path - 1);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(listener, 4), 0);
    std::atomic<bool> stop{false};
    std::thread server(serve, listener, how, std::cref(stop));
    const print_system::Server where{path, 631};
    Asked asked;
    widgets::OutsideWait wait(QStringLiteral("Print system"), [&](Progress& progress) {
        Reach reach;
        Connection c(where, progress, reach);
        if (!c.open())
            return;
        Ipp request = printerRequest(IPP_OP_CANCEL_JOB, where, "vesk-a4", 7);
        if (how == Server::TakesPartAndCloses) {
            // 600 kB of a message of its own: more than a local socket holds.
            const QByteArray words(30000, 'x');
            for (int i = 0; i < 20; ++i)
                ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_TEXT, "message", nullptr, words.constData());
        }
        asked.came = c.ask(std::move(request), "/jobs/", Late::TriedAgain).came;
        asked.heard = c.heardAnything();
    });
    wait.wait(QStringLiteral("Waiting for the printer vesk-a4"));
    stop = true;
    server.join();
    ::close(listener);
    return asked;
}

// A connection that ends before the print server said a word is a try that
// did not reach, asked again, whatever the program had sent on it; only a
// byte of the print server's own is a word.
TEST(PrintConnection, OnlyAByteFromThePrintServerIsAWord)
{
    const struct {
        const char* what;
        Server how;
        bool heard;
    } cases[] = {
        {"closed at once", Server::ClosesAtOnce, false},
        {"closed with the request unread", Server::ClosesWithItUnread, false},
        {"closed having read the request", Server::ClosesHavingReadIt, false},
        {"closed after its status line", Server::SaysItsStatusLine, true},
        {"closed having read part of a long request", Server::TakesPartAndCloses, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 3; ++round) {
            const Asked asked = askToCancel(c.how);
            EXPECT_EQ(asked.came, Came::Unanswered);
            EXPECT_EQ(asked.heard, c.heard) << "round " << round;
        }
    }
}

// A host that takes no connection (its queue of connections full, so it
// drops the program's): after the window gave up, while it may still wait for
// what the work undoes, a connection is given a moment, so that the work,
// confirming its silence, lets the window go in time; not the 10 s a
// connection is given once no window waits.
TEST(PrintConnection, AConnectionMadeAfterTheWindowGaveUpIsGivenAMomentWhileTheWindowStillWaits)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length), 0);
    // Its queue filled, never taken from.
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(200ms);
    const print_system::Server where{"127.0.0.1", ntohs(a.sin_port)};
    struct Seen {
        std::atomic<qint64> tookMs{-1};
        std::atomic<bool> opened{false};
    };
    auto seen = std::make_shared<Seen>();
    QTimer esc;
    esc.setInterval(20);
    QObject::connect(&esc, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"outsideWait" && w->isVisible())
                QTest::keyClick(w, Qt::Key_Escape);
        }
    });
    esc.start();
    {
        widgets::OutsideWait wait(QStringLiteral("Print system"), [seen, where](Progress& progress) {
            while (!progress.abandoned() && !progress.timeUp()) {
                progress.activity();
                std::this_thread::sleep_for(20ms);
            }
            Reach reach;
            const qint64 from = widgets::OutsideWait::nowMs();
            Connection c(where, progress, reach);
            seen->opened = c.open();
            seen->tookMs = widgets::OutsideWait::nowMs() - from;
        });
        EXPECT_EQ(wait.wait(QStringLiteral("Waiting for the printer vesk-a4")), widgets::OutsideWait::End::Cancelled);
        esc.stop();
        // The window still waits, as for the job's cancel.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen->tookMs >= 0; }, 20000));
    }
    EXPECT_FALSE(seen->opened) << "the host took the connection";
    EXPECT_LT(seen->tookMs, 2000) << "given more than a moment";
    for (const int fd : fillers)
        ::close(fd);
    ::close(listener);
}

} // namespace
} // namespace vesk::reporting::print_system

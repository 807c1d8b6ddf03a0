#include "printing/slow_print_server.h"

#include <QFile>

#include <chrono>
#include <cstring>
#include <list>
#include <stdexcept>
#include <thread>
#include <vector>

#include <cups/cups.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk::test {

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

sockaddr_un address(const QByteArray& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.constData(), sizeof(a.sun_path) - 1);
    return a;
}

void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Sends what it can of `data` and drops it from the front.
bool pass(int fd, QByteArray& data)
{
    if (data.isEmpty())
        return true;
    const ssize_t sent = ::send(fd, data.constData(), static_cast<size_t>(data.size()), MSG_NOSIGNAL);
    if (sent > 0)
        data.remove(0, sent);
    return sent >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
}

// Rewrites an answer about a job, in place: the job is in `jobState` and
// does not wait for its documents.
void sayJobIs(QByteArray& answer, int jobState)
{
    static const QByteArray state("\x23\x00\x09job-state\x00\x04", 14);
    if (const qsizetype at = answer.indexOf(state); at >= 0 && at + state.size() + 4 <= answer.size())
        answer.replace(at + state.size(), 4, QByteArray("\x00\x00\x00", 3) + char(jobState));
    answer.replace("job-incoming", "job-printing");
}

} // namespace

// One connection of the program's, passed on to the print system behind.
struct SlowPrintServer::Link {
    int client = -1;
    int server = -1;
    QByteArray toServer;
    QByteArray toClient;
    double allowance = 0; // bytes the program may still send now, at a set rate
    double answerAllowance = 0; // bytes of an answer that may go now, at a set rate
    int answerRate = 0;
    bool answering = false; // an answer began since the program last sent
    bool interim = false;   // it is a "100 Continue"
    bool serverClosed = false;
    qint64 answerBeganAt = 0;
    int answerTo = 0; // the operation the answer under way answers

    // The program's requests, read as they pass for the operation of each:
    // a head, then a body of a stated length or in chunks, whose third and
    // fourth bytes name the IPP operation.
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer } part = Part::Head;
    QByteArray line;
    qint64 left = 0;
    QByteArray ipp;
    int operation = 0;
    qint64 requestBytes = 0; // of the request under way, so far
    qint64 stalledAt = -1;   // when the request under way stalled
    bool paused = false;     // the request under way has been held once
    qint64 pauseEndsAt = 0;
    QByteArray heldBack;     // what came after the place it was held at
    int refuse = 0;          // the operation passed on as one unknown
    QByteArray answerHead; // of the answer under way, until its end
    qint64 answerLeft = -1; // of its body, once its head has come
    // The requests answered here, by operation (0: every other one).
    std::map<int, Canned> canned;
    bool answerNow = false;   // the request under way is to be answered here
    bool answeredHere = false; // it was: what follows is dropped
    int passOnly = 0;          // of each request, the bytes that go on (0: all)
    qint64 dropped = 0;        // of what it just took, the bytes past those
    qint64 droppedAt = -1;     // when it first dropped what it took

    // Counts what passes of an answer, to know when it went whole.
    void answered(const QByteArray& data)
    {
        if (answerLeft >= 0) {
            answerLeft = std::max<qint64>(0, answerLeft - data.size());
            return;
        }
        answerHead += data;
        const qsizetype end = answerHead.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = answerHead.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        answerLeft = std::max<qint64>(0, length - (answerHead.size() - end - 4));
        answerHead.clear();
    }

    ~Link()
    {
        ::close(client);
        if (server >= 0)
            ::close(server);
    }

    // The request under way as it came, until it is published.
    SlowPrintServer* owner = nullptr;
    QByteArray requestHead;
    QByteArray requestStart;
    bool published = true;
    static constexpr qsizetype kRequestKept = 8192;

    // Hands the request under way to the owner's list, once.
    void publish()
    {
        if (published || ipp.size() < 4)
            return;
        published = true;
        std::lock_guard lock(owner->requestsMutex_);
        owner->requests_[operation].append({requestHead, requestStart});
    }

    void body(char* data, qint64 size)
    {
        if (!published) {
            requestStart.append(data, std::min(size, kRequestKept - requestStart.size()));
            if (requestStart.size() >= kRequestKept)
                publish();
        }
        for (qint64 i = 0; i < size && ipp.size() < 4; ++i) {
            ipp += data[i];
            if (ipp.size() == 4) {
                operation = (static_cast<uchar>(ipp[2]) << 8) | static_cast<uchar>(ipp[3]);
                if (operation == refuse)
                    data[i] = '\x7f'; // an operation no print system knows
            }
        }
    }

    // Reads what passes, up to the place where the request is to be held
    // (`pauseAfter` bytes in, 0: none): how much of it passes now.
    qint64 read(char* data, qint64 size, int pauseAfter)
    {
        qint64 i = 0;
        while (i < size) {
            if (part == Part::Head && line.isEmpty()) {
                requestBytes = 0; // a request begins
                paused = false;
            }
            const bool holdHere = pauseAfter > 0 && !paused && requestBytes >= pauseAfter
                                  && (part == Part::Body || (part == Part::ChunkSize && line.size() == 1));
            if (holdHere) {
                paused = true;
                return i;
            }
            if (part == Part::Body || part == Part::ChunkData) {
                qint64 n = std::min(left, size - i);
                if (pauseAfter > 0 && !paused && part == Part::Body && requestBytes < pauseAfter)
                    n = std::min(n, pauseAfter - requestBytes);
                if (ipp.size() < 4)
                    n = std::min<qint64>(n, 4 - ipp.size());
                else if (const Canned* c = answersThis(); c && requestBytes < c->afterBytes)
                    n = std::min<qint64>(n, c->afterBytes - requestBytes);
                body(data + i, n);
                if (passOnly > 0 && part == Part::Body)
                    dropped += n - std::clamp<qint64>(passOnly - requestBytes, 0, n);
                requestBytes += n;
                i += n;
                left -= n;
                if (const Canned* c = answersThis(); c && requestBytes >= c->afterBytes) {
                    answerNow = true;
                    return i;
                }
                if (left == 0 && part == Part::Body)
                    publish();
                if (left == 0)
                    part = part == Part::Body ? Part::Head : Part::ChunkEnd;
                continue;
            }
            line += data[i++];
            ++requestBytes;
            if (part == Part::Head && line.endsWith("\r\n\r\n")) {
                const QByteArray head = line.toLower();
                requestHead = line;
                requestStart.clear();
                published = false;
                line.clear();
                ipp.clear();
                if (head.contains("transfer-encoding: chunked")) {
                    part = Part::ChunkSize;
                } else if (const qsizetype at = head.indexOf("content-length:"); at >= 0) {
                    left = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                    part = left > 0 ? Part::Body : Part::Head;
                }
            } else if (part == Part::ChunkSize && line.endsWith("\r\n")) {
                left = line.trimmed().split(';').first().toLongLong(nullptr, 16);
                line.clear();
                part = left > 0 ? Part::ChunkData : Part::Trailer;
            } else if (part == Part::ChunkEnd && line.endsWith("\r\n")) {
                line.clear();
                part = Part::ChunkSize;
            } else if (part == Part::Trailer && line.endsWith("\r\n")) {
                const bool end = line == "\r\n" || line.endsWith("\r\n\r\n");
                if (end) {
                    line.clear();
                    part = Part::Head;
                }
            }
        }
        if (part == Part::Head && line.isEmpty())
            requestBytes = 0; // the request went whole
        return size;
    }

    // How the request under way, its operation known, is answered here; none
    // where the print system answers it.
    const Canned* answersThis() const
    {
        if (ipp.size() < 4)
            return nullptr;
        auto it = canned.find(operation);
        if (it == canned.end())
            it = canned.find(0);
        return it == canned.end() ? nullptr : &it->second;
    }

    // Takes what the program sent, and holds back what comes after the place
    // a request is to be held at. A request answered here ends the
    // connection to the print system, and what follows it is dropped.
    void take(char* data, qint64 size, int pauseAfter, int pauseMs, qint64 now)
    {
        if (answeredHere)
            return;
        const qint64 passes = read(data, size, pauseAfter);
        if (answerNow) {
            const QByteArray answer = answersThis()->answer;
            answeredHere = true;
            toServer.clear();
            ::close(server);
            server = -1;
            serverClosed = true;
            answering = true;
            interim = false;
            answerBeganAt = now;
            answerTo = operation;
            toClient.append(answer);
            return;
        }
        toServer.append(data, passes);
        if (passes < size) {
            heldBack.append(data + passes, size - passes);
            pauseEndsAt = now + pauseMs;
        }
    }
};

SlowPrintServer::SlowPrintServer(Over over)
    : network_(over == Over::Network)
    , before_(qgetenv("CUPS_SERVER"))
    , behind_(before_)
{
    path_ = QFile::encodeName(dir_.filePath(QStringLiteral("slow.sock")));
    listen();
    if (listener_ < 0)
        throw std::runtime_error("cannot make the slow print server's socket");
    thread_ = std::thread([this] { run(); });
    qputenv("CUPS_SERVER", network_ ? "127.0.0.1:" + QByteArray::number(port_) : path_);
    cupsSetServer(nullptr); // this thread reads CUPS_SERVER again
}

void SlowPrintServer::answerRequestsWith(int operation, const QByteArray& answer, int afterBytes)
{
    std::lock_guard lock(mutex_);
    canned_[operation] = {answer, afterBytes};
}

QByteArray SlowPrintServer::httpAnswer(const QByteArray& status, const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers
           + "Connection: close\r\n\r\n" + body;
}

SlowPrintServer::~SlowPrintServer()
{
    qputenv("CUPS_SERVER", before_);
    cupsSetServer(nullptr);
    stop_ = true;
    thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

void SlowPrintServer::listen()
{
    if (network_) {
        // The same port each time it comes back.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port_));
        socklen_t length = sizeof a;
        if (listener_ >= 0
            && (::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0
                || ::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 64) != 0
                || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)) {
            ::close(listener_);
            listener_ = -1;
        }
        if (listener_ >= 0) {
            port_ = ntohs(a.sin_port);
            nonBlocking(listener_);
        }
        return;
    }
    ::unlink(path_.constData());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = address(path_);
    if (listener_ >= 0
        && (::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listener_, 64) != 0)) {
        ::close(listener_);
        listener_ = -1;
    }
    if (listener_ >= 0)
        nonBlocking(listener_);
}

void SlowPrintServer::pauseRequestsInside(int bytes, int ms)
{
    pauseMs_ = ms;
    pauseAfter_ = bytes;
}

void SlowPrintServer::sayJobsAre(int state)
{
    jobsAre_ = state;
}

void SlowPrintServer::endConnections()
{
    endConnections_ = true;
}

QList<SlowPrintServer::Request> SlowPrintServer::requestsOf(int operation) const
{
    std::lock_guard lock(requestsMutex_);
    const auto it = requests_.find(operation);
    return it == requests_.end() ? QList<Request>() : it->second;
}

QByteArray SlowPrintServer::ippAnswer(int status, const QByteArray& message)
{
    ipp_t* answer = ippNew();
    ippSetVersion(answer, 2, 0);
    ippSetStatusCode(answer, static_cast<ipp_status_t>(status));
    ippSetRequestId(answer, 1);
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language", nullptr, "en");
    if (!message.isEmpty())
        ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr, message.constData());
    QByteArray body;
    const auto write = [](void* to, ipp_uchar_t* data, size_t bytes) -> ssize_t {
        static_cast<QByteArray*>(to)->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(bytes));
        return static_cast<ssize_t>(bytes);
    };
    ipp_state_t state;
    while ((state = ippWriteIO(&body, write, 1, nullptr, answer)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
    }
    ippDelete(answer);
    return httpAnswer("200 OK", "Content-Type: application/ipp\r\n", body);
}

void SlowPrintServer::refuseOperation(int operation)
{
    refused_ = operation;
}

void SlowPrintServer::awayAfterCut(int ms)
{
    awayTakesAndCloses_ = false;
    awayMs_ = ms;
}

void SlowPrintServer::restartFor(int ms)
{
    awayTakesAndCloses_ = true;
    restartNowMs_ = ms;
    // In effect once its thread has taken it.
    while (restartNowMs_ != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SlowPrintServer::restartAfterCut(int ms)
{
    awayTakesAndCloses_ = true;
    awayMs_ = ms;
}

void SlowPrintServer::awayAfterAnswerTo(int operation, int ms)
{
    awayMs_ = ms;
    awayAfter_ = operation;
}

void SlowPrintServer::holdAnswers(int ms)
{
    std::lock_guard lock(mutex_);
    holdMs_ = ms;
}

void SlowPrintServer::holdAnswersTo(int operation, int ms)
{
    std::lock_guard lock(mutex_);
    holdByOperation_[operation] = ms;
}

void SlowPrintServer::passAt(int bytesPerSecond)
{
    rate_ = bytesPerSecond;
}

void SlowPrintServer::stallRequestsAfter(int bytes)
{
    cutAfterMs_ = 0;
    stallAfter_ = bytes;
}

void SlowPrintServer::cutRequestsAfter(int bytes, int closeAfterMs)
{
    cutAfterMs_ = closeAfterMs;
    stallAfter_ = bytes;
}

void SlowPrintServer::passOnlyAndCut(int bytes, int closeAfterMs)
{
    cutAfterMs_ = closeAfterMs;
    passOnly_ = bytes;
}

void SlowPrintServer::hangAfterCut(int ms)
{
    hangMs_ = ms;
}

void SlowPrintServer::dropAnswersTo(int operation, int times)
{
    dropTimes_ = times;
    dropAnswersTo_ = operation;
}

void SlowPrintServer::passAnswersToAt(int operation, int bytesPerSecond)
{
    std::lock_guard lock(mutex_);
    answerRateByOperation_[operation] = bytesPerSecond;
}

int SlowPrintServer::answerRateFor(int operation)
{
    std::lock_guard lock(mutex_);
    const auto it = answerRateByOperation_.find(operation);
    return it == answerRateByOperation_.end() ? 0 : it->second;
}

int SlowPrintServer::holdFor(int operation)
{
    std::lock_guard lock(mutex_);
    const auto it = holdByOperation_.find(operation);
    return std::max(holdMs_, it == holdByOperation_.end() ? 0 : it->second);
}

void SlowPrintServer::run()
{
    std::list<Link> links;
    qint64 last = nowMs();
    qint64 backAt = 0; // away until then (the listener closed)
    // Ends every connection and takes none for a while, as a print server
    // that restarts.
    qint64 closingUntil = 0; // takes connections and closes them until then
    // Taken while it restarts, each closed once its request had time to come.
    std::list<std::pair<int, qint64>> closing;
    // Takes no connection of its own from now on, for `ms`.
    bool leaving = false;
    // Hung until then: what it takes meanwhile it holds, unread, until it ends.
    qint64 hungUntil = 0;
    std::list<int> hung;
    const auto stopTaking = [&](qint64 now, qint64 ms) {
        leaving = true;
        if (awayTakesAndCloses_) {
            closingUntil = now + ms;
            return;
        }
        ::close(listener_);
        listener_ = -1;
        backAt = now + ms;
    };
    const auto goAway = [&](qint64 now, qint64 ms) {
        links.clear();
        if (!leaving)
            stopTaking(now, ms);
        leaving = false;
    };
    char buffer[65536];
    while (!stop_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        const int stallAfter = stallAfter_;
        // What the program may still send of the request under way.
        const qint64 before = nowMs();
        const auto mayTake = [stallAfter, before](const Link& l) {
            if (l.answeredHere)
                return qint64(sizeof buffer);
            if (l.pauseEndsAt > before || !l.heldBack.isEmpty())
                return qint64(0);
            return stallAfter > 0 ? std::max<qint64>(0, stallAfter - l.requestBytes) : qint64(sizeof buffer);
        };
        for (Link& l : links) {
            const bool mayRead = (rate_ == 0 || l.allowance >= 1) && mayTake(l) > 0;
            fds.push_back({l.client, static_cast<short>((mayRead ? POLLIN : 0) | (l.toClient.isEmpty() ? 0 : POLLOUT)), 0});
            fds.push_back({l.server, static_cast<short>((l.serverClosed ? 0 : POLLIN) | (l.toServer.isEmpty() ? 0 : POLLOUT)), 0});
        }
        ::poll(fds.data(), fds.size(), 10);
        const qint64 now = nowMs();
        if (endConnections_.exchange(false))
            links.clear();
        if (const int ms = restartNowMs_.exchange(0); ms > 0)
            goAway(now, ms);
        for (auto c = closing.begin(); c != closing.end();) {
            if (now < c->second) {
                ++c;
                continue;
            }
            ::close(c->first);
            ++closedAtOnce_;
            c = closing.erase(c);
        }
        const int rate = rate_;
        if (listener_ < 0 && now >= backAt)
            listen();
        if (listener_ >= 0 && (fds[0].revents & POLLIN)) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0 && now < hungUntil) {
                hung.push_back(client);
            } else if (client >= 0 && now < closingUntil) {
                closing.emplace_back(client, now + 50);
            } else if (client >= 0) {
                Link& l = links.emplace_back();
                l.owner = this;
                l.client = client;
                l.server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                const sockaddr_un a = address(behind_);
                if (l.server < 0 || ::connect(l.server, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
                    links.pop_back();
                } else {
                    nonBlocking(l.client);
                    nonBlocking(l.server);
                }
            }
        }
        for (auto it = links.begin(); it != links.end();) {
            Link& l = *it;
            bool done = false;
            if (mayTake(l) > 0) {
                l.stalledAt = -1;
            } else if (l.stalledAt < 0) {
                l.stalledAt = now;
            } else if (cutAfterMs_ > 0 && now - l.stalledAt >= cutAfterMs_) {
                it = links.erase(it); // closed both ways
                if (hangMs_ > 0)
                    hungUntil = now + hangMs_;
                if (awayMs_ > 0 && listener_ >= 0 && awayAfter_ == 0 && now >= closingUntil) {
                    goAway(now, awayMs_);
                    break;
                }
                continue;
            }
            if (l.droppedAt >= 0 && now - l.droppedAt >= cutAfterMs_) {
                it = links.erase(it); // closed both ways
                continue;
            }
            if (!l.heldBack.isEmpty() && now >= l.pauseEndsAt) {
                QByteArray rest = std::move(l.heldBack);
                l.heldBack.clear();
                l.take(rest.data(), rest.size(), 0, 0, now);
            }
            if (rate > 0)
                l.allowance = std::min<double>(l.allowance + rate * (now - last) / 1000.0, std::max(1, rate / 10));
            const qint64 may = std::min(rate > 0 ? static_cast<qint64>(l.allowance) : qint64(sizeof buffer), mayTake(l));
            if (may > 0) {
                const ssize_t n = ::recv(l.client, buffer, static_cast<size_t>(std::min<qint64>(may, sizeof buffer)), 0);
                if (n > 0) {
                    taken_ += n;
                    lastByteAt_ = now;
                    l.refuse = refused_;
                    {
                        std::lock_guard lock(mutex_);
                        l.canned = canned_;
                    }
                    const qsizetype toServerBefore = l.toServer.size();
                    l.passOnly = passOnly_;
                    l.take(buffer, n, pauseAfter_, pauseMs_, now);
                    // Of a request, only its first bytes go on: the rest of
                    // its body, the last of what it took, is dropped.
                    if (l.dropped > 0) {
                        l.toServer.chop(std::min<qint64>(l.dropped, l.toServer.size() - toServerBefore));
                        l.dropped = 0;
                        if (l.droppedAt < 0)
                            l.droppedAt = now;
                    }
                    l.answering = false;
                    if (rate > 0)
                        l.allowance -= static_cast<double>(n);
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    done = true; // the program has left
                }
            }
            const ssize_t n = l.serverClosed ? 0 : ::recv(l.server, buffer, sizeof buffer, 0);
            if (n > 0) {
                // A "100 Continue" is no answer yet: the answer begins with
                // what follows it, here or later.
                const QByteArray data = QByteArray::fromRawData(buffer, n);
                const bool beforeAnswer = !l.answering || l.interim;
                qsizetype at = 0;
                while (beforeAnswer && data.mid(at).startsWith("HTTP/1.1 100 ")) {
                    const qsizetype end = data.indexOf("\r\n\r\n", at);
                    at = end < 0 ? n : end + 4;
                }
                const bool answerBegins = beforeAnswer && at < n;
                if (!l.answering || answerBegins) {
                    l.answering = true;
                    l.interim = !answerBegins;
                    l.answerBeganAt = now;
                    l.answerTo = l.operation;
                    l.answerRate = answerRateFor(l.answerTo);
                    l.answerAllowance = 0;
                    l.answerHead.clear();
                    l.answerLeft = -1;
                }
                if (!l.interim)
                    l.answered(answerBegins ? data.mid(at) : data);
                if (!l.interim && l.answerTo == dropAnswersTo_ && dropTimes_ != 0) {
                    if (dropTimes_ > 0)
                        --dropTimes_;
                    it = links.erase(it); // closed both ways
                    continue;
                }
                QByteArray answer(buffer, n);
                if (l.answerTo == 0x0009 && jobsAre_ > 0) // Get-Job-Attributes
                    sayJobIs(answer, jobsAre_);
                l.toClient.append(answer);
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                l.serverClosed = true; // what it said still goes, when its time comes
            }
            if (!pass(l.server, l.toServer))
                done = true;
            // Away once its answer went whole: it takes no connection the
            // program opens on hearing the answer's last byte.
            const qint64 releaseAt = l.answerBeganAt + holdFor(l.answerTo);
            const bool awayOnceAnswered = l.answerLeft == 0 && l.answerTo == awayAfter_ && now >= releaseAt
                                          && listener_ >= 0 && now >= closingUntil;
            if (awayOnceAnswered && !leaving)
                stopTaking(now, awayMs_);
            const qsizetype toClientBefore = l.toClient.size();
            if (now >= releaseAt && l.answerRate > 0 && !l.toClient.isEmpty()) {
                l.answerAllowance = std::min(l.answerAllowance + l.answerRate * (now - last) / 1000.0, 1.0);
                if (l.answerAllowance >= 1) {
                    QByteArray one = l.toClient.left(1);
                    if (!pass(l.client, one))
                        done = true;
                    else if (one.isEmpty()) {
                        l.toClient.remove(0, 1);
                        l.answerAllowance -= 1;
                    }
                }
            } else if (now >= releaseAt && !pass(l.client, l.toClient)) {
                done = true;
            }
            // One answered here waits for the program to end it: it may still
            // send what it had begun, and read the answer after.
            if (l.toClient.size() < toClientBefore)
                lastByteAt_ = lastAnswerAt_ = now;
            if (l.serverClosed && l.toClient.isEmpty() && !l.answeredHere)
                done = true;
            // The answer went whole: away at once, before the program asks again.
            if (l.answerLeft == 0 && l.toClient.isEmpty() && l.answerTo == awayAfter_ && leaving) {
                goAway(now, awayMs_);
                break;
            }
            it = done ? links.erase(it) : std::next(it);
        }
        last = now;
    }
    for (const auto& [fd, at] : closing)
        ::close(fd);
    for (const int fd : hung)
        ::close(fd);
}

} // namespace vesk::test

#include "platform/reporting/ipp_connection.h"

#include <QRegularExpression>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace vesk::reporting::print_system {

namespace {

using widgets::OutsideWait;

// A look that comes later than this after the one before saw a stretch in
// which libcups may have read what came, unseen: its silence begins then.
constexpr qint64 kLookGapMs = OutsideWait::kConfirmEveryMs + 500;
// Between two tries of a print system that could not be reached: while the
// window waits, and after it gave up.
constexpr qint64 kTryAgainMs = 250;
constexpr qint64 kTryAgainLateMs = 1000;

// The password libcups asks for: none, whatever it asks.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// What the kernel's socket diagnostics say of the local socket `inode`:
// the attribute `attribute` of those `show` asks for (UDIAG_SHOW_*), none
// where it does not say.
std::optional<QByteArray> diagnosis(quint32 inode, quint32 show, unsigned short attribute)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_ino = inode;
    ask.request.udiag_show = show;
    ask.request.udiag_cookie[0] = ask.request.udiag_cookie[1] = ~0u; // any
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    alignas(nlmsghdr) char answer[4096];
    ssize_t got = -1;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == sizeof ask)
        got = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT); // answered as it was asked
    ::close(fd);
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    if (got < 0 || !NLMSG_OK(header, static_cast<unsigned>(got)) || header->nlmsg_type != SOCK_DIAG_BY_FAMILY
        || header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)))
        return std::nullopt;
    const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
    int left = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
    for (auto* a = reinterpret_cast<const rtattr*>(message + 1); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        if (a->rta_type == attribute)
            return QByteArray(static_cast<const char*>(RTA_DATA(a)), static_cast<qsizetype>(RTA_PAYLOAD(a)));
    }
    return std::nullopt;
}

// Bytes sent on the local socket `fd` that its other end (`otherEnd`, its
// inode, found once) has not read yet, as that end counts them: the
// socket's own count of what it still holds counts the memory of every
// piece sent, whole until its last byte is read. None where the kernel does
// not say.
std::optional<qint64> unreadByOtherEnd(int fd, quint32& otherEnd)
{
    if (otherEnd == 0) {
        struct stat self {};
        if (::fstat(fd, &self) != 0)
            return std::nullopt;
        const std::optional<QByteArray> peer = diagnosis(static_cast<quint32>(self.st_ino), UDIAG_SHOW_PEER, UNIX_DIAG_PEER);
        if (!peer || peer->size() < qsizetype(sizeof(quint32)))
            return std::nullopt;
        std::memcpy(&otherEnd, peer->constData(), sizeof otherEnd);
        if (otherEnd == 0)
            return std::nullopt;
    }
    const std::optional<QByteArray> queues = diagnosis(otherEnd, UDIAG_SHOW_RQLEN, UNIX_DIAG_RQLEN);
    if (!queues || queues->size() < qsizetype(sizeof(unix_diag_rqlen)))
        return std::nullopt;
    unix_diag_rqlen lengths{};
    std::memcpy(&lengths, queues->constData(), sizeof lengths);
    return lengths.udiag_rqueue;
}

// Whether `fd` is a local socket.
bool isLocal(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.ss_family == AF_UNIX;
}

// Bytes written to a socket that the other side has not taken yet (over a
// network: that its host has not acknowledged).
qint64 unsentBytes(int fd)
{
    int bytes = 0;
#ifdef TIOCOUTQ
    if (fd < 0 || ::ioctl(fd, TIOCOUTQ, &bytes) != 0)
        bytes = 0;
#else
    (void)fd;
#endif
    return bytes;
}

// Bytes come on a socket that libcups has not read yet.
int queuedBytes(int fd)
{
    int bytes = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &bytes) != 0)
        bytes = 0;
    return bytes;
}

// Whether the other side has not closed the connection: what the socket
// counts as taken is news only while it lives (a closed one holds nothing).
bool lives(int fd)
{
    pollfd p{fd, POLLOUT, 0};
    return fd >= 0 && ::poll(&p, 1, 0) >= 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

// Bytes handed to a connection that the other side has not taken yet: in
// libcups's own write buffer or in the socket's (on a local socket, as its
// other end counts them, `otherEnd` its inode once found). None once the
// other side has closed it: read first, the count is news only where the
// connection is found living after it.
std::optional<qint64> bytesLeft(http_t* http, quint32& otherEnd)
{
    const int fd = httpGetFd(http);
    std::optional<qint64> unread;
    if (isLocal(fd))
        unread = unreadByOtherEnd(fd, otherEnd);
    const qint64 left = static_cast<qint64>(httpGetPending(http)) + (unread ? *unread : unsentBytes(fd));
    if (!lives(fd))
        return std::nullopt;
    return left;
}

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_CONFLICTING;
}

// An IPP status keyword in words: "client-error-forbidden" is "Forbidden".
QString inWords(ipp_status_t status)
{
    static const QRegularExpression kind(QStringLiteral("^(successful|informational|redirection|client-error|server-error)-"));
    QString words = fromCups(ippErrorString(status)).remove(kind).replace(u'-', u' ');
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// The printer's URI as libcups builds it for its own requests.
QByteArray printerUri(const Server& where, const QByteArray& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", where.port, "/printers/%s",
                     printer.constData());
    return uri;
}

} // namespace

Server currentServer()
{
    return {QByteArray(cupsServer()), ippPort()};
}

QString fromCups(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

void giveNoPassword()
{
    cupsSetPasswordCB2(noPassword, nullptr);
}

bool waitsOn(const Progress& progress, Late late)
{
    if (progress.timeUp())
        return false;
    if (!progress.abandoned())
        return true;
    return late != Late::Ends && progress.msSinceHeard() < kLateAnswerMs;
}

Connection::Connection(const Server& server, Progress& progress, Reach& reach)
    : progress_(progress)
    , reach_(reach)
{
    giveNoPassword();
    // Nothing goes or comes between two connections of the work's: the
    // silence goes on, and a connection taken is no byte from the print
    // system (one going away as it restarts still takes connections).
    const bool gaveUp = progress_.abandoned();
    if (!gaveUp)
        progress_.quietSinceLastByte();
    // A print system that takes long to be reached is given what is left of
    // the silence, so that the window learns of it in time. After the window
    // gave up, while it may still wait for what the work undoes, a moment
    // (so that the work, confirming its silence, lets the window go in
    // time); once it waits no more, as long as it takes.
    qint64 ms = OutsideWait::kSilenceMs;
    if (!gaveUp)
        ms = std::clamp<qint64>(OutsideWait::kSilenceMs - progress_.silentMs(), OutsideWait::kConfirmEveryMs, OutsideWait::kSilenceMs);
    else if (progress_.windowWaits())
        ms = OutsideWait::kConfirmEveryMs;
    // libcups only reads the flag.
    http_ = httpConnect2(server.name.constData(), server.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         static_cast<int>(ms), const_cast<int*>(progress_.timeUpFlag()));
    lastByteAt_ = OutsideWait::nowMs();
    if (!http_)
        return;
    local_ = isLocal(httpGetFd(http_));
    httpSetTimeout(http_, OutsideWait::kConfirmEveryMs / 1000.0, onQuietPeriod, this);
}

Connection::~Connection()
{
    if (http_)
        httpClose(http_);
}

void Connection::abandon()
{
    if (!http_)
        return;
    // Over a network, close at once: what the print system has not taken
    // never goes.
    const linger now{1, 0};
    if (const int fd = httpGetFd(http_); fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    httpClose(http_);
    http_ = nullptr;
}

void Connection::begin()
{
    requestUntaken_ = true;
    reading_ = false;
    heard_ = {};
    lastLook_ = -1;
    quietSince_ = -1;
}

void Connection::ended(const Reply& reply)
{
    // An answer is a byte from the print system, and so is any of one that
    // came before the connection closed (its status line).
    const http_status_t status = httpGetStatus(http_);
    const bool answered = reply.came != Came::Unanswered || status >= HTTP_STATUS_OK;
    if (answered || heardNow() != heard_) {
        reach_.answered = reach_.answered || answered;
        heardAnything_ = true;
        lastByteAt_ = OutsideWait::nowMs();
        progress_.heard();
    }
    late_ = Late::Ends;
}

Reply Connection::ask(Ipp request, const char* resource, Late late)
{
    begin();
    late_ = late;
    reading_ = true;
    // As libcups's cupsDoRequest (asked again after it authenticated), but
    // a request that could not go is not read for an answer: that would
    // replace why the connection failed (the print system left the request
    // unread) by a closed connection's end.
    ipp_t* response = nullptr;
    while (!response) {
        http_status_t status = cupsSendRequest(http_, request.get(), resource, ippLength(request.get()));
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
            response = cupsGetResponse(http_, resource);
            status = httpGetStatus(http_);
        }
        if (status == HTTP_STATUS_ERROR
            || (status >= HTTP_STATUS_BAD_REQUEST && status != HTTP_STATUS_UNAUTHORIZED && status != HTTP_STATUS_UPGRADE_REQUIRED))
            break;
        if (!response && status != HTTP_STATUS_UNAUTHORIZED && status != HTTP_STATUS_UPGRADE_REQUIRED)
            break;
        if (httpGetState(http_) != HTTP_STATE_WAITING)
            httpFlush(http_);
    }
    Reply r = replyOf(http_, response);
    ended(r);
    return r;
}

void Connection::exchange(const std::function<bool()>& exchange)
{
    begin();
    reading_ = true;
    Reply r;
    if (exchange())
        r.came = Came::Yes;
    ended(r);
}

http_status_t Connection::sendDocumentRequest(ipp_t* request, const char* resource, size_t length, qint64 documentSize,
                                              std::function<void()> tookWhole)
{
    begin();
    total_ = documentSize;
    written_ = taken_ = 0;
    tookWhole_ = false;
    onWhole_ = std::move(tookWhole);
    progress_.sending(0, total_);
    return cupsSendRequest(http_, request, resource, length);
}

http_status_t Connection::sendDocumentPiece(const char* data, qint64 size)
{
    const http_status_t status = cupsWriteRequestData(http_, data, static_cast<size_t>(size));
    if (status == HTTP_STATUS_CONTINUE)
        written_ += size;
    look();
    return status;
}

Reply Connection::documentAnswer(http_status_t status, const char* resource)
{
    // All of it into the socket first: what the print system then reads of
    // it, the socket counts.
    const bool allHanded = status == HTTP_STATUS_CONTINUE && written_ == total_ && httpFlushWrite(http_) >= 0;
    if (allHanded)
        look();
    handedWhole_ = allHanded;
    reading_ = true;
    heard_ = heardNow();
    Reply r = status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK ? replyOf(http_, cupsGetResponse(http_, resource))
                                                                         : withoutAnswer(http_);
    // A connection the print system closed, having read everything the
    // program sent (it left nothing unread), took the document whole; so
    // did a yes. Over a network, a host that closes has said nothing of
    // what its print system read.
    const bool closedHavingReadAll = local_ && r.came == Came::Unanswered && httpError(http_) == EPIPE;
    if (!tookWhole_ && allHanded && (r.came == Came::Yes || closedHavingReadAll)) {
        tookWhole_ = true;
        taken_ = total_;
        if (onWhole_)
            onWhole_();
    }
    ended(r);
    return r;
}

bool Connection::leftUnread() const
{
    return http_ && httpError(http_) == ECONNRESET;
}

Connection::Heard Connection::heardNow() const
{
    Heard h;
    const int fd = httpGetFd(http_);
    h.ready = httpGetReady(http_);
    h.queued = queuedBytes(fd);
    // Its status line: libcups sets 100 itself as a request goes.
    if (const http_status_t status = httpGetStatus(http_); status >= HTTP_STATUS_OK)
        h.status = status;
    // What is left of an answer's body, once its status line came: before
    // it, libcups counts down the request it writes, and marks a connection
    // that failed, which are no word from the print system.
    if (reading_ && h.status >= HTTP_STATUS_OK)
        h.remaining = httpGetRemaining(http_);
    return h;
}

void Connection::look()
{
    const qint64 now = OutsideWait::nowMs();
    // What went, as the socket counts it while the connection lives: of a
    // request, that none of it is left on this side.
    bool went = false;
    if (const std::optional<qint64> left = bytesLeft(http_, otherEnd_)) {
        if (total_ > 0) {
            const qint64 taken = std::clamp<qint64>(written_ - *left, 0, written_);
            if (taken > taken_) {
                taken_ = taken;
                went = true;
            }
            // Over a network, what the host took is not what the print
            // system read: only its word says it has the document.
            if (local_ && !tookWhole_ && taken_ >= total_) {
                tookWhole_ = true;
                if (onWhole_)
                    onWhole_();
            }
        } else if (requestUntaken_ && *left == 0) {
            requestUntaken_ = false;
            went = true;
        }
    }
    const Heard h = heardNow();
    const bool came = h != heard_;
    heard_ = h;
    if (total_ > 0)
        progress_.sending(taken_, total_);
    if (came) {
        heardAnything_ = true;
        progress_.heard();
    } else if (went) {
        progress_.activity();
    } else {
        // A look long after the one before: libcups may have read something
        // meanwhile that left no trace.
        if (lastLook_ >= 0 && now - lastLook_ > kLookGapMs)
            quietSince_ = now - OutsideWait::kConfirmEveryMs;
        progress_.quiet(quietSince_);
    }
    if (came || went) {
        quietSince_ = -1;
        lastByteAt_ = now;
    }
    lastLook_ = now;
}

int Connection::onQuietPeriod(http_t*, void* data)
{
    auto& c = *static_cast<Connection*>(data);
    c.look();
    // A try that goes on late ends on its own silence: another is made.
    if (c.late_ == Late::TriedAgain && OutsideWait::nowMs() - c.lastByteAt_ >= OutsideWait::kSilenceMs)
        return 0;
    return waitsOn(c.progress_, c.late_) ? 1 : 0;
}

bool askUntilReached(const Server& where, Progress& progress, Reach& reach, Late late,
                     const std::function<Try(Connection&)>& exchange)
{
    while (true) {
        progress.trying();
        {
            Connection c(where, progress, reach);
            if (c.open()) {
                reach.connected = true;
                if (exchange(c) == Try::Reached)
                    return true;
            }
        }
        // The wait for it ended (silence, the user, the program's end), or
        // the try missed the print system: what went on it reached nothing.
        if (!waitsOn(progress, late))
            return false;
        progress.missed();
        const qint64 until = OutsideWait::nowMs() + (progress.abandoned() ? kTryAgainLateMs : kTryAgainMs);
        while (OutsideWait::nowMs() < until && waitsOn(progress, late))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress.quietSinceLastByte();
        if (!waitsOn(progress, late))
            return false;
    }
}

Reply withoutAnswer(http_t* http)
{
    // libcups sets the status anew as each request goes out, marks a
    // connection that failed (or could not connect again) HTTP_STATUS_ERROR,
    // and one whose password it gave up (the program gives none) a status
    // of its own; the statuses it returns in the place of an answer (503
    // where it could not connect again) are its own, not the print
    // system's. From 300 on, below libcups's own, the status is the print
    // system's refusal.
    Reply r;
    const http_status_t status = httpGetStatus(http);
    if (status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED)
        r.came = Came::Password;
    else if (status >= HTTP_STATUS_MULTIPLE_CHOICES && status < HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED) {
        r.came = Came::No;
        r.reason = fromCups(httpStatus(status));
    }
    return r;
}

Reply replyOf(http_t* http, ipp_t* response)
{
    if (!response)
        return withoutAnswer(http);
    Reply r;
    r.response.reset(response);
    r.status = ippGetStatusCode(response);
    r.came = succeeded(r.status) ? Came::Yes : Came::No;
    // Its own words where it gave them.
    ipp_attribute_t* message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
    r.reason = message ? fromCups(ippGetString(message, 0, nullptr)) : inWords(r.status);
    return r;
}

Ipp printerRequest(ipp_op_t operation, const Server& where, const QByteArray& printer, int job)
{
    Ipp request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(where, printer).constData());
    if (job > 0)
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

std::optional<qint64> bytesTaken(http_t* http, qint64 written)
{
    quint32 otherEnd = 0;
    const std::optional<qint64> left = bytesLeft(http, otherEnd);
    if (!left)
        return std::nullopt;
    return std::clamp<qint64>(written - *left, 0, written);
}

} // namespace vesk::reporting::print_system

#include "platform/reporting/ipp_connection.h"

#include <QRegularExpression>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// Bytes written to a socket that the other side has not taken yet.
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
// libcups's own write buffer or in the socket's. None once the other side
// has closed it: read first, the count is news only where the connection is
// found living after it.
std::optional<qint64> bytesLeft(http_t* http)
{
    const int fd = httpGetFd(http);
    const qint64 left = static_cast<qint64>(httpGetPending(http)) + unsentBytes(fd);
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

bool waitsOn(Progress& progress, bool mustHear)
{
    if (progress.timeUp())
        return false;
    if (!progress.abandoned())
        return true;
    return mustHear && progress.msSinceHeard() < kLateAnswerMs;
}

Connection::Connection(const Server& server, Progress& progress, Reach& reach, bool mustHear)
    : mustHear(mustHear)
    , progress_(progress)
    , reach_(reach)
{
    giveNoPassword();
    // Nothing goes or comes between two connections of the work's: the
    // silence goes on, and a connection taken is no byte from the print
    // system (one going away as it restarts still takes connections).
    // Once the window has given up, a confirmed silence ends its wait for
    // what the work undoes: the connection is tried first, so that a cancel
    // the print system answers at once is heard before the user is told.
    const bool late = progress_.abandoned();
    if (!late)
        progress_.quietSinceLastByte();
    // A print system that takes long to be reached is given what is left of
    // the silence, so that the window learns of it in time; after the window
    // gave up, a moment while it may still wait, then as long as it takes.
    const qint64 left = OutsideWait::kSilenceMs - progress_.silentMs();
    qint64 ms = std::clamp<qint64>(left, OutsideWait::kConfirmEveryMs, OutsideWait::kSilenceMs);
    if (late)
        ms = left > 0 ? OutsideWait::kConfirmEveryMs : OutsideWait::kSilenceMs;
    // libcups only reads the flag.
    http_ = httpConnect2(server.name.constData(), server.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         static_cast<int>(ms), const_cast<int*>(progress_.timeUpFlag()));
    if (http_)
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
    if (reply.came != Came::Unanswered || status >= HTTP_STATUS_OK) {
        reach_.answered = true;
        heardAnything_ = true;
        progress_.heard();
    } else if (heardNow() != heard_) {
        heardAnything_ = true;
        progress_.heard();
    }
}

Reply Connection::ask(Ipp request, const char* resource)
{
    begin();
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
    reading_ = true;
    heard_ = heardNow();
    Reply r = status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK ? replyOf(http_, cupsGetResponse(http_, resource))
                                                                         : withoutAnswer(http_);
    // A connection the print system closed, having read everything the
    // program sent (it left nothing unread), took the document whole; so
    // did a yes.
    const bool closedHavingReadAll = r.came == Came::Unanswered && httpError(http_) == EPIPE;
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
    if (const std::optional<qint64> left = bytesLeft(http_)) {
        if (total_ > 0) {
            const qint64 taken = std::clamp<qint64>(written_ - *left, 0, written_);
            if (taken > taken_) {
                taken_ = taken;
                went = true;
            }
            if (!tookWhole_ && taken_ >= total_) {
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
    if (came || went)
        quietSince_ = -1;
    lastLook_ = now;
}

int Connection::onQuietPeriod(http_t*, void* data)
{
    auto& c = *static_cast<Connection*>(data);
    c.look();
    return waitsOn(c.progress_, c.mustHear) ? 1 : 0;
}

bool askUntilReached(const Server& where, Progress& progress, Reach& reach, bool mustHear,
                     const std::function<Try(Connection&)>& exchange)
{
    while (true) {
        {
            Connection c(where, progress, reach, mustHear);
            if (c.open()) {
                reach.connected = true;
                if (exchange(c) == Try::Reached)
                    return true;
            }
        }
        // The wait for it ended (silence, the user, the program's end), or
        // the try missed the print system, and nothing went or came since.
        if (!waitsOn(progress, mustHear))
            return false;
        progress.quietSinceLastByte();
        const qint64 until = OutsideWait::nowMs() + (progress.abandoned() ? kTryAgainLateMs : kTryAgainMs);
        while (OutsideWait::nowMs() < until && waitsOn(progress, mustHear))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress.quietSinceLastByte();
        if (!waitsOn(progress, mustHear))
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
    const std::optional<qint64> left = bytesLeft(http);
    if (!left)
        return std::nullopt;
    return std::clamp<qint64>(written - *left, 0, written);
}

} // namespace vesk::reporting::print_system

#include "platform/reporting/print_system.h"

#include "platform/errors.h"
#include "platform/widgets/outside_wait.h"

#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSizeF>
#include <QStringList>

#include <cups/cups.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace vesk::reporting::print_system {

namespace {

using widgets::OutsideWait;
using Progress = OutsideWait::Progress;
using Wait = PrintOutcome::Wait;
using JobAfter = PrintOutcome::JobAfter;

// How often a connection that waits in silence confirms it to the window.
constexpr qint64 kReportEveryMs = 1000;
// After the window gave up on a job, how long the work still waits in
// silence for the job's number or its cancel, to cancel it.
constexpr qint64 kLateAnswerMs = 120000;
// The document goes in pieces of this size, each reported.
constexpr qint64 kPieceBytes = 16384;

const QString kNoticeTitle = QStringLiteral("Print system");

// Owns an IPP message of libcups's.
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// Where this thread's questions go: libcups keeps its server per thread,
// so the window's thread reads it for the thread that asks.
struct Server {
    QByteArray name;
    int port = 0;
};

// Whether Qt's questions on the window's thread go nowhere: libcups keeps
// its server per thread, and this is the window's thread's.
bool qtRedirected = false;

void redirectQt(bool away)
{
    if (away == qtRedirected)
        return;
    // A path that cannot be a socket: libcups fails at once on it.
    cupsSetServer(away ? "/dev/null/no-print-system" : nullptr);
    qtRedirected = away;
}

// The password libcups asks for: none, whatever it asks.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

QString fromCups(const char* text)
{
    return QString::fromUtf8(text ? text : "");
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

// Whether a wait of the work's goes on: while the window waits, which
// decides when it has waited long enough; after the window gave up, only for
// an answer that must be heard, for kLateAnswerMs of silence; never once the
// program, ending, has no more time for it.
bool waitsOn(const Progress& progress, bool mustHear)
{
    if (progress.timeUp())
        return false;
    if (!progress.abandoned())
        return true;
    return mustHear && progress.silentMs() < kLateAnswerMs;
}

// One connection of the work's thread to the print system. It reports to
// the window what was sent, and confirms each stretch in which nothing was
// sent or received; while its exchange goes on, however slowly, it confirms
// none. Its waits go on while the window waits, and end once the window has
// given up, unless an answer must be heard (a job's number, to cancel the
// job), and once the program, ending, has no more time for them.
class Connection {
public:
    Connection(const Server& server, Progress& progress)
        : progress_(progress)
    {
        giveNoPassword();
        // libcups only reads the flag.
        http_ = httpConnect2(server.name.constData(), server.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                             OutsideWait::kSilenceMs, const_cast<int*>(progress.timeUpFlag()));
        // A connection taken is no byte from the print system: one that is
        // going away as it restarts still takes connections for a moment.
        if (http_) {
            httpSetTimeout(http_, kReportEveryMs / 1000.0, onQuietPeriod, this);
            trace_ = trace();
            lastQuiet_ = OutsideWait::nowMs();
        }
    }
    ~Connection()
    {
        if (http_)
            httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }

    // Tells the window how much of a document the print system has taken.
    void report()
    {
        if (total > 0)
            progress_.sending(trace().sent, total);
    }

    bool mustHear = false;
    qint64 written = 0; // of a document, handed to the connection
    qint64 total = 0;

private:
    // What moves while anything is sent or received: the connection's last
    // exchange (a whole line or request), what it holds read and not yet
    // taken, what is left of an answer's body, the bytes of a document the
    // other side has taken (neither still in the connection's buffer nor
    // in the socket's).
    struct Trace {
        time_t activity = 0;
        size_t ready = 0;
        size_t remaining = 0;
        qint64 sent = 0;
        bool operator==(const Trace&) const = default;
    };

    Trace trace() const
    {
        // The count is a floor, and it never goes back: the socket's own
        // count of what it still holds may run ahead of its bytes.
        sentMost_ = std::max(sentMost_, documentBytesTaken(http_, written));
        return {httpGetActivity(http_), httpGetReady(http_), httpGetRemaining(http_), sentMost_};
    }

    // After each kReportEveryMs in which one of libcups's waits saw nothing
    // come and could send nothing (onQuietPeriod). A stretch of silence goes on
    // from one call to the next while nothing moved between them. What the
    // connection read moves only between its waits, so this wait alone was
    // a whole period of silence; bytes of a document may have left during
    // it, and then the silence begins now.
    void confirmQuiet()
    {
        const qint64 now = OutsideWait::nowMs();
        const Trace t = trace();
        if (t.sent != trace_.sent)
            quietSince_ = now;
        else if (quietSince_ < 0 || t != trace_ || now - lastQuiet_ > 2 * kReportEveryMs)
            quietSince_ = now - kReportEveryMs;
        trace_ = t;
        lastQuiet_ = now;
        if (total > 0)
            progress_.sending(t.sent, total);
        progress_.quiet(quietSince_);
    }

    bool waitsOn() const { return print_system::waitsOn(progress_, mustHear); }

    // libcups calls it after each kReportEveryMs of silence in a wait: 1
    // goes on waiting, 0 ends the wait.
    static int onQuietPeriod(http_t*, void* data)
    {
        auto& c = *static_cast<Connection*>(data);
        c.confirmQuiet();
        return c.waitsOn() ? 1 : 0;
    }

    Progress& progress_;
    http_t* http_ = nullptr;
    Trace trace_;
    mutable qint64 sentMost_ = 0;
    qint64 quietSince_ = -1;
    qint64 lastQuiet_ = 0;
};

QString didNotTake(const QString& printer, const QString& reason)
{
    return QStringLiteral("The printer %1 did not take the print: %2").arg(printer, reason);
}

QString nothingPrinted(const QString& what)
{
    return what + QStringLiteral("\nNothing was printed.");
}

QString notAnswered()
{
    return QStringLiteral("The print system did not answer.");
}

QString cancelled()
{
    return QStringLiteral("The print was cancelled.");
}

QString mayStillPrint(const QString& printer)
{
    return QStringLiteral("It may still print the job: see the queue of the printer %1.").arg(printer);
}

// Of a job without its whole document, which cannot print.
QString emptyJob(const QString& printer)
{
    return QStringLiteral("Nothing was printed, but the queue of the printer %1 may hold an empty job.").arg(printer);
}

// The same, where the work goes on to cancel it (its number may come late).
QString emptyJobUntilCancelled(const QString& printer)
{
    return QStringLiteral("Nothing was printed, but the queue of the printer %1 may hold an empty job until the program can "
                          "cancel it.")
        .arg(printer);
}

QString couldNotPrepare(const QString& why)
{
    return QStringLiteral("The print could not be prepared: %1").arg(why);
}

// The print system asks for a password `toDo` ("to print on the printer x").
QString asksPassword(const QString& toDo)
{
    return QStringLiteral("The print system asks for a password %1, which the program does not give.").arg(toDo);
}

QString toPrintOn(const QString& printer)
{
    return QStringLiteral("to print on the printer %1").arg(printer);
}

// What the print system said to a cancel that it did not confirm: its
// refusal, or its question for a password; nothing where no answer came.
QString cancelNotDone(const PrintOutcome& o, const QString& printer)
{
    switch (o.cancel) {
    case Came::No: return QStringLiteral("The print system did not cancel the print: %1").arg(o.cancelReason);
    case Came::Password: return asksPassword(QStringLiteral("to cancel the print on the printer %1").arg(printer));
    default: return {};
    }
}

// A job whose cancel the print system did not confirm: what went before
// (`lead`, if anything), what it said to the cancel, and that the job may
// still print, where its whole document went; else that it cannot.
QString cancelNotConfirmed(const QString& lead, const QString& saidToCancel, bool whole, const QString& printer)
{
    QStringList lines;
    if (!lead.isEmpty())
        lines << lead;
    if (!saidToCancel.isEmpty())
        lines << saidToCancel;
    else if (lead.isEmpty())
        lines << QStringLiteral("The print system did not confirm that the print was cancelled.");
    lines << (whole ? mayStillPrint(printer) : emptyJob(printer));
    return lines.join(u'\n');
}

// The job was cancelled: confirmed, or refused for a job the print system
// cancelled or stopped itself before it took the job's document.
bool cancelConfirmed(const PrintOutcome& o)
{
    return o.cancel == Came::Yes
           || (o.cancel == Came::No
               && (o.after == JobAfter::Cancelled || (o.after == JobAfter::Aborted && o.document != Came::Yes)));
}

// The cancel was refused for a job that had printed, or that the print
// system stopped after it took its document.
bool printedAfterAll(const PrintOutcome& o)
{
    return o.cancel == Came::No && (o.after == JobAfter::Printed || (o.after == JobAfter::Aborted && o.document == Came::Yes));
}

// Where the questions of the window's thread go.
Server currentServer()
{
    return {QByteArray(cupsServer()), ippPort()};
}

QString option(const cups_dest_t& dest, const char* name)
{
    return fromCups(cupsGetOption(name, dest.num_options, dest.options));
}

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_CONFLICTING;
}

// What came back for one request: the print system's yes or its no (an IPP
// status, or an HTTP status of its own), or nothing of it.
struct Reply {
    Came came = Came::Unanswered;
    ipp_status_t status = IPP_STATUS_OK; // of an IPP answer
    QString reason; // why not
    Ipp response;

    bool yes() const { return came == Came::Yes; }
    ipp_attribute_t* find(const char* name, ipp_tag_t tag) const
    {
        return response ? ippFindAttribute(response.get(), name, tag) : nullptr;
    }
};

// What an exchange on `http` that brought back no IPP answer came to, read
// from the HTTP status the connection holds. libcups sets it anew as each
// request goes out, marks a connection that failed (or could not connect
// again) HTTP_STATUS_ERROR, and one whose password it gave up (the program
// gives none) a status of its own; the statuses it returns in the place of
// an answer (503 where it could not connect again) are its own, not the
// print system's. From 300 on, below libcups's own, the status is the print
// system's refusal.
Reply withoutAnswer(http_t* http)
{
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

// An IPP status keyword in words: "client-error-forbidden" is "Forbidden".
QString inWords(ipp_status_t status)
{
    static const QRegularExpression kind(QStringLiteral("^(successful|informational|redirection|client-error|server-error)-"));
    QString words = fromCups(ippErrorString(status)).remove(kind).replace(u'-', u' ');
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// Reads what came back on `http`: `response` (owned) as libcups read it.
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

// Sends `request` and reads the print system's answer.
Reply ask(http_t* http, Ipp request, const char* resource)
{
    return replyOf(http, cupsDoRequest(http, request.release(), resource));
}

// The printer's URI as libcups builds it for its own requests.
QByteArray printerUri(const Server& where, const QByteArray& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", where.port, "/printers/%s",
                     printer.constData());
    return uri;
}

// A request about `printer` from this user; about its job `job`, where
// given (named right after the printer, as RFC 8011 orders them).
Ipp printerRequest(ipp_op_t operation, const Server& where, const QByteArray& printer, int job = 0)
{
    Ipp request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(where, printer).constData());
    if (job > 0)
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The printer's default paper (its destination's options leave it out),
// empty where it has none; none where the print system did not say (`o`
// says why: it refused, or did not answer).
std::optional<QString> defaultMedia(http_t* http, const QString& uri, PrintOutcome& o)
{
    if (uri.isEmpty())
        return QString();
    Ipp request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-default");
    const Reply r = ask(http, std::move(request), "/");
    if (!r.yes()) {
        o.printer = r.came;
        o.reason = r.reason;
        return std::nullopt;
    }
    ipp_attribute_t* attr = r.find("media-default", IPP_TAG_ZERO);
    return attr ? fromCups(ippGetString(attr, 0, nullptr)) : QString();
}

// Why libcups found no such printer (the default printer where `name` is
// empty), asked again and read from the print system's own answer.
Reply whyNoPrinter(http_t* http, const Server& where, const QByteArray& name)
{
    Ipp request = name.isEmpty() ? Ipp(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT))
                                 : printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, where, name);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    return ask(http, std::move(request), "/");
}

// What the question about a printer brought back: the printer, and what
// the question came to.
struct PrinterAnswer {
    PrintOutcome outcome;
    Printer printer;
};

// The printer libcups finds on `http` (the default printer where `name` is
// null: the workstation's own, else the print system's), or why there is
// none, read from the print system's own answer: libcups's own exchange
// that ended without one (its question about the workstation's default
// printer included) is told as such; one that was answered is asked again.
cups_dest_t* findPrinter(http_t* http, const Server& where, const QByteArray& name, const QByteArray& instance, PrintOutcome& o)
{
    const auto lookUp = [&] {
        return cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    };
    const auto notFound = [&] {
        // libcups's last exchange ended in an IPP answer, or without one.
        if (httpGetStatus(http) == HTTP_STATUS_OK)
            return false;
        const Reply r = withoutAnswer(http);
        o.printer = r.came;
        o.reason = r.reason;
        return true;
    };
    if (cups_dest_t* dest = lookUp())
        return dest;
    if (notFound())
        return nullptr;
    const Reply why = whyNoPrinter(http, where, name);
    if (!why.yes()) {
        o.printer = why.came;
        o.reason = why.reason;
        o.noDefault = name.isEmpty() && why.came == Came::No && why.status == IPP_STATUS_ERROR_NOT_FOUND;
        return nullptr;
    }
    // There after all: an answer of the first look-up was lost.
    if (cups_dest_t* dest = lookUp())
        return dest;
    if (!notFound()) {
        o.printer = Came::No;
        o.reason = QStringLiteral("it is not set up.");
    }
    return nullptr;
}

// The printer's name, default paper and orientation, and whether it takes
// jobs; `name` null for the default printer.
void readDestination(http_t* http, const Server& where, const QByteArray& name, const QByteArray& instance, PrinterAnswer& a)
{
    PrintOutcome& o = a.outcome;
    cups_dest_t* dest = findPrinter(http, where, name, instance, o);
    if (!dest)
        return;
    const auto freeDest = qScopeGuard([dest] { cupsFreeDests(1, dest); });
    // Named from now on, whatever the answers.
    a.printer.name = fromCups(dest->name);
    if (dest->instance)
        a.printer.name += u'/' + fromCups(dest->instance);
    const std::optional<QString> media = defaultMedia(http, option(*dest, "printer-uri-supported"), o);
    if (!media)
        return;
    o.printer = Came::Yes;
    // IPP orientation-requested: 4 across, 5 across the other way round.
    const QString orientation = option(*dest, "orientation-requested");
    a.printer.reverseAcross = orientation == u"5";
    if (const auto paper = paperOfMedia(*media)) {
        PrinterPaper p;
        p.paper = *paper;
        p.orientation = orientation == u"4" || orientation == u"5" ? QPageLayout::Landscape : QPageLayout::Portrait;
        a.printer.paper = p;
    }
    a.printer.accepting = option(*dest, "printer-is-accepting-jobs") != u"false";
}

QPair<QByteArray, QByteArray> nameAndInstance(const QString& printer)
{
    const qsizetype slash = printer.indexOf(u'/');
    return {printer.left(slash).toLocal8Bit(), slash >= 0 ? printer.mid(slash + 1).toLocal8Bit() : QByteArray()};
}

QString waitingForPrinter(const QString& printer)
{
    return QStringLiteral("Waiting for the printer %1").arg(printer);
}

// Runs `exchange` over a connection of its own. A print system that cannot
// be reached (away while it restarts) is tried again every half second, for
// as long as the wait goes on, which counts that as silence on from the last
// byte that went either way.
template <typename Exchange>
void askUntilReached(const Server& where, Progress& progress, bool mustHear, Exchange exchange)
{
    while (true) {
        {
            Connection c(where, progress);
            c.mustHear = mustHear;
            if (c.http()) {
                exchange(c);
                return;
            }
        }
        for (int i = 0; i < 5 && waitsOn(progress, mustHear); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        progress.quietSinceActivity();
        if (!waitsOn(progress, mustHear))
            return;
    }
}

// A job as the print system holds it.
struct JobState {
    ipp_jstate_t state = IPP_JSTATE_HELD;
    int documents = -1; // none said
    bool incoming = false; // created, waiting for its documents

    // It has its document and goes on to print, or has printed.
    bool holdsDocument() const
    {
        const bool goesOn = state == IPP_JSTATE_PENDING || state == IPP_JSTATE_PROCESSING || state == IPP_JSTATE_STOPPED
                            || state == IPP_JSTATE_COMPLETED;
        return goesOn && (documents > 0 || (documents < 0 && !incoming));
    }
};

// Asks the print system over `http` what became of a job; none where it
// does not say.
std::optional<JobState> askJobState(http_t* http, const Server& where, const QByteArray& printer, int job)
{
    Ipp request = printerRequest(IPP_OP_GET_JOB_ATTRIBUTES, where, printer, job);
    static const char* const wanted[] = {"job-state", "job-state-reasons", "number-of-documents"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const Reply r = ask(http, std::move(request), "/");
    ipp_attribute_t* state = r.yes() ? r.find("job-state", IPP_TAG_ENUM) : nullptr;
    if (!state)
        return std::nullopt;
    JobState s;
    s.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    if (ipp_attribute_t* documents = r.find("number-of-documents", IPP_TAG_INTEGER))
        s.documents = ippGetInteger(documents, 0);
    if (ipp_attribute_t* reasons = r.find("job-state-reasons", IPP_TAG_KEYWORD))
        s.incoming = ippContainsString(reasons, "job-incoming");
    return s;
}

// Creates the job: its number, or none (`o` says why).
int createJob(Connection& c, const Server& where, const QByteArray& printer, const QByteArray& title,
              const QList<QPair<QByteArray, QByteArray>>& options, PrintOutcome& o)
{
    Ipp request = printerRequest(IPP_OP_CREATE_JOB, where, printer);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    int count = 0;
    cups_option_t* list = nullptr;
    for (const auto& [key, value] : options)
        count = cupsAddOption(key.constData(), value.constData(), count, &list);
    cupsEncodeOptions2(request.get(), count, list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), count, list, IPP_TAG_JOB);
    cupsFreeOptions(count, list);
    c.mustHear = true; // its number, to cancel it
    const Reply r = ask(c.http(), std::move(request), ("/printers/" + printer).constData());
    c.mustHear = false;
    o.created = r.came;
    o.reason = r.reason;
    // A yes without the job's number leaves a job it cannot be asked about.
    ipp_attribute_t* job = r.yes() ? r.find("job-id", IPP_TAG_INTEGER) : nullptr;
    o.job = job ? std::max(0, ippGetInteger(job, 0)) : 0;
    return o.job;
}

// Sends the document of a job that the print system has created, `size`
// bytes of `document`, exactly those, with their length (a chunked body
// the print system ends early where a slow link stalls inside it), in
// pieces, each reported, and reads the print system's answer to it, also
// one that comes before the whole document went. Its last piece goes only
// while the window still waits (a step that cannot be taken back).
Came sendDocument(Connection& c, Progress& progress, const Server& where, const QByteArray& printer, int job,
                  const QByteArray& title, QFile& document, qint64 size, PrintOutcome& o)
{
    c.total = size;
    c.report();
    const QByteArray resource = "/printers/" + printer;
    // The print system's answer: read where it came (an HTTP 200 before the
    // whole document went carries it too); else what the connection holds.
    const auto answer = [&](http_status_t status) {
        const Reply r = status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK
                            ? replyOf(c.http(), cupsGetResponse(c.http(), resource.constData()))
                            : withoutAnswer(c.http());
        if (r.came != Came::Yes)
            o.reason = r.reason;
        return r.came;
    };
    Ipp request = printerRequest(IPP_OP_SEND_DOCUMENT, where, printer, job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
    if (const http_status_t started = cupsSendRequest(c.http(), request.get(), resource.constData(),
                                                      ippLength(request.get()) + static_cast<size_t>(size));
        started != HTTP_STATUS_CONTINUE)
        return answer(started);
    for (qint64 sent = 0; sent < size;) {
        const qint64 want = std::min(kPieceBytes, size - sent);
        const QByteArray piece = document.read(want);
        if (progress.abandoned())
            return Came::NotAsked;
        if (piece.size() != want) {
            // Nothing more of it goes: the print system never has it whole.
            o.unread = piece.isEmpty() && document.error() != QFileDevice::NoError ? document.errorString()
                                                                                   : QStringLiteral("its file was cut short.");
            return Came::NotAsked;
        }
        if (sent + want == size && !progress.commit())
            return Came::NotAsked;
        if (const http_status_t status = cupsWriteRequestData(c.http(), piece.constData(), static_cast<size_t>(piece.size()));
            status != HTTP_STATUS_CONTINUE)
            return answer(status);
        sent += piece.size();
        c.written = sent;
        c.report();
    }
    const Came came = answer(HTTP_STATUS_CONTINUE);
    return came == Came::Unanswered && progress.abandoned() ? Came::NotAsked : came;
}

// Cancels a job over a connection of its own. A refusal is read by what
// the print system then says of the job.
void cancelJob(const Server& where, Progress& progress, const QByteArray& printer, int job, PrintOutcome& o)
{
    o.cancel = Came::Unanswered;
    askUntilReached(where, progress, true, [&](Connection& c) {
        const Reply r = ask(c.http(), printerRequest(IPP_OP_CANCEL_JOB, where, printer, job), "/jobs/");
        o.cancel = r.came;
        if (r.came != Came::No)
            return;
        o.cancelReason = r.reason;
        if (const std::optional<JobState> now = askJobState(c.http(), where, printer, job)) {
            switch (now->state) {
            case IPP_JSTATE_CANCELED: o.after = JobAfter::Cancelled; break;
            case IPP_JSTATE_ABORTED: o.after = JobAfter::Aborted; break;
            case IPP_JSTATE_PROCESSING:
            case IPP_JSTATE_STOPPED:
            case IPP_JSTATE_COMPLETED: o.after = JobAfter::Printed; break;
            default: break;
            }
        }
    });
}

// Whether a job whose document got no answer holds it, asked over a
// connection of its own.
bool holdsDocument(const Server& where, Progress& progress, const QByteArray& printer, int job)
{
    bool holds = false;
    askUntilReached(where, progress, false, [&](Connection& c) {
        const std::optional<JobState> now = askJobState(c.http(), where, printer, job);
        holds = now && now->holdsDocument();
    });
    return holds;
}

// The work of a print: the document is read from `file` (removed at once,
// the program holding it open), the job created only while the window
// still waits, its document sent, and the job cancelled once the window has
// given up on it or where the print system did not take its document. A
// document whose exchange ended without an answer counts as taken only
// where the print system says the job holds it.
void createAndSendJob(const Server& where, Progress& progress, const QByteArray& printer, const QByteArray& title, const QString& file,
                      const QList<QPair<QByteArray, QByteArray>>& options, PrintOutcome& o)
{
    QFile pdf(file);
    const bool opened = pdf.open(QIODevice::ReadOnly);
    QFile::remove(file);
    const qint64 size = opened ? pdf.size() : 0;
    if (size <= 0) {
        o.unread = opened ? QStringLiteral("its file is empty.") : pdf.errorString();
        return;
    }
    Connection c(where, progress);
    if (!c.http()) {
        o.reached = false;
        return;
    }
    if (!progress.commit())
        return; // the window has given up: no job
    const int job = createJob(c, where, printer, title, options, o);
    if (job <= 0)
        return;
    progress.undoable();
    Came document = progress.abandoned() ? Came::NotAsked : sendDocument(c, progress, where, printer, job, title, pdf, size, o);
    if (document == Came::Unanswered && holdsDocument(where, progress, printer, job))
        document = Came::Yes;
    // Set before it settles: the window reads it as soon as it has.
    o.document = document;
    if (document == Came::Yes && progress.settle())
        return;
    cancelJob(where, progress, printer, job, o);
}

} // namespace

std::optional<QString> toldOfPrint(const QString& printer, const PrintOutcome& o)
{
    if (!o.reached)
        return QStringLiteral("The print system cannot be reached.\nNothing was printed.");
    if (o.wait == Wait::Done) {
        switch (o.printer) {
        case Came::NotAsked:
        case Came::Yes: break;
        case Came::No:
            if (!printer.isEmpty())
                return nothingPrinted(didNotTake(printer, o.reason));
            return o.noDefault ? QStringLiteral("No default printer is set up.")
                               : nothingPrinted(QStringLiteral("The default printer did not take the print: %1").arg(o.reason));
        case Came::Unanswered: return nothingPrinted(notAnswered());
        case Came::Password:
            return nothingPrinted(asksPassword(printer.isEmpty() ? QStringLiteral("to name its default printer") : toPrintOn(printer)));
        }
        if (o.created == Came::NotAsked) {
            if (o.unread)
                return nothingPrinted(couldNotPrepare(*o.unread));
            if (o.printer == Came::Yes)
                return std::nullopt; // the printer, as asked
        }
        switch (o.created) {
        case Came::NotAsked: return nothingPrinted(notAnswered());
        case Came::No: return nothingPrinted(didNotTake(printer, o.reason));
        case Came::Unanswered: return notAnswered() + u'\n' + emptyJob(printer);
        case Came::Password: return nothingPrinted(asksPassword(toPrintOn(printer)));
        case Came::Yes:
            if (o.job <= 0)
                return QStringLiteral("The print system did not give the print a job number.\n") + emptyJob(printer);
            break;
        }
        if (o.document == Came::Yes)
            return std::nullopt;
        // The job did not take its document: told by what became of it.
        QString what = notAnswered();
        if (o.unread)
            what = couldNotPrepare(*o.unread);
        else if (o.document == Came::No)
            what = didNotTake(printer, o.reason);
        else if (o.document == Came::Password)
            what = asksPassword(toPrintOn(printer));
        if (cancelConfirmed(o))
            return nothingPrinted(what);
        if (printedAfterAll(o))
            return std::nullopt; // it printed after all
        return cancelNotConfirmed(what, cancelNotDone(o, printer), o.whole, printer);
    }
    const QString why = o.silent ? notAnswered() : cancelled();
    switch (o.wait) {
    case Wait::Done:
    case Wait::GaveUpBeforeJob: return nothingPrinted(why);
    // Without the job's number nothing of its document went: the work
    // cancels it if its number comes late.
    case Wait::GaveUpBeforeNumber: return why + u'\n' + emptyJobUntilCancelled(printer);
    case Wait::GaveUpCancelLeft:
        if (!o.whole)
            return why + u'\n' + emptyJobUntilCancelled(printer);
        return cancelNotConfirmed(o.silent ? why : QString(), {}, true, printer);
    case Wait::GaveUpCancelEnded: break;
    }
    // The work ended after the window gave up: what became of the job.
    if (o.created != Came::Yes || o.job <= 0) {
        // Its creation without an answer, or a number, may have left one.
        return o.created == Came::Unanswered || o.created == Came::Yes ? why + u'\n' + emptyJob(printer) : nothingPrinted(why);
    }
    if (cancelConfirmed(o))
        return nothingPrinted(why);
    if (printedAfterAll(o))
        return o.silent ? QStringLiteral("The print system did not answer in time, but the print had already gone to the printer %1.")
                              .arg(printer)
                        : QStringLiteral("The print had already gone to the printer %1: it could not be cancelled.").arg(printer);
    return cancelNotConfirmed(o.silent ? why : QString(), cancelNotDone(o, printer), o.whole, printer);
}

qint64 documentBytesTaken(http_t* http, qint64 written)
{
    return std::max<qint64>(0, written - static_cast<qint64>(httpGetPending(http)) - unsentBytes(httpGetFd(http)));
}

std::optional<QPageSize::PageSizeId> paperOfMedia(const QString& media)
{
    // A self-describing name ends in its size: iso_a4_210x297mm, na_letter_8.5x11in.
    static const QRegularExpression sized(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)$"));
    QPageSize::PageSizeId id = QPageSize::Custom;
    if (const QRegularExpressionMatch m = sized.match(media); m.hasMatch()) {
        const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
        id = QPageSize::id(size, m.captured(3) == u"mm" ? QPageSize::Millimeter : QPageSize::Inch, QPageSize::FuzzyMatch);
    } else {
        for (int i = 0; i < QPageSize::LastPageSize && !media.isEmpty(); ++i) {
            const auto candidate = static_cast<QPageSize::PageSizeId>(i);
            if (QPageSize::key(candidate).compare(media, Qt::CaseInsensitive) == 0) {
                id = candidate;
                break;
            }
        }
    }
    if (id == QPageSize::Custom)
        return std::nullopt;
    return id;
}

void giveNoPassword()
{
    cupsSetPasswordCB2(noPassword, nullptr);
}

Action::Action()
{
    // Qt's print support sets a password dialog of its own on the window's
    // thread as it first loads.
    giveNoPassword();
    redirectQt(false);
}

void Action::nothingToldYet()
{
    if (told_)
        throw FileError(*told_);
    redirectQt(false);
}

void Action::failRestOfAction(Unasked why, const QString& text)
{
    unasked_ = why;
    told_ = text;
    redirectQt(true);
    throw FileError(text);
}

void Action::cannotReach()
{
    unasked_ = Unasked::CannotBeReached;
    redirectQt(true);
    throw FileError(QStringLiteral("The print system cannot be reached.\nNothing was printed."));
}

void Action::answered()
{
    unasked_.reset();
    redirectQt(false);
}

void Action::tell(const QString& printer, const PrintOutcome& outcome, std::optional<Unasked> why)
{
    const std::optional<QString> told = toldOfPrint(printer, outcome);
    if (!told)
        return;
    if (why)
        failRestOfAction(*why, *told);
    throw FileError(*told);
}

Printer Action::askForPrinter(const QString& waitingFor, const QString& name)
{
    nothingToldYet();
    const Server where = currentServer();
    const auto [printer, instance] = nameAndInstance(name);
    auto answer = std::make_shared<PrinterAnswer>();
    OutsideWait wait(kNoticeTitle, [where, answer, printer, instance](Progress& progress) {
        Connection c(where, progress);
        if (!c.http()) {
            answer->outcome.reached = false;
            return;
        }
        readDestination(c.http(), where, printer, instance, *answer);
    });
    PrintOutcome outcome;
    // The printer as named, or as the print system named the default one.
    QString named = name;
    switch (wait.wait(waitingFor)) {
    case OutsideWait::End::Done:
        outcome = answer->outcome;
        if (!answer->printer.name.isEmpty())
            named = answer->printer.name;
        break;
    case OutsideWait::End::Cancelled: outcome.wait = Wait::GaveUpBeforeJob; break;
    case OutsideWait::End::Silent:
        outcome.wait = Wait::GaveUpBeforeJob;
        outcome.silent = true;
        break;
    }
    if (!outcome.reached)
        cannotReach();
    if (outcome.wait != Wait::Done)
        tell(named, outcome, outcome.silent ? Unasked::DidNotAnswer : Unasked::Cancelled);
    // A question whose connection ended without an answer is told as one
    // that met silence.
    if (outcome.printer == Came::Unanswered)
        tell(named, outcome, Unasked::DidNotAnswer);
    // Qt's questions would meet the same.
    if (outcome.printer == Came::Password)
        tell(named, outcome, Unasked::Password);
    answered();
    tell(named, outcome, std::nullopt);
    return answer->printer;
}

Printer Action::defaultPrinter()
{
    if (!default_)
        default_ = askForPrinter(QStringLiteral("Waiting for the print system"), {});
    return *default_;
}

// The printer, where it takes jobs now.
Printer Action::defaultPrinterTakingJobs()
{
    return takingJobs(defaultPrinter());
}

Printer Action::printerTakingJobs(const QString& name)
{
    return takingJobs(askForPrinter(waitingForPrinter(name), name));
}

Printer Action::takingJobs(const Printer& printer)
{
    if (!printer.accepting) {
        PrintOutcome refused;
        refused.printer = Came::No;
        refused.reason = QStringLiteral("it does not accept jobs now.");
        tell(printer.name, refused, std::nullopt);
    }
    return printer;
}

void Action::submit(const QString& printer, const QString& pdfFile, const QString& title,
                    const QList<QPair<QByteArray, QByteArray>>& options)
{
    auto removeFile = qScopeGuard([&pdfFile] { QFile::remove(pdfFile); });
    nothingToldYet();
    const Server where = currentServer();
    const QByteArray name = nameAndInstance(printer).first;
    auto shared = std::make_shared<PrintOutcome>();
    OutsideWait wait(kNoticeTitle, [where, name, job = title.toUtf8(), file = pdfFile, options, shared](Progress& progress) {
        createAndSendJob(where, progress, name, job, file, options, *shared);
    });
    removeFile.dismiss(); // the work's now
    const OutsideWait::End end = wait.wait(waitingForPrinter(printer));
    PrintOutcome outcome;
    Wait how = Wait::Done;
    if (end == OutsideWait::End::Done) {
        how = Wait::Done;
    } else if (wait.committed() == 0) {
        how = Wait::GaveUpBeforeJob;
    } else if (end == OutsideWait::End::Silent && !wait.undoable()) {
        how = Wait::GaveUpBeforeNumber;
    } else {
        // The job is being cancelled: waited for as long as the print
        // system answers, or until the user cancels this wait too.
        how = wait.wait(QStringLiteral("Cancelling the print on the printer %1").arg(printer)) == OutsideWait::End::Done
                  ? Wait::GaveUpCancelEnded
                  : Wait::GaveUpCancelLeft;
    }
    // Read only once the work has ended, or the window no longer waits for it.
    if (how == Wait::Done || how == Wait::GaveUpCancelEnded)
        outcome = *shared;
    outcome.wait = how;
    outcome.silent = end == OutsideWait::End::Silent;
    // The job asked for, then the last of its document.
    outcome.whole = wait.committed() >= 2;
    if (how == Wait::Done) {
        if (!outcome.reached)
            cannotReach();
        answered();
        tell(printer, outcome, std::nullopt);
        return;
    }
    tell(printer, outcome, outcome.silent ? Unasked::DidNotAnswer : Unasked::Cancelled);
}

} // namespace vesk::reporting::print_system

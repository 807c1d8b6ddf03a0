#include "platform/reporting/print_system.h"

#include "platform/errors.h"
#include "platform/widgets/outside_wait.h"

#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSizeF>

#include <cups/cups.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vesk::reporting::print_system {

namespace {

using widgets::OutsideWait;
using Progress = OutsideWait::Progress;

// How often a connection that waits in silence confirms it to the window.
constexpr qint64 kReportEveryMs = 1000;
// After the window gave up on a job, how long the work still waits in
// silence for the job's number or its cancel, to cancel it.
constexpr qint64 kLateAnswerMs = 120000;
// The document goes in pieces of this size, each reported.
constexpr qint64 kPieceBytes = 16384;

const QString kNoticeTitle = QStringLiteral("Print system");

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
        // libcups only reads the flag.
        http_ = httpConnect2(server.name.constData(), server.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                             OutsideWait::kSilenceMs, const_cast<int*>(progress.timeUpFlag()));
        if (http_) {
            httpSetTimeout(http_, kReportEveryMs / 1000.0, onQuietPeriod, this);
            progress_.activity();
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
        return {httpGetActivity(http_), httpGetReady(http_), httpGetRemaining(http_), documentBytesTaken(http_, written)};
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

    // Whether its wait goes on: while the window waits, which decides when
    // it has waited long enough; after the window gave up, only for an
    // answer that must be heard, for kLateAnswerMs of silence; never once the
    // program, ending, has no more time for it.
    bool waitsOn() const
    {
        if (progress_.timeUp())
            return false;
        if (!progress_.abandoned())
            return true;
        return mustHear && progress_.silentMs() < kLateAnswerMs;
    }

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
    qint64 quietSince_ = -1;
    qint64 lastQuiet_ = 0;
};

// What the print system said to the cancel of a job.
enum class Cancelled {
    Unconfirmed, // no answer, or a refusal for another reason
    Yes,
    AlreadyPrinted, // refused: the job had printed, or was printing past cancel
};

// What a question brought back. Written by the work; read by the window
// once the wait is done.
struct Answer {
    bool reached = false;
    bool found = false;
    QString error;
    Printer printer;
    int job = 0;
    bool taken = false;      // the job holds its document whole, as the print system said
    bool unanswered = false; // the exchange of its document ended without the print system's answer
    Cancelled cancel = Cancelled::Unconfirmed;
};

QString didNotTake(const QString& printer, const QString& reason)
{
    return QStringLiteral("The printer %1 did not take the print: %2").arg(printer, reason);
}

QString nothingPrinted(const QString& what)
{
    return what + QStringLiteral("\nNothing was printed.");
}

// Refused before anything of the job was there to print.
[[noreturn]] void refused(const QString& printer, const QString& reason)
{
    throw FileError(nothingPrinted(didNotTake(printer, reason)));
}

QString notAnswered()
{
    return QStringLiteral("The print system did not answer.");
}

QString cancelled()
{
    return QStringLiteral("The print was cancelled.");
}

QString mayStillPrint(const QString& what, const QString& printer)
{
    return what + QStringLiteral("\nIt may still print the job: see the queue of the printer %1.").arg(printer);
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

// The printer's default paper (its destination's options leave it out).
QString defaultMedia(http_t* http, const QString& uri)
{
    if (uri.isEmpty())
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-default");
    ipp_t* response = cupsDoRequest(http, request, "/");
    QString media;
    if (ipp_attribute_t* attr = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
        media = fromCups(ippGetString(attr, 0, nullptr));
    ippDelete(response);
    return media;
}

// The printer's name, default paper and orientation, and whether it takes
// jobs; `name` null for the default printer.
void readDestination(http_t* http, const QByteArray& name, const QByteArray& instance, Answer& a)
{
    cups_dest_t* dest = cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return;
    a.found = true;
    a.printer.name = fromCups(dest->name);
    if (dest->instance)
        a.printer.name += u'/' + fromCups(dest->instance);
    // IPP orientation-requested: 4 across, 5 across the other way round.
    const QString orientation = option(*dest, "orientation-requested");
    a.printer.reverseAcross = orientation == u"5";
    if (const auto paper = paperOfMedia(defaultMedia(http, option(*dest, "printer-uri-supported")))) {
        PrinterPaper p;
        p.paper = *paper;
        p.orientation = orientation == u"4" || orientation == u"5" ? QPageLayout::Landscape : QPageLayout::Portrait;
        a.printer.paper = p;
    }
    a.printer.accepting = option(*dest, "printer-is-accepting-jobs") != u"false";
    cupsFreeDests(1, dest);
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

Printer takingJobs(const Printer& printer)
{
    if (!printer.accepting)
        refused(printer.name, QStringLiteral("it does not accept jobs now."));
    return printer;
}

// How a document went.
enum class Handed {
    Taken,      // the print system answered that it took it whole
    Refused,    // it answered no, or the document could not go (`error` says why)
    Unanswered, // the exchange ended without its answer
    Stopped,    // the window gave up on it
};

// The print system's own answer to the request under way on `http`; none
// where the exchange ended without one (the connection closed, silence).
// libcups then leaves this thread's last status as an earlier request set
// it, so only the answer itself can say yes.
std::optional<ipp_status_t> answerTo(http_t* http, const QByteArray& resource, QString& message)
{
    ipp_t* response = cupsGetResponse(http, resource.constData());
    if (!response)
        return std::nullopt;
    const ipp_status_t status = ippGetStatusCode(response);
    message = fromCups(cupsLastErrorString());
    ippDelete(response);
    return status;
}

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_CONFLICTING;
}

// The request that asks for or acts on job `job` of `printer`, as libcups
// builds its own.
ipp_t* jobRequest(ipp_op_t operation, const Server& where, const QByteArray& printer, int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", where.port, "/printers/%s",
                     printer.constData());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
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
    ipp_t* request = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, where, printer, job);
    static const char* const wanted[] = {"job-state", "job-state-reasons", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::optional<JobState> out;
    if (response && succeeded(ippGetStatusCode(response))) {
        if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            JobState s;
            s.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
            if (ipp_attribute_t* documents = ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER))
                s.documents = ippGetInteger(documents, 0);
            if (ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
                s.incoming = ippContainsString(reasons, "job-incoming");
            out = s;
        }
    }
    ippDelete(response);
    return out;
}

// Sends the document of a job that the print system has created, in
// pieces, each reported, and reads the print system's answer to it.
Handed sendDocument(Connection& c, Progress& progress, const QByteArray& printer, int job, const QByteArray& title,
                    const QString& file, Answer& a)
{
    QFile document(file);
    if (!document.open(QIODevice::ReadOnly)) {
        a.error = document.errorString();
        return Handed::Refused;
    }
    c.total = std::max<qint64>(1, document.size());
    c.report();
    // An HTTP status of the print system's refuses; a connection that
    // failed, or an answer that came early, leaves it to the job's state.
    const auto failed = [](http_status_t status) {
        return status >= HTTP_STATUS_MULTIPLE_CHOICES && status != HTTP_STATUS_ERROR ? Handed::Refused : Handed::Unanswered;
    };
    if (const http_status_t status = cupsStartDocument(c.http(), printer.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1);
        status != HTTP_STATUS_CONTINUE)
        return failed(status);
    while (!document.atEnd()) {
        const QByteArray piece = document.read(kPieceBytes);
        if (progress.abandoned())
            return Handed::Stopped;
        if (piece.isEmpty()) {
            a.error = document.errorString();
            return Handed::Refused;
        }
        if (const http_status_t status = cupsWriteRequestData(c.http(), piece.constData(), static_cast<size_t>(piece.size()));
            status != HTTP_STATUS_CONTINUE)
            return failed(status);
        c.written += piece.size();
        c.report();
    }
    QString message;
    const std::optional<ipp_status_t> answer = answerTo(c.http(), "/printers/" + printer, message);
    if (!answer)
        return progress.abandoned() ? Handed::Stopped : Handed::Unanswered;
    if (succeeded(*answer))
        return Handed::Taken;
    a.error = message;
    return Handed::Refused;
}

// Cancels a job over a connection of its own. A refusal is read by what
// the print system then says of the job.
Cancelled cancelJob(const Server& where, Progress& progress, const QByteArray& printer, int job)
{
    Connection c(where, progress);
    c.mustHear = true;
    if (!c.http())
        return Cancelled::Unconfirmed;
    ipp_t* response = cupsDoRequest(c.http(), jobRequest(IPP_OP_CANCEL_JOB, where, printer, job), "/jobs/");
    if (!response)
        return Cancelled::Unconfirmed;
    const bool done = succeeded(ippGetStatusCode(response));
    ippDelete(response);
    if (done)
        return Cancelled::Yes;
    const std::optional<JobState> now = askJobState(c.http(), where, printer, job);
    if (!now)
        return Cancelled::Unconfirmed;
    switch (now->state) {
    case IPP_JSTATE_CANCELED: return Cancelled::Yes;
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_COMPLETED: return Cancelled::AlreadyPrinted;
    default: return Cancelled::Unconfirmed;
    }
}

// Whether a job whose document got no answer holds it, asked over a
// connection of its own.
bool holdsDocument(const Server& where, Progress& progress, const QByteArray& printer, int job)
{
    Connection c(where, progress);
    if (!c.http())
        return false;
    const std::optional<JobState> now = askJobState(c.http(), where, printer, job);
    return now && now->holdsDocument();
}

// The work of a print: the job is created only while the window still
// waits, its document sent, and the job cancelled once the window has given
// up on it or where the print system did not take its document. A document
// whose exchange ended without an answer counts as taken only where the
// print system says the job holds it. The file is removed in any case.
void createAndSendJob(const Server& where, Progress& progress, const QByteArray& printer, const QByteArray& title, const QString& file,
          const QList<QPair<QByteArray, QByteArray>>& options, Answer& a)
{
    const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
    Connection c(where, progress);
    if (!c.http())
        return;
    a.reached = true;
    if (!progress.commit())
        return; // the window has given up: no job
    int count = 0;
    cups_option_t* list = nullptr;
    for (const auto& [key, value] : options)
        count = cupsAddOption(key.constData(), value.constData(), count, &list);
    c.mustHear = true;
    a.job = cupsCreateJob(c.http(), printer.constData(), title.constData(), count, list);
    c.mustHear = false;
    cupsFreeOptions(count, list);
    if (a.job <= 0) {
        a.error = fromCups(cupsLastErrorString());
        return;
    }
    progress.undoable();
    Handed handed = progress.abandoned() ? Handed::Stopped : sendDocument(c, progress, printer, a.job, title, file, a);
    if (handed == Handed::Unanswered) {
        a.unanswered = true;
        if (holdsDocument(where, progress, printer, a.job))
            handed = Handed::Taken;
    }
    // Set before it settles: the window reads it as soon as it has.
    a.taken = handed == Handed::Taken;
    if (a.taken && progress.settle())
        return;
    a.taken = false;
    if (handed == Handed::Refused && a.error.isEmpty())
        a.error = fromCups(cupsLastErrorString());
    a.cancel = cancelJob(where, progress, printer, a.job);
}

} // namespace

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

Action::Action()
{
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

std::optional<Printer> Action::askForPrinter(const QString& waitingFor, const QString& name, QString& error)
{
    nothingToldYet();
    const Server where = currentServer();
    const auto [printer, instance] = nameAndInstance(name);
    auto answer = std::make_shared<Answer>();
    OutsideWait wait(kNoticeTitle, [where, answer, printer, instance](Progress& progress) {
        Connection c(where, progress);
        if (!c.http())
            return;
        answer->reached = true;
        readDestination(c.http(), printer, instance, *answer);
        if (answer->error.isEmpty())
            answer->error = fromCups(cupsLastErrorString());
    });
    switch (wait.wait(waitingFor)) {
    case OutsideWait::End::Done: break;
    case OutsideWait::End::Cancelled: failRestOfAction(Unasked::Cancelled, nothingPrinted(cancelled()));
    case OutsideWait::End::Silent: failRestOfAction(Unasked::DidNotAnswer, nothingPrinted(notAnswered()));
    }
    if (!answer->reached)
        cannotReach();
    answered();
    if (!answer->found) {
        error = answer->error;
        return std::nullopt;
    }
    return answer->printer;
}

Printer Action::defaultPrinter()
{
    if (default_)
        return *default_;
    QString error;
    const std::optional<Printer> printer = askForPrinter(QStringLiteral("Waiting for the print system"), {}, error);
    if (!printer)
        throw FileError(QStringLiteral("No default printer is set up."));
    default_ = printer;
    return *printer;
}

Printer Action::defaultPrinterTakingJobs()
{
    return takingJobs(defaultPrinter());
}

Printer Action::printerTakingJobs(const QString& name)
{
    QString error;
    const std::optional<Printer> printer = askForPrinter(waitingForPrinter(name), name, error);
    if (!printer)
        refused(name, error);
    return takingJobs(*printer);
}

void Action::submit(const QString& printer, const QString& pdfFile, const QString& title,
                    const QList<QPair<QByteArray, QByteArray>>& options)
{
    auto removeFile = qScopeGuard([&pdfFile] { QFile::remove(pdfFile); });
    nothingToldYet();
    const Server where = currentServer();
    const QByteArray name = nameAndInstance(printer).first;
    auto a = std::make_shared<Answer>();
    OutsideWait wait(kNoticeTitle, [where, name, job = title.toUtf8(), file = pdfFile, options, a](Progress& progress) {
        createAndSendJob(where, progress, name, job, file, options, *a);
    });
    removeFile.dismiss(); // the work's now
    const OutsideWait::End end = wait.wait(waitingForPrinter(printer));
    if (end == OutsideWait::End::Done) {
        if (!a->reached)
            cannotReach();
        answered();
        if (a->taken)
            return;
        if (a->job <= 0)
            refused(printer, a->error);
        // The job did not take its document: told by what became of it.
        const QString what = a->unanswered ? notAnswered() : didNotTake(printer, a->error);
        switch (a->cancel) {
        case Cancelled::Yes: throw FileError(nothingPrinted(what));
        case Cancelled::AlreadyPrinted: return; // it printed after all
        case Cancelled::Unconfirmed: throw FileError(mayStillPrint(what, printer));
        }
    }
    const bool silent = end == OutsideWait::End::Silent;
    const Unasked why = silent ? Unasked::DidNotAnswer : Unasked::Cancelled;
    const QString what = silent ? notAnswered() : cancelled();
    if (!wait.committed())
        failRestOfAction(why, nothingPrinted(what));
    // A job whose number did not come in 10 s of silence is the print
    // system's to print; the work cancels it if its number comes late.
    if (silent && !wait.undoable())
        failRestOfAction(why, mayStillPrint(what, printer));
    // The job is being cancelled: waited for as long as the print system
    // answers, or until the user cancels this wait too.
    if (wait.wait(QStringLiteral("Cancelling the print on the printer %1").arg(printer)) == OutsideWait::End::Done) {
        if (a->job <= 0 || a->cancel == Cancelled::Yes)
            failRestOfAction(why, nothingPrinted(what));
        if (a->cancel == Cancelled::AlreadyPrinted)
            failRestOfAction(why, silent ? QStringLiteral("The print system did not answer in time, but the print had "
                                                          "already gone to the printer %1.")
                                                  .arg(printer)
                                         : QStringLiteral("The print had already gone to the printer %1: it could not be "
                                                          "cancelled.")
                                                  .arg(printer));
    }
    failRestOfAction(why, mayStillPrint(silent ? what : QStringLiteral("The print was cancelled, but the print system did not confirm it."),
                                        printer));
}

} // namespace vesk::reporting::print_system

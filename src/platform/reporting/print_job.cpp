#include "platform/reporting/print_job.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace vesk::reporting::print_system {

namespace {

using JobAfter = PrintOutcome::JobAfter;
using Begun = PrintOutcome::Begun;

// The document goes in pieces of this size, each reported.
constexpr qint64 kPieceBytes = 16384;

// One print's work, on the wait's thread: the job created only while the
// window still waits, its document sent, and the job cancelled once the
// window has given up on it or where the print system did not take its
// document.
class JobWork {
public:
    JobWork(const Server& where, Progress& progress, PrintRecord& record, const QByteArray& printer)
        : where_(where)
        , progress_(progress)
        , record_(record)
        , printer_(printer)
    {
    }

    void run(const QByteArray& title, const QString& file, const QList<QPair<QByteArray, QByteArray>>& options);

private:
    int createJob(const QByteArray& title, const QList<QPair<QByteArray, QByteArray>>& options);
    Came sendDocument(const QByteArray& title, QFile& document, qint64 size, bool& mayBeWhole);
    Came sendDocumentOn(Connection& c, const QByteArray& title, QFile& document, qint64 size);
    bool holdsDocument();
    void cancelJob();
    void publish() { record_.publish(o_); }

    // A job as the print system holds it.
    struct JobState {
        ipp_jstate_t state = IPP_JSTATE_HELD;
        int documents = -1;    // none said
        bool incoming = false; // created, waiting for its documents
        bool begun = false;    // it had begun printing

        // It has its document and goes on to print, or has printed.
        bool holdsDocument() const
        {
            const bool goesOn = state == IPP_JSTATE_PENDING || state == IPP_JSTATE_PROCESSING || state == IPP_JSTATE_STOPPED
                                || state == IPP_JSTATE_COMPLETED;
            return goesOn && (documents > 0 || (documents < 0 && !incoming));
        }
        // Whether it has its document, where the print system says so.
        std::optional<bool> hasDocument() const
        {
            if (documents >= 0)
                return documents > 0;
            if (incoming)
                return false;
            return std::nullopt;
        }
    };
    // What the print system says of the job (none where it does not say),
    // over the try `late` says; `came`: what the question came to. What it
    // says of the job's document is the print system's last word on it.
    std::optional<JobState> askJobState(Connection& c, Came& came, Late late = Late::Ends);

    const Server where_;
    Progress& progress_;
    PrintRecord& record_;
    const QByteArray printer_;
    PrintOutcome o_;
};

std::optional<JobWork::JobState> JobWork::askJobState(Connection& c, Came& came, Late late)
{
    Ipp request = printerRequest(IPP_OP_GET_JOB_ATTRIBUTES, where_, printer_, o_.job);
    static const char* const wanted[] = {"job-state", "job-state-reasons", "number-of-documents", "time-at-processing"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const Reply r = c.ask(std::move(request), "/", late);
    came = r.came;
    ipp_attribute_t* state = r.yes() ? r.find("job-state", IPP_TAG_ENUM) : nullptr;
    if (!state)
        return std::nullopt;
    JobState s;
    s.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    if (ipp_attribute_t* documents = r.find("number-of-documents", IPP_TAG_INTEGER))
        s.documents = ippGetInteger(documents, 0);
    if (ipp_attribute_t* reasons = r.find("job-state-reasons", IPP_TAG_KEYWORD))
        s.incoming = ippContainsString(reasons, "job-incoming");
    // No value until it begins printing.
    ipp_attribute_t* processing = r.find("time-at-processing", IPP_TAG_INTEGER);
    s.begun = s.state == IPP_JSTATE_PROCESSING || (processing && ippGetInteger(processing, 0) > 0);
    // Its word on the document stands over any count of the program's.
    if (const std::optional<bool> has = s.hasDocument())
        record_.whole = *has;
    return s;
}

// Creates the job: its number, or none (the outcome says why). Asked again
// while a try misses the print system without its having taken the request
// (refused, or closed with the request unread): one that may have taken it
// is not asked again, which could leave two jobs.
int JobWork::createJob(const QByteArray& title, const QList<QPair<QByteArray, QByteArray>>& options)
{
    const QByteArray resource = "/printers/" + printer_;
    bool committed = false;
    o_.created = Came::Unreached;
    askUntilReached(where_, progress_, record_.reach, Late::Ends, [&](Connection& c) {
        // The job is asked for only while the window still waits (a step
        // that cannot be taken back).
        if (committed ? progress_.abandoned() : !progress_.commit()) {
            o_.created = Came::NotAsked;
            return Try::Reached;
        }
        committed = true;
        Ipp request = printerRequest(IPP_OP_CREATE_JOB, where_, printer_);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
        int count = 0;
        cups_option_t* list = nullptr;
        for (const auto& [key, value] : options)
            count = cupsAddOption(key.constData(), value.constData(), count, &list);
        cupsEncodeOptions2(request.get(), count, list, IPP_TAG_OPERATION);
        cupsEncodeOptions2(request.get(), count, list, IPP_TAG_JOB);
        cupsFreeOptions(count, list);
        // Its number is awaited also after the window gave up, to cancel it.
        const Reply r = c.ask(std::move(request), resource.constData(), Late::Awaited);
        if (r.came == Came::Unanswered && !c.heardAnything() && c.leftUnread())
            return Try::Missed;
        o_.created = r.came;
        o_.reason = r.reason;
        // A yes without the job's number leaves a job it cannot be asked about.
        ipp_attribute_t* job = r.yes() ? r.find("job-id", IPP_TAG_INTEGER) : nullptr;
        o_.job = job ? std::max(0, ippGetInteger(job, 0)) : 0;
        return Try::Reached;
    });
    publish();
    return o_.job;
}

// Sends the document of a job that the print system has created, `size`
// bytes of `document`, exactly those, with their length (a chunked body
// the print system ends early where a slow link stalls inside it), in
// pieces, each reported, and reads the print system's answer to it, also
// one that comes before the whole document went. Its last piece goes only
// while the window still waits (a step that cannot be taken back). Its
// connection is tried again while the print system cannot be reached; once
// the document has begun to go, never: what the job then holds is asked.
// `mayBeWhole`: the print system may have taken all of it.
Came JobWork::sendDocument(const QByteArray& title, QFile& document, qint64 size, bool& mayBeWhole)
{
    Came came = Came::Unreached;
    askUntilReached(where_, progress_, record_.reach, Late::Ends, [&](Connection& c) {
        if (progress_.abandoned()) {
            came = Came::NotAsked;
            return Try::Reached;
        }
        record_.documentOpen = true;
        came = sendDocumentOn(c, title, document, size);
        mayBeWhole = c.mayHaveTakenWhole();
        // Nothing more of it goes: what the print system took is all it has.
        if (came != Came::Yes)
            c.abandon();
        record_.documentOpen = false;
        return Try::Reached;
    });
    progress_.sendingEnded();
    return came;
}

Came JobWork::sendDocumentOn(Connection& c, const QByteArray& title, QFile& document, qint64 size)
{
    const QByteArray resource = "/printers/" + printer_;
    const auto answer = [&](http_status_t status) {
        const Reply r = c.documentAnswer(status, resource.constData());
        if (r.came != Came::Yes)
            o_.reason = r.reason;
        return r.came;
    };
    Ipp request = printerRequest(IPP_OP_SEND_DOCUMENT, where_, printer_, o_.job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
    if (const http_status_t started = c.sendDocumentRequest(request.get(), resource.constData(),
                                                            ippLength(request.get()) + static_cast<size_t>(size), size,
                                                            [this] { record_.whole = true; });
        started != HTTP_STATUS_CONTINUE)
        return answer(started);
    for (qint64 sent = 0; sent < size;) {
        const qint64 want = std::min(kPieceBytes, size - sent);
        const QByteArray piece = document.read(want);
        if (progress_.abandoned())
            return Came::NotAsked;
        if (piece.size() != want) {
            // Nothing more of it goes: the print system never has it whole.
            o_.unread = piece.isEmpty() && document.error() != QFileDevice::NoError ? document.errorString()
                                                                                    : QStringLiteral("its file was cut short.");
            return Came::NotAsked;
        }
        if (sent + want == size && !progress_.commit())
            return Came::NotAsked;
        if (const http_status_t status = c.sendDocumentPiece(piece.constData(), piece.size()); status != HTTP_STATUS_CONTINUE)
            return answer(status);
        sent += piece.size();
    }
    const Came came = answer(HTTP_STATUS_CONTINUE);
    return came == Came::Unanswered && progress_.abandoned() ? Came::NotAsked : came;
}

// Whether a job whose document got no answer holds it, asked over a
// connection of its own, again while a try misses the print system.
bool JobWork::holdsDocument()
{
    bool holds = false;
    askUntilReached(where_, progress_, record_.reach, Late::Ends, [&](Connection& c) {
        Came came = Came::Unanswered;
        const std::optional<JobState> now = askJobState(c, came);
        holds = now && now->holdsDocument();
        return came == Came::Unanswered && !c.heardAnything() ? Try::Missed : Try::Reached;
    });
    return holds;
}

// Cancels the job over a connection of its own, again while a try goes
// without an answer, also after the window gave up (each try ending on its
// own silence) until the print system answers. A refusal is read by what
// the print system then says of the job, and a confirmed cancel by whether
// the job had begun printing.
void JobWork::cancelJob()
{
    progress_.undoing();
    o_.cancel = Came::Unreached;
    publish();
    askUntilReached(where_, progress_, record_.reach, Late::TriedAgain, [&](Connection& c) {
        const Reply r = c.ask(printerRequest(IPP_OP_CANCEL_JOB, where_, printer_, o_.job), "/jobs/", Late::TriedAgain);
        if (r.came == Came::Unanswered) {
            // Cancelling it again does no harm.
            o_.cancel = Came::Unanswered;
            publish();
            return Try::Missed;
        }
        o_.cancel = r.came;
        if (r.came == Came::No)
            o_.cancelReason = r.reason;
        if (r.came != Came::Yes && r.came != Came::No)
            return Try::Reached;
        Came asked = Came::Unanswered;
        const std::optional<JobState> now = askJobState(c, asked, Late::TriedAgain);
        if (r.came == Came::No && now) {
            switch (now->state) {
            case IPP_JSTATE_CANCELED: o_.after = JobAfter::Cancelled; break;
            case IPP_JSTATE_ABORTED: o_.after = JobAfter::Aborted; break;
            case IPP_JSTATE_PROCESSING:
            case IPP_JSTATE_STOPPED:
            case IPP_JSTATE_COMPLETED: o_.after = JobAfter::Printed; break;
            default: break;
            }
        }
        // Without its document it cannot have begun; with it, where the
        // print system does not say, it may have.
        if (now)
            o_.started = now->begun && now->hasDocument() != false ? Begun::Yes : Begun::No;
        else
            o_.started = record_.whole ? Begun::Maybe : Begun::No;
        return Try::Reached;
    });
    publish();
}

void JobWork::run(const QByteArray& title, const QString& file, const QList<QPair<QByteArray, QByteArray>>& options)
{
    // Read from the file, removed at once, the program holding it open.
    QFile pdf(file);
    const bool opened = pdf.open(QIODevice::ReadOnly);
    QFile::remove(file);
    const qint64 size = opened ? pdf.size() : 0;
    if (size <= 0) {
        o_.unread = opened ? QStringLiteral("its file is empty.") : pdf.errorString();
        publish();
        return;
    }
    if (createJob(title, options) <= 0)
        return;
    progress_.undoable();
    bool mayBeWhole = false;
    Came document = sendDocument(title, pdf, size, mayBeWhole);
    // Without an answer, the job holds the document only where the print
    // system may have taken it whole, and says so.
    if (document == Came::Unanswered && mayBeWhole && holdsDocument())
        document = Came::Yes;
    o_.document = document;
    publish();
    if (document == Came::Yes && progress_.settle())
        return;
    cancelJob();
}

} // namespace

void printJob(const Server& where, Progress& progress, PrintRecord& record, const QByteArray& printer, const QByteArray& title,
              const QString& file, const QList<QPair<QByteArray, QByteArray>>& options)
{
    JobWork(where, progress, record, printer).run(title, file, options);
}

} // namespace vesk::reporting::print_system

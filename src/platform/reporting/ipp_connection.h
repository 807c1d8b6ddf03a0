#pragma once

#include "platform/reporting/print_outcome.h"
#include "platform/widgets/outside_wait.h"

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The program's connections to the print system (CUPS), each for one
// exchange, on the thread of the work that a window waits for
// (widgets::OutsideWait). What goes and comes on them moves the work's one
// silence clock: a byte the print system took, or a byte that came from it.
// A connection taken, and what the program handed to one that the print
// system did not take while it lived, are no byte. Every wait of libcups's
// on a connection confirms the silence as it goes on, and ends once the
// window has given up (unless the exchange goes on late) or the program
// ends.
namespace vesk::reporting::print_system {

using Progress = widgets::OutsideWait::Progress;

// After the window gave up on a job, how long the work still waits without
// a word from the print system for the job's number or its cancel.
constexpr qint64 kLateAnswerMs = 120000;

// What an exchange does once the window has given up on the work.
enum class Late {
    Ends,       // it ends: nothing of it is needed any more
    Awaited,    // its answer is awaited on the same connection (a job's
                // number, to cancel the job: asking again could make a
                // second job)
    TriedAgain, // each try ends on its own silence and is tried again, until
                // the print system answers (a job's cancel)
};

// Where this thread's questions go: libcups keeps its server per thread,
// so the window's thread reads it for the thread that asks.
struct Server {
    QByteArray name;
    int port = 0;
};
Server currentServer();

QString fromCups(const char* text);

// Owns an IPP message of libcups's.
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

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

// Whether the print system answered anything in a print, and whether any
// try was taken at all: read by the window while the work runs, for how it
// tells a print system that never answered.
struct Reach {
    std::atomic<bool> answered{false};
    std::atomic<bool> connected{false};

    // No try was ever taken: no print system listens.
    bool unreachable() const { return !answered && !connected; }
};

// Whether a wait of the work's goes on: while the window waits, which
// decides when it has waited long enough; after the window gave up, only for
// an exchange that goes on late, until kLateAnswerMs pass without a word;
// never once the program, ending, has no more time for it.
bool waitsOn(const Progress& progress, Late late);

// One connection of the work's thread to the print system, for one
// exchange. It connects once (no try again of its own).
class Connection {
public:
    Connection(const Server& server, Progress& progress, Reach& reach);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open() const { return http_ != nullptr; }
    http_t* http() const { return http_; }

    // Sends `request` to `resource` and reads the print system's answer;
    // `late` says what becomes of it once the window has given up.
    Reply ask(Ipp request, const char* resource, Late late = Late::Ends);
    // Does `exchange` (libcups's own requests on the connection, several
    // maybe) and notes what came back: `answered` says whether the print
    // system answered its last request.
    void exchange(const std::function<bool()>& exchange);

    // Sends the head of a request whose `length` bytes follow (a document
    // of `documentSize` of them), then its document in pieces
    // (sendDocumentPiece), then reads its answer (documentAnswer).
    // `tookWhole` is called once the print system has taken the document's
    // last byte while the connection lived.
    http_status_t sendDocumentRequest(ipp_t* request, const char* resource, size_t length, qint64 documentSize,
                                      std::function<void()> tookWhole);
    http_status_t sendDocumentPiece(const char* data, qint64 size);
    // The print system's answer to the document, read where it came (an
    // answer before the whole document went carries it too); `status` is
    // what the last write returned.
    Reply documentAnswer(http_status_t status, const char* resource);
    // Bytes of the document the print system has taken (the notice's count).
    qint64 documentTaken() const { return taken_; }
    // The print system may have taken the whole document: its last byte was
    // taken while the connection lived, as a local socket counts; over a
    // network, where the count is the host's and not the print system's,
    // all of it went to the host, and only the print system's word can say.
    bool mayHaveTakenWhole() const { return tookWhole_ || (!local_ && handedWhole_); }

    // The exchange ended without an answer as the print system closed the
    // connection having left some of what the program sent unread: it did
    // not take the request whole.
    bool leftUnread() const;
    // Anything of an answer came on the connection: the print system was
    // reached, whatever became of the exchange.
    bool heardAnything() const { return heardAnything_; }
    // Ends the connection so that nothing more of what was handed to it
    // goes (over a network, what still waits to go is dropped).
    void abandon();

private:
    struct Heard {
        size_t ready = 0;
        int queued = 0;
        http_status_t status = HTTP_STATUS_CONTINUE;
        size_t remaining = 0;
        bool operator==(const Heard&) const = default;
    };

    // A request goes: nothing of it taken yet, nothing of its answer come.
    void begin();
    // What the exchange that just ended brought back.
    void ended(const Reply& reply);
    // What of an answer has come so far.
    Heard heardNow() const;
    // Reads what went and came since the last look, and moves the silence
    // clock: a byte taken or come, or a stretch of silence confirmed.
    void look();
    static int onQuietPeriod(http_t*, void* data);

    Progress& progress_;
    Reach& reach_;
    http_t* http_ = nullptr;
    // A local socket: its count is what the print system read. Over a
    // network it is what the host's kernel took.
    bool local_ = true;
    // The local socket's other end, once known (its inode).
    quint32 otherEnd_ = 0;
    // What becomes of the exchange under way once the window has given up.
    Late late_ = Late::Ends;
    // When a byte last went or came on this connection: a try that goes on
    // late ends on its own silence.
    qint64 lastByteAt_ = 0;
    // What of the request under way went.
    bool requestUntaken_ = false;
    // The document under way: its size, what was handed over of it, what
    // the print system took while the connection lived.
    qint64 total_ = 0;
    qint64 written_ = 0;
    qint64 taken_ = 0;
    bool tookWhole_ = false;
    bool handedWhole_ = false;
    std::function<void()> onWhole_;
    // The answer is awaited: what of it came decides.
    bool reading_ = false;
    Heard heard_;
    bool heardAnything_ = false;
    // When the last look was (-1: none since the request went), and where
    // the silence it confirms began (-1: at the last byte).
    qint64 lastLook_ = -1;
    qint64 quietSince_ = -1;
};

enum class Try {
    Reached, // the print system answered, or may have acted on the request
    Missed,  // it did not: nothing of an answer came before the connection
             // closed (the exchange says whether the request may have been
             // acted on all the same)
};

// Runs `exchange` over a connection of its own, again while a try misses
// the print system (refused, or closed before its answer: away as it
// restarts), for as long as the wait goes on (`late`: also after the window
// gave up), which counts that as silence on from the last byte that went
// either way before the try. False where no try reached it.
bool askUntilReached(const Server& where, Progress& progress, Reach& reach, Late late,
                     const std::function<Try(Connection&)>& exchange);

// What an exchange on `http` that brought back no IPP answer came to, read
// from the HTTP status the connection holds.
Reply withoutAnswer(http_t* http);
// Reads what came back on `http`: `response` (owned) as libcups read it.
Reply replyOf(http_t* http, ipp_t* response);

// A request about `printer` from this user; about its job `job`, where
// given (named right after the printer, as RFC 8011 orders them).
Ipp printerRequest(ipp_op_t operation, const Server& where, const QByteArray& printer, int job = 0);

// How many of the `written` bytes handed to a connection the print system
// has taken: not those still in libcups's own write buffer or in the
// socket's (on a local socket, as its other end counts what it has not read
// yet). None once the print system has closed the connection: a closed
// connection holds nothing, which is no news of what it took.
std::optional<qint64> bytesTaken(http_t* http, qint64 written);

// Has libcups give no password on this thread where the print system asks
// for one, and never read one from a terminal: libcups's own way reads the
// terminal the program was started from, and waits there for good. What
// authenticates without a password (a local socket's peer credentials,
// Kerberos) still does. Every thread that asks the print system calls it.
void giveNoPassword();

} // namespace vesk::reporting::print_system

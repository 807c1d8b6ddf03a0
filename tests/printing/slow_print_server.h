#pragma once

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace vesk::test {

// A print server of the tests' own that answers slowly: a socket in front
// of the private print system that passes everything on, on a thread of its
// own, and holds each answer for a while (a loaded print server), passes
// what the program sends at a set rate (a slow link), stops taking a
// request in the middle (a stalled upload), or ends a connection without
// an answer (a print server restarted). The program asks it for as long as
// it lives (CUPS_SERVER), Qt included, on a local socket or over the network
// (TCP on this host, as a print server at an address is asked).
class SlowPrintServer {
public:
    enum class Over { LocalSocket, Network };
    explicit SlowPrintServer(Over over = Over::LocalSocket);
    ~SlowPrintServer();
    SlowPrintServer(const SlowPrintServer&) = delete;
    SlowPrintServer& operator=(const SlowPrintServer&) = delete;

    // Holds every answer `ms` before it passes it on (0: at once). An answer
    // already held goes once it has been held as long as the latest call
    // says.
    void holdAnswers(int ms);
    // Holds the answers to one IPP operation `ms` (0x0005 Create-Job,
    // 0x0006 Send-Document, 0x0008 Cancel-Job), over what holdAnswers says.
    void holdAnswersTo(int operation, int ms);
    // Passes what the program sends at `bytesPerSecond` (0: at once).
    void passAt(int bytesPerSecond);
    // Passes the answers to one IPP operation at `bytesPerSecond`, a byte
    // at a time: an answer that trickles in without a pause.
    void passAnswersToAt(int operation, int bytesPerSecond);
    // Takes no more than the first `bytes` of each request (0: all of it):
    // a longer one, a job's document, stalls there for good.
    void stallRequestsAfter(int bytes);
    // As stallRequestsAfter, and closes the connection both ways `closeAfterMs`
    // after a request stalled, without an answer.
    void cutRequestsAfter(int bytes, int closeAfterMs);
    // Takes all of each request as it comes, but passes only its first
    // `bytes` on, and closes the connection both ways `closeAfterMs` after
    // it dropped the first byte of one, without an answer: a proxy in front
    // of a print system that stopped reading.
    void passOnlyAndCut(int bytes, int closeAfterMs);
    // Closes the connection both ways where the answer to one IPP operation
    // begins, without passing it on: the print system did the request, the
    // program never hears so. A "100 Continue" before the answer still goes.
    // Only the first `times` such answers, where given.
    void dropAnswersTo(int operation, int times = -1);
    // Holds each request once, for `ms`, where its first `bytes` have gone
    // and its body goes on: inside the document, or inside the line that
    // begins the next piece of a chunked body (a slow link that stalls, a
    // segment sent again).
    void pauseRequestsInside(int bytes, int ms);
    // Its answers to Get-Job-Attributes say that the job is in IPP job-state
    // `state` (5 printing, 8 aborted) and never that it waits for its
    // documents: a job that holds none looks as if it goes on.
    void sayJobsAre(int state);
    // Passes the requests of one IPP operation on as an operation the print
    // system does not know: it refuses them, and does nothing.
    void refuseOperation(int operation);
    // After a request was cut (cutRequestsAfter), ends every connection and
    // takes none for `ms`: a print server that restarts.
    void awayAfterCut(int ms);
    // The same, but meanwhile it takes each connection and closes it at once
    // (once the request on it has come), reading nothing: a print server
    // that restarts behind a socket that stays (a proxy, a service
    // manager's socket).
    void restartAfterCut(int ms);
    // Restarts so from now on, for `ms`.
    void restartFor(int ms);
    // After a request was cut, takes each connection for `ms` and never
    // reads it nor closes it, as a hung host does, then serves again; what
    // it took meanwhile it never serves.
    void hangAfterCut(int ms);
    // The connections it took and closed at once so far.
    int connectionsClosedAtOnce() const { return closedAtOnce_; }
    // Once it has passed on the answer to one IPP operation, ends every
    // connection and takes none for `ms`: a print server that restarts
    // between two requests.
    void awayAfterAnswerTo(int operation, int ms);
    // Answers the requests of one IPP operation itself (0: every request,
    // where no other operation's answer is set) with `answer`, a whole HTTP
    // answer, once the first `afterBytes` of the request have come (0: as
    // soon as its operation is known). The print system takes none of the
    // request's bytes after those, and sees the connection end.
    void answerRequestsWith(int operation, const QByteArray& answer, int afterBytes = 0);
    // An HTTP answer of `status` ("401 Unauthorized"), with the header lines
    // `headers` ("Name: value\r\n" each), `body` and the connection closed.
    static QByteArray httpAnswer(const QByteArray& status, const QByteArray& headers = {}, const QByteArray& body = {});
    // An HTTP 200 carrying an IPP answer of `status`, with `message` as its
    // status-message where given.
    static QByteArray ippAnswer(int status, const QByteArray& message = {});
    // Ends every connection now, without an answer.
    void endConnections();
    // A request of the program's as it came: its HTTP head, and the IPP
    // message at the start of its body (the document that follows left out).
    struct Request {
        QByteArray head;
        QByteArray ipp;
    };
    // The requests of one IPP operation it has taken so far, in order.
    QList<Request> requestsOf(int operation) const;
    // The bytes it has taken from the program so far.
    qint64 bytesTaken() const { return taken_; }
    // When a byte last went either way between it and the program
    // (OutsideWait::nowMs()).
    qint64 lastByteAtMs() const { return lastByteAt_; }
    // When a byte of an answer last went to the program.
    qint64 lastAnswerAtMs() const { return lastAnswerAt_; }

private:
    struct Link;
    void run();
    void listen();
    int holdFor(int operation);
    int answerRateFor(int operation);

    QTemporaryDir dir_;
    const bool network_;
    int port_ = 0; // over the network, once listening
    QByteArray before_;
    QByteArray behind_; // the private print system's socket
    int listener_ = -1;
    std::mutex mutex_;
    int holdMs_ = 0;
    std::map<int, int> holdByOperation_;
    std::map<int, int> answerRateByOperation_;
    std::atomic<int> rate_{0};
    std::atomic<int> stallAfter_{0};
    std::atomic<int> cutAfterMs_{0};
    std::atomic<int> dropAnswersTo_{0};
    std::atomic<int> dropTimes_{-1};
    std::atomic<int> pauseAfter_{0};
    std::atomic<int> pauseMs_{0};
    std::atomic<int> jobsAre_{0};
    std::atomic<bool> endConnections_{false};
    mutable std::mutex requestsMutex_;
    std::map<int, QList<Request>> requests_;
    std::atomic<int> refused_{0};
    std::atomic<int> awayMs_{0};
    std::atomic<int> awayAfter_{0};
    std::atomic<bool> awayTakesAndCloses_{false};
    std::atomic<int> restartNowMs_{0};
    std::atomic<int> passOnly_{0};
    std::atomic<int> hangMs_{0};
    std::atomic<int> closedAtOnce_{0};
    struct Canned {
        QByteArray answer;
        int afterBytes = 0;
    };
    std::map<int, Canned> canned_; // by operation, under mutex_
    QByteArray path_;
    std::atomic<qint64> taken_{0};
    std::atomic<qint64> lastByteAt_{0};
    std::atomic<qint64> lastAnswerAt_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace vesk::test

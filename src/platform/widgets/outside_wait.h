#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace vesk::widgets {

// Waits on the window's thread for work done outside the program (a print
// system asked over a connection of its own). The work runs on a thread of
// its own that keeps everything it shares with the window alive, so either
// may end first. A wait is ended by the work, by the user (Cancel or Esc on
// the notice) or by silence: kSilenceMs in which, as the work confirms,
// nothing was sent or received. Never by its total length, and never while
// the exchange goes on, however slowly: silence counts only as the work
// confirms it.
//
// The work has one silence clock, counted from the last byte that went
// either way, whatever the work tried meanwhile (what went on a try that
// missed the other side reached nothing), and across every wait for it:
// after the window gave up, a further wait for the work (to undo what it
// committed) goes on in the same silence, in which only a byte from the
// other side is news (a request it took is no word from it). That wait ends
// kUndoAfterSilenceMs past the silence, so that an answer to the undo is
// still heard, or at once past the silence where a try of the work's, made
// after the window gave up, missed the other side: nothing is awaited then.
//
// Meanwhile the window is drawn under the busy cursor, and what is typed or
// clicked, and the close buttons of its windows, are held back. From
// kNoticeAfterMs on a small notice says what is waited for ("Waiting for
// the printer x: 12 of 480 kB sent." or "...: its answer, for 3 seconds.",
// counted from the last byte), with Cancel; Esc, its close button and
// Alt+F4 act as Cancel. The one notice stays for every wait of the work, so
// that the keyboard and the pointer stay on it.
//
// The outcome is decided once, under one lock: either the work settles
// first (the window reads its results), or the window gives up first (the
// work learns it at its next report and undoes what it committed).
//
// No work outlives the program: as the application ends (endAll), every
// work still running is given up and given kEndingGraceMs to finish what it
// must (a cancel under way), then told that its time is up, and the program
// waits for its thread to end.
class OutsideWait {
public:
    static constexpr int kSilenceMs = 10000;
    static constexpr int kNoticeAfterMs = 1000;
    static constexpr int kEndingGraceMs = 2000;
    // After the window gave up on silence, how much longer it waits for the
    // work's undo to be answered.
    static constexpr int kUndoAfterSilenceMs = 2000;
    // How long the work may go between two confirmations of silence while
    // it waits: the window gives up at most this much after kSilenceMs.
    static constexpr int kConfirmEveryMs = 250;
    // The clock the wait measures by, in milliseconds.
    static qint64 nowMs();

    enum class End {
        Done,      // the work settled, or, after the window gave up, ended
        Cancelled, // the user cancelled the wait
        Silent,    // nothing was sent or received for kSilenceMs
    };

    struct State;

    // What the work, on its own thread, reports to the wait and asks of it.
    class Progress {
    public:
        explicit Progress(State& state)
            : state_(state)
        {
        }
        // Something was sent (taken by the other side) or received just
        // now: any silence is over. After the window gave up, only what
        // came counts (heard).
        void activity();
        // Something was received just now: activity, and a word from the
        // other side.
        void heard();
        // `sent` of `total` bytes have gone; activity when more went.
        void sending(qint64 sent, qint64 total);
        // Nothing more of what was being sent goes.
        void sendingEnded();
        // Nothing was sent or received from `sinceMs` (nowMs()) to now; -1:
        // since the last byte. An answer may still come.
        void quiet(qint64 sinceMs);
        // Nothing was sent or received since the last byte.
        void quietSinceLastByte() { quiet(-1); }
        // A try of the work's (a connection of its own) begins.
        void trying();
        // The try missed the other side (refused, or closed before a word of
        // its answer): what went on it reached nothing, so the silence goes
        // on from the last byte before it, and nothing is awaited until the
        // next try.
        void missed();
        // The work begins to undo what it committed: the notice says so.
        void undoing();
        // The silence last confirmed, in milliseconds.
        qint64 silentMs() const;
        // How long since a byte last came from the other side (or the work
        // began), whatever was confirmed.
        qint64 msSinceHeard() const;
        // Whether the window has given up on the work.
        bool abandoned() const;
        // Whether the window still waits on the work: it has not given up,
        // or it may yet wait for the work to undo what it committed.
        bool windowWaits() const;
        // Before a step that cannot be taken back (a job handed over, the
        // last of its document): true, and the window learns that it was
        // taken, unless it has given up.
        bool commit();
        // What was committed can be undone from now on (the job's number
        // came): a window that gives up can wait for the undo.
        void undoable();
        // The work's results stand: true unless the window has given up,
        // after which the work must undo what it committed. The work ends
        // settled where it does not call this.
        bool settle();
        // The program is ending and the time it gave the work is up: the
        // work gives up whatever it still waits for.
        bool timeUp() const;
        // The same as a flag that a library polls while it waits (non-zero
        // once time is up), for as long as the work runs.
        const int* timeUpFlag() const;

    private:
        State& state_;
    };

    using Work = std::function<void(Progress&)>;

    // What the notice can say of the work at one moment.
    struct Moment {
        qint64 sent = 0;  // of what is being sent
        qint64 total = 0; // 0: nothing is being sent
        qint64 silentMs = 0; // since the last byte
        bool unreached = false; // the work's last try missed the other side
        bool undoing = false;   // the work undoes what it committed
    };
    // The notice's text at a moment.
    using Says = std::function<QString(const Moment&)>;
    // The usual words, led by `waitingFor` ("Waiting for the printer x"):
    // "...: 12 of 480 kB sent.", "...: its answer, for 3 seconds.", "... to
    // be reached, for 3 seconds.".
    static QString usualWords(const QString& waitingFor, const Moment& moment);

    // Starts `work`. `title` is the notice's window title.
    OutsideWait(QString title, Work work);
    // Gives up on work still running; it ends on its own, at the latest as
    // the program ends (endAll).
    ~OutsideWait();
    OutsideWait(const OutsideWait&) = delete;
    OutsideWait& operator=(const OutsideWait&) = delete;

    // Waits as described above; `says` gives the notice's text. After
    // Cancelled or Silent the work goes on: a further call waits for it to
    // end (to undo what it committed), the notice shown at once. A wait
    // whose event loop is ended from outside (the program quits) ends as
    // Cancelled.
    End wait(const Says& says);
    // The same, in the usual words led by `waitingFor`.
    End wait(const QString& waitingFor);
    // How many steps the work committed before the window gave up.
    int committed() const;
    // Whether what the work committed can be undone, as the work has said
    // so far (Progress::undoable).
    bool undoable() const;

    // Gives up every work still running, gives each kEndingGraceMs to end,
    // then tells it that its time is up, and returns once every thread of
    // theirs has ended. Runs on its own as the application ends.
    static void endAll();

private:
    QString title_;
    std::shared_ptr<State> state_;
    // The notice, once shown, until the last wait ends.
    QPointer<QDialog> notice_;
};

} // namespace vesk::widgets

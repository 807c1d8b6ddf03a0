#include "platform/widgets/outside_wait.h"

#include "platform/widgets/whole_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace vesk::widgets {

qint64 OutsideWait::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct OutsideWait::State {
    enum class Outcome { Open, Settled, Abandoned };

    std::mutex mutex;
    std::condition_variable changed;
    // Under `mutex`.
    Outcome outcome = Outcome::Open;
    int committed = 0;
    bool undoable = false;
    bool ended = false;
    // The window has no wait on the work any more (its wait is gone).
    bool windowGone = false;
    // Set once the program, ending, has no more time for the work; read by
    // the work, and polled by libraries it waits in.
    alignas(std::atomic_ref<int>::required_alignment) int timeUp = 0;

    // Under `mutex`: the one silence clock of the work. When a byte last
    // went either way, and when one last came; and the stretch of silence
    // the work last confirmed, from `quietFrom` (never before the last byte)
    // to `quietSeen`, none (-1) once something moved.
    qint64 lastByteAt = nowMs();
    qint64 lastHeardAt = nowMs();
    qint64 quietFrom = -1;
    qint64 quietSeen = -1;
    // The try under way: where the silence stood as it began, and whether it
    // began after the window gave up.
    qint64 tryFrom = -1;
    bool tryAfterGiveUp = false;
    // A try made after the window gave up missed the other side, and none
    // has begun since: nothing the work undoes is awaited.
    bool nothingAwaited = false;
    // The work's last try missed the other side, and nothing came since.
    bool unreached = false;
    // The work undoes what it committed.
    bool undoing = false;
    // What of a document went, for the notice.
    std::atomic<qint64> sent{0};
    std::atomic<qint64> total{0};
    Progress progress{*this};

    // Whether the wait is over: the work settled, or ended after the window
    // gave up. Under `mutex`.
    bool finished() const { return outcome == Outcome::Settled || (outcome == Outcome::Abandoned && ended); }
    // The silence confirmed. Under `mutex`.
    qint64 silentMs() const { return quietSeen < 0 ? 0 : quietSeen - quietFrom; }
    // The window gives up: what the work confirmed so far, it confirmed
    // before it could learn it. Under `mutex`.
    void giveUp()
    {
        outcome = Outcome::Abandoned;
        quietFrom = quietSeen = -1;
        nothingAwaited = false;
    }
    // Whether the window gives up on the work's undo too. Under `mutex`.
    std::optional<End> undoOver() const
    {
        // Past the silence, the undo's answer is awaited a little longer, by
        // the window's clock once the work has confirmed the silence since
        // the window gave up (libcups may wait a second without a word to
        // the work); not at all where nothing of it is awaited.
        const qint64 silence = quietSeen < 0 ? 0 : nowMs() - lastByteAt;
        if (silence >= kSilenceMs + kUndoAfterSilenceMs || (nothingAwaited && silentMs() >= kSilenceMs))
            return End::Silent;
        return std::nullopt;
    }
};

void OutsideWait::Progress::activity()
{
    std::lock_guard lock(state_.mutex);
    // A request the other side took after the window gave up is no word
    // from it: only what comes ends that silence.
    if (state_.outcome == State::Outcome::Abandoned)
        return;
    state_.lastByteAt = nowMs();
    state_.quietFrom = -1;
    state_.quietSeen = -1;
}

void OutsideWait::Progress::heard()
{
    std::lock_guard lock(state_.mutex);
    state_.lastByteAt = state_.lastHeardAt = nowMs();
    state_.quietFrom = -1;
    state_.quietSeen = -1;
    state_.unreached = false;
}

void OutsideWait::Progress::sending(qint64 sent, qint64 total)
{
    state_.total = total;
    // What has gone never goes back: a lower count is no news. The work's
    // thread alone reports it.
    if (state_.sent.load() < sent) {
        state_.sent = sent;
        activity();
    }
}

void OutsideWait::Progress::sendingEnded()
{
    state_.total = 0;
}

void OutsideWait::Progress::quiet(qint64 sinceMs)
{
    std::lock_guard lock(state_.mutex);
    // No silence reaches back past the last byte.
    state_.quietFrom = std::max<qint64>(sinceMs, state_.lastByteAt);
    state_.quietSeen = nowMs();
}

void OutsideWait::Progress::trying()
{
    std::lock_guard lock(state_.mutex);
    state_.tryFrom = state_.lastByteAt;
    state_.tryAfterGiveUp = state_.outcome == State::Outcome::Abandoned;
    state_.nothingAwaited = false;
}

void OutsideWait::Progress::missed()
{
    std::lock_guard lock(state_.mutex);
    if (state_.tryFrom >= 0)
        state_.lastByteAt = std::max(state_.tryFrom, state_.lastHeardAt);
    state_.quietFrom = state_.lastByteAt;
    state_.quietSeen = nowMs();
    state_.unreached = true;
    state_.nothingAwaited = state_.tryAfterGiveUp;
}

void OutsideWait::Progress::undoing()
{
    std::lock_guard lock(state_.mutex);
    state_.undoing = true;
}

qint64 OutsideWait::Progress::silentMs() const
{
    std::lock_guard lock(state_.mutex);
    return state_.silentMs();
}

qint64 OutsideWait::Progress::msSinceHeard() const
{
    std::lock_guard lock(state_.mutex);
    return nowMs() - state_.lastHeardAt;
}

bool OutsideWait::Progress::abandoned() const
{
    std::lock_guard lock(state_.mutex);
    return state_.outcome == State::Outcome::Abandoned;
}

bool OutsideWait::Progress::windowWaits() const
{
    std::lock_guard lock(state_.mutex);
    return !state_.windowGone;
}

bool OutsideWait::Progress::commit()
{
    std::lock_guard lock(state_.mutex);
    if (state_.outcome == State::Outcome::Abandoned)
        return false;
    ++state_.committed;
    return true;
}

void OutsideWait::Progress::undoable()
{
    std::lock_guard lock(state_.mutex);
    state_.undoable = true;
}

bool OutsideWait::Progress::timeUp() const
{
    return std::atomic_ref<int>(state_.timeUp).load() != 0;
}

const int* OutsideWait::Progress::timeUpFlag() const
{
    return &state_.timeUp;
}

bool OutsideWait::Progress::settle()
{
    std::lock_guard lock(state_.mutex);
    if (state_.outcome == State::Outcome::Abandoned)
        return false;
    state_.outcome = State::Outcome::Settled;
    state_.changed.notify_all();
    return true;
}

namespace {

// The thread of every work that has not been joined yet.
struct Works {
    struct Running {
        std::thread thread;
        std::shared_ptr<OutsideWait::State> state;
    };
    std::mutex mutex;
    std::list<Running> running;
    bool endsWithTheApplication = false;

    // Whatever still runs as the program's statics go.
    ~Works() { OutsideWait::endAll(); }
};

Works& works()
{
    static Works all;
    return all;
}

} // namespace

OutsideWait::OutsideWait(QString title, Work work)
    : title_(std::move(title))
    , state_(std::make_shared<State>())
{
    Works& all = works();
    std::lock_guard lock(all.mutex);
    // The threads of works that have ended are done with.
    for (auto it = all.running.begin(); it != all.running.end();) {
        bool ended = false;
        {
            std::lock_guard stateLock(it->state->mutex);
            ended = it->state->ended;
        }
        if (ended) {
            it->thread.join();
            it = all.running.erase(it);
        } else {
            ++it;
        }
    }
    if (!all.endsWithTheApplication && QCoreApplication::instance()) {
        qAddPostRoutine(&OutsideWait::endAll);
        all.endsWithTheApplication = true;
    }
    // The thread holds the state as long as it runs; the window may be gone.
    std::thread thread([state = state_, work = std::move(work)] {
        try {
            work(state->progress);
        } catch (...) {
            // Its results are what it left; the window reads them as such.
        }
        std::lock_guard lock(state->mutex);
        if (state->outcome == State::Outcome::Open)
            state->outcome = State::Outcome::Settled;
        state->ended = true;
        state->changed.notify_all();
    });
    all.running.push_back({std::move(thread), state_});
}

void OutsideWait::endAll()
{
    Works& all = works();
    std::list<Works::Running> ending;
    {
        std::lock_guard lock(all.mutex);
        ending.swap(all.running);
        all.endsWithTheApplication = false; // a later application hooks it again
    }
    for (Works::Running& work : ending) {
        std::lock_guard lock(work.state->mutex);
        if (work.state->outcome == State::Outcome::Open)
            work.state->giveUp();
    }
    const qint64 graceEnds = nowMs() + kEndingGraceMs;
    for (Works::Running& work : ending) {
        std::unique_lock lock(work.state->mutex);
        work.state->changed.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(0, graceEnds - nowMs())),
                                     [&] { return work.state->ended; });
    }
    for (Works::Running& work : ending) {
        std::atomic_ref<int>(work.state->timeUp).store(1);
        work.thread.join();
    }
}

OutsideWait::~OutsideWait()
{
    delete notice_.data();
    std::lock_guard lock(state_->mutex);
    if (state_->outcome == State::Outcome::Open)
        state_->giveUp();
    state_->windowGone = true;
}

int OutsideWait::committed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->committed;
}

bool OutsideWait::undoable() const
{
    std::lock_guard lock(state_->mutex);
    return state_->undoable;
}

namespace {

// Holds back what is typed or clicked and every request to close a window
// while the program waits, except on the notice: nothing acts on another
// control once the wait is over, and no window goes from under the message
// that ends it.
class HoldInput : public QObject {
public:
    QPointer<QWidget> notice;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return !onNotice(receiver);
        case QEvent::Close:
            if (onNotice(receiver) || isPopup(receiver))
                return false;
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    // Menus and tool tips close as they always do.
    static bool isPopup(QObject* receiver)
    {
        Qt::WindowType type = Qt::Widget;
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            type = widget->windowType();
        else if (auto* window = qobject_cast<QWindow*>(receiver))
            type = window->type();
        return type == Qt::Popup || type == Qt::ToolTip;
    }

    bool onNotice(QObject* receiver) const
    {
        if (!notice)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            return widget == notice || notice->isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(receiver))
            return window == notice->windowHandle();
        return false;
    }
};

// The notice: Esc, Cancel, its close button and Alt+F4 ask to cancel the
// wait, and it stays where it is, for a further wait of the same work.
class Notice : public QDialog {
public:
    explicit Notice(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
    }
    std::function<void()> onCancel;

    void reject() override
    {
        if (onCancel)
            onCancel();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (onCancel)
            onCancel();
        // Its close button and Alt+F4 leave it where it is; the program's
        // own close (it quits) closes it.
        if (event->spontaneous())
            event->ignore();
        else
            event->accept();
    }
};

Notice* makeNotice(const QString& title)
{
    auto* notice = new Notice(QApplication::activeWindow());
    notice->setObjectName(QStringLiteral("outsideWait"));
    notice->setWindowTitle(title);
    notice->setWindowModality(Qt::ApplicationModal);
    auto* text = new WholeTextLabel(notice);
    text->setObjectName(QStringLiteral("waitText"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), notice);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Esc or a click cancels; Enter, which a barcode reader sends after each
    // label, does not.
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, notice, &QDialog::reject);
    auto* layout = new QVBoxLayout(notice);
    layout->addWidget(text);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The whole text, however long the printer's name.
    keepWholeText(notice, text, 360);
    return notice;
}

} // namespace

QString OutsideWait::usualWords(const QString& waitingFor, const Moment& m)
{
    const qint64 seconds = m.silentMs / 1000;
    const QString counted = QStringLiteral("%1 %2").arg(seconds).arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
    if (m.unreached)
        return seconds == 0 ? waitingFor + u'.' : QStringLiteral("%1 to be reached, for %2.").arg(waitingFor, counted);
    if (m.total > 0 && m.sent < m.total)
        return QStringLiteral("%1: %2 of %3 kB sent.").arg(waitingFor).arg(m.sent / 1024).arg((m.total + 1023) / 1024);
    if (seconds == 0)
        return waitingFor + u'.';
    return QStringLiteral("%1: its answer, for %2.").arg(waitingFor, counted);
}

OutsideWait::End OutsideWait::wait(const QString& waitingFor)
{
    return wait([waitingFor](const Moment& m) { return usualWords(waitingFor, m); });
}

OutsideWait::End OutsideWait::wait(const Says& says)
{
    State& s = *state_;
    const qint64 start = nowMs();
    bool cancelled = false;
    // After the window gave up, what is awaited is the work's undo, in the
    // silence the window gave up in.
    const bool undo = [&] {
        std::lock_guard lock(s.mutex);
        return s.outcome == State::Outcome::Abandoned;
    }();
    // Decides under the lock whether the wait is over, and if the window
    // gives up, tells the work.
    const auto decide = [&]() -> std::optional<End> {
        std::lock_guard lock(s.mutex);
        if (s.finished())
            return End::Done;
        if (s.outcome == State::Outcome::Abandoned)
            return cancelled ? std::optional(End::Cancelled) : s.undoOver();
        if (!cancelled && s.silentMs() < kSilenceMs)
            return std::nullopt;
        s.giveUp();
        return cancelled ? End::Cancelled : End::Silent;
    };

    // Most answers come at once: no notice, no events run.
    if (!notice_ && !undo) {
        std::unique_lock lock(s.mutex);
        if (s.changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return s.finished(); }))
            return End::Done;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        while (true) {
            if (const auto end = decide())
                return *end;
            std::unique_lock lock(s.mutex);
            s.changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return s.finished(); });
        }
    }

    std::optional<End> end;
    QEventLoop loop;
    HoldInput hold;
    std::function<void()> check;
    check = [&] {
        if (end)
            return;
        end = decide();
        if (end) {
            loop.quit();
            return;
        }
        if (!notice_ && (undo || nowMs() - start >= kNoticeAfterMs))
            notice_ = makeNotice(title_);
        if (!notice_)
            return;
        auto* notice = static_cast<Notice*>(notice_.data());
        if (!hold.notice) {
            hold.notice = notice;
            notice->onCancel = [&] {
                cancelled = true;
                check();
            };
        }
        Moment m;
        {
            std::lock_guard lock(s.mutex);
            m.silentMs = nowMs() - s.lastByteAt;
            m.unreached = s.unreached;
            m.undoing = s.undoing || s.outcome == State::Outcome::Abandoned;
        }
        m.sent = s.sent;
        m.total = m.undoing ? 0 : s.total.load();
        notice->findChild<QLabel*>(QStringLiteral("waitText"))->setText(says(m));
        if (!notice->isVisible())
            notice->show();
    };
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, check);
    QCoreApplication::instance()->installEventFilter(&hold);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    check();
    if (!end) {
        tick.start();
        loop.exec();
    }
    tick.stop();
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(&hold);
    if (notice_)
        static_cast<Notice*>(notice_.data())->onCancel = {};
    if (!end) {
        // The loop was ended from outside, the program quitting: the window
        // gives up as on Cancel.
        cancelled = true;
        end = decide();
    }
    // Nothing more is waited for once the work is done; after Cancelled or
    // Silent the notice stays for a further wait, until this one goes.
    if (*end == End::Done)
        delete notice_.data();
    return *end;
}

} // namespace vesk::widgets

#include "platform/widgets/outside_wait.h"

#include "platform/widgets/whole_text.h"

#include <QApplication>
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
    // Once the window gave up, whether the work has learnt it: until then
    // its confirmations are not taken (they were made on its way there).
    bool workLearnt = false;
    // What of a document went, for the notice.
    std::atomic<qint64> sent{0};
    std::atomic<qint64> total{0};
    Progress progress{*this};

    // Whether the wait is over: the work settled, or ended after the window
    // gave up. Under `mutex`.
    bool finished() const { return outcome == Outcome::Settled || (outcome == Outcome::Abandoned && ended); }
    // The silence confirmed. Under `mutex`.
    qint64 silentMs() const { return quietSeen < 0 ? 0 : quietSeen - quietFrom; }
    // The window gives up: what the work confirmed so far was on its way to
    // learn it. Under `mutex`.
    void giveUp()
    {
        outcome = Outcome::Abandoned;
        quietFrom = quietSeen = -1;
        workLearnt = false;
    }
};

void OutsideWait::Progress::activity()
{
    std::lock_guard lock(state_.mutex);
    state_.lastByteAt = nowMs();
    state_.quietFrom = -1;
    state_.quietSeen = -1;
}

void OutsideWait::Progress::heard()
{
    activity();
    std::lock_guard lock(state_.mutex);
    state_.lastHeardAt = state_.lastByteAt;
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

void OutsideWait::Progress::quiet(qint64 sinceMs)
{
    std::lock_guard lock(state_.mutex);
    if (state_.outcome == State::Outcome::Abandoned && !state_.workLearnt)
        return;
    // No silence reaches back past the last byte.
    state_.quietFrom = std::max<qint64>(sinceMs, state_.lastByteAt);
    state_.quietSeen = nowMs();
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

bool OutsideWait::Progress::abandoned()
{
    std::lock_guard lock(state_.mutex);
    if (state_.outcome != State::Outcome::Abandoned)
        return false;
    state_.workLearnt = true;
    return true;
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
    std::lock_guard lock(state_->mutex);
    if (state_->outcome == State::Outcome::Open)
        state_->giveUp();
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

// "Waiting for the printer x: 12 of 480 kB sent." or "...: its answer, for
// 3 seconds."
QString noticeText(const QString& waitingFor, qint64 sent, qint64 total, qint64 waitedMs)
{
    if (total > 0 && sent < total) {
        return QStringLiteral("%1: %2 of %3 kB sent.").arg(waitingFor).arg(sent / 1024).arg((total + 1023) / 1024);
    }
    const qint64 seconds = waitedMs / 1000;
    if (seconds == 0)
        return waitingFor + u'.';
    return QStringLiteral("%1: its answer, for %2 %3.")
        .arg(waitingFor)
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

QDialog* makeNotice(const QString& title)
{
    auto* notice = new QDialog(QApplication::activeWindow(),
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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

OutsideWait::End OutsideWait::wait(const QString& waitingFor)
{
    State& s = *state_;
    const qint64 start = nowMs();
    bool cancelled = false;
    // After the window gave up, nothing goes any more: what is awaited is the
    // work's end.
    const bool sending = [&] {
        std::lock_guard lock(s.mutex);
        return s.outcome != State::Outcome::Abandoned;
    }();
    // Decides under the lock whether the wait is over, and if the window
    // gives up, tells the work.
    const auto decide = [&]() -> std::optional<End> {
        std::lock_guard lock(s.mutex);
        if (s.finished())
            return End::Done;
        if (!cancelled && s.silentMs() < kSilenceMs)
            return std::nullopt;
        if (s.outcome == State::Outcome::Open)
            s.giveUp();
        return cancelled ? End::Cancelled : End::Silent;
    };

    // Most answers come at once: no notice, no events run.
    if (!noticeShown_) {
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
    QPointer<QDialog> notice;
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
        if (!notice && (noticeShown_ || nowMs() - start >= kNoticeAfterMs)) {
            notice = makeNotice(title_);
            hold.notice = notice;
            QObject::connect(notice, &QDialog::rejected, &loop, [&] {
                cancelled = true;
                check();
            });
            noticeShown_ = true;
        }
        if (notice) {
            qint64 lastByteAt = 0;
            {
                std::lock_guard lock(s.mutex);
                lastByteAt = s.lastByteAt;
            }
            notice->findChild<QLabel*>(QStringLiteral("waitText"))
                ->setText(noticeText(waitingFor, s.sent, sending ? s.total.load() : 0, nowMs() - lastByteAt));
            if (!notice->isVisible())
                notice->show();
        }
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
    delete notice.data();
    if (!end) {
        // The loop was ended from outside, the program quitting: the window
        // gives up as on Cancel.
        cancelled = true;
        end = decide();
    }
    return *end;
}

} // namespace vesk::widgets

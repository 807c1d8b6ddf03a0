#include "platform/widgets/work_notice.h"

#include "platform/widgets/whole_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace vesk::widgets {

namespace {

class NoticeWindow : public QFrame {
public:
    NoticeWindow(const QString& title, const QString& text, std::function<void()> drawn)
        // A dialog without the window manager's frame: no title bar, so no
        // close button whatever the window manager's rules for dialogs. Kept
        // above the windows that show meanwhile: the sign-in shows before
        // the notice goes.
        : QFrame(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , drawn_(std::move(drawn))
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
        heading_ = new QLabel(this);
        QFont bold = heading_->font();
        bold.setBold(true);
        heading_->setFont(bold);
        heading_->setAlignment(Qt::AlignCenter);
        heading_->setWordWrap(true);
        label_ = new WholeTextLabel(this);
        label_->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 16, 24, 20);
        layout->setSpacing(12);
        layout->addWidget(heading_);
        layout->addWidget(label_);
        keepWholeText(this, label_, textWidth());
        say(title, text);
    }

    void say(const QString& title, const QString& text)
    {
        setWindowTitle(title);
        heading_->setText(title);
        label_->setText(text);
        fitText();
    }

    void letClose() { closing_ = true; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        // Told once the painting has been flushed to the screen, which
        // follows this paint.
        if (drawn_)
            QTimer::singleShot(0, this, [drawn = std::exchange(drawn_, {})] { drawn(); });
    }

    void closeEvent(QCloseEvent* e) override
    {
        if (!closing_)
            e->ignore();
    }

private:
    // The text's usual width: that of a window 420 px wide.
    int textWidth() const
    {
        constexpr int kWidth = 420;
        const QMargins around = contentsMargins() + layout()->contentsMargins();
        return kWidth - around.left() - around.right();
    }

    // Its whole text; shown first in the screen's middle, and kept on the
    // screen as it grows.
    void fitText()
    {
        fitWholeText(this, label_, textWidth());
        if (isVisible())
            return;
        if (const QScreen* screen = this->screen()) {
            QRect place = geometry();
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
    }

    std::function<void()> drawn_;
    QLabel* heading_ = nullptr;
    WholeTextLabel* label_ = nullptr;
    bool closing_ = false;
};

bool hasGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WorkNotice::WorkNotice(QString title, QString text)
    : title_(std::move(title))
    , text_(std::move(text))
{
}

WorkNotice::~WorkNotice()
{
    if (auto* w = static_cast<NoticeWindow*>(window_.data())) {
        w->letClose();
        w->close();
        delete w;
    }
    if (cursor_)
        QGuiApplication::restoreOverrideCursor();
}

void WorkNotice::say(QString title, QString text)
{
    title_ = std::move(title);
    text_ = std::move(text);
    if (auto* w = static_cast<NoticeWindow*>(window_.data()))
        w->say(title_, text_);
}

void WorkNotice::show(std::function<void()> drawn)
{
    if (shown_)
        return;
    shown_ = true;
    if (!hasGui()) {
        if (drawn)
            drawn();
        return;
    }
    showBusyCursor();
    auto* w = new NoticeWindow(title_, text_, std::move(drawn));
    window_ = w;
    w->show();
}

void WorkNotice::showBusyCursor()
{
    if (cursor_ || !hasGui())
        return;
    cursor_ = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

} // namespace vesk::widgets

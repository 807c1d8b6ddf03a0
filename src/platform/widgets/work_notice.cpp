#include "platform/widgets/work_notice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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
        label_ = new QLabel(this);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 16, 24, 20);
        layout->setSpacing(12);
        layout->addWidget(heading_);
        layout->addWidget(label_);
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
    // As high as its whole text at its usual width; wider where the text
    // would not fit the screen's height so; never past the screen. Shown
    // first in the screen's middle, and kept on the screen as it grows.
    void fitText()
    {
        constexpr int kWidth = 420;
        const QScreen* screen = isVisible() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, QWIDGETSIZE_MAX);
        int width = std::min(kWidth, room.width());
        int height = layout()->totalHeightForWidth(width);
        while (height > room.height() && width < room.width()) {
            width = std::min(room.width(), width + kWidth / 2);
            height = layout()->totalHeightForWidth(width);
        }
        setFixedSize(width, std::min(height, room.height()));
        QRect place = geometry();
        if (!isVisible())
            place.moveCenter(room.center());
        place.moveRight(std::min(place.right(), room.right()));
        place.moveBottom(std::min(place.bottom(), room.bottom()));
        place.moveLeft(std::max(place.left(), room.left()));
        place.moveTop(std::max(place.top(), room.top()));
        move(place.topLeft());
    }

    std::function<void()> drawn_;
    QLabel* heading_ = nullptr;
    QLabel* label_ = nullptr;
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

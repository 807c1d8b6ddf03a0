#pragma once

#include <QLabel>
#include <QTextOption>

class QTextLayout;

namespace vesk::widgets {

// A label that shows its whole plain text whatever the words in it (a
// computer's name of 255 letters without a break point): it wraps at word
// boundaries, and inside a word only where the word is wider than the label.
// keepWholeText() chooses its width.
class WholeTextLabel : public QLabel {
public:
    explicit WholeTextLabel(QWidget* parent = nullptr);

    // How the text is laid out at the label's width: its alignment, and
    // where a line may break.
    QTextOption textOption() const;
    // The width of the widest run of the text that has no break point.
    int widestRun() const;
    // The width its window is sized for; what the label asks for.
    void setTextWidth(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in `layout` at `width`; returns its height.
    qreal layOut(QTextLayout& layout, qreal width, const QTextOption& option) const;

    int textWidth_ = 0;
};

// Sizes the top-level `window` to the whole text of `label`, an item of the
// window's layout as wide as the layout: the label at `usualWidth`; wider,
// up to the available width of the window's screen, while a run of the text
// without a break point is wider than the label or the window is taller
// than the screen; at that width the text breaks inside the words it cannot
// hold. A window on screen is kept on it.
void fitWholeText(QWidget* window, WholeTextLabel* label, int usualWidth);

// fitWholeText now, and again whenever the window shows, moves (its frame
// becomes known) or lays itself out anew (the label's text changed).
void keepWholeText(QWidget* window, WholeTextLabel* label, int usualWidth);

} // namespace vesk::widgets

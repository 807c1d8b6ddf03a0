#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesk::widgets {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// Every message box of the program goes through this interface, so that
// tests can answer and record them without a modal loop.
class Messages {
public:
    virtual ~Messages() = default;

    // An empty title stands for the application title. The first button is
    // the default one (the one Enter presses). A line end of the text, with
    // or without its carriage return, shows as a line break.
    Answer show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                const QString& title = QString());

    void info(const QString& text) { show(text, Icon::Information); }
    void exclamation(const QString& text) { show(text, Icon::Exclamation); }
    void critical(const QString& text) { show(text, Icon::Critical); }
    bool askYesNo(const QString& text, Icon icon = Icon::Question)
    {
        return show(text, icon, Buttons::YesNo) == Answer::Yes;
    }
    // A Yes/No question whose Yes deletes or cancels saved data. No is its
    // default button: a run of Enter presses (a barcode reader's suffix)
    // never answers it with Yes.
    bool askBeforeDeleting(const QString& text, Icon icon = Icon::None, const QString& title = QString());

    // How many message boxes the program has shown so far. A key press whose
    // action showed one is consumed by it (Enter then moves no focus).
    static quint64 shownCount();

protected:
    virtual Answer display(const QString& text, Icon icon, Buttons buttons, const QString& title,
                           Answer defaultButton) = 0;

private:
    Answer showWithDefault(const QString& text, Icon icon, Buttons buttons, const QString& title, Answer defaultButton);
};

// While one lives, every message box that its step shows first lets the
// window show what the step has filled so far: a check shows what it filled
// (a customer's name and currency) before it tells what it found (that the
// ship request is not the customer's). The innermost one counts, and only
// for a message shown at the depth of event loops it was made at: a message
// from a dialog that the step opened, or from another window whose event
// runs while the step waits (in a message box, a dialog or a wait), runs
// no fill of this window.
class ShowFilledFirst {
public:
    explicit ShowFilledFirst(std::function<void()> show);
    ~ShowFilledFirst();
    ShowFilledFirst(const ShowFilledFirst&) = delete;
    ShowFilledFirst& operator=(const ShowFilledFirst&) = delete;

    // Runs the innermost one, unless it is running already or the message
    // comes from a deeper event loop than its step.
    static void showNow();

private:
    std::function<void()> show_;
    ShowFilledFirst* outer_;
    int loopLevel_;
    bool showing_ = false;
};

// A message's text as its box shows it: the lines of a text written with
// Windows line ends (CR LF), or with a bare CR, end in a line break alone.
QString messageAsShown(QString text);

// The first button of a set: the default unless a question says otherwise.
Answer firstButton(Buttons buttons);

// The real message boxes, parented to the active window.
class QtMessages : public Messages {
public:
    explicit QtMessages(QString applicationTitle) : title_(std::move(applicationTitle)) {}
protected:
    Answer display(const QString& text, Icon icon, Buttons buttons, const QString& title,
                   Answer defaultButton) override;

private:
    QString title_;
};

} // namespace vesk::widgets

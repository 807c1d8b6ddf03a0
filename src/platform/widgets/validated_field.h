#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace vesk::widgets {

// The check of an entry field that runs when the user is about to leave it
// for another control of the same window: by Tab (and Enter, which the
// window turns into Tab), by a click on another control, or by an access
// key. A check that refuses keeps the focus in the field (a refused click
// does not reach its control), and so does one that could not finish (the
// program's guard caught a failure while it ran). While the check runs (and
// shows its message box) it is not started again. Switching to another
// window, and a move of the focus that the program makes itself, are no
// departure.
//
//     ValidatedField::attach(txtShipId, [this] { return txtShipId_Validate(); });
//     ValidatedField::onClick(cmdSave, [this] { cmdSave_Click(); });
//
// A button connected through onClick (or one that calls settle() first)
// acts only after the check of the field that holds the focus has passed.
class ValidatedField : public QObject {
    Q_OBJECT
public:
    // Returns true to let the focus go, false to keep it in the field.
    using Check = std::function<bool()>;

    // A check that passes may also name where the focus goes next instead of
    // the next control in tab order (a scan window sends the operator back
    // to the box field after a quantity). The route is taken when the user
    // leaves by Tab or Enter; a click on another control goes there, unless
    // the route holds however the field is left (`always`): then the focus
    // goes to the route and the clicked control still gets its click.
    struct Outcome {
        bool pass = true;
        QWidget* focusTo = nullptr;
        bool always = false;
        // Whether the text as the check leaves it counts as checked; by
        // default when the check passed. A check that lets the focus go
        // without taking the text says false, one that keeps the focus on a
        // text it took says true. A check during which a failure was caught
        // took nothing, whatever it says.
        std::optional<bool> taken;
    };
    using RoutedCheck = std::function<Outcome()>;

    static ValidatedField* attach(QWidget* field, Check check);
    static ValidatedField* attachRouted(QWidget* field, RoutedCheck check);
    // The check attached to `field`, if any.
    static ValidatedField* of(const QWidget* field);
    // The window puts a text into a field itself (a key cut from a label, a
    // loaded record): a changed text counts as checked, as if its check had
    // passed on it.
    static void putText(QLineEdit* field, const QString& text);
    // The window filled these fields from a saved record (a find): the
    // texts they hold now count as checked, with what the other inputs of
    // their checks hold now, so that passing through them looks nothing up.
    static void filledFromRecord(const QList<QWidget*>& fields);
    // The program's guard tells of each failure it caught (a database, file
    // or settings error): a check during which one was caught did not run to
    // its end, so whatever it says its text does not count as checked and
    // the focus stays in its field.
    static void noteFailure();
    // How many failures the guard has told of so far.
    static quint64 failuresNoted();

    // Settles a pending check in the window of `anyWidget`: when the focus is
    // in a field with a check that has not run for this departure, runs it.
    // False when it refused (or is running): the caller must not act.
    static bool settle(QWidget* anyWidget);
    // Connects a button: a click settles the pending check, then runs the
    // action.
    static void onClick(QAbstractButton* button, std::function<void()> action);

    QWidget* field() const { return field_; }
    bool isRunning() const { return running_; }
    // Runs the check now; false when it refused or is already running.
    bool validate();
    // Runs the check for an Enter that takes the text where it stands: the
    // focus stays; a further Enter or leaving the field with the same text
    // does not run it again (for a check that did not take the text, until
    // the field gets the focus again).
    bool takeInPlace();
    // The field holds the text of its last passed check (or one the window
    // put there), and the other inputs that the check reads hold what they
    // held then: leaving it runs no check. The field's text is compared when
    // it is left, however it got there (typed over with the same text
    // included); a text the window sets itself otherwise than by putText (a
    // box field emptied after its quantity) lets the checked text go.
    bool isChecked() const;
    // Other controls of the window that the check reads (a customer choice,
    // a tick): once one holds something other than it did at the last passed
    // check, the field is checked again when it is left.
    void alsoReads(const QList<QWidget*>& inputs);
    // Fields whose checks each read the others (a customer and a ship request
    // number looked up together) are one check: it runs when one of them is
    // left changed, and once it passed in one of them, none of them is
    // checked again until one holds something else.
    static void oneCheck(const QList<QWidget*>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ValidatedField(QWidget* field, RoutedCheck check);
    // The check of the field that holds the focus in the window of anyWidget.
    static ValidatedField* pendingIn(QWidget* anyWidget);
    bool departureAllowed();
    void markPassed();
    bool takenInPlace() const;
    void textChanged();
    void noteUnseenChange();
    void windowChangedText();
    void markChecked();
    void letGo();
    bool inputsAsChecked() const;

    QWidget* field_;
    RoutedCheck check_;
    QPointer<QWidget> route_; // where the last passed check sends the focus
    bool routeAlways_ = false; // also when the field is left by a click
    bool running_ = false;
    bool passed_ = false;  // this departure has already been checked
    bool putting_ = false; // putText is setting the text
    bool checked_ = false; // the text below passed the check or was put by the window
    QString checkedText_;
    QList<QPointer<QWidget>> inputs_;
    QList<QPointer<ValidatedField>> partners_; // the other fields of one check
    QList<QVariant> checkedInputs_; // what inputs_ held when the text was checked
    bool inPlace_ = false; // the text below passed an Enter since the field got the focus
    QString inPlaceText_;
    bool ranToEnd_ = true; // the last run of the check met no failure
    std::optional<QString> typed_; // the text the user's last edit left
    bool keyUnderWay_ = false;     // a key of the user's is being handled by the field
    QString seenText_;             // the text of the last change told
};

} // namespace vesk::widgets

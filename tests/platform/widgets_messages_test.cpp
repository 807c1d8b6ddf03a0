#include "platform/widgets/messages.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using namespace vesk;

// A real message box: Enter on a deleting question answers No, on any other
// question Yes.
TEST(Messages, TheDefaultButtonOfADeletingQuestionIsNo)
{
    widgets::QtMessages messages("QEL VESK");
    struct Case {
        bool deleting;
        QMessageBox::StandardButton expected;
    };
    for (const Case c : {Case{true, QMessageBox::No}, Case{false, QMessageBox::Yes}}) {
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownDefault = box->standardButton(box->defaultButton());
            box->defaultButton()->click(); // what Enter does
        });
        const bool yes = c.deleting ? messages.askBeforeDeleting("Are you sure you want to delete this record?")
                                    : messages.askYesNo("Do you want to save this PickingList?");
        EXPECT_EQ(shownDefault, c.expected);
        EXPECT_EQ(yes, !c.deleting);
    }
}

// The test recorder fails a test that meets a deleting question with Yes as
// its default, so every delete path a test drives is checked.
TEST(Messages, TheRecorderRefusesADeletingQuestionThatDefaultsToYes)
{
    test::RecordingMessages messages;
    EXPECT_NONFATAL_FAILURE(messages.askYesNo("Are you sure you would like to cancel this Picking List?"),
                            "Yes as its default button");
    messages.askBeforeDeleting("Are you sure you would like to cancel this Picking List?");
    messages.answerWithDefault = true;
    EXPECT_FALSE(messages.askBeforeDeleting("Are you sure you want to delete this user?"));
    EXPECT_EQ(messages.shown.back().defaultButton, widgets::Answer::No);
}

// A message belongs to the active window. When that window is deleted while
// the message is up (a notice that goes once the program is idle, which its
// event loop makes it), the message goes with it and nothing else does.
TEST(Messages, AMessageWhoseWindowIsDeletedMeanwhileGoesWithIt)
{
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
    QTimer::singleShot(0, window, &QObject::deleteLater);
    // Had the message stayed, this answers it.
    QTimer::singleShot(2000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    widgets::QtMessages messages("QEL VESK");
    EXPECT_EQ(messages.show("The database file is locked by another program.", widgets::Icon::Critical), widgets::Answer::Ok);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A step's fill runs before the step's own messages, and not before one that
// comes while the step waits in an event loop (a dialog it opened, a wait),
// from that dialog or from another window; a dialog's own step fills for
// its messages alone.
TEST(Messages, AStepsFillRunsOnlyForTheMessagesOfThatStep)
{
    test::RecordingMessages messages;
    QStringList filled;
    const widgets::ShowFilledFirst step([&] { filled << "window"; });
    messages.info("Invalid Invoice No!");
    EXPECT_EQ(filled, QStringList{"window"});

    QDialog find;
    QTimer::singleShot(0, &find, [&] {
        messages.info("No record found.");
        find.accept();
    });
    find.exec();
    QEventLoop wait;
    QTimer::singleShot(0, &wait, [&] {
        messages.info("Another window's message.");
        wait.quit();
    });
    wait.exec();
    EXPECT_EQ(filled, QStringList{"window"});

    QDialog lines;
    QTimer::singleShot(0, &lines, [&] {
        const widgets::ShowFilledFirst ownStep([&] { filled << "dialog"; });
        messages.info("Invalid lot.");
        lines.accept();
    });
    lines.exec();
    EXPECT_EQ(filled, (QStringList{"window", "dialog"}));

    messages.info("Ship No and Line Item already exist. Please reenter the Line Item.");
    EXPECT_EQ(filled, (QStringList{"window", "dialog", "window"}));
}

#include "platform/widgets/accessible_names.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/twips.h"
#include "support/recording_messages.h"
#include "support/screen_reader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using namespace vesk;

namespace {

QString nameOf(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

QLabel* caption(QWidget* form, const char* text, int left, int top, int width = 1200)
{
    auto* l = new QLabel(QString::fromLatin1(text), form);
    widgets::placeTwips(l, left, top, width, 285);
    return l;
}

} // namespace

// Named as a clerk reads the window: a grid by the caption right above it
// (never by a field's caption further up), a list by its caption whatever
// entry it shows, a calendar button after its date box.
TEST(AccessibleNames, GridsListsAndCalendarButtonsAreNamedByTheirCaptions)
{
    QWidget form;
    form.resize(widgets::twipsSize(9000, 6000));
    test::RecordingMessages messages;
    caption(&form, "Remark:", 120, 120);
    auto* remark = new QLineEdit(&form);
    widgets::placeTwips(remark, 1440, 120, 3000, 285);
    auto* lots = new widgets::Grid(&form);
    widgets::placeTwips(lots, 120, 600, 6000, 1800); // nothing right above it
    caption(&form, "Splitting Instruction", 120, 2520, 2400);
    auto* split = new widgets::Grid(&form);
    widgets::placeTwips(split, 120, 2820, 6000, 495);
    caption(&form, "Export Type:", 120, 3600);
    auto* exportType = new QComboBox(&form);
    exportType->addItems({"PDF", "Excel"});
    widgets::placeTwips(exportType, 1440, 3600, 1575, 315);
    caption(&form, "Ship Date:", 120, 4080);
    auto* shipDate = new widgets::DatePicker(messages, &form);
    widgets::placeTwips(shipDate, 1440, 4080, 1455, 285);
    form.show();
    widgets::nameControls(&form);

    EXPECT_EQ(nameOf(remark), "Remark");
    EXPECT_EQ(nameOf(lots), "");
    EXPECT_EQ(nameOf(split), "Splitting Instruction");
    ASSERT_NE(shipDate->calendarButton(), nullptr);
    EXPECT_EQ(nameOf(shipDate->calendarButton()), "Ship Date calendar");

    // The list's entry is its value; its name stays.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(exportType);
    EXPECT_EQ(list->role(), QAccessible::ComboBox);
    for (int i : {0, 1}) {
        exportType->setCurrentIndex(i);
        EXPECT_EQ(list->text(QAccessible::Name), "Export Type");
        EXPECT_EQ(list->text(QAccessible::Value), exportType->itemText(i));
    }
    // Its entries are reached through it, and it opens by its action.
    ASSERT_GE(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->object(), exportType->view());
    EXPECT_EQ(list->indexOfChild(list->child(0)), 0);
    list->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(exportType->view()->isVisible());
    EXPECT_TRUE(list->state().expanded);
    exportType->hidePopup();
}

// A caption above a field written as several labels, one line each, is read
// whole from its first line; a caption of the field above it, or a caption
// on the left that has another line above it, is not taken in.
TEST(AccessibleNames, ACaptionOfSeveralLinesAboveAFieldIsReadWhole)
{
    QWidget form;
    form.resize(widgets::twipsSize(6000, 6000));
    caption(&form, "Please Enter Approval Code ", 120, 120, 4800);
    caption(&form, "For This Sales Order !! ", 120, 480, 4800);
    auto* password = new QLineEdit(&form);
    widgets::placeTwips(password, 120, 840, 4800, 285);
    caption(&form, "Ship To:", 120, 1500);
    auto* shipTo = new QLineEdit(&form);
    widgets::placeTwips(shipTo, 120, 1800, 3000, 285);
    caption(&form, "Sales Order:", 120, 2160);
    auto* salesOrder = new QLineEdit(&form);
    widgets::placeTwips(salesOrder, 120, 2460, 3000, 285);
    caption(&form, "Packing", 120, 3000);
    caption(&form, "Remark:", 120, 3300);
    auto* remark = new QLineEdit(&form);
    widgets::placeTwips(remark, 1440, 3300, 3000, 285);
    form.show();
    widgets::nameControls(&form);

    EXPECT_EQ(nameOf(password), "Please Enter Approval Code For This Sales Order !!");
    EXPECT_EQ(nameOf(shipTo), "Ship To");
    EXPECT_EQ(nameOf(salesOrder), "Sales Order");
    EXPECT_EQ(nameOf(remark), "Remark");
}

// The preview's tool bar has no captions beside its boxes: what a screen
// reader reads when its zoom list (the edit inside it) or its page box
// takes the focus is still a name, never the number it shows. The area that
// shows the pages, which holds the focus when the preview opens, has a name
// too, and Tab walks from it through every stop, each read by name, the
// print button among them, and back to it.
TEST(AccessibleNames, ThePreviewsBoxesAreReadByNameWhenTheyTakeTheFocus)
{
    reporting::Document doc;
    doc.title = QStringLiteral("Sample");
    doc.pages << reporting::Page{} << reporting::Page{};
    QStringList read;
    QStringList faults;
    QString opened;
    QStringList walk;
    bool backAtTheStart = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }));
        const auto close = qScopeGuard([dialog] { dialog->close(); });
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        ASSERT_NE(test::focusedAccessible(), nullptr);
        opened = test::focusedAccessible()->text(QAccessible::Name);
        QWidget* start = QApplication::focusWidget();
        for (int tab = 0; tab < 12 && !backAtTheStart; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QAccessibleInterface* held = test::focusedAccessible();
            ASSERT_NE(held, nullptr);
            walk << held->text(QAccessible::Name);
            backAtTheStart = QApplication::focusWidget() == start;
        }
        for (QWidget* box : dialog->findChildren<QWidget*>()) {
            const bool field = qobject_cast<QComboBox*>(box)
                               || (qobject_cast<QLineEdit*>(box) && !qobject_cast<QComboBox*>(box->parentWidget()));
            if (!field || !box->isVisible())
                continue;
            box->setFocus(Qt::TabFocusReason);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus == box || box->isAncestorOf(focus)) << box->metaObject()->className();
            QAccessibleInterface* held = test::focusedAccessible();
            ASSERT_NE(held, nullptr);
            const QString name = held->text(QAccessible::Name);
            auto* edit = qobject_cast<QLineEdit*>(held->object());
            ASSERT_NE(edit, nullptr) << "the box's edit holds its focus";
            if (name.isEmpty() || name == edit->text())
                faults << QStringLiteral("%1 read \"%2\"").arg(QLatin1String(box->metaObject()->className()), name);
            read << name;
        }
    });
    test::RecordingMessages messages;
    reporting::QtReportOutput(messages).preview(doc, nullptr);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(read.size(), 2) << read.join(", ").toStdString(); // the zoom list and the page box
    EXPECT_EQ(opened, QStringLiteral("Pages"));
    EXPECT_TRUE(backAtTheStart) << walk.join(", ").toStdString();
    EXPECT_EQ(walk, QStringList({"Zoom", "Page", "Print", "Pages"})) << walk.join(", ").toStdString();
}

namespace {

// Every text a screen reader reads in `object` and what it holds.
void readAll(QAccessibleInterface* object, QStringList* read, int depth = 0)
{
    if (!object || depth > 8)
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        if (const QString s = object->text(t); !s.isEmpty())
            *read << s;
    for (int i = 0; i < object->childCount(); ++i)
        readAll(object->child(i), read, depth + 1);
}

} // namespace

// A message written with Windows line ends (the scan windows' "... !" then
// "Error log created." on a line of its own) is read as its two lines, with
// no carriage return among the characters read, and shows them as two lines.
TEST(AccessibleNames, AMessageIsReadAsItsLinesWithoutACarriageReturn)
{
    const QString written = QStringLiteral("Invalid arrangement of inner box!\r\nError log created.");
    QStringList read;
    int lines = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }));
        const auto close = qScopeGuard([box] { box->close(); });
        readAll(QAccessible::queryAccessibleInterface(box), &read);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("Error log created.")))
                lines = label->height() / label->fontMetrics().lineSpacing();
        }
    });
    widgets::QtMessages("QEL VESK").exclamation(written);
    EXPECT_TRUE(read.contains(QStringLiteral("Invalid arrangement of inner box!\nError log created.")))
        << read.join(" | ").toStdString();
    for (const QString& s : read)
        EXPECT_FALSE(s.contains(u'\r')) << "read: " << s.toStdString();
    EXPECT_EQ(lines, 2);
}

// Every message the program shows in a test passes the recorder, which
// fails the test at a carriage return in its text: the texts of all of them
// are held to this, whichever window shows them.
TEST(AccessibleNames, TheRecorderRefusesAMessageThatShowsACarriageReturn)
{
    struct Recorder : test::RecordingMessages {
        void showAsWritten(const QString& text)
        {
            display(text, widgets::Icon::Exclamation, widgets::Buttons::Ok, QString(), widgets::Answer::Ok);
        }
    } messages;
    EXPECT_NONFATAL_FAILURE(messages.showAsWritten("Incorrect Lot packed for the Ship id!\r\nError log created."),
                            "carriage return");
    messages.show("Incorrect Lot packed for the Ship id!\r\nError log created.", widgets::Icon::Exclamation);
    EXPECT_EQ(messages.last(), "Incorrect Lot packed for the Ship id!\nError log created.");
}

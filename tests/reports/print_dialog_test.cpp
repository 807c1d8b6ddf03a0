// The common print dialog: its window, criteria, statement and the three
// actions, on a dialog of the QA2 report.
#include "dialog_driver.h"
#include "frame/app_state.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "qa2_fixture.h"
#include "reports/print_dialog.h"
#include "reports/qa2_report.h"
#include "support/file_size_limit.h"
#include "support/report_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::reports;

namespace {

// Describes the QA2 print window: two text boxes, a date range on B.CREATE_DATE and an export base
// name; the tests below build their dialog and compose their statements from it.
PrintDialogDescriptor qa2Dialog()
{
    PrintDialogDescriptor d;
    d.window = QStringLiteral("frmPrintQA2");
    d.caption = QStringLiteral("QEL VESK - PRINT QA2");
    d.firstRowTop = 240;
    d.boxLeft = 1800;
    d.boxWidth = 4335;
    // Each box pairs a caption, a widget name and the SQL fragment that is added, with the box's
    // text bound to its ?, only when that text is not empty; the boxes' order sets the fragments'
    // order.
    d.boxes = {{QStringLiteral("SHIP NO:"), QStringLiteral("txtshipno"), QStringLiteral("AND A.SHIP_NO = ? ")},
               {QStringLiteral("PT NO:"), QStringLiteral("txtPtno"), QStringLiteral("AND C.CUST_PART_NO = ? ")}};
    d.rangeCaption = QStringLiteral("COMPLETION DATE:");
    d.pickerName = QStringLiteral("dtpShipDate");
    // The two pickers are named from this index, so here they are dtpShipDate(2) for From and
    // dtpShipDate(3) for To.
    d.firstPickerIndex = 2;
    // The range compares this column as "> ? AND <= ?", From at midnight and To at 23:59:59, as
    // StatementBindsEveryCriterion spells out.
    d.rangeColumn = QStringLiteral("B.CREATE_DATE");
    d.toLabelLeft = 3960;
    d.toPickerLeft = 4320;
    d.checkLeft = 6240;
    // exportFileName joins this base with the chosen type's extension, which gives QA2.pdf,
    // QA2.xlsx, QA2.tiff and QA2.html in the export tests.
    d.exportBase = QStringLiteral("QA2");
    // The select gets the dialect from the caller, and orderBy comes after every criterion
    // fragment.
    d.select = fixedSelect([](const db::Dialect& dialect) { return test::qa2Select(dialect); });
    d.orderBy = test::qa2Order();
    // The factory makes a fresh QA2 for each action, so each preview or print runs the report
    // again from the current criteria.
    d.report = [](const AppContext&) { return std::make_unique<QA2>(); };
    return d;
}

// Checks only the application's override cursor; with no override set, the answer is false.
bool busyCursorShows()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Messages that also note, for each one, whether the export file exists and
// whether the busy cursor showed until then.
class CheckingMessages : public test::RecordingMessages {
public:
    // The export file to look for; while it is empty, each message records false in fileExisted.
    QString watched;
    QList<bool> fileExisted;
    QList<bool> busy;

protected:
    // Records both checks before delegating, so they reflect the moment the message appears, not
    // the state after it is answered.
    widgets::Answer display(const QString& text, widgets::Icon icon, widgets::Buttons buttons, const QString& title,
                            widgets::Answer defaultButton) override
    {
        fileExisted << (!watched.isEmpty() && QFile::exists(watched));
        busy << busyCursorShows();
        return RecordingMessages::display(text, icon, buttons, title, defaultButton);
    }
};

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reporting::setReportOutput(&output);
        // The context takes the test database and these recording messages, so every message the
        // dialog shows ends up in shownTexts().
        ctx = std::make_unique<AppContext>(AppContext{t.db(), messages, t.ctx().edition, t.folder(), t.ctx().state});
        // The output is installed before the dialog exists. Members are destroyed in reverse
        // order, so the dialog goes before the context it refers to.
        dialog = std::make_unique<PrintDialog>(*ctx, qa2Dialog());
    }
    void TearDown() override { reporting::setReportOutput(nullptr); }

    // A missing widget fails the test but still returns null, so callers that dereference the
    // result must check it first, as the ASSERT_TRUE on the pickers does.
    template <typename T>
    T* child(const QString& name)
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // With an empty name this gives the export folder itself, which the no-data and full-disk
    // tests inspect.
    QString exportPath(const QString& name) const { return QDir(t.folder()).filePath(QStringLiteral("export/") + name); }
    QStringList shownTexts() const { return messages.texts(); }

    test::TestDb t;
    CheckingMessages messages;
    test::RecordingOutput output;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<PrintDialog> dialog;
};

TEST_F(PrintDialogTest, OpensWithTodayInDisabledPickersAndPdfChosen)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("frmPrintQA2"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("QEL VESK - PRINT QA2"));
    // At 15 twips to a pixel, 7410 x 3720 twips comes to 494 x 248.
    EXPECT_EQ(dialog->size(), QSize(494, 248)); // 7410 x 3720 twips
    auto* from = child<widgets::DatePicker>(QStringLiteral("dtpShipDate(2)"));
    auto* to = child<widgets::DatePicker>(QStringLiteral("dtpShipDate(3)"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->date(), QDate::currentDate());
    EXPECT_EQ(to->date(), QDate::currentDate());
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkFlat"))->isChecked());
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("txtshipno"))->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("txtPtno"))->text().isEmpty());
    auto* types = child<QComboBox>(QStringLiteral("cboExportType"));
    EXPECT_EQ(types->currentText(), QStringLiteral("PDF"));
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("PDF"), QStringLiteral("Excel"), QStringLiteral("Tiff"), QStringLiteral("HTML")}));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdPrint(0)"))->text(), QStringLiteral("Preview"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdPrint(1)"))->text(), QStringLiteral("Print"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdPrint(2)"))->text(), QStringLiteral("Export"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdExit"))->text(), QStringLiteral("Exit"));
}

TEST_F(PrintDialogTest, TickingTheRangeSwitchesBothPickersWhichKeepTheirDates)
{
    auto* chk = child<QCheckBox>(QStringLiteral("chkFlat"));
    auto* from = child<widgets::DatePicker>(QStringLiteral("dtpShipDate(2)"));
    auto* to = child<widgets::DatePicker>(QStringLiteral("dtpShipDate(3)"));
    // Ticking the box enables both pickers, and unticking disables them again. The From date set
    // in between survives, but criteria() no longer reports a range.
    chk->click();
    EXPECT_TRUE(from->isEnabled());
    EXPECT_TRUE(to->isEnabled());
    from->setDate(QDate(2015, 11, 1));
    chk->click();
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_EQ(from->date(), QDate(2015, 11, 1));
    EXPECT_FALSE(dialog->criteria().range);
}

TEST_F(PrintDialogTest, AnImpossibleTypedDateIsRefusedAndNeverPrintsAsAnotherDate)
{
    test::addFixtureShipment(t.db());
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    child<QCheckBox>(QStringLiteral("chkFlat"))->click();
    auto* from = child<widgets::DatePicker>(QStringLiteral("dtpShipDate(2)"));
    // A valid date is set first so that the refused text can be shown to fall back to it.
    from->setDate(QDate(2026, 12, 23));
    from->setFocus(Qt::TabFocusReason);
    // With no selection and the cursor at the start, the typed characters replace the picker's
    // text from its first character.
    from->deselect();
    from->setCursorPosition(0);
    QTest::keyClicks(from, QStringLiteral("31/02/2026"));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdPrint(0)")), Qt::LeftButton);
    EXPECT_TRUE(output.previews.isEmpty());
    ASSERT_EQ(shownTexts().size(), 1);
    // The preview is refused with a message naming the typed text, the picker keeps 23 Dec, and
    // focus goes back to the picker.
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("31/02/2026 is not a date"))) << shownTexts()[0].toStdString();
    EXPECT_EQ(from->date(), QDate(2026, 12, 23));
    EXPECT_EQ(dialog->criteria().from, QDate(2026, 12, 23));
    EXPECT_EQ(QApplication::focusWidget(), from);
}

TEST_F(PrintDialogTest, StatementBindsEveryCriterion)
{
    const PrintDialogDescriptor d = qa2Dialog();
    const QString select = test::qa2Select(t.db().dialect());
    const QString order = test::qa2Order();
    const QDate from(2015, 11, 1);
    const QDate to(2015, 11, 30);
    struct Case {
        Criteria criteria;
        QString sql;
        db::Params params;
    };
    // Empty boxes add nothing. The quote in O'NEIL is bound as a parameter, not written into the
    // SQL. The range binds QDateTime values, From at 00:00 and To at 23:59:59.
    const Case cases[] = {
        {{{QString(), QString()}, false, from, to}, select + order, {}},
        {{{QStringLiteral("O'NEIL"), QString()}, false, from, to},
         select + QStringLiteral("AND A.SHIP_NO = ? ") + order, {QStringLiteral("O'NEIL")}},
        // Blanks count and go in as typed.
        {{{QStringLiteral("  "), QStringLiteral("CP-1")}, false, from, to},
         select + QStringLiteral("AND A.SHIP_NO = ? AND C.CUST_PART_NO = ? ") + order, {QStringLiteral("  "), QStringLiteral("CP-1")}},
        {{{QString(), QString()}, true, from, to},
         select + QStringLiteral(" AND B.CREATE_DATE > ? AND B.CREATE_DATE <= ? ") + order,
         {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))}},
    };
    for (const Case& c : cases) {
        const db::BoundStatement q = composeQuery(d, c.criteria, t.db().dialect());
        EXPECT_EQ(q.sql, c.sql);
        EXPECT_EQ(q.params, c.params);
    }
}

// Because the lower bound is strict (>), a row saved at exactly midnight on the From day is left
// out, while the To day's last second is kept.
TEST_F(PrintDialogTest, RangeTakesTheFromDayAfterMidnightAndTheToDayWhole)
{
    const QDate from(2015, 11, 1);
    const QDate to(2015, 11, 30);
    const struct {
        const char* ship;
        QDateTime saved;
        bool selected;
    } rows[] = {
        {"S-AT-MIDNIGHT", QDateTime(from, QTime(0, 0)), false},
        {"S-FIRST-SECOND", QDateTime(from, QTime(0, 0, 1)), true},
        {"S-LAST-SECOND", QDateTime(to, QTime(23, 59, 59)), true},
        {"S-NEXT-DAY", QDateTime(to.addDays(1), QTime(0, 0)), false},
        {"S-BEFORE", QDateTime(from.addDays(-1), QTime(12, 0)), false},
    };
    for (const auto& r : rows)
        test::addShipment(t.db(), QString::fromLatin1(r.ship), QStringLiteral("INV"),
                          {{1, QStringLiteral("B"), QStringLiteral("L"), 1, QStringLiteral("OP1"), r.saved}});
    child<QCheckBox>(QStringLiteral("chkFlat"))->click();
    child<widgets::DatePicker>(QStringLiteral("dtpShipDate(2)"))->setDate(from);
    child<widgets::DatePicker>(QStringLiteral("dtpShipDate(3)"))->setDate(to);
    // Calls the slot directly with index 0, the Preview button's index.
    dialog->cmdPrint_Click(0);
    ASSERT_EQ(output.previews.size(), 1);
    const QString text = output.previews.front().text();
    for (const auto& r : rows)
        EXPECT_EQ(text.contains(QString::fromLatin1(r.ship)), r.selected) << r.ship;

    // From after To selects nothing.
    child<widgets::DatePicker>(QStringLiteral("dtpShipDate(2)"))->setDate(to.addDays(1));
    // From after To matches no rows, so the report shows its no-data message and no second preview
    // is added.
    dialog->cmdPrint_Click(0);
    EXPECT_EQ(output.previews.size(), 1);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("No data is available to print. ")});
}

TEST_F(PrintDialogTest, PreviewAndPrintRunTheReportAnewFromTheCriteria)
{
    test::addFixtureShipment(t.db());
    test::addShipment(t.db(), QStringLiteral("SR-OTHER"), QStringLiteral("INV2"),
                      {{1, QStringLiteral("B"), QStringLiteral("L"), 1, QStringLiteral("OP1"), QDateTime(QDate(2015, 1, 1), QTime(1, 0))}});
    // With no criteria both shipments print, giving two pages; once the ship number is set, only
    // the fixture's shipment remains, giving one page.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdPrint(0)")), Qt::LeftButton);
    ASSERT_EQ(output.previews.size(), 1);
    EXPECT_EQ(output.previews[0].pages.size(), 2);
    EXPECT_EQ(output.previews[0].title, QStringLiteral("QA2 Buy Off"));

    child<QLineEdit>(QStringLiteral("txtshipno"))->setText(test::kShip());
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdPrint(1)")), Qt::LeftButton);
    ASSERT_EQ(output.prints.size(), 1);
    EXPECT_EQ(output.prints[0].pages.size(), 1);
    EXPECT_TRUE(output.prints[0].text().contains(QStringLiteral("IB2000000002A")));
    EXPECT_TRUE(shownTexts().isEmpty());
}

// The quote reaches the database as a bound value, so the row is found and no error is shown.
TEST_F(PrintDialogTest, QuoteInAShipNumberPrints)
{
    const QString ship = QStringLiteral("SR'15");
    test::addShipment(t.db(), ship, QStringLiteral("INV"),
                      {{1, QStringLiteral("QB1"), QStringLiteral("L"), 1, QStringLiteral("OP1"), QDateTime(QDate(2015, 1, 1), QTime(1, 0))}});
    child<QLineEdit>(QStringLiteral("txtshipno"))->setText(ship);
    dialog->cmdPrint_Click(0);
    ASSERT_EQ(output.previews.size(), 1);
    EXPECT_TRUE(output.previews[0].text().contains(QStringLiteral("QB1")));
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(PrintDialogTest, EachExportTypeWritesItsFileBeforeSayingSo)
{
    test::addFixtureShipment(t.db());
    const QString home = QDir::toNativeSeparators(t.folder());
    const QString sep = QDir::separator();
    auto* types = child<QComboBox>(QStringLiteral("cboExportType"));
    for (const char* type : {"PDF", "Excel", "Tiff", "HTML"}) {
        types->setCurrentText(QString::fromLatin1(type));
        // The file name comes from the combo's current text, so it is the same name the dialog
        // works out for this type.
        const QString file = reporting::exportFileName(QStringLiteral("QA2"), *reporting::exportTypeFromText(types->currentText()));
        messages.clear();
        messages.fileExisted.clear();
        // Set before the click so that the message's display records whether the file already
        // existed when success was announced.
        messages.watched = exportPath(file);
        dialog->cmdPrint_Click(2);
        // The success text names the file and the native path of the export folder, which ends
        // with a separator before " folder.".
        EXPECT_EQ(shownTexts(), QStringList{file + QStringLiteral(" was created at ") + home + sep + QStringLiteral("export") + sep +
                                            QStringLiteral(" folder.")})
            << type;
        EXPECT_EQ(messages.fileExisted, QList<bool>{true}) << type;
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.front().icon, widgets::Icon::Information);
    }
    EXPECT_EQ(test::pdfPageCount(exportPath(QStringLiteral("QA2.pdf"))), 1);
    EXPECT_EQ(test::tiffPageCount(exportPath(QStringLiteral("QA2.tiff"))), 1);
    EXPECT_TRUE(test::zipEntries(exportPath(QStringLiteral("QA2.xlsx"))).contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(QFile::exists(exportPath(QStringLiteral("QA2.html"))));
    EXPECT_TRUE(output.previews.isEmpty());
}

TEST_F(PrintDialogTest, UnknownTypeOrNoDataWritesNothingAndClaimsNothing)
{
    // No rows: only the report's own message.
    dialog->cmdPrint_Click(2);
    // Without rows the only message is the report's own, and the export folder is never even
    // created.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("No data is available to print. ")});
    EXPECT_FALSE(QDir(exportPath(QString())).exists());

    // A typed type that is not one of the list's texts: the report runs,
    // nothing is written and nothing is said.
    test::addFixtureShipment(t.db());
    messages.clear();
    // The list matches case, so "pdf" is not a known type: the report runs, but nothing is written
    // and nothing is said.
    child<QComboBox>(QStringLiteral("cboExportType"))->setCurrentText(QStringLiteral("pdf"));
    dialog->cmdPrint_Click(2);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("QA2.pdf"))));
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("pdf.pdf"))));
}

TEST_F(PrintDialogTest, FailedExportShowsTheFailureNotTheSuccess)
{
    test::addFixtureShipment(t.db());
    // A folder where the file should go.
    ASSERT_TRUE(QDir().mkpath(exportPath(QStringLiteral("QA2.pdf"))));
    dialog->cmdPrint_Click(2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front().icon, widgets::Icon::Critical);
    EXPECT_FALSE(messages.shown.front().text.contains(QStringLiteral("was created")));
    // The dialog stays usable.
    child<QComboBox>(QStringLiteral("cboExportType"))->setCurrentText(QStringLiteral("HTML"));
    messages.clear();
    dialog->cmdPrint_Click(2);
    EXPECT_TRUE(QFile::exists(exportPath(QStringLiteral("QA2.html"))));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(PrintDialogTest, AnExportToAFullDiskKeepsTheEarlierFileAndClaimsNothing)
{
    test::addFixtureShipment(t.db());
    auto* types = child<QComboBox>(QStringLiteral("cboExportType"));
    for (const char* type : {"PDF", "Excel", "Tiff", "HTML"}) {
        types->setCurrentText(QString::fromLatin1(type));
        const QString file = reporting::exportFileName(QStringLiteral("QA2"), *reporting::exportTypeFromText(types->currentText()));
        dialog->cmdPrint_Click(2);
        // Reads the good file from a first export so that the failed export can be compared
        // against it.
        QFile f(exportPath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << type;
        const QByteArray earlier = f.readAll();
        f.close();
        messages.clear();
        {
            // The size limit applies only while this object lives, so the second export of each
            // type runs under it and the read afterwards does not.
            test::FileSizeLimit full(256);
            dialog->cmdPrint_Click(2);
        }
        ASSERT_EQ(messages.shown.size(), 1) << type;
        EXPECT_EQ(messages.shown.front().icon, widgets::Icon::Critical) << type;
        EXPECT_TRUE(messages.shown.front().text.startsWith(QStringLiteral("Cannot write the file "))) << type;
        EXPECT_FALSE(messages.shown.front().text.contains(QStringLiteral("was created"))) << type;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << type;
        // The failed write leaves the earlier file byte for byte as it was.
        EXPECT_EQ(f.readAll(), earlier) << type;
    }
    // Hidden files are counted too, so exactly four files means the failed writes left no extra
    // files behind.
    EXPECT_EQ(QDir(exportPath(QString())).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(PrintDialogTest, TheBusyCursorShowsFromTheClickUntilThePrintOrExportIsDone)
{
    // The printer notes the cursor as it receives the pages.
    struct NotingOutput : test::RecordingOutput {
        QList<bool> busy;
        void print(const reporting::Document& d) override
        {
            busy << busyCursorShows();
            RecordingOutput::print(d);
        }
    } printer;
    reporting::setReportOutput(&printer);
    test::addFixtureShipment(t.db());
    // Lets any pending events run first, so the check begins from a cursor that is not busy.
    QCoreApplication::processEvents();
    ASSERT_FALSE(busyCursorShows());

    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdPrint(1)")), Qt::LeftButton);
    // The printer saw the busy cursor as the pages arrived, so the cursor was set before the
    // report ran.
    EXPECT_EQ(printer.busy, QList<bool>{true});
    // It goes once the program waits for the user again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(busyCursorShows());

    // An export says it is done only after writing its file, with the
    // cursor shown since the click (the message box's own loop ends it).
    auto* types = child<QComboBox>(QStringLiteral("cboExportType"));
    for (const char* type : {"PDF", "Excel", "Tiff", "HTML"}) {
        types->setCurrentText(QString::fromLatin1(type));
        messages.clear();
        messages.busy.clear();
        QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdPrint(2)")), Qt::LeftButton);
        // The one message came up with the busy cursor still showing, which means the export had
        // finished writing before it said so.
        EXPECT_EQ(messages.busy, QList<bool>{true}) << type;
        QCoreApplication::processEvents();
        EXPECT_FALSE(busyCursorShows()) << type;
    }
}

TEST_F(PrintDialogTest, ExitClosesTheDialog)
{
    dialog->show();
    ASSERT_TRUE(dialog->isVisible());
    // The Exit button hides the dialog, so it is no longer visible.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace

#include "pack_scan_fixture.h"

#include "platform/reporting/output.h"
#include "platform/widgets/grid.h"
#include "scan_policies.h"
#include "support/held_lock.h"
#include "support/mdi_desk.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace vesk;
using namespace vesk::verification;
using test::PackScanFixture;

namespace {

enum class Window { Qa2, B2b, NonB2b };

struct Case {
    const char* name;
    Window window;
    Rules rules;
};

const Case kCases[] = {
    {"QA2", Window::Qa2, Rules::Reference},
    {"B2B pack scan", Window::B2b, Rules::Reference},
    {"B2B pack scan, 2012 rules", Window::B2b, Rules::Rules2012},
    {"non-B2B pack scan", Window::NonB2b, Rules::Reference},
    {"non-B2B pack scan, 2012 rules", Window::NonB2b, Rules::Rules2012},
};

struct NoOutput : reporting::ReportOutput {
    void preview(const reporting::Document&, QWidget*) override {}
    void print(const reporting::Document&) override {}
};

// A scan window in a main window's MDI area over the pack scan fixture's
// shipments (the QA2 window scans the ship request of the B2B one).
struct ScanDesk : PackScanFixture {
    test::MdiDesk desk;
    ScanWindow* w = nullptr;
    NoOutput output;
    Window kind;

    explicit ScanDesk(const Case& c)
        : PackScanFixture(c.window == Window::NonB2b ? PackScanFixture::Kind::NonB2b : PackScanFixture::Kind::B2b, c.rules)
        , kind(c.window)
    {
        for (const char* id : {"KX", "KY"})
            t.db().exec("INSERT INTO " + t.db().dialect().zqObject("tzq_customer_master") + " (cust_id, cust_name) VALUES (?, ?)",
                        {QString(id), QString(id)});
        t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('qa2', ?, 1)", {passwords::hash("pw")});
        if (kind == Window::NonB2b)
            addInvoiceShipment();
        reporting::setReportOutput(&output);
        openWindow(c.rules);
    }
    ~ScanDesk() { reporting::setReportOutput(nullptr); }

    void openWindow(Rules rules)
    {
        auto policy = [rules](PackScanFixture::Kind k) {
            return [rules, k](ScanStore& s) { return makePolicy(k, rules, s); };
        };
        switch (kind) {
        case Window::Qa2:
            w = new frmQA2(t.ctx(), test::scanPolicies().qa2);
            break;
        case Window::B2b:
            w = new frmPackScan(t.ctx(), policy(PackScanFixture::Kind::B2b));
            break;
        case Window::NonB2b:
            w = new frmPackScan2(t.ctx(), policy(PackScanFixture::Kind::NonB2b));
            break;
        }
        desk.open(w);
    }
    // CANCEL, and the window opened again from the menu.
    void reopen(Rules rules)
    {
        QPointer<ScanWindow> closed = w;
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull());
        openWindow(rules);
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // What a barcode reader does: the characters, then Enter.
    void scan(const QString& text)
    {
        QTest::keyClicks(focus(), text);
        key(Qt::Key_Return);
    }
    QString shipKey() const { return kind == Window::NonB2b ? kInvoice : kShip; }
    // The customer of the demo's shipment of this window.
    QString customer() const { return kind == Window::NonB2b ? "KY" : "KX"; }
    // Chosen by the reader, in the windows that have a customer field.
    void chooseCustomer()
    {
        if (w->cboCustomer)
            scan(customer());
    }

    // The whole shipment by the reader, as the demo walks scan it: it ends
    // balanced with the focus in the box field.
    void scanShipment()
    {
        chooseCustomer();
        scan(label(shipKey(), 1, 2));
        for (int n : {1, 2}) {
            scan(innerBoxId("LOT0000001", n));
            scan("Q100");
        }
        scan(label(shipKey(), 2, 2));
        scan(innerBoxId("LOT0000002", 3));
        scan("Q100");
        scan(kind == Window::NonB2b ? innerBoxId("LOT0000003", 1) : innerBoxId("LOT0000002", 4));
        scan("Q50");
    }

    // What the operator sees of the shipment.
    QStringList shown() const
    {
        QStringList s{w->txtShipId->text(), w->lblBox->text(), w->lblTotalOrdQty->text(), w->lblBalToComplete->text(),
                      w->lblTotalBoxQty->text(), w->lblBalToComplete2->text(), w->cmdSave->isEnabled() ? "SAVE" : "no SAVE"};
        for (const char* column : {"INVOICE_NO", "SHIP_DATE", "DEVICE_TYPE", "CUST_PL_NO"}) {
            if (QLabel* l = w->dataLabel(column))
                s << l->text();
        }
        for (int r = 1; r < w->grid->Rows(); ++r)
            s << w->grid->TextMatrix(r, 3) + "=" + w->grid->TextMatrix(r, 5);
        return s;
    }
};

} // namespace

TEST(ScanWindowFocus, MovingThroughTheShipFieldOfAScannedShipmentChecksNothingAgain)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        d.scanShipment();
        ASSERT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();
        ASSERT_EQ(d.w->lblBalToComplete->text(), "0");
        ASSERT_EQ(d.focus(), d.w->txtBoxId);
        const QStringList before = d.shown();
        ASSERT_EQ(d.w->grid->dataRowCount(), 4);

        // Back through the ship field and on again, and SAVE's settling of
        // the field that holds the focus.
        d.key(Qt::Key_Backtab);
        EXPECT_EQ(d.focus(), d.w->txtShipId);
        d.key(Qt::Key_Backtab);
        EXPECT_NE(d.focus(), d.w->txtShipId);
        d.key(Qt::Key_Tab);
        EXPECT_EQ(d.focus(), d.w->txtShipId);
        EXPECT_TRUE(widgets::ValidatedField::settle(d.w->cmdSave));
        d.key(Qt::Key_Return);
        EXPECT_EQ(d.focus(), d.w->txtBoxId);
        EXPECT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(d.shown(), before);

        // The key typed over with itself, taken by Tab and by Enter.
        const QString key = d.w->txtShipId->text();
        for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            d.key(Qt::Key_Backtab);
            ASSERT_EQ(d.focus(), d.w->txtShipId);
            d.w->txtShipId->selectAll();
            QTest::keyClicks(d.focus(), key);
            d.key(leave);
            EXPECT_EQ(d.focus(), d.w->txtBoxId);
        }
        EXPECT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(d.shown(), before);

        // A changed text is checked.
        d.key(Qt::Key_Backtab);
        QTest::keyClicks(d.focus(), "XX");
        d.key(Qt::Key_Tab);
        EXPECT_EQ(d.t.messages().texts(), QStringList{"Invalid Ship ID."});
        EXPECT_EQ(d.focus(), d.w->txtShipId);
    }
}

TEST(ScanWindowFocus, FromABalancedShipmentTabReachesSaveAndTheShipmentIsSavedByKeys)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        d.scanShipment();
        ASSERT_EQ(d.focus(), d.w->txtBoxId);
        d.key(Qt::Key_Tab);
        EXPECT_EQ(d.focus(), d.w->cmdSave);
        // And back: the quantity field with no box sends the operator to the
        // box field, which takes the next label.
        d.key(Qt::Key_Backtab);
        EXPECT_EQ(d.focus(), d.w->txtBoxId);
        d.key(Qt::Key_Return);
        ASSERT_EQ(d.focus(), d.w->cmdSave);

        d.t.messages().answers = {widgets::Answer::No};
        QTimer::singleShot(0, [] {
            auto* approval = qobject_cast<frmQA2Verification*>(QApplication::activeModalWidget());
            ASSERT_NE(approval, nullptr);
            QTest::keyClicks(approval->txtPassword, "pw");
            QTest::keyClick(approval->txtPassword, Qt::Key_Return);
        });
        d.key(Qt::Key_Return);
        EXPECT_EQ(d.detailRows(d.shipKey()), 4);
        EXPECT_EQ(d.t.messages().texts(), QStringList{"Do you want to print the QA2?"});
        EXPECT_EQ(d.w->focusWidget(), d.w->txtShipId);
        EXPECT_TRUE(d.w->txtShipId->text().isEmpty());
    }
}

TEST(ScanWindowFocus, WhileTheOrderIsOpenAnEmptyBoxFieldKeepsTheOperator)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        d.chooseCustomer();
        d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
        d.scan(PackScanFixture::innerBoxId("LOT0000001", 1));
        d.scan("Q100");
        ASSERT_EQ(d.focus(), d.w->txtBoxId);
        // Stray presses of Enter: never on to SAVE, which would end the
        // shipment with a mismatch.
        for (int i = 0; i < 2; ++i) {
            d.key(Qt::Key_Return);
            QTest::qWait(20);
            EXPECT_EQ(d.focus(), d.w->txtBoxId);
        }
        EXPECT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(d.w->grid->dataRowCount(), 1);
    }
}

// The pack scans' ship check reads the customer, and the B2B one also the
// tick: once the key is taken, the ship field is checked again when it is
// left after either changed. The key passes its own check again while both
// hold what they held when it passed (the open outer box and the header
// stay); once one holds something else, the label it was cut from is looked
// up anew under them: another customer's label positions name no order, and
// under the tick the box quantities are the picking list's, whose packing
// advice then takes the inner boxes (no error log against the order as it
// was read without the tick). Without a customer the check says so.
TEST(ScanWindowFocus, TheKeyInTheShipFieldIsLookedUpAgainOnceTheCustomerOrTheTickChanged)
{
    enum class Change { Emptied, TypedOverWithItself, Another, Tick };
    struct Step {
        const char* what;
        Change change;
        QStringList said;
        bool keyStays; // else the field is emptied and keeps the focus
        // TOTAL BOX QTY and BAL BOX QTY after the check (a refused label
        // leaves them to its refusal)
        std::optional<QString> boxQty;
    };
    const Step steps[] = {
        {"customer emptied", Change::Emptied, {"Please select customer."}, true, "200"},
        {"customer typed over with itself", Change::TypedOverWithItself, {}, true, "200"},
        {"another customer", Change::Another, {"Invalid Ship ID."}, false, std::nullopt},
        {"Has Pick List ticked", Change::Tick, {}, true, "160"},
    };
    for (const Case& c : kCases) {
        if (c.window == Window::Qa2)
            continue;
        for (const Step& step : steps) {
            if (step.change == Change::Tick && c.window != Window::B2b)
                continue;
            SCOPED_TRACE(std::string(c.name) + ": " + step.what);
            ScanDesk d(c);
            // The ship id's picking list: box 1 holds 60 of LOT0000001 and
            // 100 of LOT0000002, which the ship request packs in box 2.
            if (c.window == Window::B2b)
                d.addPickList("PL-B2B-1", "INV261200051", PackScanFixture::kShip, 350,
                              {{1, "LOT0000001", 60}, {1, "LOT0000002", 100}, {2, "LOT0000002", 190}});
            const QString customer = d.customer();
            d.scan(customer);
            d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
            ASSERT_EQ(d.focus(), d.w->txtBoxId);
            ASSERT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();
            const QStringList before = d.shown();
            ASSERT_EQ(d.w->lblTotalBoxQty->text(), "200");

            QComboBox* box = d.w->cboCustomer;
            auto typeCustomer = [&](const QString& text) {
                box->setFocus();
                box->lineEdit()->selectAll();
                if (text.isEmpty())
                    QTest::keyClick(box, Qt::Key_Delete);
                else
                    QTest::keyClicks(box, text);
            };
            switch (step.change) {
            case Change::Emptied:
                typeCustomer(QString());
                break;
            case Change::TypedOverWithItself:
                typeCustomer(customer);
                break;
            case Change::Another:
                typeCustomer(customer == "KX" ? "KY" : "KX");
                break;
            case Change::Tick:
                QTest::mouseClick(d.w->chkHasPL, Qt::LeftButton);
                ASSERT_TRUE(d.w->chkHasPL->isChecked());
                break;
            }
            d.w->txtShipId->setFocus();
            d.key(Qt::Key_Tab);
            EXPECT_EQ(d.t.messages().texts(), step.said);
            EXPECT_EQ(d.w->txtShipId->text(), step.keyStays ? before[0] : QString());
            EXPECT_EQ(d.focus(), step.keyStays ? d.w->txtBoxId : d.w->txtShipId);
            if (step.boxQty) {
                EXPECT_EQ(d.w->lblTotalBoxQty->text(), *step.boxQty);
                EXPECT_EQ(d.w->lblBalToComplete2->text(), *step.boxQty);
            }
            d.t.messages().clear();
            switch (step.change) {
            case Change::Emptied:
                // The customer of the key again: it passes as it stands.
                typeCustomer(customer);
                d.w->txtShipId->setFocus();
                d.key(Qt::Key_Tab);
                EXPECT_EQ(d.t.messages().texts(), QStringList{});
                EXPECT_EQ(d.focus(), d.w->txtBoxId);
                [[fallthrough]];
            case Change::TypedOverWithItself:
                EXPECT_EQ(d.shown(), before);
                break;
            case Change::Another:
                break;
            case Change::Tick:
                EXPECT_TRUE(d.w->chkHasPL->isChecked());
                d.scan(PackScanFixture::innerBoxId("LOT0000002", 3));
                EXPECT_EQ(d.t.messages().texts(), QStringList{});
                EXPECT_EQ(d.focus(), d.w->txtQty);
                d.scan("Q100");
                EXPECT_EQ(d.w->grid->dataRowCount(), 1);
                EXPECT_EQ(d.w->lblBalToComplete2->text(), "60");
                EXPECT_EQ(d.errorLogRows(), 0);
                break;
            }
        }
    }
}

// A look-up of the ship field that could not finish (the database file held
// by another program) leaves the label as it was scanned, and the focus in
// the field: once the file is free, leaving the field loads the shipment.
TEST(ScanWindowFocus, ALabelWhoseLookUpFailedOnAHeldFileLoadsTheShipmentWhenLeftAgain)
{
    for (const Case& c : kCases) {
        for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(testing::Message() << c.name << (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
            ScanDesk d(c);
            d.chooseCustomer();
            const QString label = PackScanFixture::label(d.shipKey(), 1, 2);
            d.t.db().setBusyTimeout(50);
            {
                test::HeldLock other(d.t.folder(), "vesk.sqlite");
                ASSERT_TRUE(other.held());
                d.scan(label);
                ASSERT_EQ(d.t.messages().shown.size(), 1) << d.t.messages().texts().join("|").toStdString();
                EXPECT_EQ(d.t.messages().shown[0].icon, widgets::Icon::Critical);
                EXPECT_TRUE(d.t.messages().last().contains("locked")) << d.t.messages().last().toStdString();
                EXPECT_EQ(d.w->txtShipId->text(), label);
                EXPECT_EQ(d.focus(), d.w->txtShipId);
            }
            d.t.messages().clear();
            d.key(leave);
            EXPECT_EQ(d.t.messages().texts(), QStringList{});
            EXPECT_EQ(d.w->txtShipId->text(), d.shipKey());
            EXPECT_EQ(d.w->lblBox->text(), "1OF2");
            EXPECT_EQ(d.w->lblTotalBoxQty->text(), "200");
            EXPECT_EQ(d.focus(), d.w->txtBoxId);
        }
    }
}

// The key looked up again under the tick, on a file held by another
// program: the field holds the label it was cut from, and keeps the
// keyboard; once the file is free, leaving the field reads the label under
// the tick.
TEST(ScanWindowFocus, AKeyWhoseLookUpAgainCouldNotFinishHoldsItsLabel)
{
    ScanDesk d(kCases[1]);
    d.addPickList("PL-B2B-1", "INV261200051", PackScanFixture::kShip, 350, {{1, "LOT0000001", 160}, {2, "LOT0000002", 190}});
    const QString label = PackScanFixture::label(PackScanFixture::kShip, 1, 2);
    d.scan("KX");
    d.scan(label);
    ASSERT_EQ(d.w->lblTotalBoxQty->text(), "200");
    QTest::mouseClick(d.w->chkHasPL, Qt::LeftButton);
    d.w->txtShipId->setFocus();
    d.t.db().setBusyTimeout(50);
    {
        test::HeldLock other(d.t.folder(), "vesk.sqlite");
        ASSERT_TRUE(other.held());
        d.key(Qt::Key_Tab);
    }
    ASSERT_EQ(d.t.messages().shown.size(), 1) << d.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(d.t.messages().shown[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(d.w->txtShipId->text(), label);
    EXPECT_EQ(d.focus(), d.w->txtShipId);
    d.t.messages().clear();
    d.key(Qt::Key_Tab);
    EXPECT_EQ(d.t.messages().texts(), QStringList{});
    EXPECT_EQ(d.w->txtShipId->text(), PackScanFixture::kShip);
    EXPECT_EQ(d.w->lblTotalBoxQty->text(), "160");
    EXPECT_EQ(d.focus(), d.w->txtBoxId);
}

// In the middle of a shipment the next outer box's look-up could not finish
// (the database file held by another program): the quantities of the box
// before go with the header, under the message and after it; once the file
// is free, leaving the field loads the new box.
TEST(ScanWindowFocus, ANextBoxWhoseLookUpCouldNotFinishShowsNoQuantitiesOfTheBoxBefore)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        d.chooseCustomer();
        d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
        for (int n : {1, 2}) {
            d.scan(PackScanFixture::innerBoxId("LOT0000001", n));
            d.scan("Q100");
        }
        ASSERT_EQ(d.focus(), d.w->txtShipId);
        ASSERT_EQ(d.w->lblTotalBoxQty->text() + "/" + d.w->lblBalToComplete2->text(), "200/0");
        // The box, its quantities and the header, as the operator sees them.
        auto boxFigures = [&d] {
            QStringList s{d.w->lblBox->text(), d.w->lblTotalBoxQty->text(), d.w->lblBalToComplete2->text()};
            for (const char* column : {"INVOICE_NO", "SHIP_DATE", "DEVICE_TYPE", "CUST_PL_NO"}) {
                if (QLabel* l = d.w->dataLabel(column))
                    s << l->text();
            }
            return s.join("|");
        };
        QStringList under;
        d.t.messages().whenShown = [&](const test::RecordingMessages::Shown&) { under << boxFigures(); };
        const QString next = PackScanFixture::label(d.shipKey(), 2, 2);
        d.t.db().setBusyTimeout(50);
        {
            test::HeldLock other(d.t.folder(), "vesk.sqlite");
            ASSERT_TRUE(other.held());
            d.scan(next);
        }
        d.t.messages().whenShown = nullptr;
        ASSERT_EQ(d.t.messages().shown.size(), 1) << d.t.messages().texts().join("|").toStdString();
        EXPECT_EQ(d.t.messages().shown[0].icon, widgets::Icon::Critical);
        const QString emptied = "2OF2|||||";
        EXPECT_EQ(under, QStringList{emptied});
        EXPECT_EQ(boxFigures(), emptied);
        EXPECT_EQ(d.w->txtShipId->text(), next);
        EXPECT_EQ(d.focus(), d.w->txtShipId);

        d.t.messages().clear();
        d.key(Qt::Key_Tab);
        EXPECT_EQ(d.t.messages().texts(), QStringList{});
        EXPECT_EQ(d.w->lblTotalBoxQty->text() + "/" + d.w->lblBalToComplete2->text(), "150/150");
        EXPECT_EQ(d.focus(), d.w->txtBoxId);
    }
}

// A key is one key in every letter case: after the window was closed on an
// open outer box, its label in lower case brings the scans of the key's
// journal back, and the next scan goes into that same file.
TEST(ScanWindowFocus, ALabelInLowerCaseResumesTheScansOfItsJournal)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        const QString customer = d.customer();
        d.chooseCustomer();
        d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
        d.scan(PackScanFixture::innerBoxId("LOT0000001", 1));
        d.scan("Q100");
        ASSERT_EQ(d.w->grid->dataRowCount(), 1);

        d.reopen(c.rules);
        if (d.w->cboCustomer)
            d.scan(customer);
        // The QA2 window takes "1SR" and "OF" only as printed; the pack scans
        // take the whole label in any case.
        auto lowered = [&](int n) {
            const QString label = PackScanFixture::label(d.shipKey().toLower(), n, 2);
            return c.window == Window::Qa2 ? label : label.toLower();
        };
        d.scan(lowered(1));
        EXPECT_EQ(d.t.messages().texts(), QStringList{});
        EXPECT_EQ(d.w->grid->dataRowCount(), 1);
        EXPECT_EQ(d.w->lblBalToComplete->text(), "250");
        EXPECT_EQ(d.w->lblBalToComplete2->text(), "100");
        EXPECT_EQ(d.focus(), d.w->txtBoxId);
        d.scan(PackScanFixture::innerBoxId("LOT0000001", 2));
        d.scan("Q100");
        EXPECT_EQ(d.t.messages().texts(), QStringList{});
        EXPECT_EQ(d.w->grid->dataRowCount(), 2);
        EXPECT_EQ(d.w->lblBalToComplete2->text(), "0");
        // The next box: the same shipment goes on.
        d.scan(lowered(2));
        EXPECT_EQ(d.t.messages().texts(), QStringList{});
        EXPECT_EQ(d.w->grid->dataRowCount(), 2);
        EXPECT_EQ(d.w->lblBalToComplete2->text(), "150");

        // One file for the key, under the name it had, holding both scans.
        const QDir temp(QDir(d.t.ctx().home).filePath("temp"));
        EXPECT_EQ(temp.entryList(QDir::Files | QDir::Hidden), QStringList{d.shipKey() + ".bin"});
        QFile journal(temp.filePath(d.shipKey() + ".bin"));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = journal.readAll().split('\n');
        EXPECT_EQ(lines.size(), 3); // two records and the end of the last
        EXPECT_TRUE(lines[0].startsWith(d.shipKey().toLatin1() + ",1,")) << lines[0].toStdString();
    }
}

// The pack scans' box check cuts the lot by the customer's setting: a box
// that waits for its quantity is not checked again when the operator passes
// through it, but once the customer was emptied it is: refused where the box
// is looked up, its lot cut again (empty) where it is not (2012 non-B2B).
TEST(ScanWindowFocus, ABoxWaitingForItsQuantityIsCheckedAgainOnceTheCustomerChanged)
{
    for (const Case& c : kCases) {
        if (c.window == Window::Qa2)
            continue;
        SCOPED_TRACE(c.name);
        ScanDesk d(c);
        d.scan(d.customer());
        d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
        d.scan(PackScanFixture::innerBoxId("LOT0000001", 1));
        ASSERT_EQ(d.focus(), d.w->txtQty);
        d.w->txtBoxId->setFocus();
        d.key(Qt::Key_Tab);
        EXPECT_EQ(d.focus(), d.w->txtQty);
        EXPECT_TRUE(d.t.messages().shown.isEmpty()) << d.t.messages().texts().join("|").toStdString();

        d.w->cboCustomer->setFocus();
        d.w->cboCustomer->lineEdit()->selectAll();
        QTest::keyClick(d.w->cboCustomer, Qt::Key_Delete);
        d.w->txtBoxId->setFocus();
        d.key(Qt::Key_Tab);
        if (c.window == Window::NonB2b && c.rules == Rules::Rules2012) {
            EXPECT_TRUE(d.t.messages().shown.isEmpty());
            EXPECT_EQ(d.w->txtLotNo->text(), "");
        } else {
            EXPECT_EQ(d.t.messages().shown.size(), 1);
            EXPECT_EQ(d.focus(), d.w->txtBoxId);
        }
    }
}

// Passing through the ship field of an open outer box, and its key passing
// its own check once the customer was typed over, leave the box open: the
// next inner box is taken (the non-B2B scan compares the outer-box label as
// scanned, not the key the field shows).
TEST(ScanWindowFocus, AfterAPassThroughTheShipFieldTheNextInnerBoxIsTaken)
{
    for (const Case& c : kCases) {
        for (const bool customerAgain : {false, true}) {
            if (customerAgain && c.window == Window::Qa2)
                continue;
            SCOPED_TRACE(testing::Message() << c.name << (customerAgain ? ", customer emptied and chosen again" : ""));
            ScanDesk d(c);
            const QString customer = d.customer();
            d.chooseCustomer();
            d.scan(PackScanFixture::label(d.shipKey(), 1, 2));
            ASSERT_EQ(d.focus(), d.w->txtBoxId);
            if (customerAgain) {
                for (const QString& text : {QString(), customer}) {
                    d.w->cboCustomer->setFocus();
                    d.w->cboCustomer->lineEdit()->selectAll();
                    if (text.isEmpty())
                        QTest::keyClick(d.w->cboCustomer, Qt::Key_Delete);
                    else
                        QTest::keyClicks(d.w->cboCustomer, text);
                    d.key(Qt::Key_Tab);
                    ASSERT_EQ(d.focus(), d.w->txtShipId);
                    d.key(Qt::Key_Tab);
                }
                d.t.messages().clear();
            } else {
                d.key(Qt::Key_Backtab);
                ASSERT_EQ(d.focus(), d.w->txtShipId);
                d.key(Qt::Key_Tab);
            }
            ASSERT_EQ(d.focus(), d.w->txtBoxId);
            d.scan(PackScanFixture::innerBoxId("LOT0000001", 1));
            EXPECT_EQ(d.t.messages().texts(), QStringList{});
            EXPECT_EQ(d.focus(), d.w->txtQty);
            d.scan("Q100");
            EXPECT_EQ(d.w->grid->dataRowCount(), 1);
            EXPECT_EQ(d.errorLogRows(), 0);
        }
    }
}

/*
 * Drives the two pack scan windows as a barcode reader would, each opened inside an MDI desk.
 * frmPackScan is the B2b window and frmPackScan2 the non-B2b one. The fixture adds the customers
 * KX and KY and a login qa2 whose password is "pw". On open it swaps the report output for a
 * recorder and builds the window with either the reference policies or a 2012-rules policy. scan
 * types into the focused widget and then presses Enter. saveWithApproval queues the print answer
 * and fills in the modal approval dialog from a timer, because the SAVE click blocks until that
 * dialog closes.
 */
#include "pack_scan_fixture.h"

#include "frame/window_registry.h"
#include "platform/reporting/output.h"
#include "platform/widgets/grid.h"
#include "reports/qa2_report.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_window.h"
#include "scan_policies.h"
#include "support/mdi_desk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::verification;
using test::PackScanFixture;

namespace {

// The recorder keeps each previewed document as text and drops prints, so tests can count previews
// and search them for box ids.
struct RecordedOutput : reporting::ReportOutput {
    QStringList previews;
    void preview(const reporting::Document& d, QWidget*) override { previews << d.text(); }
    void print(const reporting::Document&) override {}
};

// A pack scan window inside a main window's MDI area, as the menu opens it,
// over the pack scan fixture with the customers KX and KY in the plant's
// customer list.
template <typename Window>
struct PackScanWindow : PackScanFixture {
    test::MdiDesk desk;
    Window* w = nullptr;
    RecordedOutput output;

    // The rules are kept because open() picks the policy long after construction.
    Rules rules;

    // The kind given here goes only to the base fixture; open() derives the window's kind from the
    // Window type, so the two must agree.
    explicit PackScanWindow(Kind kind, Rules rules = Rules::Reference) : PackScanFixture(kind, rules), rules(rules)
    {
        for (const char* c : {"KX", "KY"})
            t.db().exec("INSERT INTO " + t.db().dialect().zqObject("tzq_customer_master") + " (cust_id, cust_name) VALUES (?, ?)",
                        {QString(c), QString(c) + " LTD"});
        // The password is stored hashed; saveWithApproval types "pw" into the approval dialog to
        // match it.
        t.db().exec("INSERT INTO tSYS_USER_LOGIN (LOGIN_ID, PASSWORD, IS_ACTIVE) VALUES ('qa2', ?, 1)", {passwords::hash("pw")});
    }
    // The destructor body runs before the members are destroyed, so the global output never points
    // at a destroyed recorder.
    ~PackScanWindow() { reporting::setReportOutput(nullptr); }

    void open()
    {
        // The output is installed only on open, so tests that never open a window leave the global
        // output alone.
        reporting::setReportOutput(&output);
        const verification::ScanPolicies p = test::scanPolicies();
        const Kind kind = std::is_same_v<Window, frmPackScan> ? Kind::B2b : Kind::NonB2b;
        if (rules == Rules::Reference) {
            w = new Window(t.ctx(), kind == Kind::B2b ? p.b2b : p.nonB2b);
        } else {
            // Under 2012 rules the window gets a factory that builds the policy for each
            // ScanStore, plus a QA2 report whose PA date is taken as returned.
            w = new Window(t.ctx(), [kind](ScanStore& s) { return makePolicy(kind, Rules::Rules2012, s); });
            w->setQa2Report([] { return std::make_unique<reports::QA2>(reports::QA2::PaDate::AsReturned); });
        }
        desk.open(w);
    }

    // What a barcode reader does: the characters, then Enter.
    void scan(const QString& text)
    {
        // The ASSERT only returns from this helper; scanning needs some widget to hold focus.
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f, text);
        // Focus is read again so that Enter goes to whichever widget holds focus after the
        // characters were typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // SAVE, the approval with the operator's password, and the print answer.
    template <typename Dialog>
    void saveWithApproval(widgets::Answer print)
    {
        // This answer is used by the "print the QA2?" question that follows a successful save.
        t.messages().answers = {print};
        // A zero timer fires only once an event loop runs, which is inside the modal dialog that
        // the click opens; the ASSERT there leaves only the lambda.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "QEL VESK - PACK SCAN VERIFICATIION");
            d->txtPassword->setText("pw");
            d->cmdOK->click();
        });
        // The click returns after the dialog closes and the save and the print question have run.
        w->cmdSave->click();
    }
};

// S is the ship key of the fixture's shipment, shared by the tests below.
const QString S = PackScanFixture::kShip;

} // namespace

TEST(PackScanWindows, AreRegisteredForTheirMenuItems)
{
    WindowRegistry registry;
    test::scanModule().windows(registry);
    EXPECT_TRUE(registry.has("frmPackScan"));
    EXPECT_TRUE(registry.has("frmPackScan2"));
}

TEST(PackScanWindows, ABarcodeReaderScansAB2bShipmentThatIsSavedAfterTheApproval)
{
    PackScanWindow<frmPackScan> q(PackScanFixture::Kind::B2b);
    // "Has Pick List": the picking list of the ship id packs as the ship request does.
    q.addPickList("INV261200P261200009", "INV261200051", S, 350, {{1, "LOT0000001", 200}, {2, "LOT0000002", 150}});
    q.open();
    EXPECT_EQ(q.w->windowTitle(), "QEL VESK - Pack Scan");
    EXPECT_EQ(q.focus(), q.w->cboCustomer);
    EXPECT_EQ(q.w->cboCustomer->count(), 2);
    EXPECT_TRUE(q.w->cboCustomer->currentText().isEmpty());

    // Without a customer the label stays and nothing is looked up.
    q.w->txtShipId->setFocus();
    // The label is scanned before any customer is chosen: a message is shown, the raw label stays
    // in the field and no total is looked up.
    q.scan(PackScanFixture::label(S, 1, 2));
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Please select customer."});
    EXPECT_EQ(q.w->txtShipId->text(), PackScanFixture::label(S, 1, 2));
    EXPECT_TRUE(q.w->lblTotalOrdQty->text().isEmpty());

    q.t.messages().clear();
    q.w->txtShipId->clear();
    q.w->cboCustomer->setFocus();
    // Scanning a code into the customer combo chooses it and moves focus to the ship field.
    q.scan("KX");
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    q.w->chkHasPL->setChecked(true);
    q.scan(PackScanFixture::label(S, 1, 2));
    // The label is cut down to its ship key, and the box part becomes "1OF2".
    EXPECT_EQ(q.w->txtShipId->text(), S);
    EXPECT_EQ(q.w->lblBox->text(), "1OF2");
    EXPECT_EQ(q.w->lblInvoice->text(), "INV000001");
    EXPECT_EQ(q.w->lblSalesOrder->text(), "SO-77");
    EXPECT_EQ(q.w->lblTotalOrdQty->text(), "350");
    // The box total is 200, which is lot LOT0000001's two inner boxes of 100.
    EXPECT_EQ(q.w->lblTotalBoxQty->text(), "200");
    EXPECT_TRUE(q.w->chkHasPL->isChecked());
    EXPECT_EQ(q.focus(), q.w->txtBoxId);

    q.scan(PackScanFixture::innerBoxId("LOT0000001", 1));
    EXPECT_EQ(q.w->txtLotNo->text(), "LOT0000001");
    EXPECT_EQ(q.focus(), q.w->txtQty);
    q.scan("Q100");
    q.scan(PackScanFixture::innerBoxId("LOT0000001", 2));
    q.scan("Q100");
    // After box 1 reaches 200 (100+100), focus goes back to the ship field for the next outer box
    // label.
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    q.scan(PackScanFixture::label(S, 2, 2));
    q.scan(PackScanFixture::innerBoxId("LOT0000002", 3));
    q.scan("Q100");
    q.scan(PackScanFixture::innerBoxId("LOT0000002", 4));
    // The last inner box brings 200+100+50 to the order's 350, so the balance reaches 0 and SAVE
    // is enabled.
    q.scan("Q50");
    EXPECT_TRUE(q.t.messages().shown.isEmpty()) << q.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(q.w->lblBalToComplete->text(), "0");
    EXPECT_EQ(q.w->grid->dataRowCount(), 4);
    EXPECT_TRUE(q.w->cmdSave->isEnabled());

    q.saveWithApproval<frmPackScanVerification>(widgets::Answer::Yes);
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Do you want to print the QA2?"});
    EXPECT_EQ(q.detailRows(S), 4);
    ASSERT_EQ(q.output.previews.size(), 1);
    EXPECT_TRUE(q.output.previews[0].contains(PackScanFixture::innerBoxId("LOT0000002", 4)));
    // After the save the ship field and grid are cleared, the customer stays chosen and Has Pick
    // List is unchecked.
    EXPECT_TRUE(q.w->txtShipId->text().isEmpty());
    EXPECT_EQ(q.w->grid->dataRowCount(), 0);
    EXPECT_EQ(q.w->cboCustomer->currentText(), "KX");
    EXPECT_FALSE(q.w->chkHasPL->isChecked());
}

TEST(PackScanWindows, ABarcodeReaderScansAnInvoiceWhoseShipFieldIsLockedWhileABoxIsOpen)
{
    using PS = PackScanFixture;
    const QString I = PS::kInvoice;
    PackScanWindow<frmPackScan2> q(PS::Kind::NonB2b);
    q.addInvoiceShipment();
    q.open();
    EXPECT_EQ(q.w->windowTitle(), "QEL VESK - Pack Scan 2");
    // frmPackScan2 has no Has Pick List box on show.
    EXPECT_FALSE(q.w->chkHasPL->isVisible());
    EXPECT_EQ(q.focus(), q.w->cboCustomer);
    q.scan("KY");
    EXPECT_EQ(q.focus(), q.w->txtShipId);

    q.scan(PS::label(I, 1, 2));
    EXPECT_EQ(q.w->txtShipId->text(), I);
    EXPECT_EQ(q.w->lblInvoice->text(), "SR26120000000077");
    EXPECT_EQ(q.w->lblShipDate->text(), "21-Dec-2026");
    EXPECT_EQ(q.w->lblTotalOrdQty->text(), "350");
    EXPECT_EQ(q.w->lblTotalBoxQty->text(), "200");
    q.scan(PS::innerBoxId("LOT0000001", 1));
    q.scan("Q120");
    // While outer box 1 holds 120 of its 200 pieces the ship field is disabled, so no other label
    // can open a box.
    EXPECT_FALSE(q.w->txtShipId->isEnabled());
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    q.scan(PS::innerBoxId("LOT0000001", 2));
    q.scan("Q80");
    // Box 1 reaches 120+80=200, which re-enables the ship field and moves focus to it.
    EXPECT_TRUE(q.w->txtShipId->isEnabled());
    EXPECT_EQ(q.focus(), q.w->txtShipId);

    q.scan(PS::label(I, 2, 2));
    // This is box 2's balance: the order's 350 less box 1's 200.
    EXPECT_EQ(q.w->lblBalToComplete2->text(), "150");
    q.scan(PS::innerBoxId("LOT0000002", 3));
    q.scan("Q100");
    // Two halves of one combined box of LOT0000003.
    q.w->ChkCombine->setChecked(true);
    q.scan(PS::innerBoxId("LOT0000003", 1));
    q.scan("Q25");
    q.scan(PS::innerBoxId("LOT0000003", 1));
    q.scan("Q25");
    EXPECT_TRUE(q.t.messages().shown.isEmpty()) << q.t.messages().texts().join("|").toStdString();
    // There are five rows, 2+1+2, and 120+80+100+25+25 = 350, so the balance is 0.
    EXPECT_EQ(q.w->grid->dataRowCount(), 5);
    EXPECT_EQ(q.w->lblBalToComplete->text(), "0");
    EXPECT_TRUE(q.w->cmdSave->isEnabled());

    q.saveWithApproval<frmPackScanVerification2>(widgets::Answer::No);
    EXPECT_EQ(q.detailRows(I), 5);
    // The print question was answered No, so there is no preview.
    EXPECT_TRUE(q.output.previews.isEmpty());
    EXPECT_EQ(q.t.db().scalar("SELECT MIN(INVOICE_NO) FROM tQA2_SUMMARY WHERE SHIP_ID = ?", {I}).toString(), "SR26120000000077");
    EXPECT_TRUE(q.w->txtShipId->isEnabled());
    EXPECT_EQ(q.w->grid->dataRowCount(), 0);
    EXPECT_EQ(q.w->cboCustomer->currentText(), "KY");
    // Combine is unchecked again after the save.
    EXPECT_FALSE(q.w->ChkCombine->isChecked());
}

TEST(PackScanWindows, TheNonB2bScanBy2012RulesHasNoCombineLotAndNeverLocksTheShipField)
{
    using PS = PackScanFixture;
    const QString I = PS::kInvoice;
    PackScanWindow<frmPackScan2> q(PS::Kind::NonB2b, Rules::Rules2012);
    q.addInvoiceShipment();
    q.open();
    // Under 2012 rules the combine box is neither built nor found among the children by its object
    // name.
    EXPECT_EQ(q.w->ChkCombine, nullptr);
    EXPECT_EQ(q.w->findChild<QCheckBox*>("ChkCombine"), nullptr);
    q.scan("KY");
    q.scan(PS::label(I, 1, 2));
    q.scan(PS::innerBoxId("LOT0000001", 1));
    q.scan("Q120");
    // The ship field stays enabled even with box 1 only partly scanned.
    EXPECT_TRUE(q.w->txtShipId->isEnabled());
    EXPECT_FALSE(q.w->cmdSave->isEnabled());
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    // More than the box's open 80: refused, the box field takes the next box.
    q.scan(PS::innerBoxId("LOT0000001", 2));
    // Box 1 has 200-120 = 80 pieces open, so 81 is refused.
    q.scan("Q81");
    EXPECT_EQ(q.t.messages().texts(), QStringList{"Quantity exceed."});
    q.t.messages().clear();
    // Focus returns to the box field, so the same inner box id has to be scanned again.
    EXPECT_EQ(q.focus(), q.w->txtBoxId);
    q.scan(PS::innerBoxId("LOT0000001", 2));
    q.scan("Q80");
    EXPECT_EQ(q.focus(), q.w->txtShipId);
    q.scan(PS::label(I, 2, 2));
    // Any box id: its lot is cut, not looked up.
    q.scan(PS::innerBoxId("LOT0000009", 1));
    // The lot is taken from the box id itself, even though LOT0000009 is in no order here.
    EXPECT_EQ(q.w->txtLotNo->text(), "LOT0000009");
    // 120+80+150 = 350, so the order balance reaches 0.
    q.scan("Q150");
    EXPECT_TRUE(q.t.messages().shown.isEmpty()) << q.t.messages().texts().join("|").toStdString();
    EXPECT_EQ(q.w->lblBalToComplete->text(), "0");
    EXPECT_TRUE(q.w->cmdSave->isEnabled());

    // The print after the save shows the rows it wrote.
    q.saveWithApproval<frmPackScanVerification2>(widgets::Answer::Yes);
    // There are three rows: two in box 1 and one in box 2.
    EXPECT_EQ(q.detailRows(I), 3);
    ASSERT_EQ(q.output.previews.size(), 1);
    EXPECT_TRUE(q.output.previews[0].contains(PS::innerBoxId("LOT0000009", 1)));
}

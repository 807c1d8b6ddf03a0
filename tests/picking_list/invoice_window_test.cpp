// The invoice window as a clerk uses it: keys, clicks and the invoice find.
#include "find_driver.h"
#include "pl_fixture.h"
#include "support/held_lock.h"

#include "picking_list/frmInvoice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;

namespace {

// Customers KW and KZ; KW's ship request SR-1 invoiced as INV-1 and SR-2
// without an invoice, both line 10 of DEV-W, which the inventory holds.
struct InvoiceWindowFixture : PlFixture {
    frmInvoice* w = nullptr;

    InvoiceWindowFixture()
    {
        for (const char* id : {"KZ", "KW"}) {
            db().exec("INSERT INTO " + zq("tzq_customer_master") + " (cust_id, cust_name, currency_code) VALUES (?, ?, 'USD')",
                      {id, QString(id) + " LTD"});
        }
        request({"SR-1"});
        invoice("INV-1", "SR-1");
        request({"SR-2"});
        lot({"L1", 1000});
        w = new frmInvoice(ctx());
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    ~InvoiceWindowFixture() { delete w; }

    // Types into the field that has the focus, then Enter.
    void type(const QString& text)
    {
        QWidget* field = QApplication::focusWidget();
        if (auto* c = qobject_cast<QComboBox*>(field))
            c->lineEdit()->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    // Picks an entry of a list by keys: the list opened, the entry, Enter.
    void choose(QComboBox* box, const QString& entry)
    {
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        list->setCurrentIndex(list->model()->index(box->findText(entry), 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
        ASSERT_EQ(box->currentText(), entry);
    }
    void keys(const QList<Qt::Key>& ks)
    {
        for (Qt::Key k : ks)
            QTest::keyClick(focus(), k);
    }
};

} // namespace

TEST(InvoiceWindow, ByKeysTheClerkCreatesAnInvoiceAndOkThenStaysOff)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    EXPECT_EQ(w->windowTitle(), "Invoice");
    EXPECT_EQ(w->size(), QSize(601, 421));
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w->txtInvoiceDate->text(), today);
    EXPECT_FALSE(w->txtInvoiceDate->isEnabled());
    EXPECT_FALSE(w->txtInvoiceNo->isEnabled());
    ASSERT_EQ(w->cboCustomer->count(), 2);
    EXPECT_EQ(w->cboCustomer->itemText(0), "KW");
    EXPECT_EQ(w->cboCustomer->currentText(), "");
    EXPECT_EQ(w->txtLineItem->palette().color(QPalette::Base), QColor(192, 255, 192));

    // The list completes what is typed.
    w->cboCustomer->setFocus();
    f.type("kw");
    EXPECT_EQ(w->cboCustomer->currentText(), "KW");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtCustName->text(), "KW LTD");
    EXPECT_EQ(w->cboCurrency->currentText(), "USD");
    EXPECT_EQ(f.focus(), w->cboCurrency);
    f.type("");
    EXPECT_EQ(f.focus(), w->txtSORDN);
    f.type("SR-2");
    EXPECT_EQ(w->txtLineItem->text(), "10");
    EXPECT_EQ(w->txtDeviceType->text(), "DEV-W");
    EXPECT_EQ(f.focus(), w->txtLineItem);
    f.type("");
    EXPECT_EQ(f.focus(), w->txtDeviceType);
    f.type("");
    ASSERT_EQ(f.focus(), w->cmdOK);
    QTest::keyClick(w->cmdOK, Qt::Key_Return);

    EXPECT_EQ(f.said(), QStringList{});
    const QString no = "INV" + QDate::currentDate().toString("yyMM") + "00001";
    EXPECT_EQ(w->txtInvoiceNo->text(), no);
    EXPECT_FALSE(w->cmdOK->isEnabled());
    EXPECT_EQ(w->txtCustName->text(), "KW LTD"); // everything stays on show
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM " + f.zq("tZQ_FGI_MASTER") + " WHERE ship_authorize = 'SR-2'"), 1);

    // New empties the window and enables OK; the customer list stays.
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(w->cmdOK->isEnabled());
    for (QLineEdit* e : {w->txtInvoiceNo, w->txtCustName, w->txtSORDN, w->txtLineItem, w->txtDeviceType})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(w->cboCustomer->currentText(), "");
    EXPECT_EQ(w->txtInvoiceDate->text(), today);
    EXPECT_EQ(w->cboCustomer->count(), 2);
}

TEST(InvoiceWindow, TheChecksSpeakAndTheDeviceTypeKeepsTheFocus)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    w->txtSORDN->setFocus();
    f.type("SR-X");
    EXPECT_EQ(f.said(), QStringList{}); // no customer yet

    // A customer chosen from the list is filled at once; leaving the box
    // then fills nothing again.
    w->cboCustomer->setFocus();
    f.choose(w->cboCustomer, "KW");
    EXPECT_EQ(f.said(), QStringList{texts::notB2bOrder});
    EXPECT_EQ(w->txtCustName->text(), "KW LTD");
    QTest::keyClick(w->cboCustomer, Qt::Key_Tab);
    EXPECT_EQ(f.said(), QStringList{});

    w->cboCustomer->setFocus();
    f.type("XX");
    EXPECT_EQ(f.said(), QStringList{texts::invalidCustomer});
    EXPECT_NE(f.focus(), w->cboCustomer); // not held

    // The invoiced line warns while it is typed.
    w->cboCustomer->setFocus();
    f.type("KW");
    EXPECT_EQ(f.said(), QStringList{texts::notB2bOrder});
    w->txtSORDN->setFocus();
    f.type("SR-1");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    w->txtLineItem->setFocus();
    w->txtLineItem->clear();
    QTest::keyClicks(w->txtLineItem, "10");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});

    // An empty device type is refused where it was typed; OK is not reached.
    w->txtDeviceType->setFocus();
    w->txtDeviceType->clear();
    f.type("");
    EXPECT_EQ(f.said(), QStringList{texts::deviceTypeNotInInventory});
    EXPECT_EQ(f.focus(), w->txtDeviceType);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList{texts::deviceTypeNotInInventory});
    EXPECT_EQ(f.focus(), w->txtDeviceType);
    f.type("dev-w");
    EXPECT_EQ(f.focus(), w->cmdOK);

    // OK on the invoiced line refuses and sends nothing.
    const int before = f.count("SELECT COUNT(*) FROM " + f.zq("tZQ_FGI_MASTER"));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM " + f.zq("tZQ_FGI_MASTER")), before);
    EXPECT_TRUE(w->cmdOK->isEnabled());
}

// The ship request line is looked up by the customer and the SOR/DN
// together, as one check: it runs when either changed, a pass through both
// unchanged looks nothing up (a corrected line item stays), and choosing
// another customer says its word once.
TEST(InvoiceWindow, CustomerAndSorDnAreOneCheckThatAPassThroughBothDoesNotRepeat)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    w->cboCustomer->setFocus();
    f.type("KW");
    f.type("");
    ASSERT_EQ(f.focus(), w->txtSORDN);
    f.type("SR-1");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    ASSERT_EQ(f.focus(), w->txtLineItem);
    f.type("20");
    EXPECT_EQ(f.said(), QStringList{});

    // Back to the customer with Shift+Tab and on again with Tab and Enter.
    w->txtLineItem->setFocus();
    f.keys({Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab});
    ASSERT_EQ(f.focus(), w->cboCustomer);
    f.keys({Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab});
    EXPECT_EQ(f.focus(), w->txtLineItem);
    // The customer typed over with itself is no change either.
    w->cboCustomer->setFocus();
    f.type("KW");
    w->txtSORDN->setFocus();
    f.type("SR-1");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtLineItem->text(), "20");
    EXPECT_EQ(w->txtDeviceType->text(), "DEV-W");

    // Another customer chosen from the list once the SOR/DN is filled: one
    // word, chosen and left; then a pass through the SOR/DN and back through
    // the customer says nothing.
    struct Choice {
        const char* customer;
        QString said;
        QString lineItem;
    };
    for (const Choice& c : {Choice{"KZ", texts::notB2bOrder, "20"}, Choice{"KW", texts::shipNoAndLineItemExist, "10"}}) {
        SCOPED_TRACE(c.customer);
        w->txtLineItem->setFocus();
        w->txtLineItem->setText("20");
        f.said();
        w->cboCustomer->setFocus();
        f.choose(w->cboCustomer, c.customer);
        QTest::keyClick(w->cboCustomer, Qt::Key_Return);
        EXPECT_EQ(f.said(), QStringList{c.said});
        EXPECT_EQ(w->txtLineItem->text(), c.lineItem);
        EXPECT_EQ(w->txtCustName->text(), QString(c.customer) + " LTD");
        w->txtLineItem->setText("30");
        w->txtSORDN->setFocus();
        f.keys({Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab});
        EXPECT_EQ(f.said(), QStringList{});
        EXPECT_EQ(w->txtLineItem->text(), "30");
    }

    // A changed SOR/DN is looked up, and so is a changed customer.
    w->txtSORDN->setFocus();
    f.type("SR-2");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtLineItem->text(), "10");
    w->txtLineItem->setText("30");
    w->cboCustomer->setFocus();
    f.type("KZ");
    EXPECT_EQ(f.said(), QStringList{texts::notB2bOrder});
    w->cboCustomer->setFocus();
    f.type("KW");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtLineItem->text(), "10");
}

TEST(InvoiceWindow, TheFindShowsTheInvoiceWithEveryField)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    test::pickInFind(w->btnFind, "INV-1");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    EXPECT_EQ(w->txtInvoiceNo->text(), "INV-1");
    EXPECT_EQ(w->cboCustomer->currentText(), "KW");
    EXPECT_EQ(w->txtCustName->text(), "KW LTD");
    EXPECT_EQ(w->txtInvoiceDate->text(), "2026-12-18");
    EXPECT_EQ(w->cboCurrency->currentText(), "usd");
    EXPECT_EQ(w->txtSORDN->text(), "SR-1");
    EXPECT_EQ(w->txtLineItem->text(), "10");
    EXPECT_EQ(w->txtDeviceType->text(), "DEV-W");

    // Closing the find without a pick shows the same invoice again.
    test::pickInFind(w->btnFind, "");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtInvoiceNo->text(), "INV-1");
    EXPECT_EQ(w->txtSORDN->text(), "SR-1");
}

// A found invoice's customer, SOR/DN and device type come from a saved
// record: they count as checked. After the find's own warning, a corrected
// line item survives a pass through all of them, which looks nothing up
// (the plant's file held meanwhile is not even noticed).
TEST(InvoiceWindow, APassThroughAFoundInvoiceLooksNothingUpAndKeepsACorrectedLineItem)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    test::pickInFind(w->btnFind, "INV-1");
    ASSERT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    w->txtLineItem->setFocus();
    f.type("99");
    EXPECT_EQ(f.said(), QStringList{});
    ASSERT_EQ(f.focus(), w->txtDeviceType);

    f.db().setBusyTimeout(50);
    test::HeldLock plant(f.t.folder(), "ZQ.sqlite");
    ASSERT_TRUE(plant.held());
    w->txtLineItem->setFocus();
    f.keys({Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab});
    ASSERT_EQ(f.focus(), w->cboCustomer);
    f.keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    EXPECT_EQ(f.focus(), w->cmdOK);
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtLineItem->text(), "99");
    EXPECT_EQ(w->txtDeviceType->text(), "DEV-W");
}

// A check shows what it filled before its message: the customer's name and
// currency stand under the word that the SOR/DN is none of its ship
// requests, and the found invoice under the warning that it exists.
TEST(InvoiceWindow, AMessageStandsOverWhatItsStepFilled)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    f.db().exec("UPDATE " + f.zq("tzq_customer_master") + " SET currency_code = 'SGD' WHERE cust_id = 'KZ'");
    QStringList under;
    f.messages().whenShown = [&](const test::RecordingMessages::Shown& m) {
        under << m.text + " | " + QStringList{w->cboCustomer->currentText(), w->txtCustName->text(), w->cboCurrency->currentText(),
                                             w->txtSORDN->text(), w->txtLineItem->text()}
                                      .join(' ');
    };
    w->cboCustomer->setFocus();
    f.type("KW");
    w->txtSORDN->setFocus();
    f.type("SR-2");
    ASSERT_EQ(f.said(), QStringList{});
    w->cboCustomer->setFocus();
    f.type("KZ");
    w->txtLineItem->setText("20");
    test::pickInFind(w->btnFind, "INV-1");
    EXPECT_EQ(under, QStringList({texts::notB2bOrder + " | KZ KZ LTD SGD SR-2 10",
                                  texts::shipNoAndLineItemExist + " | KW KW LTD usd SR-1 10"}));
}

// The line that the warning of an existing invoice speaks of stands whole
// under it, device type included, whether the SOR/DN was typed or the
// invoice found; the window showed no device type before.
TEST(InvoiceWindow, TheDuplicateWarningStandsOverTheDeviceTypeOfItsLine)
{
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found ? "found" : "typed");
        InvoiceWindowFixture f;
        frmInvoice* w = f.w;
        ASSERT_EQ(w->txtDeviceType->text(), "");
        QStringList under;
        f.messages().whenShown = [&](const test::RecordingMessages::Shown& m) {
            under << m.text + " | "
                         + QStringList{w->txtSORDN->text(), w->txtLineItem->text(), w->txtDeviceType->text()}.join(' ');
        };
        if (found) {
            test::pickInFind(w->btnFind, "INV-1");
        } else {
            w->cboCustomer->setFocus();
            f.type("KW");
            f.type("");
            ASSERT_EQ(f.focus(), w->txtSORDN);
            f.type("SR-1");
        }
        EXPECT_EQ(under, QStringList{texts::shipNoAndLineItemExist + " | SR-1 10 DEV-W"});
        EXPECT_EQ(w->txtDeviceType->text(), "DEV-W");
    }
}

// A look-up of the customer that could not finish (the plant's file held)
// keeps the keyboard in the box; once the file is free, leaving it fills.
// The window's own refusal of an unknown customer lets it go.
//
// Once the check passed, a changed text whose look-up could not finish
// empties the figures that check filled for other texts, and shows them so
// under the failure: a changed SOR/DN the ship request line, a changed
// customer its name and currency too. The text stays as typed. An unknown
// customer (the window's own refusal) keeps them. Once the file is free,
// leaving the field looks the changed text up, with one message at most.
TEST(InvoiceWindow, ACustomerWhoseLookUpCouldNotFinishKeepsTheKeyboard)
{
    InvoiceWindowFixture f;
    frmInvoice* w = f.w;
    f.db().setBusyTimeout(50);
    {
        test::HeldLock plant(f.t.folder(), "ZQ.sqlite");
        ASSERT_TRUE(plant.held());
        w->cboCustomer->setFocus();
        QTest::keyClicks(w->cboCustomer, "KW");
        QTest::keyClick(w->cboCustomer, Qt::Key_Tab);
        ASSERT_EQ(f.messages().shown.size(), 1);
        EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
        EXPECT_EQ(f.focus(), w->cboCustomer);
        EXPECT_EQ(w->txtCustName->text(), "");
        f.said();
    }
    QTest::keyClick(w->cboCustomer, Qt::Key_Tab);
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(w->txtCustName->text(), "KW LTD");
    EXPECT_EQ(f.focus(), w->cboCurrency);

    auto figures = [w] {
        return QStringList{w->txtCustName->text(), w->cboCurrency->currentText(), w->txtLineItem->text(),
                           w->txtDeviceType->text()}
            .join('|');
    };
    // Typed over, then left by Tab (Enter in the customer box is the
    // list's own choice).
    auto leave = [&](QWidget* field, const QString& text) {
        field->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(field))
            c->lineEdit()->selectAll();
        else
            static_cast<QLineEdit*>(field)->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    leave(w->txtSORDN, "SR-2");
    leave(w->cboCustomer, "XX");
    EXPECT_EQ(f.said(), QStringList{texts::invalidCustomer});
    EXPECT_EQ(figures(), "KW LTD|USD|10|DEV-W");
    leave(w->cboCustomer, "KW");
    ASSERT_EQ(f.said(), QStringList{});

    const struct {
        QWidget* field;
        QString text;
        QString texts; // customer and SOR/DN
        QString emptied;
        QStringList then; // once the file is free
        QString filled;
    } cases[] = {
        {w->txtSORDN, "SR-1", "KW SR-1", "KW LTD|USD||", {texts::shipNoAndLineItemExist}, "KW LTD|USD|10|DEV-W"},
        {w->cboCustomer, "KZ", "KZ SR-1", "|||", {texts::notB2bOrder}, "KZ LTD|USD||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList under;
        f.messages().whenShown = [&](const test::RecordingMessages::Shown&) { under << figures(); };
        {
            test::HeldLock plant(f.t.folder(), "ZQ.sqlite");
            ASSERT_TRUE(plant.held());
            leave(c.field, c.text);
            ASSERT_EQ(f.messages().shown.size(), 1);
            EXPECT_EQ(f.messages().shown[0].icon, widgets::Icon::Critical);
            EXPECT_EQ(under, QStringList{c.emptied});
            EXPECT_EQ(figures(), c.emptied);
            EXPECT_EQ(f.focus(), c.field);
            EXPECT_EQ(w->cboCustomer->currentText() + " " + w->txtSORDN->text(), c.texts);
            f.said();
        }
        f.messages().whenShown = nullptr;
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_EQ(f.said(), c.then);
        EXPECT_EQ(figures(), c.filled);
    }
}

// Deleted while the customer box holds the focus and a customer typed but not
// yet taken: the box tells it as chosen while the window's children go, and
// the window looks nothing up then (its session is gone by that time).
TEST(InvoiceWindow, DeletedWithATypedCustomerItLooksNothingUp)
{
    InvoiceWindowFixture f;
    f.w->txtSORDN->setFocus();
    f.type("SR-X");
    f.w->cboCustomer->setFocus();
    QTest::keyClicks(f.w->cboCustomer, "KZ");
    ASSERT_EQ(f.focus(), f.w->cboCustomer);
    delete f.w;
    f.w = nullptr;
    EXPECT_EQ(f.said(), QStringList{});
}

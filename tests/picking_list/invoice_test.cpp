// The invoice window's work without widgets: the look-ups and checks, and
// the creation of an invoice through the plant's procedures (the embedded
// stand-ins, and the SQL Server calls through an ODBC driver that refuses
// them).
#include "pl_fixture.h"

#include "frame/guard.h"
#include "picking_list/invoice_session.h"
#include "plant/plant_gateway.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <latch>
#include <thread>

using namespace vesk;
using namespace vesk::picking_list;
using test::PlFixture;
using widgets::Icon;

namespace {

// A gateway that records what the window sends and hands it on; `between`
// runs after the number is generated and before the registration (another
// workstation at work).
class RecordingGateway : public plant::PlantGateway {
public:
    explicit RecordingGateway(std::unique_ptr<plant::PlantGateway> inner) : inner_(std::move(inner)) {}

    QString GenerateInvoiceNo(const QString& custId, const QDate& invoiceDate, const QString& currencyCode,
                              const QString& userId) override
    {
        calls << QStringList{"generate", custId, invoiceDate.toString("yyyy-MM-dd"), currencyCode, userId};
        const QString no = inner_->GenerateInvoiceNo(custId, invoiceDate, currencyCode, userId);
        if (between)
            between();
        return no;
    }
    Registration UpdateInvoiceMaster(const QString& custId, const QString& invoiceNo, const QString& deviceType,
                                     const QString& custLineNo, const QString& shipNo) override
    {
        calls << QStringList{"register", custId, invoiceNo, deviceType, custLineNo, shipNo};
        return inner_->UpdateInvoiceMaster(custId, invoiceNo, deviceType, custLineNo, shipNo);
    }

    QList<QStringList> calls;
    std::function<void()> between;

private:
    std::unique_ptr<plant::PlantGateway> inner_;
};

// Customers KW (USD) and KZ (no currency), KW's ship request SR-1 (line 10
// of DEV-W, invoiced as INV-1), SR-2 (line 10 of DEV-W, no invoice yet) and
// a DEV-W lot in the inventory.
struct InvoiceFixture : PlFixture {
    RecordingGateway* gateway = nullptr;
    std::unique_ptr<InvoiceSession> s;

    explicit InvoiceFixture(const Edition& edition = editions::quarn_new)
        : PlFixture(edition)
    {
        customer("KW", "KW ELECTRONICS", "USD");
        customer("KZ", "KZ AUTOMOTIVE", QVariant());
        request({"SR-1"});
        requestLot("SR-1", "L1", 250);
        invoice("INV-1", "SR-1");
        request({"SR-2"});
        requestLot("SR-2", "L1", 250);
        lot({"L1", 1000});
        auto g = std::make_unique<RecordingGateway>(plant::makePlantGateway(db()));
        gateway = g.get();
        s = std::make_unique<InvoiceSession>(ctx(), std::move(g));
        s->ClearInvoice();
    }

    void customer(const QString& id, const QString& name, const QVariant& currency)
    {
        db().exec("INSERT INTO " + zq("tzq_customer_master") + " (cust_id, cust_name, currency_code) VALUES (?, ?, ?)",
                  {id, name, currency});
    }

    // The clerk's entry of a ship request line, field by field.
    void enter(const QString& custId, const QString& sorDn)
    {
        s->fields.sorDn = sorDn;
        s->fields.custId = custId;
        s->CustomerFill();
    }

    db::RowSet invoiceRow(const QString& invoiceNo)
    {
        return db().query("SELECT invoice_no, invoice_date, cust_id, currency_code, ship_authorize, cust_line_no, device_type, "
                          "created_by FROM " + zq("tZQ_FGI_MASTER") + " WHERE invoice_no = ?",
                          {invoiceNo});
    }
    int invoices() { return count("SELECT COUNT(*) FROM " + zq("tZQ_FGI_MASTER")); }
    QString month() { return "INV" + QDate::currentDate().toString("yyMM"); }
};

} // namespace

TEST(InvoiceSession, TheCustomerFillsItsNameCurrencyAndTheShipRequestLine)
{
    InvoiceFixture f;
    EXPECT_EQ(f.s->fields.invoiceDate, QDate::currentDate().toString("yyyy-MM-dd"));

    f.enter("XX", "SR-2");
    EXPECT_EQ(f.said(), QStringList{texts::invalidCustomer});
    EXPECT_EQ(f.s->fields.custName, "");
    EXPECT_EQ(f.s->lineItem(), ""); // no look-up after an unknown customer

    // Typed in lower case: the plant's ids compare without case.
    f.enter("kw", "SR-2");
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(f.s->fields.custName, "KW ELECTRONICS");
    EXPECT_EQ(f.s->fields.currency, "USD");
    EXPECT_EQ(f.s->lineItem(), "10");
    EXPECT_EQ(f.s->fields.deviceType, "DEV-W");

    // A request of another customer is no order of this one; the fields stay.
    f.enter("KZ", "SR-2");
    EXPECT_EQ(f.said(), QStringList{texts::notB2bOrder});
    EXPECT_EQ(f.s->fields.custName, "KZ AUTOMOTIVE");
    EXPECT_EQ(f.s->fields.currency, ""); // a Null currency
    EXPECT_EQ(f.s->lineItem(), "10");

    // The invoiced line: the same line item text is no change, so no warning...
    f.enter("KW", "SR-1");
    EXPECT_EQ(f.said(), QStringList{});
    // ...until the text changes: typed, or filled in after New.
    f.s->setLineItem("1");
    EXPECT_EQ(f.said(), QStringList{});
    f.s->setLineItem("10");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    f.s->New();
    f.enter("KW", "SR-1");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    EXPECT_EQ(f.s->lineItem(), "10");
}

// SR-1's line 10 is invoiced for KW: the oldest edition warns KZ of it too,
// the others only KW.
TEST(InvoiceSession, TheLineCheckCountsTheCustomersInvoicesOrEveryInvoiceByEdition)
{
    for (const Edition* edition : editions::all) {
        SCOPED_TRACE(edition->name);
        InvoiceFixture f(*edition);
        f.s->fields.custId = "KZ";
        EXPECT_EQ(f.s->IsShipNoAndLineItemExist("SR-1", "10"), !edition->invoiceLineCheckByCustomer);
        EXPECT_FALSE(f.s->IsShipNoAndLineItemExist("SR-2", "10"));
        f.s->fields.custId = "KW";
        EXPECT_TRUE(f.s->IsShipNoAndLineItemExist("SR-1", "10"));
    }
    EXPECT_FALSE(editions::vesk2.invoiceLineCheckByCustomer);
    EXPECT_TRUE(editions::quarn_new.invoiceLineCheckByCustomer);
}

// The checks of OK, in the order they speak; nothing reaches the plant when
// they refuse.
TEST(InvoiceSession, OkRefusesAnEmptyOrInvoicedLineAndPassesTransactionsAtOnce)
{
    struct Case {
        const char* sorDn;
        const char* lineItem;
        QStringList said;
        bool pass;
    };
    const QList<Case> cases{
        {"SR-2", "", {texts::enterLineItem}, false},
        {"SR-2", "   ", {texts::enterLineItem}, false}, // blanks alone are no line item
        {"SR-1", "10", {texts::shipNoAndLineItemExist}, false},
        {"SR-2", "10", {}, true},
        {"SCRAP", "", {}, true},
        {"int yo", "", {}, true},
        {"ShipBack", "10", {}, true},
        {"SCRAP ", "", {texts::enterLineItem}, false}, // exactly the word, no more
    };
    for (const Case& c : cases) {
        InvoiceFixture f;
        f.s->fields.custId = "KW";
        f.s->fields.sorDn = c.sorDn;
        f.s->setLineItem(c.lineItem);
        f.said();
        EXPECT_EQ(f.s->ValidateInvoiceEntry(), c.pass) << c.sorDn;
        EXPECT_EQ(f.said(), c.said) << c.sorDn;
        if (!c.pass) {
            f.s->Ok();
            f.said();
            EXPECT_TRUE(f.gateway->calls.isEmpty()) << c.sorDn;
        }
    }

    // An empty line item that is itself invoiced: both messages.
    InvoiceFixture f;
    f.invoice("INV-9", "SR-9");
    f.db().exec("UPDATE " + f.zq("tZQ_FGI_MASTER") + " SET cust_line_no = '' WHERE invoice_no = 'INV-9'");
    f.s->fields.custId = "KW";
    f.s->fields.sorDn = "SR-9";
    f.s->Ok();
    EXPECT_EQ(f.said(), QStringList({texts::enterLineItem, texts::shipNoAndLineItemExist}));
    EXPECT_TRUE(f.gateway->calls.isEmpty());
}

TEST(InvoiceSession, ATextLongerThanTheProceduresTakeIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* field;
        std::function<void(InvoiceSession&, const QString&)> set;
        int width;
    };
    const Case cases[] = {
        {"Customer", [](InvoiceSession& s, const QString& t) { s.fields.custId = t; }, 10},
        {"Currency", [](InvoiceSession& s, const QString& t) { s.fields.currency = t; }, 5},
        {"SOR/DN", [](InvoiceSession& s, const QString& t) { s.fields.sorDn = t; }, 20},
        {"Line Item", [](InvoiceSession& s, const QString& t) { s.setLineItem(t); }, 20},
        {"Device Type", [](InvoiceSession& s, const QString& t) { s.fields.deviceType = t; }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        InvoiceFixture f;
        f.enter("KW", "SR-2");
        c.set(*f.s, QString(c.width + 1, u'7'));
        f.said();
        f.s->Ok();
        EXPECT_EQ(f.said(), QStringList{texts::tooLong.arg(c.field).arg(c.width)});
        EXPECT_TRUE(f.gateway->calls.isEmpty());
        EXPECT_TRUE(f.s->okEnabled);
    }
    // A SOR/DN of exactly its width goes on to the usual checks.
    InvoiceFixture f;
    f.enter("KW", "SR-2");
    f.s->fields.sorDn = QString(20, u'S');
    EXPECT_TRUE(f.s->FitsThePlantProcedures());
}

TEST(InvoiceSession, AnUnknownDeviceTypeIsEmptiedAndKeepsTheFocus)
{
    InvoiceFixture f;
    for (const char* device : {"", "DEV-X"}) {
        f.s->fields.deviceType = device;
        EXPECT_FALSE(f.s->DeviceTypeLeft()) << device;
        EXPECT_EQ(f.said(), QStringList{texts::deviceTypeNotInInventory});
        EXPECT_EQ(f.s->fields.deviceType, "");
    }
    f.s->fields.deviceType = "dev-w";
    EXPECT_TRUE(f.s->DeviceTypeLeft());
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(f.s->fields.deviceType, "dev-w");
}

TEST(InvoiceSession, TheFindFillsEveryFieldAndTheInvoiceIsItsOwnDuplicate)
{
    InvoiceFixture f;
    f.s->InvoicePicked("INV-1");
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});
    const InvoiceSession::Fields& s = f.s->fields;
    EXPECT_EQ(s.invoiceNo, "INV-1");
    EXPECT_EQ(s.custId, "KW");
    EXPECT_EQ(s.custName, "KW ELECTRONICS");
    EXPECT_EQ(s.invoiceDate, "2026-12-18");
    EXPECT_EQ(s.currency, "usd");
    EXPECT_EQ(s.sorDn, "SR-1");
    EXPECT_EQ(f.s->lineItem(), "10");
    EXPECT_EQ(s.deviceType, "DEV-W");
    // The same invoice again: nothing changes, so nothing is said.
    f.s->InvoicePicked("INV-1");
    EXPECT_EQ(f.said(), QStringList{});
    // OK on it is refused.
    f.s->Ok();
    EXPECT_EQ(f.said(), QStringList{texts::shipNoAndLineItemExist});

    // Nothing picked, or an invoice the plant does not have: the fields stay.
    f.s->InvoicePicked("");
    f.s->InvoicePicked("INV-404");
    EXPECT_EQ(s.custName, "KW ELECTRONICS");
    EXPECT_EQ(s.invoiceNo, "INV-404");
    EXPECT_EQ(f.said(), QStringList{});
}

// OK creates the invoice: the number of the month, the invoice registered
// with the texts in the plant's cases, and OK off until New.
TEST(InvoiceSession, OkCreatesOneInvoiceAndASecondOkCreatesNothing)
{
    InvoiceFixture f;
    f.enter("kw", "sr-2");
    f.s->fields.currency = "usd";
    f.s->fields.deviceType = "dev-w";
    f.s->setLineItem("10a");
    const int before = f.invoices();

    f.s->Ok();
    EXPECT_EQ(f.said(), QStringList{});
    const QString no = f.month() + "00001";
    EXPECT_EQ(f.s->fields.invoiceNo, no);
    EXPECT_FALSE(f.s->okEnabled);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(f.s->fields.invoiceDate, today);
    // The customer in one case to both procedures; the line item as typed.
    EXPECT_EQ(f.gateway->calls, (QList<QStringList>{{"generate", "KW", today, "USD", "CLERK"},
                                                     {"register", "KW", no, "DEV-W", "10a", "SR-2"}}));
    const db::RowSet row = f.invoiceRow(no);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.row(0), (QVector<QVariant>{no, today, "KW", "USD", "SR-2", "10a", "DEV-W", "CLERK"}));
    // The window keeps everything on show.
    EXPECT_EQ(f.s->fields.custName, "KW ELECTRONICS");
    EXPECT_EQ(f.s->lineItem(), "10a");

    // OK again: nothing is sent, nothing said.
    f.s->Ok();
    EXPECT_EQ(f.gateway->calls.size(), 2);
    EXPECT_EQ(f.invoices(), before + 1);
    EXPECT_EQ(f.said(), QStringList{});

    // New clears and enables OK; a scrap invoice takes the next number.
    f.s->New();
    EXPECT_TRUE(f.s->okEnabled);
    EXPECT_EQ(f.s->fields.invoiceNo, "");
    EXPECT_EQ(f.s->fields.custId, "");
    EXPECT_EQ(f.s->lineItem(), "");
    EXPECT_EQ(f.s->fields.invoiceDate, today);
    f.s->fields.custId = "KW";
    f.s->fields.sorDn = "scrap";
    f.s->Ok();
    EXPECT_EQ(f.s->fields.invoiceNo, f.month() + "00002");
    EXPECT_EQ(f.invoiceRow(f.month() + "00002").text(0, "ship_authorize"), "SCRAP");
}

// The program's database file moved away while the window was open: OK
// reads the database first for its line check, and says that nothing was
// saved; nothing reaches the plant. Once the file is back, OK creates the
// invoice.
TEST(InvoiceSession, OkOnADatabaseFileMovedAwaySaysThatNothingWasSaved)
{
    InvoiceFixture f;
    f.enter("KW", "SR-2");
    f.said();
    const QString file = QDir(f.t.folder()).filePath("vesk.sqlite");
    f.db().close();
    ASSERT_TRUE(QFile::rename(file, file + ".away"));
    guarded(f.ctx(), [&] { f.s->Ok(); });
    EXPECT_EQ(f.said(), QStringList{"The database file " + QDir::toNativeSeparators(file)
                                    + " does not exist, so nothing was saved.\n"
                                      "Ask support to put the database file back in its place, then try again."});
    EXPECT_TRUE(f.gateway->calls.isEmpty());
    EXPECT_TRUE(f.s->okEnabled);

    ASSERT_TRUE(QFile::rename(file + ".away", file));
    guarded(f.ctx(), [&] { f.s->Ok(); });
    EXPECT_EQ(f.said(), QStringList{});
    EXPECT_EQ(f.s->fields.invoiceNo, f.month() + "00001");
    EXPECT_FALSE(f.s->okEnabled);
}

// Another workstation registers the same line between the number and the
// registration: the plant refuses, its message shows under the window's
// caption, then the window's own; the generated number stays on show.
TEST(InvoiceSession, ARegistrationThePlantRefusesShowsItsMessageThenTheFailure)
{
    InvoiceFixture f;
    f.enter("KW", "SR-2");
    f.said();
    test::OtherWorkstation other(f.t, "other");
    f.gateway->between = [&] {
        InvoiceSession s(other.ctx());
        s.ClearInvoice();
        s.fields.custId = "KW";
        s.fields.sorDn = "SR-2";
        s.CustomerFill();
        s.Ok();
        EXPECT_FALSE(s.okEnabled) << other.messages().texts().join('|').toStdString();
    };
    f.s->Ok();

    const QString mine = f.month() + "00001";
    const QString theirs = f.month() + "00002";
    ASSERT_EQ(f.messages().shown.size(), 2);
    const auto& plant = f.messages().shown[0];
    EXPECT_EQ(plant.text, plant::texts::lineInvoiced.arg("SR-2", "10", "KW", theirs));
    EXPECT_EQ(plant.icon, Icon::Critical);
    EXPECT_EQ(plant.title, "Invoice");
    const auto& failure = f.messages().shown[1];
    EXPECT_EQ(failure.text, "Fail to create new transaction.");
    EXPECT_EQ(failure.icon, Icon::Critical);
    EXPECT_EQ(failure.title, "Create Transaction");
    EXPECT_EQ(f.s->fields.invoiceNo, mine);
    EXPECT_TRUE(f.s->okEnabled);
    // The generated number stays in the plant, unregistered.
    EXPECT_EQ(f.invoiceRow(mine).text(0, "ship_authorize"), "");
    EXPECT_EQ(f.invoiceRow(theirs).text(0, "ship_authorize"), "SR-2");
}

// On SQL Server the procedures are called through ODBC; a driver that
// refuses the call is a database error: its text, then the window's own,
// and the window goes on.
TEST(InvoiceSession, ADatabaseErrorInAProcedureIsShownThenTheFailure)
{
    InvoiceFixture f;
    QTemporaryDir dir;
    db::ConnectionConfig c;
    c.driver = db::Driver::Odbc;
    c.odbcConnectionString = "DRIVER=SQLite3;Database=" + dir.filePath("plant.sqlite");
    db::Database plantServer(c, db::makeSqlServerDialect({"ZQ", "MES", "dbo.", "F1", "F2"}));
    InvoiceSession s(f.ctx(), plant::makePlantGateway(plantServer));
    s.ClearInvoice();
    s.fields.custId = "KW";
    s.fields.sorDn = "SR-2";
    s.CustomerFill();
    s.Ok();

    ASSERT_EQ(f.messages().shown.size(), 2);
    EXPECT_TRUE(f.messages().shown[0].text.startsWith("The database refused the call of ZQ..spZQ_GENERATE_FGI_INVOICE_NO."))
        << f.messages().shown[0].text.toStdString();
    EXPECT_EQ(f.messages().shown[0].icon, Icon::Critical);
    EXPECT_EQ(f.messages().shown[1].text, texts::failToCreate);
    EXPECT_EQ(f.messages().shown[1].title, texts::createTransactionTitle);
    EXPECT_TRUE(s.okEnabled);
    EXPECT_EQ(s.fields.invoiceNo, "");
}

// What the plant's procedures may answer besides a number and a
// registration: the window tells each and goes on.
TEST(InvoiceSession, AnEmptyNumberAnEmptyRefusalAndAFailedRegistrationAreTold)
{
    struct Stub : plant::PlantGateway {
        QString number;
        std::function<Registration()> answer;
        int registrations = 0;
        QString GenerateInvoiceNo(const QString&, const QDate&, const QString&, const QString&) override { return number; }
        Registration UpdateInvoiceMaster(const QString&, const QString&, const QString&, const QString&, const QString&) override
        {
            ++registrations;
            return answer();
        }
    };
    using R = plant::PlantGateway::Registration;
    struct Case {
        const char* what;
        QString number;
        std::function<R()> answer;
        QStringList said;
        bool created;
    };
    const QList<Case> cases{
        {"no number", "", [] { return R{0, ""}; }, {texts::noInvoiceNo, texts::failToCreate}, false},
        {"a refusal without reason", "INV1", [] { return R{1, " "}; }, {texts::refusedWithoutReason, texts::failToCreate}, false},
        {"a failed registration", "INV1", []() -> R { throw DbError("The database refused the call of it."); },
         {"The database refused the call of it.", texts::failToCreate}, false},
        {"any other return value", "INV1", [] { return R{2, "noted"}; }, {}, true},
    };
    for (const Case& c : cases) {
        InvoiceFixture f;
        auto stub = std::make_unique<Stub>();
        stub->number = c.number;
        stub->answer = c.answer;
        Stub* plantStub = stub.get();
        InvoiceSession s(f.ctx(), std::move(stub));
        s.fields.custId = "KW";
        s.fields.sorDn = "SCRAP";
        s.Ok();
        EXPECT_EQ(f.said(), c.said) << c.what;
        EXPECT_EQ(s.okEnabled, !c.created) << c.what;
        EXPECT_EQ(s.fields.invoiceNo, c.number) << c.what; // the number stays whatever happened
        EXPECT_EQ(plantStub->registrations, c.number.isEmpty() ? 0 : 1) << c.what;
    }
}

// Workstations creating invoices at the same moment: each number once, each
// invoice registered.
TEST(InvoiceSession, InvoicesCreatedAtOnceTakeNumbersOfTheirOwn)
{
    InvoiceFixture f;
    const QStringList lines{"1", "2", "3", "4"};
    f.db().close();
    QStringList numbers(lines.size());
    std::latch ready(lines.size());
    std::vector<std::thread> clerks;
    for (int i = 0; i < lines.size(); ++i) {
        clerks.emplace_back([&, i] {
            test::OtherWorkstation ws(f.t, QStringLiteral("clerk%1").arg(i));
            InvoiceSession s(ws.ctx());
            s.ClearInvoice();
            s.fields.custId = "KW";
            s.fields.sorDn = "SR-2";
            s.setLineItem(lines[i]);
            ready.arrive_and_wait();
            s.Ok();
            numbers[i] = s.okEnabled ? ws.messages().texts().join('|') : s.fields.invoiceNo;
        });
    }
    for (std::thread& t : clerks)
        t.join();
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({f.month() + "00001", f.month() + "00002", f.month() + "00003", f.month() + "00004"}));
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM " + f.zq("tZQ_FGI_MASTER") + " WHERE ship_authorize = 'SR-2'"), 4);
}

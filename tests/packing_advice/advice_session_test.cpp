/*
 * Exercises the packing advice session against a seeded test database, checking its results and
 * the messages it raises. Each test builds a SessionFixture, gets a session from session() or
 * loaded(), sets its public fields and calls its methods. It then checks those fields, the
 * messages recorded by f.t.messages() and the rows PackingAdviceStore reads back. The covered
 * rules are ship id validation, header filling, box proposals, the running balance, carton lists
 * and the refusals of Save. Save is refused when the quantities mismatch, when QA2 has begun, and
 * when another workstation has saved meanwhile.
 */
#include "pa_fixture.h"

#include "packing_advice/packing_advice_store.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;
using widgets::Buttons;
using widgets::Icon;

namespace {

// The ship request id that every row seeded by SessionFixture refers to.
const QString S = QStringLiteral("SR26120000000201");

// A ship request of 300 pieces in lots A (200) and B (100), with an invoice
// and two cartons of its customer.
struct SessionFixture : PaFixture {
    // The lots add up to the request's 300 pieces, so a freshly loaded ship starts with a balance
    // of 300. Carton KY-S belongs to another customer and must stay out of KX's carton lists.
    SessionFixture()
    {
        Request r;
        r.shipNo = S;
        r.qty = 300;
        r.unitPrice = 1.006;
        request(r);
        requestLot(S, "LOT-A", 200, "FG-1", "MYS");
        requestLot(S, "LOT-B", 100, "FG-2", "MYS");
        invoice("INV-201", S);
        cooReference("MYS", "MY");
        inventory("LOT-A", "FG-1", "MY");
        inventory("LOT-B", "FG-2", "MY");
        carton("KX-S", "B12", "KX", "40.5", "30", "20");
        carton("KX-L", "B24", "KX", "60", "40", "30");
        carton("KY-S", "C05", "KY", "45", "35", "25");
    }

    // Builds a grid line in a given box. The fields between box and lot are fixed, and every line
    // carries part FG-1 whatever its lot.
    static AdviceLine line(int box, const QString& lot, int qty, const QString& coo = "MY")
    {
        return {QString::number(box), "1", "1", "", lot, QString::number(qty), "FG-1", coo};
    }

    // Writes an advice straight through the store, bypassing any session. It passes the state
    // SavedState reports just before the write, so the save is made against the advice as it
    // stands. Carton slot 1 is filled so loading tests can check it comes back.
    void saveLines(const QList<AdviceLine>& lines)
    {
        AdviceRecord r;
        r.shipNo = S;
        r.totalOrderQty = 300;
        r.cartons[1] = {"B24 - 60 X 40 X 30", "3", "12.00"};
        r.userId = "clerk";
        PackingAdviceStore store(db());
        store.SavePackingAdvice(r, lines, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), store.SavedState(S));
    }
};

} // namespace

// An unknown id fails validation and blanks the id, header and balance, but leaves the lines and
// customer of the previous load.
TEST(AdviceSession, AShipIdTheRequestDoesNotKnowIsRefusedAndEmptied)
{
    SessionFixture f;
    auto s = f.loaded(S);
    s->lines = {SessionFixture::line(1, "LOT-A", 10)};
    // Drops whatever loading produced, so exactly one message is counted below.
    f.t.messages().clear();

    s->shipId = "SR-UNKNOWN";
    EXPECT_FALSE(s->ValidateShipId());
    ASSERT_EQ(f.t.messages().shown.size(), 1);
    EXPECT_EQ(f.t.messages().last(), "Invalid Ship Id! Please try again.");
    EXPECT_EQ(f.t.messages().shown[0].icon, Icon::None);
    EXPECT_EQ(f.t.messages().shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(f.t.messages().shown[0].title, "");
    EXPECT_EQ(s->shipId, "");
    EXPECT_EQ(s->header.value("SHIPTO_CUST"), "");
    EXPECT_EQ(s->balance, "");
    // The grid and the customer are not part of the clearing.
    EXPECT_EQ(s->lines.size(), 1);
    EXPECT_EQ(s->custId, "KX");

    // An empty ship id does nothing more.
    f.t.messages().clear();
    s->shipId = "";
    EXPECT_TRUE(s->ValidateShipId());
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
}

// An unloaded session still shows its label placeholders. Validation replaces them and reads the
// cartons and lines from the saved advice. The balance is 300 ordered minus 120 + 80 saved, which
// is 100. TOTAL_AMT is 300 × 1.01, because the price is rounded to 2 places first.
TEST(AdviceSession, AShipIdFillsTheHeaderFromTheRequestAndTheSavedAdvice)
{
    SessionFixture f;
    f.saveLines({SessionFixture::line(1, "LOT-A", 120), SessionFixture::line(2, "LOT-A", 80)});
    auto s = f.session();
    EXPECT_EQ(s->custId, "lblCustId");
    EXPECT_EQ(s->ldNote3, "lblLD_NOTE3");
    s->shipId = S;
    ASSERT_TRUE(s->ValidateShipId());
    const QHash<QString, QString> expected{
        {"SHIPTO_CUST", "SHIP TO KX"}, {"ETD", "20-Dec-2026"}, {"INVOICE_NO", "INV-201"}, {"CURRENCY_CODE", "USD"},
        {"SALES_ORDER", "SO-1"},       {"LINE_ITEM", "10"},    {"CUST_PART_NO", "PART-1"}, {"CUST_PO_NO", "PO-1"},
        {"COUNTRY_OF_SHIPMENT", "SG"}, {"DEVICE_TYPE", "DEV-1"}, {"QTY", "300"},          {"UNIT_PRICE", "1.006"},
        {"TOTAL_AMT", "303"},          {"HTS_CODE", "8542.39"}, {"ECCN", "EAR99"},        {"LICENSE_NO", "NLR"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(s->header.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(s->shipDate, QDate(2026, 12, 20));
    EXPECT_EQ(s->custId, "KX");
    EXPECT_EQ(s->ldNote3, "");
    EXPECT_EQ(s->cartons[1], (CartonSlot{"B24 - 60 X 40 X 30", "3", "12.00"}));
    EXPECT_EQ(s->cartons[0], CartonSlot{});
    ASSERT_EQ(s->lines.size(), 2);
    EXPECT_EQ(s->balance, "100");
    EXPECT_TRUE(s->saveEnabled);
}

// The price is rounded to the given places before multiplying, and trailing zeros are dropped:
// 1.006 at 2 places is 1.01, giving 10.1 for 10 pieces. At 3 places it gives 10.06. 1.005 still
// rounds up to 1.01 at 2 places, and 0.125 to 0.13, so 3000 pieces give 390. A null quantity or
// price gives an empty text.
TEST(AdviceSession, TheTotalAmountRoundsThePriceToTheEditionsPlaces)
{
    EXPECT_EQ(totalAmount(10, 1.006, 2), "10.1");
    EXPECT_EQ(totalAmount(10, 1.006, 3), "10.06");
    EXPECT_EQ(totalAmount(3, 1.005, 2), "3.03");
    EXPECT_EQ(totalAmount(3000, 0.125, 2), "390");
    EXPECT_EQ(totalAmount(QVariant(), 1.0, 2), "");
    EXPECT_EQ(totalAmount(5, QVariant(), 2), "");
}

// With an order of 0 and no lines, the lines add up to the order, so Save goes through. The
// missing ETD leaves the header blank, the date invalid and PA_SHIP_DATE NULL in the stored
// master.
TEST(AdviceSession, ARequestWithoutEtdShowsNoDateAndSavesNone)
{
    SessionFixture f;
    PaFixture::Request r;
    r.shipNo = "SR-NO-ETD";
    r.etd = QVariant();
    r.qty = 0;
    f.request(r);
    auto s = f.loaded("SR-NO-ETD");
    EXPECT_EQ(s->header.value("ETD"), "");
    EXPECT_FALSE(s->shipDate.isValid());
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_TRUE(PackingAdviceStore(f.db()).LoadPackingAdviceMaster("SR-NO-ETD").isNull(0, "PA_SHIP_DATE"));
}

// qa2Scan records that QA2 began on the ship, and loading then disables Save. The balance is still
// computed: 300 − 200 − 100 = 0.
TEST(AdviceSession, OnceQA2HasBegunTheShipLoadsWithSaveDisabled)
{
    SessionFixture f;
    f.saveLines({SessionFixture::line(1, "LOT-A", 200), SessionFixture::line(2, "LOT-B", 100)});
    f.qa2Scan(S);
    auto s = f.loaded(S);
    EXPECT_FALSE(s->saveEnabled);
    EXPECT_EQ(s->balance, "0");
}

// proposeNewOuterBox gives the highest box in the grid plus one, or 1 on an empty grid, and makes
// the last line current. proposeInnerOuterBox gives the current line's box only when the grid
// holds more than one line. Otherwise, or with no current line, it gives 1.
TEST(AdviceSession, NewOuterBoxProposesOnePastTheHighestBoxAndNewInnerCartonsTheCurrentLinesBox)
{
    SessionFixture f;
    auto s = f.loaded(S);
    EXPECT_EQ(s->proposeNewOuterBox(), 1);
    EXPECT_EQ(s->proposeInnerOuterBox(), 1);

    s->lines = {SessionFixture::line(3, "LOT-A", 10)};
    s->currentLine = 0;
    EXPECT_EQ(s->proposeInnerOuterBox(), 1); // one line: 1, whatever its box

    s->lines = {SessionFixture::line(1, "LOT-A", 10), SessionFixture::line(3, "LOT-A", 10), SessionFixture::line(2, "LOT-B", 10)};
    s->currentLine = 1;
    EXPECT_EQ(s->proposeInnerOuterBox(), 3);
    s->currentLine = -1; // just reloaded, nothing picked
    EXPECT_EQ(s->proposeInnerOuterBox(), 1);
    // The last line holds box 2, but box 3 is in use: 4.
    EXPECT_EQ(s->proposeNewOuterBox(), 4);
    EXPECT_EQ(s->currentLine, 2);
}

// RemoveLine needs both a current line and a non-empty balance. It adds the removed line's pieces
// back to the balance and makes the previous line current, or -1 once the grid is empty.
TEST(AdviceSession, RemoveGivesTheCurrentLinesPiecesBackToTheBalance)
{
    SessionFixture f;
    f.saveLines({SessionFixture::line(1, "LOT-A", 200), SessionFixture::line(2, "LOT-B", 75), SessionFixture::line(2, "LOT-B", 25)});
    auto s = f.loaded(S);
    EXPECT_EQ(s->balance, "0");

    EXPECT_FALSE(s->RemoveLine()); // no current line
    EXPECT_EQ(s->lines.size(), 3);

    s->currentLine = 2;
    EXPECT_TRUE(s->RemoveLine());
    EXPECT_EQ(s->balance, "25");
    EXPECT_EQ(s->lines.size(), 2);
    EXPECT_EQ(s->currentLine, 1);

    // An empty balance leaves everything as it is.
    s->balance.clear();
    EXPECT_FALSE(s->RemoveLine());
    EXPECT_EQ(s->lines.size(), 2);

    // The only line goes as well.
    s->balance = "25";
    s->lines = {SessionFixture::line(1, "LOT-A", 40)};
    s->currentLine = 0;
    EXPECT_TRUE(s->RemoveLine());
    EXPECT_TRUE(s->lines.isEmpty());
    // 25 already open plus the 40 pieces of the removed line.
    EXPECT_EQ(s->balance, "65");
    EXPECT_EQ(s->currentLine, -1);
}

// Save returns Nothing without a loaded ship, and Refused with a titled message while the balance
// is not zero; a refusal writes nothing. A successful save asks whether to print, calls
// printPackingAdvice with the ship id only on Yes, then empties the window except for the
// customer.
TEST(AdviceSession, SaveWaitsForTheLinesToAddUpToTheOrder)
{
    SessionFixture f;
    QStringList printed;
    auto s = f.session();
    s->printPackingAdvice = [&](const QString& ship) { printed << ship; };

    // No ship request loaded: nothing happens, nothing is said.
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Nothing);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());

    s->shipId = S;
    ASSERT_TRUE(s->ValidateShipId());
    // The helper returns the field that gets focus after the entry; From means the line was taken.
    EXPECT_TRUE(test::PaFixture::addLine(*s, 1, "LOT-A", "200") == InnerCartonEntry::Focus::From);
    EXPECT_EQ(s->balance, "100");
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Refused);
    ASSERT_EQ(f.t.messages().shown.size(), 1);
    EXPECT_EQ(f.t.messages().last(), "LOT QUANTITY NOT MATCH! PLEASE TRY AGAIN!");
    EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
    EXPECT_EQ(f.t.messages().shown[0].title, "QEL VESK - PACKING ADVICE");
    EXPECT_FALSE(PackingAdviceStore(f.db()).IsPackingAdviceSaved(S));
    EXPECT_EQ(s->shipId, S); // the window keeps everything

    f.t.messages().clear();
    EXPECT_TRUE(test::PaFixture::addLine(*s, 2, "LOT-B", "100") == InnerCartonEntry::Focus::From);
    EXPECT_EQ(s->balance, "0");
    s->cartons[0] = {"B12 - 40.5 X 30 X 20", "2", "4.05"};
    // Queues the answer to the print question Save will ask.
    f.t.messages().answers = {widgets::Answer::Yes};
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(f.t.messages().texts(), QStringList{"Do you want to print the Packing Advice?"});
    EXPECT_EQ(f.t.messages().shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(f.t.messages().shown[0].icon, Icon::None);
    EXPECT_EQ(printed, QStringList{S});
    // Back to empty; the customer stays.
    EXPECT_EQ(s->shipId, "");
    EXPECT_EQ(s->header.value("QTY"), "");
    EXPECT_TRUE(s->lines.isEmpty());
    EXPECT_EQ(s->cartons[0], CartonSlot{});
    EXPECT_EQ(s->custId, "KX");

    db::RowSet m = PackingAdviceStore(f.db()).LoadPackingAdviceMaster(S);
    ASSERT_EQ(m.size(), 1);
    // Header values go to PA_ columns, and carton slot 0 goes to DIMENSION_1, BOX_1 and VW_1.
    // USER_ID comes from the fixture's clerk.
    const QHash<QString, QString> expected{{"INVOICE_NO", "INV-201"}, {"PA_SHIP_TO", "SHIP TO KX"}, {"PA_SHIP_DATE", "2026-12-20"},
                                           {"PA_CURRENCY", "USD"},    {"PA_SO_NO", "SO-1"},         {"PA_LINE", "10"},
                                           {"PA_DEVICE_TYPE", "DEV-1"}, {"PA_TOTAL_ORDER_QTY", "300"}, {"PA_HTS_CODE", "8542.39"},
                                           {"PA_ECCN", "EAR99"},      {"PA_LICEN_NO", "NLR"},       {"DIMENSION_1", "B12 - 40.5 X 30 X 20"},
                                           {"BOX_1", "2"},            {"VW_1", "4.05"},             {"USER_ID", "clerk"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(m.text(0, it.key()), it.value()) << it.key().toStdString();

    // Answering No prints nothing.
    f.t.messages().clear();
    // Validating again reloads the just saved advice, whose lines give a balance of 0, so a second
    // save is allowed.
    s->shipId = S;
    ASSERT_TRUE(s->ValidateShipId());
    EXPECT_EQ(s->balance, "0");
    f.t.messages().answers = {widgets::Answer::No};
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(printed.size(), 1);
}

// QA2 starting after the window loaded is still caught at save time. The save is refused with
// qa2Started, Save is switched off, and the grid stays as typed.
TEST(AdviceSession, ASaveAfterQA2BeganMeanwhileIsRefusedAndWritesNothing)
{
    SessionFixture f;
    auto s = f.loaded(S);
    ASSERT_TRUE(s->saveEnabled);
    test::PaFixture::addLine(*s, 1, "LOT-A", "200");
    test::PaFixture::addLine(*s, 1, "LOT-B", "100");
    f.qa2Scan(S); // another workstation
    f.t.messages().clear();
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Refused);
    EXPECT_EQ(f.t.messages().texts(), QStringList{texts::qa2Started});
    EXPECT_FALSE(s->saveEnabled);
    EXPECT_EQ(s->lines.size(), 2);
    EXPECT_FALSE(PackingAdviceStore(f.db()).IsPackingAdviceSaved(S));
}

// dimensionItems stays as it was until FillDimensionLists runs. That call lists only the loaded
// customer's cartons, as name - L X W X H, and leaves text already typed into a slot alone.
TEST(AdviceSession, TheCartonListsHoldTheLoadedCustomersCartonsFromTheNextFill)
{
    SessionFixture f;
    auto s = f.session();
    EXPECT_TRUE(s->dimensionItems.isEmpty()); // customer "lblCustId": none
    s->shipId = S;
    ASSERT_TRUE(s->ValidateShipId());
    EXPECT_TRUE(s->dimensionItems.isEmpty()); // the next activation fills them
    s->cartons[2].dimension = "typed";
    s->FillDimensionLists();
    EXPECT_EQ(s->dimensionItems, (QStringList{"B12 - 40.5 X 30 X 20", "B24 - 60 X 40 X 30"}));
    EXPECT_EQ(s->cartons[2].dimension, "typed");
}

// Choosing an item looks its carton up by name and shows its VW. A carton with no CONVERSION, or
// an item without a name, shows an empty VW.
TEST(AdviceSession, ChoosingACartonShowsItsVWAndClearingTheTextBlanksIt)
{
    SessionFixture f;
    f.carton("KX-X", "NOVW", "KX", "10", "10", "10");
    // Nulls the conversion directly so NOVW has no VW to show.
    f.db().exec("UPDATE tQA2_DIMENSION_MASTER SET CONVERSION = NULL WHERE NAME = 'NOVW'");
    auto s = f.loaded(S);
    s->dimensionChosen(0, "B12 - 40.5 X 30 X 20");
    EXPECT_EQ(s->cartons[0].vw, "4.05");
    s->dimensionChosen(1, "B24 - 60 X 40 X 30");
    EXPECT_EQ(s->cartons[1].vw, "12.00");
    s->dimensionChosen(2, "NOVW - 10 X 10 X 10");
    EXPECT_EQ(s->cartons[2].vw, "");
    s->dimensionChosen(3, "no dash here");
    EXPECT_EQ(s->cartons[3].vw, "");

    // Typing looks nothing up; an empty text blanks the VW.
    s->dimensionTextChanged(0, "B24 - 60 X 40 X 30");
    EXPECT_EQ(s->cartons[0].vw, "4.05");
    s->dimensionTextChanged(0, "");
    EXPECT_EQ(s->cartons[0].vw, "");
    EXPECT_EQ(s->cartons[1].vw, "12.00");
}

// Pins the names GetDimensionName returns: surrounding spaces are trimmed, and an item without a
// dash, a leading dash or an empty item gives an empty name.
TEST(AdviceSession, TheCartonNameIsTheTextBeforeTheFirstDash)
{
    const struct {
        const char* item;
        const char* name;
    } cases[] = {{"A - 40 X 30 X 20", "A"},      {"B12 - 40.5 X 30 X 20", "B12"}, {"  B12  - 1 X 2 X 3", "B12"},
                 {"XR-AY - 1 X 2 X 3", "X"},     {"no dash", ""},                 {"-A - 1 X 2 X 3", ""},
                 {"A- 1 X 2 X 3", ""},           {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(AdviceSession::GetDimensionName(c.item), c.name) << c.item;
}

// Validating the same ship again throws away unsaved lines and reloads the saved advice: one line
// of 200, a balance of 100.
TEST(AdviceSession, ValidatingTheShipAgainGoesBackToItsSavedState)
{
    SessionFixture f;
    f.saveLines({SessionFixture::line(1, "LOT-A", 200)});
    auto s = f.loaded(S);
    test::PaFixture::addLine(*s, 2, "LOT-B", "50");
    EXPECT_EQ(s->lines.size(), 2);
    EXPECT_EQ(s->balance, "50");
    ASSERT_TRUE(s->ValidateShipId());
    EXPECT_EQ(s->lines.size(), 1);
    EXPECT_EQ(s->balance, "100");
}

// The totals count only lines while the asked ship is the one in the window. S gives 10 + 5 + 7 +
// 1 = 23, and any other ship gives 0. For LOT-A only 10 + 5 count, since lot-a is a different lot.
TEST(AdviceSession, TheLineTotalsCountOnlyTheShipInTheWindow)
{
    SessionFixture f;
    auto s = f.loaded(S);
    s->lines = {SessionFixture::line(1, "LOT-A", 10), SessionFixture::line(2, "LOT-A", 5), SessionFixture::line(2, "lot-a", 7),
                SessionFixture::line(2, "LOT-B", 1)};
    EXPECT_EQ(s->GetTotalQtyByShipId(S), 23);
    EXPECT_EQ(s->GetTotalQtyByShipId("SR-OTHER"), 0);
    EXPECT_EQ(s->GetTotalQtyByShipIdLotNo(S, "LOT-A"), 15); // lots compare case-sensitively
    EXPECT_EQ(s->GetTotalQtyByShipIdLotNo("SR-OTHER", "LOT-A"), 0);
}

// Two clerks on two workstations edit one advice: a save relies on the
// advice being as it was when its window loaded it.
TEST(AdviceSession, ASaveOverAnotherWorkstationsSaveIsRefusedAndWritesNothing)
{
    SessionFixture f;
    // A second user with their own context and message log, working on the same database.
    test::OtherWorkstation other(f.t, "clerk2");
    auto mine = f.loaded(S);
    PaFixture::addLine(*mine, 1, "LOT-A", "200");
    PaFixture::addLine(*mine, 2, "LOT-B", "100");

    auto theirs = std::make_unique<AdviceSession>(other.ctx(), AdviceKind::ShipRequest);
    theirs->Load();
    theirs->shipId = S;
    ASSERT_TRUE(theirs->ValidateShipId());
    PaFixture::addLine(*theirs, 1, "LOT-A", "100");
    PaFixture::addLine(*theirs, 2, "LOT-A", "100");
    PaFixture::addLine(*theirs, 3, "LOT-B", "100");
    // Their save lands first and replaces the advice with three lines.
    ASSERT_EQ(theirs->Save(), AdviceSession::SaveStep::Saved);

    f.t.messages().clear();
    // Mine was loaded before their save, so it is refused with savedElsewhere. Their three detail
    // rows and USER_ID stay, and mine keeps its two lines and ship id.
    EXPECT_EQ(mine->Save(), AdviceSession::SaveStep::Refused);
    ASSERT_EQ(f.t.messages().texts(), QStringList{texts::savedElsewhere});
    EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
    EXPECT_EQ(f.t.messages().shown[0].title, texts::title);
    // Their advice stands; this window keeps its lines.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = ?", {S}), 3);
    EXPECT_EQ(PackingAdviceStore(f.db()).LoadPackingAdviceMaster(S).text(0, "USER_ID"), "clerk2");
    EXPECT_EQ(mine->lines.size(), 2);
    EXPECT_EQ(mine->shipId, S);

    // Loaded again, the advice saves; their window, loaded before that save,
    // is refused in turn.
    theirs->shipId = S;
    ASSERT_TRUE(theirs->ValidateShipId());
    mine->shipId = S;
    ASSERT_TRUE(mine->ValidateShipId());
    EXPECT_EQ(mine->lines.size(), 3);
    EXPECT_EQ(mine->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(theirs->Save(), AdviceSession::SaveStep::Refused);
    EXPECT_EQ(other.messages().last(), texts::savedElsewhere);
    EXPECT_EQ(PackingAdviceStore(f.db()).LoadPackingAdviceMaster(S).text(0, "USER_ID"), "clerk");
}

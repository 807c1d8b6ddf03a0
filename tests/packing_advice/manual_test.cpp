/*
 * Exercises the manual kind of advice session, where the ship number is typed freely and the
 * header, total order quantity and lines are entered by hand instead of coming from a ship
 * request. ManualFixture writes cartons and one inventory row, then opens manual sessions. Its
 * addLine drives InnerCartonEntry as the dialog does: Open, then from, to and lot, then QtyEntered
 * to look up the location, then qty and NextInnerCtns. Saves are checked by reading back through
 * PackingAdviceStore or by SQL counts, and message answers are queued on the fixture before any
 * question is asked.
 */
#include "pa_fixture.h"

#include "packing_advice/packing_advice_store.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::packing_advice;
using test::PaFixture;
using Focus = InnerCartonEntry::Focus;
using widgets::Icon;

namespace {

// Cartons of two customers and one finished-goods lot; no ship request is
// needed by the manual window.
struct ManualFixture : PaFixture {
    // A carton's code and three sizes make a dimension entry such as "B12 - 40.5 X 30 X 20". The
    // manual session lists the cartons of both customers.
    ManualFixture()
    {
        carton("KX-S", "B12", "KX", "40.5", "30", "20");
        carton("KY-S", "C05", "KY", "45", "35", "25");
        inventory("LOT-A", "SHELF-A", "MY");
    }

    // ValidateShipId must accept the number before lines are added; for a number saved before, it
    // loads that advice into the session.
    std::unique_ptr<AdviceSession> manual(const QString& ship)
    {
        auto s = session(AdviceKind::Manual);
        s->shipId = ship;
        EXPECT_TRUE(s->ValidateShipId());
        return s;
    }

    // One line of the manual dialog, typed.
    static Focus addLine(AdviceSession& s, int box, const QString& lot, const QString& qty, const QString& from = "1",
                         const QString& to = "1")
    {
        // QtyEntered runs after the lot is set and before qty is filled, because that call looks
        // up the location; a lot changed later keeps the earlier location.
        InnerCartonEntry e(s, box);
        e.Open();
        e.from = from;
        e.to = to;
        e.lot = lot;
        e.QtyEntered();
        e.qty = qty;
        return e.NextInnerCtns();
    }

    // setTotalOrderQty also sets the balance, so after this the balance reads 300 until lines are
    // added.
    void typeHeader(AdviceSession& s)
    {
        s.header["PA_SHIP_TO"] = "MANUAL CUSTOMER - PARIS";
        s.header["PA_CURRENCY"] = "EUR";
        s.header["INVOICE_NO"] = "INV-M1";
        s.header["PA_SO_NO"] = "SO-M1";
        s.header["PA_LINE"] = "30";
        s.header["PA_DEVICE_TYPE"] = "DEV-M";
        s.header["PA_HTS_CODE"] = "8541";
        s.header["PA_ECCN"] = "3A991";
        s.header["PA_LICEN_NO"] = "L-9";
        s.setTotalOrderQty("300");
        s.shipDate = QDate(2026, 12, 24);
    }
};

} // namespace

// A new manual session starts on the current date with every carton listed. Validating an unsaved
// number empties the typed header, balance and lines, keeps the chosen date and leaves saving
// enabled.
TEST(ManualAdvice, ANewShipNumberStartsAnEmptyAdviceWithoutAMessage)
{
    ManualFixture f;
    auto s = f.session(AdviceKind::Manual);
    EXPECT_EQ(s->shipDate, QDate::currentDate());
    // Every carton, from the start.
    EXPECT_EQ(s->dimensionItems, (QStringList{"B12 - 40.5 X 30 X 20", "C05 - 45 X 35 X 25"}));
    s->shipDate = QDate(2026, 1, 2);
    s->header["PA_SHIP_TO"] = "typed before";
    s->shipId = "MAN-001";
    EXPECT_TRUE(s->ValidateShipId());
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    EXPECT_EQ(s->shipId, "MAN-001");
    EXPECT_EQ(s->header.value("PA_SHIP_TO"), "");
    EXPECT_EQ(s->balance, "");
    EXPECT_TRUE(s->lines.isEmpty());
    EXPECT_EQ(s->shipDate, QDate(2026, 1, 2)); // the picker keeps its date
    EXPECT_TRUE(s->saveEnabled);

    // An empty ship number is a ship number too.
    s->shipId = "";
    EXPECT_TRUE(s->ValidateShipId());
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
}

// Lines of 200 and 100 bring the balance from 300 to 0. The saved master row holds the typed
// header, date and carton slot, and Save passes the ship number to printPackingAdvice.
TEST(ManualAdvice, TheTypedHeaderAndLinesAreSavedAndComeBack)
{
    ManualFixture f;
    QStringList printed;
    auto s = f.manual("MAN-002");
    s->printPackingAdvice = [&](const QString& ship) { printed << ship; };
    f.typeHeader(*s);
    EXPECT_EQ(s->balance, "300");
    s->dimensionChosen(0, "C05 - 45 X 35 X 25");
    // Changing box and choosing a dimension are both saved as BOX_1 and DIMENSION_1; VW_1 is
    // derived from the chosen carton.
    s->cartons[0].box = "3";
    EXPECT_EQ(ManualFixture::addLine(*s, 1, "LOT-A", "200", "2.5", "4"), Focus::From);
    EXPECT_EQ(ManualFixture::addLine(*s, 2, "LOT-X", "100"), Focus::From);
    EXPECT_EQ(s->balance, "0");
    ASSERT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(printed, QStringList{"MAN-002"});

    db::RowSet m = PackingAdviceStore(f.db()).LoadPackingAdviceMaster("MAN-002");
    ASSERT_EQ(m.size(), 1);
    const QHash<QString, QString> expected{{"PA_SHIP_TO", "MANUAL CUSTOMER - PARIS"}, {"PA_CURRENCY", "EUR"},
                                           {"INVOICE_NO", "INV-M1"},  {"PA_SO_NO", "SO-M1"},   {"PA_LINE", "30"},
                                           {"PA_DEVICE_TYPE", "DEV-M"}, {"PA_TOTAL_ORDER_QTY", "300"},
                                           {"PA_HTS_CODE", "8541"},   {"PA_ECCN", "3A991"},   {"PA_LICEN_NO", "L-9"},
                                           {"PA_SHIP_DATE", "2026-12-24"}, {"DIMENSION_1", "C05 - 45 X 35 X 25"},
                                           {"BOX_1", "3"},            {"VW_1", "6.56"},       {"USER_ID", "clerk"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(m.text(0, it.key()), it.value()) << it.key().toStdString();
    // Manual lines carry no COO, so both details rows hold Null there.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = 'MAN-002' AND COO IS NULL"), 2);

    // Loaded again: the typed header, the date, the lines and a balance of 0.
    s->shipDate = QDate(2000, 1, 1);
    s->shipId = "MAN-002";
    ASSERT_TRUE(s->ValidateShipId());
    for (const char* c : {"PA_SHIP_TO", "PA_CURRENCY", "INVOICE_NO", "PA_SO_NO", "PA_LINE", "PA_DEVICE_TYPE",
                          "PA_TOTAL_ORDER_QTY", "PA_HTS_CODE", "PA_ECCN", "PA_LICEN_NO"})
        EXPECT_EQ(s->header.value(c), expected.value(c)) << c;
    EXPECT_EQ(s->shipDate, QDate(2026, 12, 24));
    EXPECT_EQ(s->cartons[0], (CartonSlot{"C05 - 45 X 35 X 25", "3", "6.56"}));
    ASSERT_EQ(s->lines.size(), 2);
    // The manual kind keeps from as typed, where the ship request kind rounds it.
    EXPECT_EQ(s->lines[0].fromInner, "2.5"); // as typed
    EXPECT_EQ(s->lines[0].location, "SHELF-A");
    // LOT-X has no inventory row, so its location reads UNKNOWN.
    EXPECT_EQ(s->lines[1].location, "UNKNOWN");
    EXPECT_EQ(s->balance, "0");
}

// An advice saved with COOs through the store loads into the manual text boxes. The balance is the
// total minus the lines: 30 - 20 - 10 = 0.
TEST(ManualAdvice, AnAdviceSavedByShipRequestLoadsIntoTheTextBoxesAndKeepsItsCountriesOfOrigin)
{
    ManualFixture f;
    AdviceRecord r;
    r.shipNo = "SR-FROM-ZQ";
    r.shipTo = "SHIP TO ZQ";
    r.invoiceNo = "INV-ZQ";
    r.totalOrderQty = 30;
    r.userId = "clerk";
    PackingAdviceStore(f.db()).SavePackingAdvice(
        r, {{"1", "1", "1", "", "LOT-A", "20", "SHELF-A", "MY"}, {"2", "1", "1", "", "LOT-B", "10", "SHELF-B", "PH"}},
        QDateTime::currentDateTime(), {});

    auto s = f.manual("SR-FROM-ZQ");
    EXPECT_EQ(s->header.value("PA_SHIP_TO"), "SHIP TO ZQ");
    EXPECT_EQ(s->header.value("INVOICE_NO"), "INV-ZQ");
    EXPECT_EQ(s->header.value("PA_TOTAL_ORDER_QTY"), "30");
    EXPECT_EQ(s->balance, "0");
    ASSERT_EQ(s->lines.size(), 2);

    // A changed line and a new one; the saved lines keep their COO, the new
    // one has none.
    s->currentLine = 1;
    ASSERT_TRUE(s->RemoveLine());
    EXPECT_EQ(s->balance, "10");
    EXPECT_EQ(ManualFixture::addLine(*s, 2, "LOT-C", "10"), Focus::From);
    // No is queued as the answer to the print question that Save asks.
    f.t.messages().answers = {widgets::Answer::No};
    ASSERT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    const QList<AdviceLine> saved = PackingAdviceStore(f.db()).LoadPackingAdviceDetails("SR-FROM-ZQ");
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].cooText(), "MY");
    // The kept line keeps MY, while the line typed here is saved with a Null COO.
    EXPECT_TRUE(saved[1].coo.isNull());
    EXPECT_EQ(saved[1].lotNo, "LOT-C");
}

// Setting the total resets the balance to the total and ignores the lines already there. Later
// lines are taken off it, so 500 - 600 = -100. With an empty total the balance stays empty and
// Save returns Nothing.
TEST(ManualAdvice, TheBalanceFollowsTheTypedTotalWithoutTheLines)
{
    ManualFixture f;
    auto s = f.manual("MAN-003");
    s->setTotalOrderQty("200");
    ASSERT_EQ(ManualFixture::addLine(*s, 1, "LOT-A", "200"), Focus::From);
    EXPECT_EQ(s->balance, "0");
    s->setTotalOrderQty("500");
    EXPECT_EQ(s->balance, "500");
    // Lines may go past the order: the balance turns negative.
    ASSERT_EQ(ManualFixture::addLine(*s, 1, "LOT-A", "600"), Focus::From);
    EXPECT_EQ(s->balance, "-100");
    // Without a total there is no balance to lower.
    s->setTotalOrderQty("");
    ASSERT_EQ(ManualFixture::addLine(*s, 2, "LOT-A", "5"), Focus::From);
    EXPECT_EQ(s->balance, "");
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Nothing);
}

TEST(ManualAdvice, TheTotalOrderQtyMustBeAWholeNumberOfAtLeastOne)
{
    // A rejected text shows totalOrderQtyNotPositive. "12A" is replaced by 0, while any other text
    // stays as typed, and the balance always mirrors the total text. Blanks around a number and an
    // empty field are accepted.
    const struct {
        const char* typed;
        bool accepted;
        const char* after;
    } cases[] = {{"500", true, "500"},   {" 500 ", true, " 500 "}, {"", true, ""},        {"12A", false, "0"},
                 {"0", false, "0"},      {"-5", false, "-5"},      {"12.5", false, "12.5"}, {"1e3", false, "1e3"}};
    // One session serves every case; clearing the messages keeps each case's check to its own
    // call.
    ManualFixture f;
    auto s = f.manual("MAN-004");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.t.messages().clear();
        s->setTotalOrderQty(c.typed);
        EXPECT_EQ(s->TotalOrderQtyLeft(), c.accepted);
        EXPECT_EQ(s->totalOrderQty(), c.after);
        EXPECT_EQ(s->balance, c.after);
        if (c.accepted) {
            EXPECT_TRUE(f.t.messages().shown.isEmpty());
        } else {
            EXPECT_EQ(f.t.messages().texts(), QStringList{texts::totalOrderQtyNotPositive});
            EXPECT_EQ(f.t.messages().shown[0].icon, Icon::Information);
        }
    }
}

TEST(ManualAdvice, TheManualDialogChecksOnlyNumbersAndWritesTheLineAsTyped)
{
    // A parse failure in from, to or qty gives notInteger with focus Stay, and one in Empty gives
    // emptyNotInteger with focus Empty. An empty qty is replaced by 0 and then fails the
    // positivity check, as does any qty that is not a whole number of at least one.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* empty;
        const char* qty;
        QString message;
        Focus focus;
        const char* qtyAfter;
    } cases[] = {
        {"a letter in QTY", "1", "2", "", "1O", texts::notInteger, Focus::Stay, "1O"},
        {"a letter in FROM", "A", "2", "", "10", texts::notInteger, Focus::Stay, "10"},
        {"a letter in EMPTY", "1", "2", "x", "10", texts::emptyNotInteger, Focus::Empty, "10"},
        {"QTY left empty becomes 0, which is no quantity", "1", "2", "", "", texts::qtyNotPositive, Focus::Qty, "0"},
        {"a fraction of a piece", "1", "2", "", "10.5", texts::qtyNotPositive, Focus::Qty, "10.5"},
        {"a negative quantity", "1", "2", "", "-3", texts::qtyNotPositive, Focus::Qty, "-3"},
    };
    ManualFixture f;
    auto s = f.manual("MAN-005");
    s->setTotalOrderQty("100");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.t.messages().clear();
        InnerCartonEntry e(*s, 1);
        e.Open();
        e.from = c.from;
        e.to = c.to;
        e.empty = c.empty;
        e.lot = "LOT-A";
        e.qty = c.qty;
        EXPECT_EQ(e.NextInnerCtns(), c.focus);
        EXPECT_EQ(f.t.messages().texts(), QStringList{c.message});
        EXPECT_EQ(f.t.messages().shown[0].title, "");
        EXPECT_EQ(e.qty, c.qtyAfter);
        // Empty is cleared only when it was the field refused.
        EXPECT_EQ(e.empty, c.focus == Focus::Empty ? "" : c.empty);
        EXPECT_TRUE(s->lines.isEmpty());
        EXPECT_EQ(s->balance, "100");
        EXPECT_TRUE(e.MayClose()); // closing is never refused
    }

    // Accepted: the texts as typed, the lot and its location kept for the next line.
    f.t.messages().clear();
    // A manual entry offers no lot list, and from starts at 1.
    InnerCartonEntry e(*s, 2);
    e.Open();
    EXPECT_EQ(e.from, "1");
    EXPECT_TRUE(e.lotList.isEmpty());
    e.from = "2.5";
    e.to = "4";
    e.empty = "1.5";
    e.lot = "LOT-A";
    EXPECT_EQ(e.location, ""); // not looked up before QTY is entered
    e.QtyEntered();
    EXPECT_EQ(e.location, "SHELF-A");
    e.qty = "10";
    EXPECT_EQ(e.NextInnerCtns(), Focus::From);
    EXPECT_TRUE(f.t.messages().shown.isEmpty());
    ASSERT_EQ(s->lines.size(), 1);
    // The line keeps from and empty as typed, with no rounding, and its COO is an invalid
    // QVariant. The balance is 100 - 10 = 90.
    EXPECT_EQ(s->lines[0], (AdviceLine{"2", "2.5", "4", "1.5", "LOT-A", "10", "SHELF-A", QVariant()}));
    EXPECT_EQ(s->balance, "90");
    // The lot and its location stay for the next line, while the number fields are cleared.
    EXPECT_EQ(e.lot, "LOT-A");
    EXPECT_EQ(e.location, "SHELF-A");
    EXPECT_EQ(e.from, "");
    EXPECT_EQ(e.qty, "");

    // A lot changed after QTY was entered keeps the earlier location.
    e.lot = "LOT-NOWHERE";
    e.from = "5";
    e.to = "5";
    e.qty = "5";
    EXPECT_EQ(e.NextInnerCtns(), Focus::From);
    EXPECT_EQ(s->lines.back().location, "SHELF-A");
    e.QtyEntered();
    EXPECT_EQ(e.location, "UNKNOWN");
}

// A quote in the ship and lot numbers must survive both saving and loading.
TEST(ManualAdvice, AShipNumberHoldingAQuoteSavesAndReloads)
{
    ManualFixture f;
    auto s = f.manual("MAN'7");
    s->setTotalOrderQty("5");
    ASSERT_EQ(ManualFixture::addLine(*s, 1, "LOT'A", "5"), Focus::From);
    f.t.messages().answers = {widgets::Answer::No};
    ASSERT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    s->shipId = "MAN'7";
    ASSERT_TRUE(s->ValidateShipId());
    EXPECT_EQ(s->header.value("PA_TOTAL_ORDER_QTY"), "5");
    ASSERT_EQ(s->lines.size(), 1);
    EXPECT_EQ(s->lines[0].lotNo, "LOT'A");
    EXPECT_EQ(s->balance, "0");
}

// Once QA2 has scanned the number, save is disabled on load and Save is refused with qa2Started;
// no advice is written.
TEST(ManualAdvice, OnceQA2HasBegunTheManualWindowCannotSaveEither)
{
    ManualFixture f;
    f.qa2Scan("MAN-008");
    auto s = f.manual("MAN-008");
    EXPECT_FALSE(s->saveEnabled);
    s->setTotalOrderQty("5");
    ManualFixture::addLine(*s, 1, "LOT-A", "5");
    f.t.messages().clear();
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Refused);
    EXPECT_EQ(f.t.messages().texts(), QStringList{texts::qa2Started});
    EXPECT_FALSE(PackingAdviceStore(f.db()).IsPackingAdviceSaved("MAN-008"));
}

// Two sessions edit the same ship number, and the other workstation saves first. The later save is
// refused with savedElsewhere, the saved header stays theirs, and this session keeps what was
// typed.
TEST(ManualAdvice, ASaveOverAnotherWorkstationsSaveIsRefusedAndWritesNothing)
{
    ManualFixture f;
    test::OtherWorkstation other(f.t, "clerk2");
    auto mine = f.manual("MAN-010");
    f.typeHeader(*mine);
    ASSERT_EQ(ManualFixture::addLine(*mine, 1, "LOT-A", "300"), Focus::From);

    // This session runs under another user's context, and Load comes before any other call on it.
    AdviceSession theirs(other.ctx(), AdviceKind::Manual);
    theirs.Load();
    theirs.shipId = "MAN-010";
    theirs.ValidateShipId();
    f.typeHeader(theirs);
    theirs.header["PA_SHIP_TO"] = "THEIR CUSTOMER";
    ASSERT_EQ(ManualFixture::addLine(theirs, 1, "LOT-A", "300"), Focus::From);
    ASSERT_EQ(theirs.Save(), AdviceSession::SaveStep::Saved);

    f.t.messages().clear();
    EXPECT_EQ(mine->Save(), AdviceSession::SaveStep::Refused);
    EXPECT_EQ(f.t.messages().texts(), QStringList{texts::savedElsewhere});
    EXPECT_EQ(PackingAdviceStore(f.db()).LoadPackingAdviceMaster("MAN-010").text(0, "PA_SHIP_TO"), "THEIR CUSTOMER");
    EXPECT_EQ(mine->header.value("PA_SHIP_TO"), "MANUAL CUSTOMER - PARIS");
}

// One rule for number text: a total typed with a no-break space after it is
// taken by the field and by SAVE as the same number, and so is a line's
// quantity.
TEST(ManualAdvice, ANoBreakSpaceAfterANumberIsTheSameNumberToEveryCheck)
{
    // A no-break space before or after a number is trimmed as blanks are. The total of 300 and
    // lines of 200 and 100 leave a balance of 0, and both the stored total and the stored
    // quantities add up to 300.
    ManualFixture f;
    auto s = f.manual("MAN-011");
    f.typeHeader(*s);
    const QString nbsp = QString::fromUtf8("\u00a0");
    s->setTotalOrderQty("300" + nbsp);
    EXPECT_TRUE(s->TotalOrderQtyLeft());
    ASSERT_EQ(ManualFixture::addLine(*s, 1, "LOT-A", "200" + nbsp), Focus::From);
    ASSERT_EQ(ManualFixture::addLine(*s, 2, "LOT-A", nbsp + "100"), Focus::From);
    EXPECT_EQ(s->balance, "0");
    // No is queued as the answer, so the print question is the only message and nothing is
    // printed.
    f.t.messages().answers = {widgets::Answer::No};
    EXPECT_EQ(s->Save(), AdviceSession::SaveStep::Saved);
    EXPECT_EQ(f.t.messages().texts(), QStringList{texts::printQuestion});
    EXPECT_EQ(PackingAdviceStore(f.db()).LoadPackingAdviceMaster("MAN-011").integer(0, "PA_TOTAL_ORDER_QTY"), 300);
    EXPECT_EQ(f.count("SELECT SUM(QTY) FROM tQA2_PACKING_ADVICE_DETAILS WHERE SHIP_NO = 'MAN-011'"), 300);
}

/*
 * Tests the carton dimension master at three levels: the volumetric-weight rules and number
 * formatting, the store's add, update, rename and delete rules, and the frmDimension window driven
 * by clicks and keys. The Dimensions fixture gives a fresh database, a DimensionStore over it, and
 * a carton builder in which only code, name and divisor vary. DimensionWindow adds a shown, active
 * window and a reader for one grid column. Window tests seed their rows through the store before
 * open(), so the list shows them.
 */
#include "master_data/dimension_rules.h"
#include "master_data/dimension_store.h"
#include "master_data/frmDimension.h"
#include "platform/errors.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;

// ComputeVW multiplies the three dimensions and divides by the conversion: 60 x 40 x 30 = 72000,
// and 72000 / 6000 = 12. plainNumber keeps at most two decimals and drops trailing zeros, so
// 0.1666... shows as 0.17. Non-numeric input or a zero divisor gives 0.
TEST(VolumetricWeight, HeightTimesLengthTimesWidthByTheConversionInTwoPlaces)
{
    struct Case {
        const char *l, *w, *h, *c;
        const char* shown; // as the VW label shows it while typing
    };
    const Case cases[] = {
        {"60", "40", "30", "6000", "12"},
        {"10", "10", "10", "6000", "0.17"},  // 0.1666...
        {"50", "50", "30", "6000", "12.5"},  // no trailing zero
        {"40.5", "30", "20", "6000", "4.05"},
        {"1", "1", "1.005", "1", "1.01"},    // a half rounds up as the pattern reads it
        {"1,000", "10", "6", "6000", "10"},  // thousands separators are numeric
        {"abc", "40", "30", "6000", "0"},    // letters
        {"", "40", "30", "6000", "0"},       // empty is not numeric
        {"60", "40", "30", "", "0"},
        {"60", "40", "30", "0", "0"},        // no divisor, no weight
        {"-60", "40", "30", "6000", "-12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dimension::plainNumber(dimension::ComputeVW(c.l, c.w, c.h, c.c)), QString(c.shown))
            << c.l << " x " << c.w << " x " << c.h << " / " << c.c;
    }
    // format2 always keeps two decimals, the form the grid's VW column shows, and turns null into
    // an empty string. isZeroConversion accepts a zero written with decimals but not empty text.
    EXPECT_EQ(dimension::format2(12.5), "12.50");
    EXPECT_EQ(dimension::format2(1.0 / 6.0), "0.17");
    EXPECT_EQ(dimension::format2(QVariant()), "");
    EXPECT_TRUE(dimension::isZeroConversion("0.00"));
    EXPECT_FALSE(dimension::isZeroConversion(""));
}

namespace {

struct Dimensions : ::testing::Test {
    test::TestDb t;
    // Initialised after t by member order, so the store is built on an already prepared database.
    DimensionStore store{t.db()};

    DimensionEntry carton(const QString& code, const QString& name, const QString& conversion = "6000")
    {
        // Fields in DimensionEntry order: code, name, customer code, length, width, height,
        // conversion, pack method, total inner. The default carton weighs 60 x 40 x 30 / 6000 =
        // 12.
        return {code, name, "KX", "60", "40", "30", conversion, "TRAY", "4"};
    }
};

} // namespace

TEST_F(Dimensions, TheCodeDecidesBetweenAddAndUpdateAndANameBelongsToOneCarton)
{
    EXPECT_EQ(store.SaveDimension(carton("B12", "Big")), SaveDimensionResult::Added);
    EXPECT_EQ(store.SaveDimension(carton("A07", "Small")), SaveDimensionResult::Added);
    // Codes and names are matched without letter case: "big" finds Big, and "b12" finds B12.
    EXPECT_TRUE(store.DimensionNameExists("big"));

    // An edited carton keeps its row, also under a new name.
    DimensionEntry e = carton("B12", "Bigger");
    e.length = "50";
    // Saving an existing code updates its row and recomputes the weight: 50 x 40 x 30 / 6000 = 10.
    EXPECT_EQ(store.SaveDimension(e), SaveDimensionResult::Updated);
    auto r = store.GetDimension("b12");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entry.name, "Bigger");
    EXPECT_EQ(r->entry.length, "50");
    EXPECT_EQ(r->vw.toDouble(), 10.0);
    EXPECT_EQ(store.GetDimension("A07")->entry.name, "Small");

    // A new code with another carton's name is refused, and so is a rename
    // onto it; nothing is written.
    EXPECT_EQ(store.SaveDimension(carton("C01", "small")), SaveDimensionResult::NameTaken);
    // The name check skips the carton's own row, so the rename to Bigger passed, but it refuses a
    // name held by any other code.
    EXPECT_EQ(store.SaveDimension(carton("B12", "Small")), SaveDimensionResult::NameTaken);
    EXPECT_FALSE(store.GetDimension("C01"));
    EXPECT_EQ(store.LoadDimensionList().size(), 2);

    store.DeleteDimension("a07");
    EXPECT_FALSE(store.GetDimension("A07"));
}

TEST_F(Dimensions, AConversionOfZeroAndTextsThatAreNoNumbersAreRefused)
{
    // A zero divisor is a result, not an exception, while non-numeric boxes throw VeskError.
    // Neither writes a row.
    EXPECT_EQ(store.SaveDimension(carton("B12", "Big", "0")), SaveDimensionResult::ConversionZero);
    DimensionEntry e = carton("B12", "Big");
    e.width = "forty";
    EXPECT_THROW(store.SaveDimension(e), VeskError);
    e = carton("B12", "Big");
    e.totalInner = "4 boxes";
    EXPECT_THROW(store.SaveDimension(e), VeskError);
    EXPECT_EQ(store.LoadDimensionList().size(), 0);

    // Empty boxes are stored as nothing.
    e = {"E1", "Empty", "", "", "", "", "", "", ""};
    EXPECT_EQ(store.SaveDimension(e), SaveDimensionResult::Added);
    const auto r = store.GetDimension("E1");
    EXPECT_EQ(r->entry.length, "");
    // With no dimensions stored, the weight is null rather than 0.
    EXPECT_TRUE(r->vw.isNull());
}

namespace {

struct DimensionWindow : Dimensions {
    std::unique_ptr<frmDimension> w;

    void open()
    {
        // The window is shown and made active before tests send keys, because key events go to the
        // focused widget.
        w = std::make_unique<frmDimension>(t.ctx());
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    QStringList column(int c) const
    {
        QStringList out;
        // Row 0 is the header, so data rows start at 1.
        for (int r = 1; r < w->grid->Rows(); ++r)
            out << w->grid->TextMatrix(r, c);
        return out;
    }
};

} // namespace

TEST_F(DimensionWindow, TheListIsInNameOrderAndAStoredZeroConversionDoesNotBreakIt)
{
    store.SaveDimension(carton("A1", "Zulu"));
    store.SaveDimension(carton("Z9", "Alpha"));
    // A row of an older database without a divisor.
    t.db().exec("INSERT INTO tQA2_DIMENSION_MASTER (code, NAME, LENGTH, WIDTH, HEIGHT, CONVERSION) VALUES "
                "('OLD', 'Mike', 10, 10, 10, 0)");
    open();
    EXPECT_TRUE(t.messages().shown.isEmpty());
    EXPECT_EQ(w->windowTitle(), "QEL VESK - DIMENSION");
    // The list is sorted by name (Alpha, Mike, Zulu), so the codes come out Z9, OLD, A1. The OLD
    // row with divisor 0 shows an empty VW instead of breaking the load.
    EXPECT_EQ(column(1), (QStringList{"Z9", "OLD", "A1"}));
    EXPECT_EQ(column(8), (QStringList{"12.00", "", "12.00"}));
    EXPECT_EQ(w->grid->TextMatrix(0, 8), "VW");
    EXPECT_EQ(w->grid->ColAlignment(2), widgets::flexAlignCenterCenter);
    EXPECT_EQ(w->grid->ColAlignment(8), widgets::flexAlignGeneral);

    // Opening that row shows it and lets the clerk give it a divisor.
    w->grid->setRow(2);
    w->cmdEdit->click();
    EXPECT_EQ(w->txtConversion->text(), "0");
    EXPECT_EQ(w->lblVW->text(), "");
    w->cmdSave->click();
    // Saving with the stored 0 divisor is refused, and the window stays on the entry tab.
    EXPECT_EQ(t.messages().texts(), QStringList{"CONVERSION can not be 0."});
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    w->txtConversion->setText("5000");
    // 10 x 10 x 10 / 5000 = 0.2. It shows in plain form while typing and as 0.20 in the grid after
    // the save.
    EXPECT_EQ(w->lblVW->text(), "0.2");
    w->cmdSave->click();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    EXPECT_EQ(column(8), (QStringList{"12.00", "0.20", "12.00"}));
}

TEST_F(DimensionWindow, EditShowsTheStoredWeightUntilADimensionChanges)
{
    store.SaveDimension({"B12", "Big", "KX", "50", "50", "30", "6000", "TUBE", "8"});
    open();
    w->grid->setRow(1);
    w->cmdEdit->click();
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->txtCode->text(), "B12");
    EXPECT_EQ(w->txtName->text(), "Big");
    EXPECT_EQ(w->txtCustCode->text(), "KX");
    EXPECT_EQ(w->cboPackMethod->currentText(), "TUBE");
    EXPECT_EQ(w->txtTotalInner->text(), "8");
    // On edit, the label shows the stored weight in two-decimal form. Any change to a dimension
    // box recomputes it in plain form, so 31 and then back to 30 turns 12.50 into 12.5.
    EXPECT_EQ(w->lblVW->text(), "12.50");
    w->txtHeight->setText("31");
    w->txtHeight->setText("30");
    EXPECT_EQ(w->lblVW->text(), "12.5");
    w->txtLength->setText("5O"); // a letter O
    // 5O is not numeric, so the weight drops to 0.
    EXPECT_EQ(w->lblVW->text(), "0");

    // Letters in a number box: the save is refused and nothing is written.
    w->cmdSave->click();
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_EQ(t.messages().last(), "LENGTH must be a number.");
    EXPECT_EQ(store.GetDimension("B12")->entry.length, "50");
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);

    // ADD: empty boxes, the usual divisor, no weight.
    w->cmdAdd->click();
    EXPECT_EQ(w->txtCode->text(), "");
    EXPECT_EQ(w->cboPackMethod->currentText(), "");
    EXPECT_EQ(w->txtConversion->text(), "6000");
    EXPECT_EQ(w->lblVW->text(), "0");
    // Cancel empties the divisor box, while the label still shows 0.
    w->cmdCancel->click();
    EXPECT_EQ(w->txtConversion->text(), "");
    EXPECT_EQ(w->lblVW->text(), "0");

    t.messages().clear();
    w->grid->setRow(1);
    w->cmdDelete->click();
    EXPECT_EQ(t.messages().texts(), QStringList{"Are you sure you want to delete this dimension?"});
    // The confirmation is recorded, and the grid is left with only its header row, so the carton
    // has gone from the list.
    EXPECT_EQ(w->grid->Rows(), 1);
}

TEST_F(DimensionWindow, ANameOfAnotherCartonIsRefusedWithAMessage)
{
    store.SaveDimension(carton("B12", "Big"));
    open();
    w->cmdAdd->click();
    w->txtCode->setText("C01");
    w->txtName->setText("Big");
    w->cmdSave->click();
    // The store's name rule surfaces here as a message, and the list still holds only B12 below
    // its header.
    EXPECT_EQ(t.messages().texts(), QStringList{"Dimension name already exists for another carton code."});
    EXPECT_EQ(w->Tab(), MasterWindow::EntryTab);
    EXPECT_EQ(w->grid->Rows(), 2);
}

TEST_F(DimensionWindow, AClerkTypesACartonAndEnterOnSaveSavesIt)
{
    open();
    w->cmdAdd->click();
    w->txtCode->setFocus();
    // Each Return moves focus to the next box: code, name, customer, length, width, height, then
    // conversion. The divisor keeps the 6000 that ADD fills in, then comes pack method and total
    // inner, and finally Enter on the focused Save button saves.
    for (const char* text : {"K01", "Keyboard", "KY", "60", "40", "30"}) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), w->txtConversion); // 6000 stands
    QTest::keyClick(w->txtConversion, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "TRAY");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtTotalInner);
    QTest::keyClicks(w->txtTotalInner, "4");
    QTest::keyClick(w->txtTotalInner, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->cmdSave);
    QTest::keyClick(w->cmdSave, Qt::Key_Return);
    EXPECT_TRUE(t.messages().shown.isEmpty()) << t.messages().texts().join('|').toStdString();
    EXPECT_EQ(w->Tab(), MasterWindow::ListTab);
    const auto saved = store.GetDimension("K01");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->entry.name, "Keyboard");
    EXPECT_EQ(saved->entry.packMethod, "TRAY");
    EXPECT_EQ(saved->entry.totalInner, "4");
    EXPECT_EQ(column(1), QStringList{"K01"});
}

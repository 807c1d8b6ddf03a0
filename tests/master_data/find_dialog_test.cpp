/*
 * Tests the find machinery in two layers: FindRows, which keeps a fetched row set and presents a
 * sorted, narrowed list of its row indexes, and the modal frmFind dialog that FindCartonCode opens
 * over the dimension master. The FindRows tests build a five-row set in memory with Nulls and
 * mixed case. The dialog tests save four cartons through DimensionStore and open the dialog from a
 * zero-delay timer that runs once its modal loop has started. They drive it by mouse and keyboard,
 * then check the code FindCartonCode returns after the dialog closes.
 */
#include "master_data/carton_find.h"
#include "master_data/dimension_store.h"
#include "frame/find_rows.h"
#include "frame/frmFind.h"
#include "frame/guard.h"
#include "platform/errors.h"
#include "platform/widgets/grid.h"
#include "support/test_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Rows in a deliberately unsorted order, with a Null ship number, a Null invoice and a Null
// quantity, mixed case in ship and invoice numbers, and a quote in one invoice. The QTY values
// order differently as numbers (5 < 30 < 100) than as text.
db::RowSet shipRows()
{
    db::RowSet rs({"SHIP_NO", "INVOICE_NO", "QTY"});
    rs.addRow({QString("SR0003"), QString("inv-b"), 30});
    rs.addRow({QString("SR0001"), QVariant(), 5});
    rs.addRow({QString("sr0002"), QString("INV-A"), 100});
    rs.addRow({QVariant(), QString("inv-c"), QVariant()});
    rs.addRow({QString("SR0010"), QString("O'NEIL"), 7});
    return rs;
}

// Reads one column's text for the visible rows only, in the order FindRows presents them, so the
// result reflects both the sort and the filter; a Null reads as an empty string.
QStringList column(const FindRows& f, const QString& col)
{
    QStringList out;
    for (int r : f.visible())
        out << f.rows().text(r, col);
    return out;
}

} // namespace

TEST(FindRows, SortsByAFieldWithNullsFirstAndNumbersAsNumbers)
{
    FindRows f(shipRows());
    EXPECT_EQ(column(f, "SHIP_NO"), (QStringList{"SR0003", "SR0001", "sr0002", "", "SR0010"})); // the query's order
    // The field name matches without regard to case. Nulls come first, then ship numbers compared
    // without case, so sr0002 falls between SR0001 and SR0003.
    f.sortBy("ship_no");
    EXPECT_EQ(column(f, "SHIP_NO"), (QStringList{"", "SR0001", "sr0002", "SR0003", "SR0010"}));
    // As text, 100 would come before 30 and 5 after 7; compared as numbers the order is 5, 7, 30,
    // 100.
    f.sortBy("QTY");
    EXPECT_EQ(column(f, "QTY"), (QStringList{"", "5", "7", "30", "100"}));
    // An unknown field throws rather than leaving the order as it was.
    EXPECT_THROW(f.sortBy("NO_SUCH"), DbError);
}

TEST(FindRows, NarrowsToRowsFromTheTypedTextOn)
{
    struct Case {
        const char* field;
        const char* text;
        QStringList ships; // in ship number order
    };
    // Each case keeps the rows whose field is at or after the typed text, compared without case,
    // listed by ship number. For INVOICE_NO from INV-B, inv-b, inv-c and O'NEIL pass, while INV-A
    // and the Null invoice do not; the row with the Null ship number shows as the empty first
    // entry. For QTY from 30, only the quantities 30 and 100 pass.
    const Case cases[] = {
        {"SHIP_NO", "SR0002", {"sr0002", "SR0003", "SR0010"}},
        {"SHIP_NO", "sr000", {"SR0001", "sr0002", "SR0003", "SR0010"}},
        {"SHIP_NO", "SR0002  ", {"sr0002", "SR0003", "SR0010"}}, // trailing blanks do not count
        {"SHIP_NO", "", {"SR0001", "sr0002", "SR0003", "SR0010"}}, // every row but the Null one
        {"SHIP_NO", "T", {}},
        {"INVOICE_NO", "INV-B", {"", "SR0003", "SR0010"}},
        {"INVOICE_NO", "O'N", {"SR0010"}}, // a quote is just text
        {"QTY", "30", {"sr0002", "SR0003"}},
        {"QTY", "abc", {}}, // no number: nothing to compare with
    };
    // A fresh FindRows for each case, so no filter carries over from the previous case.
    for (const Case& c : cases) {
        FindRows f(shipRows());
        f.sortBy("SHIP_NO");
        f.filter(c.field, c.text);
        EXPECT_EQ(column(f, "SHIP_NO"), c.ships) << c.field << " >= '" << c.text << "'";
    }
}

TEST(FindRows, TheFilterStaysWhenTheSortChanges)
{
    FindRows f(shipRows());
    // From SR0002 on leaves sr0002 (100), SR0003 (30) and SR0010 (7); sorting by QTY then reorders
    // only these three as 7, 30, 100.
    f.filter("SHIP_NO", "SR0002");
    f.sortBy("QTY");
    EXPECT_EQ(column(f, "SHIP_NO"), (QStringList{"SR0010", "SR0003", "sr0002"}));
    // A filter on an unknown field throws, as a sort on one does.
    EXPECT_THROW(f.filter("NOPE", "x"), DbError);
}

namespace {

// TestDb gives each test its own database, the context handed to the dialog, and a record of the
// messages shown.
struct FindFixture : ::testing::Test {
    test::TestDb t;

    void SetUp() override
    {
        // Two TRAY cartons for customer KX (B12 with total inner 4, A07 with 2), one TUBE carton
        // for KW, and one TRAY carton for KY.
        DimensionStore s(t.db());
        s.SaveDimension({"B12", "Big", "KX", "40", "30", "20", "6000", "TRAY", "4"});
        s.SaveDimension({"A07", "Small", "KX", "20", "20", "10", "6000", "TRAY", "2"});
        s.SaveDimension({"C01", "Tube box", "KW", "50", "20", "20", "6000", "TUBE", "8"});
        s.SaveDimension({"A99", "Other tray", "KY", "20", "20", "10", "6000", "TRAY", "2"});
    }

    // Runs `drive` on the find dialog once it is open modally.
    QString withDialog(const QString& packMethod, const QString& custCode, const QString& current,
                       std::function<void(frmFind*)> drive)
    {
        // The dialog opens over this shown window, which lives only for this call.
        QWidget owner;
        owner.show();
        // If a drive step fails or hangs before closing the dialog, the watchdog closes whatever
        // modal widget is active after ten seconds. FindCartonCode then returns, and the test ends
        // instead of blocking.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        watchdog.start(10000);
        // A zero-delay timer runs only once control is back in an event loop, here the dialog's
        // modal loop inside FindCartonCode, so the dialog already exists and is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmFind*>(QApplication::activeModalWidget());
            // A failed ASSERT returns from this lambda only; the dialog then stays open until the
            // watchdog closes it.
            ASSERT_NE(f, nullptr);
            // Keys sent by the drive steps reach the dialog only once it is the active window.
            QApplication::setActiveWindow(f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            drive(f);
            if (f->isVisible()) // a drive that leaves the dialog open: its Close box
                f->reject();
        });
        QString result;
        // Blocks until the dialog closes. The result is whatever FindCartonCode returns: the
        // picked code or the current value passed in.
        guarded(t.ctx(), [&] { result = FindCartonCode(t.ctx(), &owner, packMethod, custCode, current); });
        return result;
    }

    // Carton codes of the listed rows; grid row 0 is the header and column 1 holds the code.
    static QStringList codes(frmFind* f)
    {
        QStringList out;
        for (int r = 1; r < f->grid->Rows(); ++r)
            out << f->grid->TextMatrix(r, 1);
        return out;
    }

    // Grid row r is model row r - 1 because grid row 0 is the header, so row 0 yields an invalid
    // index.
    static void doubleClick(widgets::Grid* g, int row)
    {
        const QRect cell = g->visualRect(g->model()->index(row - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST_F(FindFixture, TheCartonSearchListsTheCartonsOfAPackMethodAndCustomerByCode)
{
    QStringList seen;
    frmFind* dialog = nullptr;
    // Only TRAY cartons of customer KX are listed, by code: A07 and B12. C01 is a TUBE carton and
    // A99 belongs to KY.
    const QString got = withDialog("TRAY", "KX", "OLD", [&](frmFind* f) {
        dialog = f;
        seen = codes(f);
        EXPECT_EQ(f->windowTitle(), "QEL VESK - FIND RECORD");
        EXPECT_EQ(f->grid->Cols(), 5);
        EXPECT_EQ(f->grid->TextMatrix(0, 1), "Carton Code");
        EXPECT_EQ(f->grid->TextMatrix(0, 4), "Total Inner");
        EXPECT_EQ(f->grid->ColWidth(2), 2000);
        EXPECT_EQ(f->grid->ColAlignment(1), widgets::flexAlignLeftCenter);
        EXPECT_EQ(f->grid->FixedAlignment(1), widgets::flexAlignCenterCenter);
        // The visible list shows the field captions, and the hidden one beside it holds the
        // matching field name.
        EXPECT_EQ(f->cmbField[0]->currentText(), "Carton Code");
        EXPECT_EQ(f->cmbField[1]->currentText(), "code");
        EXPECT_FALSE(f->cmbField[1]->isVisible());
    });
    EXPECT_EQ(seen, (QStringList{"A07", "B12"}));
    EXPECT_EQ(got, "OLD"); // closed without a pick: the caller keeps its value
    EXPECT_TRUE(t.messages().shown.isEmpty());

    // An empty pack method and customer restrict nothing, so all four cartons are listed, and an
    // empty current value comes back empty.
    EXPECT_EQ(withDialog("", "", "", [&](frmFind* f) { seen = codes(f); }), "");
    EXPECT_EQ(seen, (QStringList{"A07", "A99", "B12", "C01"}));
    EXPECT_EQ(withDialog("TUBE", "KX", "KEEP", [&](frmFind* f) {
                  seen = codes(f);
                  doubleClick(f->grid, 0); // nothing to pick
                  // pick() with no data row to take from also leaves the passed-in value.
                  f->pick();
              }),
              "KEEP");
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(FindFixture, SortingNarrowingAndPickingByDoubleClick)
{
    const QString got = withDialog("", "", "", [&](frmFind* f) {
        f->cmbField[0]->setCurrentIndex(1); // by name
        EXPECT_EQ(f->cmbField[1]->currentText(), "name");
        // In name order: Big (B12), Other tray (A99), Small (A07), Tube box (C01).
        EXPECT_EQ(codes(f), (QStringList{"B12", "A99", "A07", "C01"}));
        // Keeps the names from "sm" on, compared without case: Small and Tube box.
        QTest::keyClicks(f->txtSearchString[0], "sm");
        EXPECT_EQ(codes(f), (QStringList{"A07", "C01"}));
        // Another field sorts again but keeps the narrowing of the name.
        f->cmbField[0]->setCurrentIndex(3);
        EXPECT_EQ(codes(f), (QStringList{"A07", "C01"}));
        f->txtSearchString[0]->clear();
        // By total inner; equal ones keep the order they had (by name).
        EXPECT_EQ(codes(f), (QStringList{"A99", "A07", "B12", "C01"}));
        // Keeps a total inner of 3 or more, compared as numbers: B12 with 4 and C01 with 8.
        QTest::keyClicks(f->txtSearchString[0], "3");
        EXPECT_EQ(codes(f), (QStringList{"B12", "C01"}));
        // Row 2 of the narrowed list is C01, so the dialog closes and returns it.
        doubleClick(f->grid, 2);
    });
    EXPECT_EQ(got, "C01");
}

TEST_F(FindFixture, AKeyThatTypesPicksOnTheGridAndMovingKeysDoNot)
{
    struct Case {
        Qt::Key key;
        QString picked;
    };
    // Each key is sent after Down has moved the current row from A07 (row 1) to A99 (row 2). All
    // three keys, Esc on the grid included, close the dialog and return A99.
    for (const Case& c : {Case{Qt::Key_Return, "A99"}, Case{Qt::Key_X, "A99"}, Case{Qt::Key_Escape, "A99"}}) {
        bool openAfterDown = false;
        const QString got = withDialog("", "", "", [&](frmFind* f) {
            f->grid->setFocus();
            f->grid->setRow(1);
            QTest::keyClick(f->grid, Qt::Key_Down);
            // Down only moves the current row and leaves the dialog open.
            openAfterDown = f->isVisible() && f->grid->Row() == 2;
            QTest::keyClick(f->grid, c.key);
        });
        EXPECT_TRUE(openAfterDown);
        EXPECT_EQ(got, c.picked) << c.key;
    }
    // Esc elsewhere does not close the dialog; Enter there moves on.
    withDialog("", "", "", [&](frmFind* f) {
        f->txtSearchString[0]->setFocus();
        QTest::keyClick(f->txtSearchString[0], Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        // Enter in the search box sends the keyboard to the grid without picking.
        QTest::keyClick(f->txtSearchString[0], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->grid);
        EXPECT_TRUE(f->isVisible());
    });
}

TEST_F(FindFixture, AFieldThatIsNoColumnIsReportedAndTheDialogGoesOn)
{
    frmFind f(t.ctx());
    // The second field name, nope, is no column of the query, so nothing fails at Initialize or
    // FirstLoad; it fails only once that field is chosen.
    f.Initialize({"SELECT code, name FROM tQA2_DIMENSION_MASTER ORDER BY code", {}}, {"Code", "Bad"}, {"code", "nope"},
                 {"Code", "Name"}, 2, {1400, 2000}, {1, 1});
    EXPECT_TRUE(f.FirstLoad());
    f.cmbField[0]->setCurrentIndex(1);
    // The failed sort shows exactly one message naming the field, and the grid keeps its header
    // and four rows.
    ASSERT_EQ(t.messages().shown.size(), 1);
    EXPECT_TRUE(t.messages().last().contains("nope"));
    EXPECT_EQ(f.grid->Rows(), 5);
    // A query that cannot run makes Initialize throw instead of showing a message.
    EXPECT_THROW(f.Initialize({"SELECT nothing FROM nowhere", {}}, {}, {}, {}, 0, {}, {}), DbError);
}

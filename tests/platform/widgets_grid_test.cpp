#include "platform/widgets/grid.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk::widgets;

namespace {

// A list as the master windows lay it out: header row, fixed column, three
// data columns.
struct ListGrid : ::testing::Test {
    Grid grid;

    void SetUp() override
    {
        grid.setCols(4);
        grid.setFormatString("|CODE|NAME|QTY");
        grid.resize(600, 300);
    }
};

} // namespace

TEST_F(ListGrid, HeaderRowAndFixedColumnCountAsTheWindowsCountThem)
{
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "CODE");
    EXPECT_EQ(grid.TextMatrix(0, 3), "QTY");
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "CODE");
    EXPECT_EQ(grid.Row(), 0); // no data row: the header row is current
    EXPECT_FALSE(grid.hasCurrentDataRow());

    EXPECT_EQ(grid.addRow(QStringList{"", "B12", "Big box", "4"}), 1);
    EXPECT_EQ(grid.AddItem("\tC7\tSmall box\t8"), 2);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), "C7");
    EXPECT_EQ(grid.TextMatrix(2, 3), "8");
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->columnCount(), 3);
    // The fixed column is the row header, without row numbers.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "");

    grid.setTextMatrix(1, 2, "Bigger box");
    EXPECT_EQ(grid.TextMatrix(1, 2), "Bigger box");
    // Cells outside the grid read as empty and take nothing.
    grid.setTextMatrix(9, 1, "x");
    EXPECT_EQ(grid.TextMatrix(9, 1), "");
    EXPECT_EQ(grid.TextMatrix(1, 9), "");

    grid.clearRows();
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 2), "NAME");
}

TEST_F(ListGrid, RowsFromDatabaseValuesShowNullAsEmpty)
{
    grid.addRow(QVariantList{QVariant(), QStringLiteral("A"), QVariant(QMetaType(QMetaType::QString)), 12.5});
    grid.addRow(QVariantList{QString(), true, QDate(2026, 12, 20), qlonglong(7)});
    EXPECT_EQ(grid.TextMatrix(1, 1), "A");
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
    EXPECT_EQ(grid.TextMatrix(1, 3), "12.5");
    EXPECT_EQ(grid.TextMatrix(2, 1), "True");
    EXPECT_EQ(grid.TextMatrix(2, 2), "2026-12-20");
    EXPECT_EQ(grid.TextMatrix(2, 3), "7");
    // Extra cells are dropped, missing ones stay empty.
    grid.addRow(QStringList{"", "x", "y", "z", "beyond"});
    grid.addRow(QStringList{"", "only"});
    EXPECT_EQ(grid.TextMatrix(3, 3), "z");
    EXPECT_EQ(grid.TextMatrix(4, 2), "");
}

TEST_F(ListGrid, CurrentRowFollowsTheUserAndTheProgram)
{
    for (int i = 1; i <= 3; ++i)
        grid.addRow(QStringList{"", QString("K%1").arg(i), "n", "1"});
    EXPECT_EQ(grid.Row(), 0);
    grid.setRow(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(grid.hasCurrentDataRow());
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 1), "K2");
    grid.setRow(0);
    EXPECT_EQ(grid.Row(), 0);

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy dbl(&grid, &Grid::DblClick);
    const QRect cell = grid.visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 1), "K3");
    // Cutting the grid back leaves the header row current.
    grid.clearRows();
    EXPECT_EQ(grid.Row(), 0);
}

TEST_F(ListGrid, WidthsAlignmentsAndHiddenColumns)
{
    grid.setColWidth(0, 400);
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 1500);
    EXPECT_EQ(grid.ColWidth(0), 400);
    EXPECT_EQ(grid.columnWidth(0), 133);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    grid.setColumnWidth(1, 50); // dragged by the user
    EXPECT_EQ(grid.ColWidth(2), 750);
    EXPECT_EQ(grid.verticalHeader()->width(), 27);

    grid.addRow(QStringList{"", "B12", "n", "42"});
    const auto align = [&](int col) {
        return grid.model()->data(grid.model()->index(0, col - 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // General: text left, numbers right.
    EXPECT_EQ(align(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(align(3), Qt::AlignRight | Qt::AlignVCenter);
    grid.setColAlignment(1, flexAlignCenterCenter);
    grid.setColAlignment(3, flexAlignLeftCenter);
    EXPECT_EQ(align(1), Qt::AlignCenter);
    EXPECT_EQ(align(3), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(grid.ColAlignment(3), 1);
    // The header cell follows its column until it is given its own.
    const auto headerAlign = [&](int col) {
        return grid.model()->headerData(col - 1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(headerAlign(1), Qt::AlignCenter);
    grid.setFixedAlignment(3, flexAlignRightCenter);
    grid.setColAlignment(3, flexAlignCenterCenter);
    EXPECT_EQ(headerAlign(3), Qt::AlignRight | Qt::AlignVCenter);

    for (int code = 0; code <= 8; ++code) {
        const Qt::Alignment a = gridAlignment(code, "x");
        EXPECT_EQ(a & Qt::AlignHorizontal_Mask, code / 3 == 0 ? Qt::AlignLeft : code / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight) << code;
        EXPECT_EQ(a & Qt::AlignVertical_Mask, code % 3 == 0 ? Qt::AlignTop : code % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom) << code;
    }

    // A hidden column still holds its cells.
    grid.setColHidden(1, true);
    EXPECT_TRUE(grid.ColHidden(1));
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.TextMatrix(1, 1), "B12");
    grid.setColHidden(0, true);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
}

TEST_F(ListGrid, AColumnIsNeverNarrowerThanItsTitle)
{
    const QHeaderView* header = grid.horizontalHeader();
    const auto titleWidth = [&](const QString& title) {
        return header->fontMetrics().horizontalAdvance(title) + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    };
    // A designed width laid out for a narrower font grows to the title and
    // still reads as designed.
    grid.setColWidth(1, 300);
    EXPECT_EQ(grid.columnWidth(0), titleWidth("CODE"));
    EXPECT_EQ(grid.ColWidth(1), 300);
    // A title set after the width, and a default width, grow as well.
    grid.setColWidth(2, 2000);
    grid.setTextMatrix(0, 2, "A NAME THAT IS WIDER THAN THE DEFAULT WIDTH OF A COLUMN");
    EXPECT_EQ(grid.columnWidth(1), std::max(twipsToPixels(2000), titleWidth(grid.TextMatrix(0, 2))));
    grid.setTextMatrix(0, 3, "A QUANTITY WIDER THAN THE DEFAULT WIDTH");
    EXPECT_EQ(grid.columnWidth(2), titleWidth(grid.TextMatrix(0, 3)));
    // A width wide enough is kept; a width of 0 still hides the column.
    grid.setColWidth(1, 3000);
    EXPECT_EQ(grid.columnWidth(0), twipsToPixels(3000));
    grid.setColWidth(1, 0);
    EXPECT_EQ(grid.columnWidth(0), 0);
    EXPECT_EQ(grid.ColWidth(1), 0);
}

TEST_F(ListGrid, EqualAdjacentCellsOfAMergedColumnShowAsOne)
{
    grid.setMergeCol(1, true);
    for (const char* box : {"1", "1", "1", "2", "", "", "3", "3"})
        grid.addRow(QStringList{"", box, "lot", "10"});
    EXPECT_EQ(grid.mergedRange(2, 1), qMakePair(1, 3));
    EXPECT_EQ(grid.mergedRange(4, 1), qMakePair(4, 4));
    EXPECT_EQ(grid.mergedRange(5, 1), qMakePair(5, 5)); // empty cells stay apart
    EXPECT_EQ(grid.mergedRange(8, 1), qMakePair(7, 8));
    EXPECT_EQ(grid.mergedRange(2, 2), qMakePair(2, 2)); // not a merged column

    QApplication::processEvents(); // the spans follow once the fill is done
    EXPECT_EQ(grid.rowSpan(0, 0), 3);
    EXPECT_EQ(grid.rowSpan(3, 0), 1);
    EXPECT_EQ(grid.rowSpan(6, 0), 2);
    EXPECT_EQ(grid.rowSpan(0, 1), 1);

    grid.setTextMatrix(3, 1, "9");
    QApplication::processEvents();
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    grid.setMergeCol(1, false);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowSpan(0, 0), 1);
}

TEST(Grid, WithoutFixedColumnTheFirstColumnHoldsData)
{
    Grid fg(nullptr, 1, 0);
    fg.setCols(3);
    fg.setFormatString("Std Qty|Id|Pack Method");
    fg.setColHidden(1, true);
    fg.addRow(QStringList{"250", "7", "TNR"});
    EXPECT_EQ(fg.TextMatrix(0, 0), "Std Qty");
    EXPECT_EQ(fg.TextMatrix(1, 0), "250");
    EXPECT_EQ(fg.TextMatrix(1, 1), "7");
    EXPECT_EQ(fg.model()->columnCount(), 3);
    EXPECT_TRUE(fg.isColumnHidden(1));
    EXPECT_FALSE(fg.verticalHeader()->isVisible());
}

TEST_F(ListGrid, CheckBoxesColoursAndEditing)
{
    grid.setColCheckBox(3, true);
    grid.addRow(QStringList{"", "L1", "n", ""});
    grid.setCellChecked(1, 3, true);
    grid.setCellBackColor(1, 2, Qt::red);
    EXPECT_TRUE(grid.cellChecked(1, 3));
    EXPECT_EQ(grid.cellBackColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

    // Read-only until made editable.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "X"));
    grid.setEditable(true);
    QSignalSpy edited(&grid, &Grid::CellEdited);
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 0), "X"));
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(grid.TextMatrix(1, 1), "X");
    EXPECT_FALSE(grid.cellChecked(1, 3));
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited[0], (QVariantList{1, 1}));
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsUserCheckable);

    // An edit the window refuses leaves the cell as it was, and shows read only.
    grid.addRow(QStringList{"", "L2", "n", ""});
    grid.setBeforeEdit([](int row, int col) { return col == 3 && row == 1; });
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "Y"));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.TextMatrix(1, 1), "X");
    EXPECT_FALSE(grid.cellChecked(2, 3));
    EXPECT_EQ(edited.count(), 3);
}

// Tab and Shift+Tab leave the grid, read-only or editable, with rows or
// without, also from an open cell editor (which keeps what was typed); the
// arrow keys move between cells and stay in the grid.
TEST(Grid, TabLeavesTheGridAndTheArrowKeysMoveBetweenCells)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* grid = new Grid(&window);
        auto* after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
            layout->addWidget(w);
        grid->setCols(4);
        grid->setFormatString("|CODE|NAME|QTY");
        grid->setEditable(editable);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        auto tabFrom = [](QWidget* w, bool forward) {
            w->setFocus(Qt::OtherFocusReason);
            if (forward)
                QTest::keyClick(w, Qt::Key_Tab);
            else
                QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(tabFrom(grid, true), after) << "no rows";
        for (int r = 0; r < 3; ++r)
            grid->addRow(QStringList{"", "L1", "n", "5"});
        // On the last cell, on the first, and in between.
        for (const auto& [row, col] : {std::pair{3, 3}, {1, 1}, {2, 2}}) {
            grid->setRow(row);
            grid->setCol(col);
            EXPECT_EQ(tabFrom(grid, true), after) << row << "," << col;
            EXPECT_EQ(tabFrom(grid, false), before) << row << "," << col;
        }

        grid->setFocus();
        grid->setRow(1);
        grid->setCol(1);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(2, 2));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(3, 3));

        if (editable) {
            for (const bool forward : {true, false}) {
                grid->setFocus();
                grid->setRow(2);
                grid->setCol(2);
                grid->edit(grid->currentIndex());
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                editor->selectAll();
                QTest::keyClicks(editor, forward ? "typed" : "back");
                if (forward)
                    QTest::keyClick(editor, Qt::Key_Tab);
                else
                    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(QApplication::focusWidget(), forward ? after : before);
                EXPECT_EQ(grid->TextMatrix(2, 2), forward ? "typed" : "back");
                EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(2, 2));
            }
        }
    }
}

namespace {

// Whether the current cell of `grid` shows whole in the view of `area`,
// with the area scrolled `back` from where it stands.
bool currentCellSeen(Grid* grid, QAbstractScrollArea* area, QPoint back = {})
{
    const QRect cell = grid->visualRect(grid->currentIndex());
    if (!grid->viewport()->rect().contains(cell))
        return false;
    const QRect inArea(grid->viewport()->mapTo(area->viewport(), cell.topLeft()) + back, cell.size());
    return area->viewport()->rect().contains(inArea);
}

QPoint scrolledTo(QAbstractScrollArea* area)
{
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

} // namespace

// A grid takes the focus with its current cell in view, and the arrow keys,
// Home and End keep it there: a grid that
// scrolls itself follows it, and so does the MDI area that holds a work
// window whose grid is wider than the area shows, also when a key presses
// against the grid's edge (which moves nothing and scrolls nothing). A grid
// wider than the area scrolls it only when the cell a key moves to is not in
// its view already.
TEST(Grid, TheKeysKeepTheCurrentCellInViewOfTheGridAndTheMdiArea)
{
    struct Case {
        const char* what;
        int gridWidth;
        int colWidth; // twips
    };
    for (const Case& c : {Case{"a grid wider than the MDI area", 1400, 1500}, Case{"a grid that scrolls itself", 300, 1500},
                          Case{"a grid a little wider than the MDI area", 680, 750}}) {
        SCOPED_TRACE(c.what);
        const int gridWidth = c.gridWidth;
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded); // as the main window has it
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        main.setCentralWidget(area);
        main.resize(600, 400);
        auto* window = new QWidget;
        window->resize(1500, 300);
        auto* before = new QLineEdit(window);
        before->setGeometry(20, 250, 100, 20);
        auto* grid = new Grid(window);
        grid->setGeometry(20, 20, gridWidth, 200);
        grid->setCols(13);
        for (int col = 1; col < 13; ++col)
            grid->setColWidth(col, c.colWidth);
        for (int r = 0; r < 5; ++r)
            grid->addRow(QStringList(13, QStringLiteral("x")));
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setGeometry(0, 0, 1520, 340);
        sub->show();
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        grid->setRow(1);
        grid->setCol(1);
        // Scrolled away from its current cell, it takes the focus by Tab
        // with the cell in view.
        before->setFocus();
        QApplication::processEvents();
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        EXPECT_TRUE(currentCellSeen(grid, area)) << "as it takes the focus";
        QStringList unseen;
        auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
            for (int i = 0; i < times; ++i) {
                const QPoint was = scrolledTo(area);
                QTest::keyClick(grid, key, modifiers);
                QApplication::processEvents();
                if (!currentCellSeen(grid, area))
                    unseen << QStringLiteral("%1 after key %2").arg(grid->Col()).arg(int(key));
                const QPoint moved = scrolledTo(area) - was;
                if (!moved.isNull() && currentCellSeen(grid, area, moved))
                    unseen << QStringLiteral("area scrolled by %1 to %2, in view already, after key %3")
                                  .arg(moved.x())
                                  .arg(grid->Col())
                                  .arg(int(key));
            }
        };
        press(Qt::Key_Right, {}, 14); // two presses against the right edge
        EXPECT_EQ(grid->Col(), 12);
        press(Qt::Key_Left, {}, 14);
        EXPECT_EQ(grid->Col(), 1);
        press(Qt::Key_End, {}, 1);
        press(Qt::Key_Home, {}, 1);
        press(Qt::Key_End, Qt::ControlModifier, 1);
        EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(5, 12));
        press(Qt::Key_Down, {}, 2);
        EXPECT_TRUE(unseen.isEmpty()) << unseen.join(", ").toStdString();
        if (gridWidth > area->viewport()->width()) {
            EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
        }
    }
}

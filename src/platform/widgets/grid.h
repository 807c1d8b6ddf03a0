#pragma once

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

namespace vesk::widgets {

// Alignment codes of the grid's columns and fixed cells.
enum GridAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // text to the left, numbers to the right
};

// The Qt alignment of a code for a cell holding `text`.
Qt::Alignment gridAlignment(int code, const QString& text);

// A cell's text as a grid shows a database value: Null is empty, a Boolean
// is True or False, dates are ISO text.
QString gridText(const QVariant& value);

class GridModel;

// The grid of the work windows and lists. Rows and columns are counted as the
// windows count them: with a fixed row, row 0 is the header and data rows
// start at 1; with a fixed column, column 0 is the narrow column at the left
// (usually empty) and data columns start at 1. Widths are in twips.
//
// Filling: cut back with clearRows(), then append rows with addRow() or
// AddItem(); a Null value shows as an empty cell.
//
// Keys: Tab and Shift+Tab leave the grid for the next or previous control of
// the window, so a clerk gets past a grid to the buttons by keyboard alone;
// the arrow keys, Page Up and Down, Home and End move between cells, and the
// current cell they move stays in view (also where the MDI area or the
// window's scroll area must scroll to it); at the grid's edge they do
// nothing. A window that gives its grid a key of its own filters it before
// the grid.
//
// Later needs build on cellBackColor/cellForeColor, check-box columns and
// setEditable(); further cell properties belong in GridModel's Cell.
class Grid : public QTableView {
    Q_OBJECT
public:
    // fixedRows and fixedCols are 0 or 1.
    explicit Grid(QWidget* parent = nullptr, int fixedRows = 1, int fixedCols = 1);
    ~Grid() override;

    int FixedRows() const;
    int FixedCols() const;

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    // Cuts the grid back to its fixed rows.
    void clearRows();
    bool isDataRow(int row) const;
    int dataRowCount() const { return Rows() - FixedRows(); }

    // Cells; row 0 of a grid with a fixed row is the header.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The header row from a format text: "|A|B|C" puts A over column 1.
    void setFormatString(const QString& format);

    // Appends one row; returns its row number.
    int addRow(const QStringList& cells);
    int addRow(const QVariantList& values);
    // Appends one row from cells joined by tab characters.
    int AddItem(const QString& tabbedCells);
    void removeRow(int row);

    // The current row, or the header row (0; -1 without a fixed row) when no
    // data row is current.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    bool hasCurrentDataRow() const { return isDataRow(Row()); }

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Sizes a column to its widest text, header included.
    void autoSizeCol(int col);

    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);
    // Alignment of the column's header cell; it follows the column's own
    // alignment until set.
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int code);

    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // Equal adjacent data cells of a merged column show as one cell.
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The first and last row of the merged block holding (row, col); (row,
    // row) when the cell stands alone.
    QPair<int, int> mergedRange(int row, int col) const;

    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);

    // Check-box columns: their data cells show a check box that the user can
    // tick when the grid is editable.
    bool colCheckBox(int col) const;
    void setColCheckBox(int col, bool checkBox);
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);

    // Whether the user may type into data cells and tick check boxes.
    bool isEditable() const;
    void setEditable(bool editable);
    // Asked before the user changes a data cell of an editable grid (row and
    // column as the grid counts them); false keeps the cell as it is.
    using EditCheck = std::function<bool(int row, int col)>;
    void setBeforeEdit(EditCheck check);

signals:
    // A double-click on a data cell, which is then the current cell.
    void DblClick();
    // A data cell changed by the user.
    void CellEdited(int row, int col);

protected:
    // A current cell that moves while the grid has the focus comes into view
    // in every area that holds the grid.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab in a cell editor takes the cell and leaves the grid, as Tab on the
    // grid does.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void applyWidthOfFixedColumn();
    int titlePixels(int col) const;
    void fitColumnToTitle(int col);
    void scheduleMerge();
    void applyMerges();

    GridModel* model_;
    QList<int> widths_; // twips by column
    bool mergePending_ = false;
    bool spansApplied_ = false;
};

} // namespace vesk::widgets

/*
 * Backs a table widget with an in-memory cell store whose coordinates count the optional fixed
 * header row and fixed left column, while Qt's view sees only the data rows and the columns right
 * of the fixed one. GridModel owns the header texts, per-column settings and rows of cells, and
 * converts between grid and view coordinates; Grid wraps it with the program-facing accessors,
 * twip widths and keyboard handling. Changes that can alter equal runs in merged columns go
 * through scheduleMerge, which defers one span pass to the event loop. User edits flow from
 * setData through the userEdited signal to Grid, which re-merges if needed and emits CellEdited.
 */
#include "platform/widgets/grid.h"

#include "platform/widgets/screen_fit.h"
#include "platform/widgets/twips.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vesk::widgets {

Qt::Alignment gridAlignment(int code, const QString& text)
{
    // The nine fixed codes map directly; flexAlignGeneral and any unknown code fall to the
    // default, which decides by content.
    switch (code) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        bool number = false;
        // A trimmed text that parses as a number aligns right: " 12.5 " gives right, "abc" and an
        // empty text give left, both vertically centred.
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

QString gridText(const QVariant& value)
{
    // A Null is checked first, so it shows empty whatever type it carries.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return value.toString();
    }
}

// The cells behind the view, counted as the grid counts them (fixed row and
// column included). The view's rows are the data rows; its columns the
// columns right of the fixed one.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One stored cell; an invalid colour means no colour of its own, so the view's default
    // applies.
    struct Cell {
        QString text;
        QColor back;
        QColor fore;
        bool checked = false;
    };
    struct Column {
        int alignment = flexAlignGeneral;
        // A negative value makes fixedAlignmentOf fall back to the column's own alignment.
        int fixedAlignment = -1; // -1: as the column
        bool merge = false;
        bool checkBox = false;
    };

    // The fixed counts never change after construction; every grid/view conversion adds or
    // subtracts them.
    GridModel(int fixedRows, int fixedCols, QObject* parent)
        : QAbstractTableModel(parent)
        , fixedRows_(fixedRows)
        , fixedCols_(fixedCols)
    {
        // Starts with one data column beyond the fixed ones, so a new grid shows one column.
        setCols(fixedCols + 1);
    }

    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    int cols() const { return static_cast<int>(columns_.size()); }
    // data_ holds data rows only; the fixed row lives in header_, so it is added back here.
    int rows() const { return fixedRows_ + static_cast<int>(data_.size()); }
    bool editable() const { return editable_; }
    void setBeforeEdit(std::function<bool(int, int)> check) { beforeEdit_ = std::move(check); }
    // Whether the user may change a cell, in grid coordinates.
    bool mayEdit(int row, int col) const { return editable_ && (!beforeEdit_ || beforeEdit_(row, col)); }
    // Wrapped in a reset because flags() depends on editable_ for every cell.
    void setEditable(bool e)
    {
        beginResetModel();
        editable_ = e;
        endResetModel();
    }

    // View rows are the data rows; the header row is not counted.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(data_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols() - fixedCols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // The view column is shifted past the fixed column to index the stored row, which keeps
        // every column including the fixed one.
        const int c = index.column() + fixedCols_;
        const Cell& cell = data_[index.row()][c];
        const Column& col = columns_[c];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return cell.text;
        // Alignment depends on each cell's text, so a General column can mix left and right
        // aligned cells.
        case Qt::TextAlignmentRole: return QVariant::fromValue(gridAlignment(col.alignment, cell.text));
        case Qt::BackgroundRole: return cell.back.isValid() ? QVariant(cell.back) : QVariant();
        case Qt::ForegroundRole: return cell.fore.isValid() ? QVariant(cell.fore) : QVariant();
        case Qt::CheckStateRole:
            // Only check-box columns report a check state; others return nothing so the view draws
            // no box.
            return col.checkBox ? QVariant(cell.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            // Horizontal sections are data columns; add the fixed count to reach the grid column.
            const int c = section + fixedCols_;
            if (c >= cols())
                return {};
            if (role == Qt::DisplayRole)
                return fixedRows_ ? header_[c] : QString();
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(gridAlignment(fixedAlignmentOf(c), header_[c]));
            return {};
        }
        if (section < 0 || section >= static_cast<int>(data_.size()))
            return {};
        if (role == Qt::DisplayRole)
            return fixedCols_ ? data_[section][0].text : QString();
        if (role == Qt::TextAlignmentRole && fixedCols_)
            return QVariant::fromValue(gridAlignment(fixedAlignmentOf(0), data_[section][0].text));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Rights are asked in grid coordinates, so the beforeEdit callback sees the same row and
        // column as the program uses.
        if (mayEdit(index.row() + fixedRows_, index.column() + fixedCols_)) {
            // A check-box cell is toggled, never typed into.
            if (columns_[index.column() + fixedCols_].checkBox)
                f |= Qt::ItemIsUserCheckable;
            else
                f |= Qt::ItemIsEditable;
        }
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Refused edits return false, leaving the cell as it was.
        if (!index.isValid() || !mayEdit(index.row() + fixedRows_, index.column() + fixedCols_))
            return false;
        const int c = index.column() + fixedCols_;
        Cell& cell = data_[index.row()][c];
        if (role == Qt::EditRole)
            cell.text = value.toString();
        else if (role == Qt::CheckStateRole)
            cell.checked = value.toInt() == Qt::Checked;
        else
            return false;
        emit dataChanged(index, index);
        // Reported in grid coordinates for Grid to forward as CellEdited.
        emit userEdited(index.row() + fixedRows_, c);
        return true;
    }

    // Program access, in grid coordinates.
    const Cell* cell(int row, int col) const
    {
        // Rows of the fixed header return null, so colours and check states cannot be set on
        // header cells.
        if (col < 0 || col >= cols() || row < fixedRows_ || row >= rows())
            return nullptr;
        return &data_[row - fixedRows_][col];
    }
    // The non-const overload reuses the const bounds checks and only casts the constness away.
    Cell* cell(int row, int col) { return const_cast<Cell*>(std::as_const(*this).cell(row, col)); }

    QString text(int row, int col) const
    {
        // The header row reads header_ directly because it has no Cell.
        if (row < fixedRows_)
            return (row >= 0 && col >= 0 && col < cols()) ? header_[col] : QString();
        const Cell* c = cell(row, col);
        return c ? c->text : QString();
    }

    void setText(int row, int col, const QString& text)
    {
        if (col < 0 || col >= cols())
            return;
        // Header-row texts update header_; the fixed column's header text has no view section, so
        // no signal is sent for it.
        if (row >= 0 && row < fixedRows_) {
            header_[col] = text;
            if (col >= fixedCols_)
                emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
            return;
        }
        Cell* c = cell(row, col);
        if (!c)
            return;
        c->text = text;
        // Text in the fixed column repaints the vertical header instead of a data cell.
        changed(row, col);
    }

    void changed(int row, int col)
    {
        // The fixed column is drawn by the vertical header, so a change there is a header change
        // for that row.
        if (col < fixedCols_) {
            emit headerDataChanged(Qt::Vertical, row - fixedRows_, row - fixedRows_);
        } else {
            const QModelIndex i = index(row - fixedRows_, col - fixedCols_);
            emit dataChanged(i, i);
        }
    }

    void setRows(int rows)
    {
        // A count below the fixed rows leaves zero data rows instead of going negative.
        const int wanted = std::max(0, rows - fixedRows_);
        const int have = static_cast<int>(data_.size());
        if (wanted > have) {
            beginInsertRows({}, have, wanted - 1);
            // New rows get one empty cell per current column, fixed column included.
            data_.resize(wanted, std::vector<Cell>(cols()));
            endInsertRows();
        } else if (wanted < have) {
            beginRemoveRows({}, wanted, have - 1);
            data_.resize(wanted);
            endRemoveRows();
        }
    }

    void setCols(int cols)
    {
        // Never fewer columns than the fixed ones; a reset follows because every stored row
        // changes width.
        cols = std::max(cols, fixedCols_);
        beginResetModel();
        columns_.resize(cols);
        header_.resize(cols);
        for (auto& r : data_)
            r.resize(cols);
        endResetModel();
    }

    int append(const QStringList& cells)
    {
        const int at = static_cast<int>(data_.size());
        beginInsertRows({}, at, at);
        std::vector<Cell> row(cols());
        // Extra input cells beyond cols() are dropped; missing ones stay empty.
        for (int c = 0; c < cols() && c < cells.size(); ++c)
            row[c].text = cells[c];
        data_.push_back(std::move(row));
        endInsertRows();
        // The grid row number: with a fixed row and three data rows, the new row is stored at
        // index 3 and returned as 4.
        return at + fixedRows_;
    }

    void remove(int row)
    {
        const int i = row - fixedRows_;
        // Rows outside the data rows, the header included, are ignored.
        if (i < 0 || i >= static_cast<int>(data_.size()))
            return;
        beginRemoveRows({}, i, i);
        data_.erase(data_.begin() + i);
        endRemoveRows();
    }

    // Unchecked index; callers check the range first.
    Column& column(int col) { return columns_[col]; }
    const Column& column(int col) const { return columns_[col]; }
    int fixedAlignmentOf(int col) const
    {
        const Column& c = columns_[col];
        return c.fixedAlignment >= 0 ? c.fixedAlignment : c.alignment;
    }

    void columnChanged(int col)
    {
        // Repaints every data cell of the column, since alignment and check boxes apply to all of
        // them.
        if (col >= fixedCols_ && !data_.empty())
            emit dataChanged(index(0, col - fixedCols_), index(static_cast<int>(data_.size()) - 1, col - fixedCols_));
        // A data column also repaints its header; the fixed column repaints the vertical header
        // labels of every row.
        if (col >= fixedCols_)
            emit headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
        else if (!data_.empty())
            emit headerDataChanged(Qt::Vertical, 0, static_cast<int>(data_.size()) - 1);
    }

signals:
    void userEdited(int row, int col);

private:
    int fixedRows_;
    int fixedCols_;
    bool editable_ = false;
    std::function<bool(int, int)> beforeEdit_;
    std::vector<Column> columns_;
    std::vector<QString> header_;
    std::vector<std::vector<Cell>> data_;
};

Grid::Grid(QWidget* parent, int fixedRows, int fixedCols)
    : QTableView(parent)
    , model_(new GridModel(std::clamp(fixedRows, 0, 1), std::clamp(fixedCols, 0, 1), this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only until setEditable turns edit triggers on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Tab is left to move focus out of the grid instead of between cells.
    setTabKeyNavigation(false);
    horizontalHeader()->setVisible(model_->fixedRows() > 0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(model_->fixedCols() > 0);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    // Rows keep one height from the font, a little taller than a line of text.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    widths_.resize(model_->cols());
    // -1 marks a width never set, so ColWidth reports the pixel width converted to twips.
    widths_.fill(-1);
    if (FixedCols())
        setColWidth(0, 400); // the narrow column at the left
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // Only a double-click on a cell emits; an empty area of the view gives an invalid index.
        if (i.isValid())
            emit DblClick();
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o == Qt::Horizontal) {
            for (int section = first; section <= last; ++section)
                fitColumnToTitle(section + FixedCols());
        }
    });
    connect(model_, &GridModel::userEdited, this, [this](int row, int col) {
        // An edit in a merged column may join or split runs of equal cells.
        if (model_->column(col).merge)
            scheduleMerge();
        emit CellEdited(row, col);
    });
}

Grid::~Grid() = default;

int Grid::FixedRows() const { return model_->fixedRows(); }
int Grid::FixedCols() const { return model_->fixedCols(); }
int Grid::Rows() const { return model_->rows(); }
int Grid::Cols() const { return model_->cols(); }

void Grid::setRows(int rows)
{
    model_->setRows(rows);
    scheduleMerge();
}

void Grid::setCols(int cols)
{
    model_->setCols(cols);
    // New columns start unset (-1); existing widths are kept.
    widths_.resize(model_->cols(), -1);
    for (int c = 0; c < Cols(); ++c) {
        // The model reset reverts column widths, so each stored width is applied again.
        if (widths_[c] >= 0)
            setColWidth(c, widths_[c]);
    }
    scheduleMerge();
}

void Grid::clearRows()
{
    // Keeps the fixed row; spans are cleared at once instead of through scheduleMerge.
    model_->setRows(FixedRows());
    clearSpans();
    // With no spans left, scheduleMerge only runs again when some column merges.
    spansApplied_ = false;
}

bool Grid::isDataRow(int row) const
{
    return row >= FixedRows() && row < Rows();
}

QString Grid::TextMatrix(int row, int col) const
{
    return model_->text(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    model_->setText(row, col, text);
    // Header-row text in a merged column also triggers a pass; it only re-merges the data.
    if (col >= 0 && col < Cols() && model_->column(col).merge)
        scheduleMerge();
}

void Grid::setFormatString(const QString& format)
{
    // A leading bar leaves column 0 empty: "|A|B|C" splits into four parts, "", "A", "B", "C", so
    // A lands over column 1.
    const QStringList parts = format.split(u'|');
    // The grid grows to fit the format but never shrinks.
    if (Cols() < parts.size())
        setCols(static_cast<int>(parts.size()));
    // Without a fixed row only the column count is taken from the format.
    if (FixedRows() == 0)
        return;
    for (int c = 0; c < parts.size(); ++c)
        setTextMatrix(0, c, parts[c]);
}

int Grid::addRow(const QStringList& cells)
{
    const int row = model_->append(cells);
    scheduleMerge();
    return row;
}

int Grid::addRow(const QVariantList& values)
{
    QStringList cells;
    cells.reserve(values.size());
    // Each value is turned into text as a database value is shown.
    for (const QVariant& v : values)
        cells << gridText(v);
    return addRow(cells);
}

int Grid::AddItem(const QString& tabbedCells)
{
    // Splits on tabs only; "a\tb" fills the first two columns.
    return addRow(tabbedCells.split(u'\t'));
}

void Grid::removeRow(int row)
{
    model_->remove(row);
    scheduleMerge();
}

int Grid::Row() const
{
    const QModelIndex i = currentIndex();
    // With no current cell: 0 with a fixed row, -1 without.
    return i.isValid() ? i.row() + FixedRows() : FixedRows() - 1;
}

void Grid::setRow(int row)
{
    // A header or out-of-range row clears the selection and current cell.
    if (!isDataRow(row)) {
        selectionModel()->clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    // Keeps the current column when moving row, clamped to the last data column.
    const int col = std::max(0, currentIndex().isValid() ? currentIndex().column() : 0);
    const QModelIndex i = model_->index(row - FixedRows(), std::min(col, model_->columnCount() - 1));
    setCurrentIndex(i);
    scrollTo(i);
}

int Grid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + FixedCols() : FixedCols();
}

void Grid::setCol(int col)
{
    // A column can only be set once a row is current; the fixed column cannot be current.
    if (col < FixedCols() || col >= Cols() || !currentIndex().isValid())
        return;
    setCurrentIndex(model_->index(currentIndex().row(), col - FixedCols()));
}

int Grid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // The fixed column's width is the vertical header's width.
    const int pixels = col < FixedCols() ? verticalHeader()->width() : columnWidth(col - FixedCols());
    // The width as set, unless the user has dragged it since.
    if (widths_[col] >= 0 && std::max(twipsToPixels(widths_[col]), titlePixels(col)) == pixels)
        return widths_[col];
    return pixelsToTwips(pixels);
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    widths_[col] = twips;
    if (col < FixedCols()) {
        // The fixed column is the vertical header, which takes a fixed pixel width.
        applyWidthOfFixedColumn();
    } else {
        setColumnWidth(col - FixedCols(), twipsToPixels(twips));
        // Setting a width narrower than the title widens it again at once.
        fitColumnToTitle(col);
    }
}

int Grid::titlePixels(int col) const
{
    if (FixedRows() == 0 || col < FixedCols() || col >= Cols())
        return 0;
    // Reads through the model so a grid whose fixed row is hidden measures an empty title and
    // returns 0.
    const QString title = model_->headerData(col - FixedCols(), Qt::Horizontal, Qt::DisplayRole).toString();
    if (title.isEmpty())
        return 0;
    const QHeaderView* header = horizontalHeader();
    // Text advance plus the header's margin on each side.
    return header->fontMetrics().horizontalAdvance(title) + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// The widths were laid out for a narrower font than any installed one: a
// column that shows (a width of 0 hides it) is never narrower than its title.
void Grid::fitColumnToTitle(int col)
{
    if (col < FixedCols() || col >= Cols())
        return;
    const int section = col - FixedCols();
    const int width = columnWidth(section);
    const int needed = titlePixels(col);
    // Zero-width and hidden columns are left alone so that width 0 keeps hiding a column.
    if (width > 0 && !isColumnHidden(section) && width < needed)
        setColumnWidth(section, needed);
}

void Grid::applyWidthOfFixedColumn()
{
    // Only a width that was set is applied; otherwise the header sizes itself.
    if (FixedCols() && widths_[0] >= 0)
        verticalHeader()->setFixedWidth(twipsToPixels(widths_[0]));
}

void Grid::autoSizeCol(int col)
{
    if (col < FixedCols() || col >= Cols())
        return;
    resizeColumnToContents(col - FixedCols());
    // The resulting width is stored in twips, so ColWidth reports it while the column stays that
    // wide.
    widths_[col] = pixelsToTwips(columnWidth(col - FixedCols()));
}

int Grid::ColAlignment(int col) const
{
    // Out-of-range columns read as General.
    return (col >= 0 && col < Cols()) ? model_->column(col).alignment : flexAlignGeneral;
}

void Grid::setColAlignment(int col, int code)
{
    if (col < 0 || col >= Cols())
        return;
    model_->column(col).alignment = code;
    model_->columnChanged(col);
}

int Grid::FixedAlignment(int col) const
{
    return (col >= 0 && col < Cols()) ? model_->fixedAlignmentOf(col) : flexAlignGeneral;
}

void Grid::setFixedAlignment(int col, int code)
{
    if (col < 0 || col >= Cols())
        return;
    // Stored separately so a header can align differently from its data.
    model_->column(col).fixedAlignment = code;
    model_->columnChanged(col);
}

bool Grid::ColHidden(int col) const
{
    if (col < 0 || col >= Cols())
        return false;
    // The fixed column shows or hides with the whole vertical header.
    if (col < FixedCols())
        return verticalHeader()->isHidden();
    return isColumnHidden(col - FixedCols());
}

void Grid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= Cols())
        return;
    if (col < FixedCols())
        verticalHeader()->setHidden(hidden);
    else
        setColumnHidden(col - FixedCols(), hidden);
}

bool Grid::MergeCol(int col) const
{
    return col >= 0 && col < Cols() && model_->column(col).merge;
}

void Grid::setMergeCol(int col, bool merge)
{
    // The fixed column never merges.
    if (col < FixedCols() || col >= Cols())
        return;
    model_->column(col).merge = merge;
    scheduleMerge();
}

QPair<int, int> Grid::mergedRange(int row, int col) const
{
    if (!isDataRow(row) || !MergeCol(col))
        return {row, row};
    const QString t = TextMatrix(row, col);
    // Empty cells never merge, so blank runs stay separate cells.
    if (t.isEmpty())
        return {row, row};
    int first = row;
    // Walks up and down while neighbours have identical text: with A, A, B in rows 1 to 3, row 1
    // or 2 gives (1, 2) and row 3 gives (3, 3).
    while (first - 1 >= FixedRows() && TextMatrix(first - 1, col) == t)
        --first;
    int last = row;
    while (last + 1 < Rows() && TextMatrix(last + 1, col) == t)
        ++last;
    return {first, last};
}

void Grid::scheduleMerge()
{
    // Calls during one event-loop pass share the single pending timer.
    if (mergePending_)
        return;
    // Spans already applied must be cleared even when no column merges any more, so that case
    // still schedules.
    bool any = spansApplied_;
    for (int c = FixedCols(); c < Cols() && !any; ++c)
        any = model_->column(c).merge;
    if (!any)
        return;
    mergePending_ = true;
    // One pass after a fill rather than one per appended row.
    QTimer::singleShot(0, this, &Grid::applyMerges);
}

void Grid::applyMerges()
{
    // Cleared first so changes made after this pass schedule a new one.
    mergePending_ = false;
    // Starts from no spans each time; runs that split since the last pass disappear.
    clearSpans();
    spansApplied_ = false;
    for (int c = FixedCols(); c < Cols(); ++c) {
        if (!model_->column(c).merge)
            continue;
        int r = FixedRows();
        while (r < Rows()) {
            const auto [first, last] = mergedRange(r, c);
            if (last > first) {
                // Spans are set in view coordinates: first data row and first data column become
                // 0.
                setSpan(first - FixedRows(), c - FixedCols(), last - first + 1, 1);
                spansApplied_ = true;
            }
            // Jumps past the block, so each run is spanned once and single cells are stepped over.
            r = last + 1;
        }
    }
}

QColor Grid::cellBackColor(int row, int col) const
{
    // Header and out-of-range cells give an invalid colour.
    const GridModel::Cell* c = model_->cell(row, col);
    return c ? c->back : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor& color)
{
    // Setting on a header or out-of-range cell does nothing.
    if (GridModel::Cell* c = model_->cell(row, col)) {
        c->back = color;
        model_->changed(row, col);
    }
}

QColor Grid::cellForeColor(int row, int col) const
{
    const GridModel::Cell* c = model_->cell(row, col);
    return c ? c->fore : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor& color)
{
    if (GridModel::Cell* c = model_->cell(row, col)) {
        c->fore = color;
        model_->changed(row, col);
    }
}

bool Grid::colCheckBox(int col) const
{
    return col >= 0 && col < Cols() && model_->column(col).checkBox;
}

void Grid::setColCheckBox(int col, bool checkBox)
{
    if (col < FixedCols() || col >= Cols())
        return;
    // Repaints the column, since its cells gain or lose their check box.
    model_->column(col).checkBox = checkBox;
    model_->columnChanged(col);
}

bool Grid::cellChecked(int row, int col) const
{
    const GridModel::Cell* c = model_->cell(row, col);
    // A missing cell reads as unchecked.
    return c && c->checked;
}

void Grid::setCellChecked(int row, int col, bool checked)
{
    if (GridModel::Cell* c = model_->cell(row, col)) {
        c->checked = checked;
        model_->changed(row, col);
    }
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The grid follows its current cell itself; the areas that hold a grid
    // wider than they show follow it too while the clerk moves it, once it
    // leaves their view.
    QTableView::currentChanged(current, previous);
    // Only while the grid has focus, so program moves of the current cell do not scroll the
    // surrounding areas.
    if (current.isValid() && hasFocus())
        followCurrentCell(this);
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    // The view moves first; accepting afterwards stops the key reaching the parents even when the
    // move went nowhere.
    QTableView::keyPressEvent(event);
    // A key that moves between cells stays with the grid at its edges too:
    // passed on, it would scroll the window or the MDI area away from the
    // current cell.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Alt combinations are left unaccepted so they can still reach the window.
        if (!(event->modifiers() & Qt::AltModifier))
            event->accept();
        break;
    default:
        break;
    }
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Only Tab and Shift+Tab are redirected; Enter, Escape and the rest close the editor as usual.
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The delegate has committed the cell; the focus comes back to the grid
    // and goes on from there.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Tab key navigation is off, so this moves focus to the neighbouring control instead of the
    // next cell.
    focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

bool Grid::isEditable() const
{
    return model_->editable();
}

void Grid::setBeforeEdit(EditCheck check)
{
    model_->setBeforeEdit(std::move(check));
}

void Grid::setEditable(bool editable)
{
    model_->setEditable(editable);
    // An editable grid starts editing on double-click, the edit key or typing.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // Editable grids select single cells so the current cell is visible; read-only grids select
    // whole rows.
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

} // namespace vesk::widgets

#include "grid.moc"

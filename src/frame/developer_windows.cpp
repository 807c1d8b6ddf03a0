/*
 * Holds three developer windows. Form1 loads a file named by the typed ship id, whose
 * comma-separated fields are read three at a time, into a grid, and writes a fixed two-line sample
 * to that file. frmDebug runs the typed statement against the database and shows its columns and
 * rows. frmPrintProgress is a fixed-size dialog whose Cancel button only records the request in
 * bCancelled. Each button handler of Form1 and frmDebug runs inside guarded with the window's
 * context.
 */
#include "frame/developer_windows.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/twips.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

Form1::Form1(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // The sizes are given in twips and converted to pixels by twipsSize.
    resize(widgets::twipsSize(12825, 8175));
    txtShipId = new QLineEdit(this);
    txtShipId->setObjectName(QStringLiteral("txtShipId"));
    txtShipId->setAccessibleName(QStringLiteral("Ship Id")); // no caption beside it
    Command1 = new QPushButton(QStringLiteral("Read"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Write"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    fg = new widgets::Grid(this);
    fg->setAccessibleName(QStringLiteral("Scan Journal"));
    fg->setObjectName(QStringLiteral("fg"));
    // Column 0 stays blank and the three fields of each record fill columns 1 to 3.
    fg->setCols(4);
    fg->setEditable(true);

    auto* top = new QHBoxLayout;
    top->addWidget(txtShipId);
    top->addWidget(Command1);
    top->addWidget(Command2);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fg, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { guarded(ctx_, [this] { Read(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded(ctx_, [this] { Write(); }); });
}

QString Form1::path() const
{
    // The path is built from the program's folder, the typed ship id and the extension ".bin".
    return fileInFolder(ctx_.home, txtShipId->text(), QStringLiteral(".bin"));
}

void Form1::Read()
{
    const QString file = path();
    // A missing file leaves the grid as it is and raises no error.
    if (!QFile::exists(file))
        return;
    // Fields are read three at a time, across line ends.
    QStringList fields;
    for (const QString& line : readLatin1Lines(file)) {
        // Blank lines are skipped, and the fields of every line are pooled. For example, lines
        // "1,2" and "3,4,5,6" give six fields and so two rows: 1,2,3 and 4,5,6.
        if (!line.isEmpty())
            fields << line.split(u',');
    }
    // The count is checked before clearRows, so a bad file (five fields, say) throws and leaves
    // the grid unchanged.
    if (fields.size() % 3 != 0)
        throw FileError(QStringLiteral("The file %1 does not hold its fields in threes.").arg(QFileInfo(file).fileName()));
    fg->clearRows();
    for (int i = 0; i < fields.size(); i += 3)
        fg->setRow(fg->addRow(QStringList{QString(), fields[i], fields[i + 1], fields[i + 2]}));
}

void Form1::Write()
{
    // The grid's contents are not written; reading this file back gives two rows: 1,2,3 and 4,5,6.
    writeLatin1Lines(path(), {QStringLiteral("1,2,3"), QStringLiteral("4,5,6")});
}

frmDebug::frmDebug(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debug"));
    resize(widgets::twipsSize(13680, 8595));
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setTabChangesFocus(true); // Tab moves on, as from any text box
    txtSQL->setAccessibleName(QStringLiteral("Statement")); // no caption beside it
    cmdExecute = new QPushButton(QStringLiteral("Executet"), this);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    fg = new widgets::Grid(this);
    fg->setAccessibleName(QStringLiteral("Result"));
    fg->setObjectName(QStringLiteral("fg"));
    auto* top = new QHBoxLayout;
    top->addWidget(txtSQL, 1);
    top->addWidget(cmdExecute, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fg, 3);
    connect(cmdExecute, &QPushButton::clicked, this, [this] { guarded(ctx_, [this] { Execute(); }); });
}

void frmDebug::Execute()
{
    // A developer's console: running the typed statement is its job.
    const db::RowSet rs = ctx_.db.query(txtSQL->toPlainText().trimmed());
    fg->clearRows();
    // One leading column is added, so a result with two columns gives a grid of three, with the
    // field names in row 0 from column 1 onward.
    fg->setCols(rs.columnCount() + 1);
    for (int c = 0; c < rs.columnCount(); ++c)
        fg->setTextMatrix(0, c + 1, rs.columns().value(c));
    for (int r = 0; r < rs.size(); ++r) {
        // Each data row starts with a blank cell, which fills the leading column.
        QStringList cells{QString()};
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << rs.text(r, c);
        fg->addRow(cells);
    }
}

frmPrintProgress::frmPrintProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPrintProgress"));
    setWindowTitle(QStringLiteral("Printing Progrress"));
    // The dialog cannot be resized; MSWindowsFixedSizeDialogHint also gives it a thin fixed-size
    // frame on Windows.
    setFixedSize(widgets::twipsSize(7410, 3030));
    lblStatus = new QLabel(this);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblCurrentPage = new QLabel(QStringLiteral("0"), this);
    lblTotalPages = new QLabel(QStringLiteral("0"), this);
    ProgressBar1 = new QProgressBar(this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* pages = new QHBoxLayout;
    pages->addStretch();
    pages->addWidget(new QLabel(QStringLiteral("Page:"), this));
    pages->addWidget(lblCurrentPage);
    pages->addWidget(new QLabel(QStringLiteral("of"), this));
    pages->addWidget(lblTotalPages);
    pages->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addLayout(pages);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    // Cancel neither closes the dialog nor stops anything; it only sets bCancelled for whatever
    // loop reads it.
    connect(btnCancel, &QPushButton::clicked, this, [this] { bCancelled = true; });
}

} // namespace vesk

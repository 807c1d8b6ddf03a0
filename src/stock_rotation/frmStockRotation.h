#pragma once

#include "stock_rotation/note_session.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vesk {
struct AppContext;
}
namespace vesk::widgets {
class DatePicker;
class Grid;
} // namespace vesk::widgets

namespace vesk::stock_rotation {

// The note window: a new note or a saved one, its header and the boxes
// scanned into its grid. The grid is read once when the note is shown, so
// scanned boxes stay while the user works in other windows.
class frmStockRotation : public QWidget {
    Q_OBJECT
public:
    explicit frmStockRotation(AppContext& ctx, QWidget* parent = nullptr);

    // Shows note `id` (-1 for a new note): modally, or without waiting.
    void showNote(qint64 id, bool modal);
    qint64 id() const { return session_.id; }

    QComboBox* cboCustomer;
    QLineEdit* txtRMANo;
    widgets::DatePicker* dtpDateRecv;
    QLineEdit* txtShipmentNo;
    QLineEdit* txtInvoiceNo;
    QLineEdit* txtBoxId;
    QLineEdit* txtLotNo;
    widgets::Grid* grid;
    QPushButton* cmdDeleteRow;
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    void txtBoxId_Enter();
    void cmdDeleteRow_Click();
    void cmdPrint_Click();
    void cmdSave_Click();

private:
    void InitNoteGrid();
    void showSession();
    void readHeader();

    AppContext& ctx_;
    NoteSession session_;
};

} // namespace vesk::stock_rotation

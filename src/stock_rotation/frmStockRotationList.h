#pragma once

#include "stock_rotation/rotation_store.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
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

class frmStockRotation;

// The list of stock rotation notes: search by criteria, add, edit, delete
// and print a note.
class frmStockRotationList : public QWidget {
    Q_OBJECT
public:
    explicit frmStockRotationList(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* cboCustomer;
    QLineEdit* txtRMANo;
    widgets::DatePicker* dtpDateRecv;
    QCheckBox* Check1;
    QLineEdit* txtShipmentNo;
    QLineEdit* txtInvoiceNo;
    QPushButton* cmdSearch;
    QPushButton* cmdClear;
    widgets::Grid* grid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void cmdSearch_Click();
    void ClearCriteria();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

    // The note window that Add or Edit opened, while it is open.
    frmStockRotation* noteWindow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitNoteListGrid();
    NoteCriteria criteria() const;
    frmStockRotation* openNoteWindow();
    qint64 selectedId() const;

    AppContext& ctx_;
    QPointer<frmStockRotation> note_;
    bool placed_ = false;
};

} // namespace vesk::stock_rotation

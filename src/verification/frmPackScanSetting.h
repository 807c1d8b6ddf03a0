#pragma once

#include "frame/master_window.h"

class QComboBox;
class QLineEdit;

namespace vesk::verification {

// Where the pack scans find the ship id, lot number and quantity in each
// customer's labels.
class frmPackScanSetting : public MasterWindow {
    Q_OBJECT
public:
    explicit frmPackScanSetting(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* cboCustomer;
    QLineEdit* txtShipIdStartIndex;
    QLineEdit* txtShipIdLength;
    QLineEdit* txtBoxIdStartIndex;
    QLineEdit* txtBoxIdLength;
    QLineEdit* txtLotNoStartIndex;
    QLineEdit* txtLotNoLength;
    QLineEdit* txtQtyStartIndex;

    // Lists the customer ids of the plant system in the combo box.
    void FillCustomerList(QComboBox* combo);
    void ClearControls();
    void LoadSettingList();

protected:
    void loadList() override { LoadSettingList(); }
    void clearEntry() override { ClearControls(); }
    void onAdd() override;
    void loadRecord(const QString& key) override;
    bool saveRecord() override;
    QString deleteQuestion() const override;
    void deleteRecord(const QString& key) override;
};

} // namespace vesk::verification

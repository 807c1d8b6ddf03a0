#pragma once

#include "frame/master_window.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vesk {

// Standard quantities: pieces per inner carton by customer, pack method,
// package group and lead count.
class frmStdQty : public MasterWindow {
    Q_OBJECT
public:
    explicit frmStdQty(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtCustID;
    QLabel* lblID;
    QComboBox* cboPackMethod;
    QLineEdit* txtPKG;
    QLineEdit* txtLeadCount;
    QLineEdit* txtStdQty;
    QLineEdit* txtNoOfQty;    // filled by EDIT, read by nothing
    QLineEdit* txtQtyPerTray; // filled by EDIT, read by nothing

    void ClearControls();
    void LoadStdQtyList();

protected:
    void loadList() override { LoadStdQtyList(); }
    void clearEntry() override { ClearControls(); }
    void onAdd() override;
    void loadRecord(const QString& key) override;
    bool saveRecord() override;
    QString deleteQuestion() const override;
    void deleteRecord(const QString& key) override;
};

} // namespace vesk

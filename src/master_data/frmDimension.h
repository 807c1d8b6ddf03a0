/*
 * Declares the carton master window. It has public entry widgets and list/clear methods, overrides
 * that map the MasterWindow hooks onto them, and a private showVW handler that the measure boxes
 * drive.
 */
#pragma once

#include "frame/master_window.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vesk {

// The master list of outer cartons with their volumetric weight.
class frmDimension : public MasterWindow {
    Q_OBJECT
public:
    explicit frmDimension(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtCode;
    QLineEdit* txtName;
    QLineEdit* txtCustCode;
    QLineEdit* txtLength;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QLineEdit* txtConversion;
    QLabel* lblVW;
    QComboBox* cboPackMethod;
    QLineEdit* txtTotalInner;

    void ClearControls();
    void LoadDimensionList();

protected:
    // Both hooks forward to the public methods, so the base hooks and direct callers run the same
    // code.
    void loadList() override { LoadDimensionList(); }
    void clearEntry() override { ClearControls(); }
    void onAdd() override;
    void loadRecord(const QString& key) override;
    bool saveRecord() override;
    QString deleteQuestion() const override;
    void deleteRecord(const QString& key) override;

private:
    void showVW();
};

} // namespace vesk

#pragma once

#include "frame/master_window.h"
#include "frame/rights.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace vesk {

// The administrator's window of user accounts and their rights. The
// administrator's own row is never listed and cannot be saved here.
class frmUser : public MasterWindow {
    Q_OBJECT
public:
    explicit frmUser(AppContext& ctx, QWidget* parent = nullptr);

    // List tab: the search criteria.
    QGroupBox* Frame1;
    QLineEdit* txtCriteria1;
    QLineEdit* txtCriteria2;
    QComboBox* cboIsActive;
    QPushButton* cmdSearch;
    QPushButton* cmdClear;

    // Entry tab.
    QLineEdit* txtLoginId;
    QLineEdit* txtName;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirmPassword;
    QCheckBox* chkIsActive;
    QGroupBox* Frame2;
    std::array<QCheckBox*, rights::kRightCount> chkACL;

    void cmdSearch_Click();
    void cmdClear_Click();
    void ClearUserEntry();

protected:
    void loadList() override;
    void clearEntry() override { ClearUserEntry(); }
    void onAdd() override;
    bool canEdit() const override;
    void loadRecord(const QString& key) override;
    bool saveRecord() override;
    void afterSave() override {}
    QString deleteQuestion() const override;
    void deleteRecord(const QString& key) override;
    void afterCancel() override;

private:
    bool txtLoginId_Validate();
    // Everything of the entry but the login id, as ADD leaves it.
    void emptyUserFigures();

    // The login id of the user whose figures the entry shows.
    std::optional<QString> loadedUser_;
};

} // namespace vesk

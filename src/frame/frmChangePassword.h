/*
 * Declares the change-password dialog, whose public boxes and buttons the constructor creates and
 * whose cmdOK_Click changes the signed-in user's password.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vesk {

struct AppContext;

// The signed-in user changes their own password.
class frmChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePassword(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtCurrentPassword;
    QLineEdit* txtNewPassword;
    QLineEdit* txtReTypePassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void ClearControls();
    void cmdOK_Click();

private:
    AppContext& ctx_;
};

} // namespace vesk

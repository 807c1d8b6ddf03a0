#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vesk {

struct AppContext;

// The sign-in window: loaded once, hidden after a sign-in, shown again by
// Logout. Closing it ends the program.
class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* txtLoginId;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The sign-in of OK; true when a user signed in.
    bool signIn();

signals:
    void signedIn();
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& ctx_;
};

} // namespace vesk

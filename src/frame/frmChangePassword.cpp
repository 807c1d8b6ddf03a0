/*
 * Builds the change-password dialog: three masked boxes, OK and Cancel in a grid, with tab order
 * and Enter-as-Tab set up. OK runs the change inside guarded, passing the signed-in login id from
 * the app state and the three typed texts to changePassword. Each result then gets its own message
 * and focus, and only Changed closes the dialog as accepted. Cancel rejects it without any check.
 */
#include "frame/frmChangePassword.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/sign_in.h"
#include "frame/user_store.h"
#include "platform/widgets/keys.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk {

frmChangePassword::frmChangePassword(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("QEL VESK - CHANGE PASSWORD"));
    resize(widgets::twipsSize(5505, 1995));

    // Each box is owned by the dialog, masks what is typed and selects all of its text on focus,
    // so typing replaces an old entry.
    auto makeBox = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        widgets::selectAllOnFocus(e);
        return e;
    };
    txtCurrentPassword = makeBox("txtCurrentPassword");
    txtNewPassword = makeBox("txtNewPassword");
    txtReTypePassword = makeBox("txtReTypePassword");
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Neither button is auto-default, so Enter in a box does not press one through the dialog's
    // default-button handling.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("CURRENT PASSWORD:"), this), 0, 0);
    grid->addWidget(txtCurrentPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("NEW PASSWORD:"), this), 1, 0);
    grid->addWidget(txtNewPassword, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("RE-TYPE PASSWORD:"), this), 2, 0);
    grid->addWidget(txtReTypePassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The button row spans both grid columns, with a stretch pushing the buttons to the right.
    grid->addLayout(buttons, 3, 0, 1, 2);

    setTabOrder(txtCurrentPassword, txtNewPassword);
    setTabOrder(txtNewPassword, txtReTypePassword);
    setTabOrder(txtReTypePassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    widgets::EnterAsTab::install(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmChangePassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // All three boxes start empty.
    ClearControls();
}

void frmChangePassword::ClearControls()
{
    txtCurrentPassword->clear();
    txtNewPassword->clear();
    txtReTypePassword->clear();
}

void frmChangePassword::cmdOK_Click()
{
    // An error thrown by the store or the change is caught by guarded, which rolls back and shows
    // it; the dialog stays open.
    guarded(ctx_, [this] {
        UserStore store(ctx_.db);
        switch (changePassword(store, ctx_.state.loginId, txtCurrentPassword->text(), txtNewPassword->text(),
                               txtReTypePassword->text())) {
        // NoUser ends with no message, and the dialog stays open.
        case ChangePasswordResult::NoUser:
            return;
        case ChangePasswordResult::InvalidCurrent:
            ctx_.messages.show(texts::invalidPassword, widgets::Icon::Information);
            // Focus goes back to the current password so it can be retyped; a mismatch leaves
            // focus where it was.
            txtCurrentPassword->setFocus();
            return;
        case ChangePasswordResult::Mismatch:
            ctx_.messages.show(texts::passwordMismatch, widgets::Icon::Information);
            return;
        case ChangePasswordResult::Changed:
            ctx_.messages.show(texts::passwordChanged, widgets::Icon::Information);
            // The dialog closes as accepted only after the confirmation has been shown.
            accept();
            return;
        }
    });
}

} // namespace vesk

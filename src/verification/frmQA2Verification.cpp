/*
 * Shows a modal dialog that asks for the signed-in user's own password and, when it matches, saves
 * the scan window's session. OK and Return in the password field both run cmdOK_Click. cmdOK_Click
 * checks the password and runs the save inside one guarded save scope. reject is ignored until
 * cmdOK_Click sets ending_, so Escape and the close button do nothing before that. The two
 * pack-scan subclasses change only the caption and the object name.
 */
#include "verification/frmQA2Verification.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/sign_in.h"
#include "frame/user_store.h"
#include "platform/db/database.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "verification/scan_session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk::verification {

frmQA2Verification::frmQA2Verification(AppContext& ctx, ScanSession& session, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , ctx_(ctx)
    , session_(session)
{
    setObjectName(QStringLiteral("frmQA2Verification"));
    setWindowTitle(caption);
    setModal(true);
    resize(widgets::twipsSize(5055, 4455));
    Label1 = new QLabel(QStringLiteral("Please Enter Approval Code Once FGI Has Completed Sealing "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("All The Outer Boxes For This Sales Order !! "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Return in the password field already reaches cmdOK_Click through returnPressed, so the
    // button is kept out of the dialog's Return handling, and one key press does not run the check
    // twice.
    cmdOK->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(txtPassword);
    layout->addStretch();
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);

    connect(cmdOK, &QPushButton::clicked, this, &frmQA2Verification::cmdOK_Click);
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmQA2Verification::cmdOK_Click);
    widgets::DisableCloseButton(this, true);
}

void frmQA2Verification::reject()
{
    // Escape and the window system cannot end the approval.
    if (ending_)
        QDialog::reject();
}

void frmQA2Verification::cmdOK_Click()
{
    // This value is read below only when guarded reports that the body ran; if the body fails, the
    // dialog ends unsaved whatever this holds.
    OwnPasswordResult password = OwnPasswordResult::Wrong;
    const bool ran = guarded(ctx_, [&] {
        // The user asked to save: a failure from the password on says that
        // nothing was saved.
        db::SaveScope saving(ctx_.db);
        // The password check and the save share the save scope, so a failure in either is reported
        // as a save that wrote nothing.
        UserStore store(ctx_.db);
        password = checkOwnPassword(store, ctx_.state.loginId, txtPassword->text());
        if (password != OwnPasswordResult::Right)
            return;
        // This runs only for the right password. Whatever Save returns, the dialog ends below, and
        // the caller reads the result through saved().
        saved_ = session_.Save();
    });
    // Only a wrong password keeps the dialog open: the field is cleared and focused for another
    // try.
    if (ran && password == OwnPasswordResult::Wrong) {
        ctx_.messages.show(QStringLiteral("Invalid Password!\r\nPlease re-enter your password."), widgets::Icon::Information);
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    // No password can pass: the dialog would never end.
    if (ran && password == OwnPasswordResult::NoPassword)
        ctx_.messages.show(texts::approvalWithoutPassword, widgets::Icon::Information);
    // Saved, not approvable, or the save failed or was refused and wrote
    // nothing: the scans stay in the window and SAVE can be pressed again.
    ending_ = true;
    // For example, a right password whose Save returns false leaves saved_ false. The dialog is
    // then rejected, and the caller keeps the scans.
    if (saved_)
        accept();
    else
        QDialog::reject();
}

frmPackScanVerification::frmPackScanVerification(AppContext& ctx, ScanSession& session, QWidget* parent)
    : frmQA2Verification(ctx, session, QStringLiteral("QEL VESK - PACK SCAN VERIFICATIION"), parent)
{
    setObjectName(QStringLiteral("frmPackScanVerification"));
}

frmPackScanVerification2::frmPackScanVerification2(AppContext& ctx, ScanSession& session, QWidget* parent)
    : frmQA2Verification(ctx, session, QStringLiteral("QEL VESK - PACK SCAN VERIFICATIION"), parent)
{
    setObjectName(QStringLiteral("frmPackScanVerification2"));
}

} // namespace vesk::verification

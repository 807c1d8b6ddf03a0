#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {
struct AppContext;
}

namespace vesk::verification {

class ScanSession;

namespace texts {
inline const QString approvalWithoutPassword
    = QStringLiteral("Your login id is no longer in the user list or has no password, so the shipment cannot be approved. "
                     "Please contact system administrator.\r\nThe scans are kept.");
}

// The approval of a complete shipment: the signed-in user's own password,
// then the save of the scan window's session. Only OK ends the dialog: with
// the right password, after a failed save, or when the signed-in user has no
// password left to approve with. The pack scans use it with
// their own caption.
class frmQA2Verification : public QDialog {
    Q_OBJECT
public:
    frmQA2Verification(AppContext& ctx, ScanSession& session, const QString& caption = QStringLiteral("QEL VESK - QA2 VERIFICATIION"),
                       QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;

    void cmdOK_Click();
    // Whether the shipment was saved.
    bool saved() const { return saved_; }

public slots:
    void reject() override;

private:
    AppContext& ctx_;
    ScanSession& session_;
    bool saved_ = false;
    bool ending_ = false;
};

// The approval of the B2B pack scan.
class frmPackScanVerification : public frmQA2Verification {
    Q_OBJECT
public:
    frmPackScanVerification(AppContext& ctx, ScanSession& session, QWidget* parent = nullptr);
};

// The approval of the non-B2B pack scan.
class frmPackScanVerification2 : public frmQA2Verification {
    Q_OBJECT
public:
    frmPackScanVerification2(AppContext& ctx, ScanSession& session, QWidget* parent = nullptr);
};

} // namespace vesk::verification

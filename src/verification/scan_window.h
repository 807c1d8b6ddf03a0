#pragma once

#include "platform/widgets/validated_field.h"
#include "verification/frmQA2Verification.h"
#include "verification/scan_session.h"
#include "verification/scan_store.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk::widgets {
class Grid;
}

namespace vesk::reporting {
class Report;
}

namespace vesk::verification {

class ScanPolicy;

// The scan windows' common form: the ship field, the balances, the inner-box
// entry, the grid of scans and SAVE / CANCEL, driven by a ScanSession. The
// QA2 check and the pack scans add their header labels and own controls.
class ScanWindow : public QWidget {
    Q_OBJECT
public:
    using PolicyFactory = std::function<std::unique_ptr<ScanPolicy>(ScanStore&)>;
    // The QA2 report a saved shipment prints with; the reference one unless set.
    using ReportFactory = std::function<std::unique_ptr<reporting::Report>()>;

    ScanWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& approvalCaption,
               const PolicyFactory& makePolicy, QWidget* parent = nullptr);
    ~ScanWindow() override;

    ScanSession& session() { return *session_; }

    QLineEdit* txtShipId;
    QLabel* lblBox;
    QLabel* lblTotalBox; // hidden
    QLabel* lblOuterBox; // hidden
    QLabel* lblTotalOrdQty;
    QLabel* lblBalToComplete;
    QLabel* lblTotalBoxQty;
    QLabel* lblBalToComplete2;
    QGroupBox* Frame1;
    QLineEdit* txtBoxId;
    QLineEdit* txtLotNo;
    QLineEdit* txtQty;
    widgets::Grid* grid;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdAdd;    // hidden
    QPushButton* cmdRemove; // hidden
    QPushButton* Command2;  // hidden "Clear"
    // The pack scans' own controls; null in the QA2 window.
    QComboBox* cboCustomer = nullptr;
    QCheckBox* chkHasPL = nullptr;
    QCheckBox* ChkCombine = nullptr;

    // The value label of an order column (e.g. "INVOICE_NO"), or null.
    QLabel* dataLabel(const QString& column) const { return dataLabels_.value(column); }

    void cmdSave_Click();
    void setQa2Report(const ReportFactory& makeReport) { makeQa2Report_ = makeReport; }

protected:
    // The approval dialog of SAVE; the QA2 window's by default.
    virtual std::unique_ptr<frmQA2Verification> makeApproval();
    // The pack scans' customer row: "CUSTOMER:" and cboCustomer, filled with
    // the customers and none chosen.
    void addCustomerRow();
    QCheckBox* addCheckBox(const QString& name, const QString& caption, int left, int top, int width, int height);
    // A caption label and a bold value label bound to an order column, at
    // their designed twips.
    QLabel* addCaption(const QString& text, int left, int top, int width, int height);
    QLabel* addValueLabel(const QString& name, const QString& column, int left, int top, int width, int height);
    // Places the ship field with its caption and the box part row.
    void placeShipRows(const QString& shipCaption, int shipTop, int captionWidth, int boxTop);
    // Tab order and field checks; call once the controls stand.
    void finishSetup(const QList<QWidget*>& tabOrderBeforeShipField, const QList<QWidget*>& tabOrderAfterButtons);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pushFields();
    void pullFields();
    // The labels of what a check filled: the box, the header, the balances.
    void showFigures();
    void syncGrid();
    void updateQtyTabStop();
    widgets::ValidatedField::Outcome route(Focus focus, QWidget* from);
    widgets::ValidatedField::Outcome shipCheck();
    widgets::ValidatedField::Outcome boxCheck();
    widgets::ValidatedField::Outcome qtyCheck();
    void printQA2(const QString& sql, const db::Params& params);

    AppContext& ctx_;
    QString approvalCaption_;
    ScanStore store_;
    std::unique_ptr<ScanPolicy> policy_;
    std::unique_ptr<ScanSession> session_;
    QHash<QString, QLabel*> dataLabels_;
    QLabel* shipCaption_ = nullptr;
    QLabel* boxCaption_ = nullptr;
    bool placed_ = false;
    ReportFactory makeQa2Report_;
    // The checks under way: while one runs, the session's fields are its own.
    int checking_ = 0;
    struct Checking {
        explicit Checking(int& depth) : depth_(depth) { ++depth_; }
        ~Checking() { --depth_; }
        Checking(const Checking&) = delete;
        Checking& operator=(const Checking&) = delete;
        int& depth_;
    };
};

// The QA2 window.
class frmQA2 : public ScanWindow {
    Q_OBJECT
public:
    frmQA2(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent = nullptr);

    QLabel* lblSalesOrder;
    QLabel* lblInvoice;
    QLabel* lblShipDate;
    QLabel* lblCustomer;
    QLabel* lblDeviceType;
};

// The B2B pack scan window.
class frmPackScan : public ScanWindow {
    Q_OBJECT
public:
    frmPackScan(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent = nullptr);

    QLabel* lblSalesOrder;
    QLabel* lblInvoice;
    QLabel* lblShipDate;
    QLabel* lblDeviceType;

protected:
    std::unique_ptr<frmQA2Verification> makeApproval() override;
};

// The non-B2B pack scan window. Its ship field takes the invoice number;
// lblInvoice shows the picking list's customer ship id.
class frmPackScan2 : public ScanWindow {
    Q_OBJECT
public:
    frmPackScan2(AppContext& ctx, const PolicyFactory& makePolicy, QWidget* parent = nullptr);

    QLabel* lblInvoice;
    QLabel* lblShipDate;
    QLabel* lblDeviceType;

protected:
    std::unique_ptr<frmQA2Verification> makeApproval() override;
};

} // namespace vesk::verification

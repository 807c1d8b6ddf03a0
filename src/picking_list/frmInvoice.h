#pragma once

#include "picking_list/invoice_session.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vesk::picking_list {

// The invoice window: a new invoice of the plant system for one line of a
// customer's ship request (or a scrap, internal or ship-back transaction),
// made by the plant's procedures.
class frmInvoice : public QWidget {
    Q_OBJECT
public:
    explicit frmInvoice(AppContext& ctx, QWidget* parent = nullptr);
    ~frmInvoice() override;

    InvoiceSession& session() { return session_; }

    QComboBox* cboCustomer;
    QLineEdit* txtInvoiceNo;
    QToolButton* btnFind;
    QLineEdit* txtCustName;
    QLineEdit* txtInvoiceDate;
    QComboBox* cboCurrency;
    QLineEdit* txtSORDN;
    QLineEdit* txtLineItem;
    QLineEdit* txtDeviceType;
    QPushButton* cmdOK;
    QPushButton* cmdCancel; // "New"
    QPushButton* cmdClose;

    void btnFind_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Session to controls, and typed controls to session.
    void pull();
    void push();

private:
    // Runs a step of the session on what the controls hold, and shows its
    // result.
    void step(const std::function<void()>& action);
    void cboCustomer_Click();
    bool cboCustomer_Validate();
    bool txtSORDN_Validate();
    void txtLineItem_Change(const QString& text);
    bool txtDeviceType_Validate();

    AppContext& ctx_;
    InvoiceSession session_;
    bool pulling_ = false;
};

} // namespace vesk::picking_list

#pragma once

#include "packing_advice/inner_carton_entry.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {
struct AppContext;
}

namespace vesk::packing_advice {

class AdviceSession;

// The modal dialog that adds the lines of one outer box to a packing advice
// window, driven by an InnerCartonEntry. The dialog by ship request offers
// the request's lots and shows each lot's country of origin; the manual
// dialog takes a typed lot.
class InnerCartonDialog : public QDialog {
    Q_OBJECT
public:
    ~InnerCartonDialog() override;

    InnerCartonEntry& entry() { return entry_; }

    QLabel* lblOuterBox;
    QLineEdit* txtFromInnerCtns;
    QLineEdit* txtToInnerCtns;
    QLineEdit* txtEmpty;
    QComboBox* cboAssemSubLot = nullptr; // by ship request
    QLineEdit* txtAssemSubLot = nullptr; // manual
    QLineEdit* txtQty;
    QLabel* lblLocation;
    QLabel* lblCOOBox = nullptr; // by ship request, where the lines carry a COO
    QPushButton* cmdNextInnerCtns;
    QPushButton* cmdCancel;

    void cmdNextInnerCtns_Click();
    // CANCEL, Esc and the close box: closes when the entry allows it.
    void reject() override;

protected:
    InnerCartonDialog(AdviceSession& advice, int outerBox, const QString& objectName, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push();
    void pull();
    QWidget* lotField() const;

    AppContext& ctx_;
    InnerCartonEntry entry_;
    bool opened_ = false;
};

// The inner-carton dialog of the packing advice by ship request.
class frmPackingAdviceDetail : public InnerCartonDialog {
    Q_OBJECT
public:
    frmPackingAdviceDetail(AdviceSession& advice, int outerBox, QWidget* parent = nullptr);
};

// The inner-carton dialog of the manual packing advice.
class frmPackingAdviceDetail2 : public InnerCartonDialog {
    Q_OBJECT
public:
    frmPackingAdviceDetail2(AdviceSession& advice, int outerBox, QWidget* parent = nullptr);
};

} // namespace vesk::packing_advice

#pragma once

#include "picking_list/allocation.h"
#include "picking_list/records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vesk {
struct AppContext;
}

namespace vesk::picking_list {

namespace texts {
inline const QString invalidInvoiceNo = QStringLiteral("Invalid Invoice No!");
inline const QString stdQtyNotSet = QStringLiteral("Std Qty not set. Please set the Std Qty first.");
inline const QString saveQuestion = QStringLiteral("Do you want to save this PickingList?");
inline const QString totalsDiffer = QStringLiteral("Total Ship Qty not match with Total Transfer Qty!");
inline const QString printQuestion = QStringLiteral("Do you want to print out PickList?");
inline const QString selectToCancel = QStringLiteral("You must select PickList No to cancel!");
inline const QString convertedToPackingAdvice
    = QStringLiteral("Pick List already converted to Packing Advice. Please remove the Packing Advice first before you "
                     "able to delete this Pick List.");
inline const QString cancelQuestion = QStringLiteral("Are you sure you would like to cancel this Picking List?");
inline const QString noInvoiceChosen = QStringLiteral("Please choose an invoice without a picking list first.");
inline const QString otherInvoice
    = QStringLiteral("The header shows Invoice No %1, not %2. Please choose the invoice again.");
inline const QString notANumber = QStringLiteral("The %1 \"%2\" is not a number. Nothing was saved.");
inline const QString cancelledElsewhere
    = QStringLiteral("PickList No %1 no longer exists. It may have been cancelled at another workstation.");
} // namespace texts

// What the picking list window holds and does, without widgets: the header
// of an invoice, the lot listing with its first-in-first-out allocation and
// ticks, the splitting instruction, and the save, load and cancel of a
// picking list. The window shows these values and hands typed text back.
class PickingListSession {
public:
    explicit PickingListSession(AppContext& ctx);
    virtual ~PickingListSession() = default;

    // The header, as its controls show it.
    struct Header {
        QString plNo;       // "PickList No"
        QString invoiceNo;  // "Invoice No"
        QString lineItem;   // "Line Item"
        QString deviceType; // "Device Type"
        QString custPoNo;   // "Customer PO#"
        QString custPartNo; // "Cust Part No"
        QString currency;   // "Currency"
        QString salesOrder; // "Sales Order"
        QDate dateOrderReceive;
        QString custPlNo; // "Customer PickList No": the ship request
        QString custId;   // "Customer ID"
        QString shipTo;   // "Ship To"
        QDate shipDate;
        QString totalShipQty = QStringLiteral("0");
        QString unitPrice = QStringLiteral("0.00");
        QString remark;
        QString id; // the saved master row's id
    };
    Header header;
    bool specialLabel = false; // "SPECIAL LABEL REQUIRED"
    QString stdQty;            // the standard quantity of the last listing
    QStringList remarks;       // the earlier remarks
    QList<LotLine> lines;      // the lot grid's data rows
    SplitRow split;            // the splitting instruction
    QString totalTransfer = QStringLiteral("0"); // "Total Transfer Qty" as shown
    qint64 totalTransferQty = 0;
    QString combineInstruction;
    bool shipRequestMode = false; // the ticks are the ship request's
    // The lot row where a listing stopped, listed up to its open quantity; -1
    // when the listing went through.
    int unfinishedRow = -1;
    bool okEnabled = true;

    // Chooses among several standard quantities (the picker dialog).
    StdQtyPicker pickStdQty;
    // Prints a saved picking list. Empty until the picking list documents
    // exist: OK then saves without asking to print.
    std::function<void(const QString& plNo)> printPickingList;

    // The invoice whose header is shown ("" when none).
    const QString& filledFrom() const { return filledFrom_; }

    // Empties every value but the standard quantity and OK.
    void ClearPickingList();
    // "New": empty, and OK enabled.
    void New();

    // The invoice find gave `picked` (the text before when nothing was
    // picked): a non-blank number fills the header and lists the lots.
    void InvoicePicked(const QString& picked);
    // The Invoice No box is left with the typed text: blank shows
    // "Invalid Invoice No!", otherwise the header is filled and the lots
    // listed. The focus moves on either way, unless the look-up could not
    // finish (a lock, a failure).
    void InvoiceNoLeft();
    // The header from the invoice (when it still has no picking list), then
    // the listing whatever was found.
    void ChooseInvoice();

    virtual void ListLotsAndAllocate();
    virtual void BuildSplitInstruction();
    // Whether the tick of a data row (0-based) may change.
    bool mayTick(int index) const;
    // The tick of a data row was just set or cleared.
    void TickChanged(int index, bool ticked);

    // "OK": confirm, check, save, then offer the print.
    void Ok();
    // True once the picking list is committed, even when the reload after
    // it failed; on a refusal or failure nothing was written and the header
    // keeps its number and id.
    bool SavePickingList();

    // The picking list find gave `plNo`: a non-empty number is loaded. OK is
    // disabled in every case.
    void PickPickingList(const QString& plNo);
    virtual void LoadPickingList();

    // "Cancel": deletes the picking list shown and gives its pieces back.
    void Cancel();

protected:
    // The header from the invoice lookup.
    virtual void fillHeader(const InvoiceHeader& h);
    qint64 stdQtyValue() const;
    // The standard quantity of a listing, chosen among those that fit the
    // header; "Std Qty not set. ..." and nothing when none is.
    std::optional<StdQtyChoice> chooseListingStdQty();

    AppContext& ctx_;

private:
    void FillRemarkCombo();
    // Empties the header figures an invoice fills and its lots.
    void dropInvoiceFigures();

    QString filledFrom_;
};

} // namespace vesk::picking_list

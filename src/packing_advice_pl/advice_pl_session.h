#pragma once

#include "packing_advice_pl/advice_rules.h"
#include "picking_list/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vesk {
struct AppContext;
}

namespace vesk::packing_advice_pl {

namespace texts {
inline const QString selectOuterBoxRow = QStringLiteral("Please select row with outer box value.");
inline const QString stillHaveBalance = QStringLiteral("Still have balance to complete.");
inline const QString saveQuestion = QStringLiteral("Are you sure you want to save record?");
inline const QString printQuestion = QStringLiteral("Would you like to print out the Packing Advice?");
inline const QString selectToDelete = QStringLiteral("Please select record you would like to delete.");
inline const QString deleteQuestion = QStringLiteral("Are you sure you want to delete this record?");
inline const QString choosePickList = QStringLiteral("Please choose a PickList No first.");
} // namespace texts

// The header of a picking list as the packing advice windows show it.
struct PickListHeader {
    QString invoiceNo;    // "Invoice No"
    QString custPlNo;     // "Customer PickList No"
    QString lineItem;     // "Line Item"
    QString deviceType;   // "Device Type"
    QString custPoNo;     // "Customer PO#"
    QString custPartNo;   // "Cust Part No"
    QString plDate;       // "PickList Date"
    QString shipDate;     // "Ship Date"
    QString shipTo;       // "Ship To"
    QString currency;     // "Currency"
    QString totalShipQty; // "Total Ship Qty"
    QString stdQty;       // "Std Qty"
    QString custId;       // hidden
    QString salesOrder;   // hidden
};

// The header of a saved picking list: dates "dd/MM/yyyy", Std Qty "0" when
// the picking list has none.
PickListHeader headerOf(const picking_list::PickingListMaster& m);

// "Cancel" of the packing advice windows: asks, then deletes the packing
// advice of the number in one transaction. True when deleted (a number
// without one deletes nothing and is true as well).
bool DeletePackingAdvice(AppContext& ctx, const QString& plNo);

struct AdviceToSave;

// OK of the packing advice windows once the clerk said Yes: saves the advice
// in one transaction and shows a refusal; what the save wrote becomes the
// loaded advice (`loadedState`, as the save read it before its commit) and
// the print of `plNo` is offered. The saved advice's id, or none when
// refused.
std::optional<qint64> SaveAndOfferPrint(AppContext& ctx, const AdviceToSave& advice, const QString& plNo,
                                        QByteArray& loadedState,
                                        const std::function<void(const QString& plNo)>& print);

// What the packing advice by picking list window holds and does, without
// widgets: the picking list, the rows of its packing advice and the balance,
// and the save and delete. The outer box dialog appends its rows here.
class PackingAdvicePlSession {
public:
    explicit PackingAdvicePlSession(AppContext& ctx);

    AppContext& context() { return ctx_; }

    QString plNo; // "PickList No" as typed or chosen
    PickListHeader header;
    QString balToComplete; // "Bal To Complete"
    QList<AdviceRow> rows;
    int currentRow = -1; // index into rows, -1 for none

    // Prints a saved packing advice. Empty until the report exists: OK then
    // saves without asking to print.
    std::function<void(const QString& plNo)> printPackingAdvice;

    // The picking list on show ("" when none).
    const QString& loadedPlNo() const { return loaded_; }
    bool hasPickingList() const { return !loaded_.isEmpty(); }
    // Whether PL No names the picking list on show.
    bool showsTypedPickList() const;

    void ClearForm();
    // PL No was left: empty clears the window; a picking list number loads
    // the picking list and its saved rows; any other text changes nothing.
    void PLNoLeft();
    // The find gave `picked` (the text before when nothing was picked).
    void PickListPicked(const QString& picked);

    // ADD: whether the dialog may open, and what it is handed.
    bool mayAdd() const { return hasPickingList() && showsTypedPickList(); }
    int nextOuterBox() const;
    qint64 stdQty() const;
    QString GetPackMethod();

    // A row composed by the dialog: appended, and the balance follows.
    void appendRow(const AdviceRow& row);
    void UpdateBalance();
    // REMOVE: the current row's box and every box after it go.
    void Remove();

    // OK: checks, asks, saves in one transaction, then offers the print.
    // True once saved.
    bool Ok();
    // "Cancel": deletes the saved packing advice of PL No.
    void Delete();

private:
    void Load(const QString& number);

    AppContext& ctx_;
    QString loaded_;
    qint64 loadedId_ = 0;
    QByteArray loadedState_;
};

} // namespace vesk::packing_advice_pl

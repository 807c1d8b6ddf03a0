#pragma once

#include "picking_list/records.h"
#include "platform/db/bound_statement.h"
#include "platform/errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {
struct Edition;
}

namespace vesk::picking_list {

namespace texts {
inline const QString invoiceTaken = QStringLiteral("Invoice No %1 already has a picking list. Nothing was saved.");
inline const QString pickListNoTaken = QStringLiteral("PickList No %1 already exists. Nothing was saved.");
inline const QString lotNotReserved
    = QStringLiteral("Lot %1 cannot take %2 pcs: the FG inventory has no single row of it with that many open. "
                     "Nothing was saved.");
inline const QString notWhole = QStringLiteral("The %1 \"%2\" is not a whole number. Nothing was saved.");
} // namespace texts

// A save that the state of the database does not allow; nothing was written.
class SaveRefused : public VeskError {
public:
    using VeskError::VeskError;
};

enum class CancelOutcome { Cancelled, Gone, HasPackingAdvice };

// The picking list records (tQA2_PL_MASTER, tQA2_PL_DETAILS): their readers,
// the invoices that can still have one, and the save and the cancel with the
// plant system's pick quantity. Every reader is shared with the packing
// advice by picking list.
class PickingListStore {
public:
    PickingListStore(db::Database& db, const Edition& edition) : db_(db), edition_(edition) {}

    // The picking list with this number, or nothing.
    std::optional<PickingListMaster> GetPickingListMaster(const QString& plNo);
    // Its lines, in the order they were saved.
    QList<PickingListDetail> GetPickingListDetails(qint64 plId);
    // The distinct non-empty remarks of all picking lists, ascending.
    QStringList GetPickingListRemarks();
    // The invoice with its ship request, while no picking list names it.
    std::optional<InvoiceHeader> GetInvoiceForPickingList(const QString& invoiceNo);

    // The rows of the two find dialogs: the invoices without a picking list
    // (invoice_no, invoice_date) and the saved picking lists whose invoice
    // the plant system has (pl_no, cust_id, invoice_no, date_order_receive).
    static db::BoundStatement invoiceFindStatement(const db::Dialect& dialect);
    static db::BoundStatement pickingListFindStatement(const db::Dialect& dialect);

    // Saves a new picking list in one transaction: checks that its invoice
    // has none yet, numbers it when it has no number, writes the master and
    // a line per detail, reserves each line's pieces in the plant's
    // inventory and writes the combine instruction. Throws SaveRefused (or
    // DbError) and leaves nothing written when any step fails.
    SavedPickingList SavePickingList(const NewPickingList& list);

    // Deletes the picking list of this id and gives its stored quantities
    // back, in one transaction, unless it has a packing advice by picking
    // list or is gone.
    CancelOutcome CancelPickingList(qint64 id);

private:
    db::Database& db_;
    const Edition& edition_;
};

} // namespace vesk::picking_list

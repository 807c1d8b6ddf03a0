#pragma once

#include "verification/scan_journal.h"
#include "platform/db/bound_statement.h"
#include "platform/db/database.h"
#include "verification/scan_rows.h"
#include "verification/scan_store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vesk::verification {

struct ScanFields;
class ScanSession;

// A scan of a shipment's journal, or the scans of a lot or an outer box,
// that the order as it stands now does not take: the line told, and what its
// failing shows. A check that every scan the window took has passed shows,
// where it fails now, that the order changed since. One that the window has
// not always made when it scanned (a journal kept from before may hold a
// quantity label that never matched its inner box) may fail on the scans'
// own account.
struct Misfit {
    enum class Kind { ShowsAChange, MayBeTheScans };
    Kind kind;
    QString text;
};
using Misfits = QList<Misfit>;

// A quantity label the window does not take: the message, and the text of
// its error-log row where it is logged.
struct QtyRefusal {
    QString message;
    QString logged;
};

// The order of a shipment as its lookup finds it.
struct ScanOrder {
    QHash<QString, QString> header; // label texts by column name, upper case
    qint64 totalQty = 0;
};

// What differs between the QA2 check and the pack scans.
class ScanPolicy {
public:
    virtual ~ScanPolicy() = default;

    // A customer must be chosen before the ship field is read.
    virtual bool needsCustomer() const { return false; }
    // The label starts with "1SR".
    virtual bool hasShipPrefix(const QString& label) const = 0;
    virtual bool upperBoxPart() const = 0;
    // The key cut from the whole label; empty when it cannot be cut.
    virtual QString cutScanKey(const QString& label, const ScanFields& fields) = 0;
    // The non-B2B scan remembers the whole label (its inner boxes are checked
    // against it).
    virtual bool remembersLabel() const { return false; }
    // n may follow the last outer box `last` of the rows. `boxOpen`: box n
    // is one of the rows' boxes (1 to `last`) and holds fewer pieces than
    // its packing advice.
    virtual bool inSequence(int n, int last, bool boxOpen) const = 0;
    // The same, right after the shipment's scans came back from its journal:
    // a rule that takes only the next box still lets a box left open resume.
    virtual bool inSequenceAfterReload(int n, int last, bool boxOpen) const { return inSequence(n, last, boxOpen); }
    // On a grid without scans of the shipment, a label other than the one
    // that opens a shipment takes its journal up when it names a box the
    // journal left open, the box it ends on or the next one.
    virtual bool takesUpAtTheJournalsBoxes() const { return true; }
    virtual std::optional<ScanOrder> lookupOrder(const QString& key, const ScanFields& fields) = 0;
    // Pieces of the outer box by the packing advice.
    virtual qint64 totalBoxQty(const QString& key, int outerBox, const ScanFields& fields) = 0;
    // Pieces the packing advice puts into all the outer boxes of the key.
    virtual qint64 packingAdviceQty(const QString& key, const ScanFields& fields) = 0;
    // What a shipment's first label tells of an order of `orderQty` pieces
    // that its packing advice cannot fill (no scan could end it), else
    // nothing.
    virtual QString unfillable(const QString& key, qint64 orderQty, const ScanFields& fields);

    // The checks of a scan against the order, one set used in three places:
    // when its labels are scanned (isValidBox, refuseQuantity), when its
    // journal is taken up and when SAVE writes it (misfits). Each is asked
    // of the order as it stands at that moment.
    //
    // The scans of a shipment that the order and its packing advice, as
    // they stand now, do not take: one line each, as told to the operator;
    // none when every scan still fits. The pieces of the order as a whole
    // are the session's to judge.
    virtual Misfits misfits(const QString& key, const ScanRows& rows, const ScanFields& fields) = 0;
    // When scans that no longer fit would fit under another choice of the
    // window's own inputs (a tick), what to choose, as told; else nothing.
    virtual QString fitsOtherwise(const QString& key, const ScanRows& rows, const ScanFields& fields) { return {}; }

    // Inner box.
    virtual QString lotOf(const QString& boxId, const ScanFields& fields) = 0;
    virtual bool isDuplicate(const ScanSession& session, const QString& boxId) const;
    virtual bool isValidBox(const ScanSession& session, const QString& boxId) = 0;
    virtual QString invalidBoxMessage() const
    {
        return QStringLiteral("Invalid arrangement of inner box!\r\nError log created.");
    }

    // Quantity: the text of the label's quantity, and what refuses it:
    // not its inner box's own pieces in the order, more than the shipment
    // takes (the outer box, the lot, the order), or pieces that leave what
    // no later scan mends.
    virtual QString cutQuantity(const QString& label, const ScanFields& fields) = 0;
    std::optional<QtyRefusal> refuseQuantity(const ScanSession& session, qint64 qty);
    // The non-B2B scan's "COMBINE LOT" check box.
    virtual bool offersCombineLot() const { return false; }
    // The non-B2B scan locks the ship field while an outer box is open.
    virtual bool locksShipField() const { return false; }

    // A refusal of the box ahead of the duplicate test, for a box the edition
    // will not ship under this key: the message to show (nothing is logged
    // and the box stays in its field), or nullopt to go on. The reference
    // check refuses nothing here.
    virtual std::optional<QString> refuseBoxFirst(const ScanSession& session, const QString& boxId)
    {
        return std::nullopt;
    }
    // Columns the saved row of a scan carries besides the scan row's own,
    // asked inside the save's transaction. The reference check adds none.
    virtual QList<ExtraColumn> rowExtras(const QString& key, const ScanRow& row) { return {}; }

    // Clear keeps these besides the ship field.
    virtual bool keepsCustomer() const { return false; }

    // The summary's INVOICE_NO of a new row.
    virtual QString summaryInvoiceNo(const ScanSession& session) const = 0;
    // The QA2 report of the saved shipment.
    virtual db::BoundStatement printQuery(const ScanSession& session) const = 0;

protected:
    // The quantity checks of the window, in the order they are told.
    // Pieces other than its inner box's own in the order.
    virtual std::optional<QtyRefusal> refuseForItsInnerBox(const ScanSession& session, qint64 qty) { return std::nullopt; }
    // More than the outer box or the lot takes.
    virtual bool quantityTooLarge(const ScanSession& session, qint64 qty) = 0;
    // Pieces that leave a lot or an outer box short with every inner box the
    // packing advice puts there.
    virtual std::optional<QtyRefusal> refuseShort(const ScanSession& session, qint64 qty) { return std::nullopt; }

    // The outer boxes of the rows that hold more pieces than their packing
    // advice puts in them now (where the box balance limits a quantity).
    Misfits boxesOverTheirPackingAdvice(const QString& key, const ScanRows& rows, const ScanFields& fields);
    // Each scan by the window's own inner-box check (`places`: where it
    // takes each box of the order), then by its inner box's own pieces in
    // the order, then by what `more` finds (lines of a scan that passed
    // those). One line a scan: the first check it no longer passes.
    using MoreChecks = std::function<Misfits(const ScanRow& row, int outerBox)>;
    Misfits innerBoxesNotInTheOrder(ScanStore& store, const QString& key, const ScanRows& rows,
                                    const ScanStore::BoxPlaces& places, const MoreChecks& more = {});
};

// The QA2 check against the ship request's order and packing advice.
class Qa2Policy : public ScanPolicy {
public:
    explicit Qa2Policy(ScanStore& store) : store_(store) {}

    bool hasShipPrefix(const QString& label) const override;
    bool upperBoxPart() const override { return false; }
    QString cutScanKey(const QString& label, const ScanFields& fields) override;
    bool inSequence(int n, int last, bool boxOpen) const override;
    // The next outer box, or the one still being filled.
    static bool nextOrOpenBox(int n, int last, bool boxOpen);
    std::optional<ScanOrder> lookupOrder(const QString& key, const ScanFields& fields) override;
    qint64 totalBoxQty(const QString& key, int outerBox, const ScanFields& fields) override;
    qint64 packingAdviceQty(const QString& key, const ScanFields& fields) override;
    Misfits misfits(const QString& key, const ScanRows& rows, const ScanFields& fields) override;
    QString lotOf(const QString& boxId, const ScanFields& fields) override;
    bool isValidBox(const ScanSession& session, const QString& boxId) override;
    QString cutQuantity(const QString& label, const ScanFields& fields) override;
    QString summaryInvoiceNo(const ScanSession& session) const override;
    db::BoundStatement printQuery(const ScanSession& session) const override;

protected:
    std::optional<QtyRefusal> refuseForItsInnerBox(const ScanSession& session, qint64 qty) override;
    bool quantityTooLarge(const ScanSession& session, qint64 qty) override;

    ScanStore& store_;
};

// A quantity label that is not its inner box's own quantity in the order,
// where the order in the view gives each inner box its pieces (the QA2 check
// and the B2B pack scan).
std::optional<QtyRefusal> notItsInnerBoxsPieces(ScanStore& store, const ScanSession& session, qint64 qty);

// "1 inner box", "2 inner boxes".
QString innerBoxesText(qint64 n);

// The lines that tell scans that do not fit, each of its kind.
namespace misfit {
// Checks every scan the window took has passed: the inner box in the view's
// order, its lot packed in its outer box, no more pieces than the packing
// advice puts of the lot there (where the window limits a quantity so), no
// more pieces in an outer box than its packing advice (where the box
// balance limits a quantity).
Misfit notInOrder(const ScanRow& row);
Misfit lotNotInBox(const ScanRow& row);
Misfit labelNotInOrder(const ScanRow& row);
Misfit overLotQty(const ScanRow& row, qint64 planned);
Misfit overBoxQty(int outerBox, qint64 scanned, qint64 planned);
// Checks the window has not always made when it scanned: the pieces the
// view's order gives the inner box, and the pieces and inner boxes of a lot
// or an outer box together.
Misfit qtyInOrder(const ScanRow& row, qint64 inOrder);
Misfit lotOverItsPieces(const QString& lot, int outerBox, qint64 scanned, qint64 planned);
Misfit lotShortWithEveryInnerBox(const QString& lot, int outerBox, qint64 boxes, qint64 scanned, qint64 plannedBoxes,
                                 qint64 planned);
Misfit boxShortWithEveryInnerBox(int outerBox, qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned);
} // namespace misfit

// A lot or an outer box whose scans count every inner box its packing advice
// puts there (`plannedBoxes`, 0 where the packing advice does not say) with
// fewer pieces: no later scan mends it, unless COMBINE LOT can still add a
// label to one of its inner boxes (`combinable`).
bool shortWithEveryInnerBox(qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned, bool combinable);
// The refusal of a quantity label that would leave `what` (a lot in an outer
// box, or an outer box) so.
QtyRefusal shortOfItsPackingAdvice(const QString& what, qint64 boxes, qint64 scanned, qint64 plannedBoxes, qint64 planned);

// Label values as the window's labels show them: dates "dd-MMM-yyyy".
QString labelText(const QVariant& value);
// The order header of the first row, by column name in upper case.
QHash<QString, QString> headerOf(const db::RowSet& rs);

} // namespace vesk::verification

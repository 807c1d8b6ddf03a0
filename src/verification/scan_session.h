#pragma once

#include "verification/scan_journal.h"
#include "platform/db/database.h"
#include "verification/scan_rows.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace vesk {
struct AppContext;
}

namespace vesk::verification {

class ScanPolicy;

// What the operator typed or ticked in a scan window. The window copies its
// controls in before each step and shows them again after it.
struct ScanFields {
    QString customer;        // cboCustomer (pack scans)
    bool hasPickList = false; // chkHasPL (B2B pack scan)
    bool combineLot = false;  // ChkCombine (non-B2B pack scan)
    QString ship;            // txtShipId: the scanned label, then the scan key
    QString box;             // txtBoxId
    QString lot;             // txtLotNo
    QString qty;             // txtQty
};

// Where the focus goes after a step.
enum class Focus {
    Stay,      // refused: the focus stays in the field, its text selected
    MoveOn,    // to the next field in tab order
    ShipField,
    BoxField,
    QtyField,
};

// The scan of one shipment in a scan window, without widgets: label cuts,
// order and outer-box balances, duplicate and sequence checks, the scan rows,
// their journal file, the error log and the save. The window's policy says
// what differs between the QA2 check and the pack scans.
class ScanSession {
public:
    ScanSession(AppContext& ctx, ScanPolicy& policy);

    AppContext& context() { return ctx_; }
    ScanPolicy& policy() { return policy_; }

    ScanFields fields;
    QString lblBox;      // box part of the last parsed label
    QString lblOuterBox; // n of the last parsed label
    QString lblTotalBox; // m of the last parsed label
    // The order header by column name (upper case), as the labels show it.
    QHash<QString, QString> header;
    std::optional<qint64> totalOrdQty; // TOTAL ORD QTY
    std::optional<qint64> balOrdQty;   // BAL ORD QTY
    std::optional<qint64> totalBoxQty; // TOTAL BOX QTY
    std::optional<qint64> balBoxQty;   // BAL BOX QTY
    ScanRows rows;                     // the grid: rows of one shipment
    bool saveEnabled = false;
    bool shipFieldEnabled = true;
    QString prevShipId; // the ship field's text when it last got the focus
    // The label of the outer box open now, as scanned: entering the ship
    // field that holds its key does not change it.
    const QString& openLabel() const { return openLabel_; }

    // Runs the report of a saved shipment (the window's preview).
    std::function<void(const QString& sql, const db::Params& params)> printReport;

    // Field events, as the window's validated fields call them.
    void shipFieldEntered();
    // A label in the ship field can be read (the pack scans cut it by the
    // chosen customer's setting).
    bool canReadLabel() const;
    Focus validateShipField();
    Focus validateBoxField();
    Focus qtyFieldEntered();
    Focus validateQtyField();
    Focus leaveQtyField();

    enum class SaveStep { Nothing, Approve, Mismatch };
    // SAVE: asks for the approval when the order is complete, else logs and
    // reports the mismatch and empties the grid; the shipment's journal
    // stays, so that its first label brings the scans back.
    SaveStep requestSave();
    // After the approval: writes the shipment in one transaction, then offers
    // its report and empties the window. False, with nothing written and the
    // scans, the journal and the window kept, when an outer box of the
    // shipment was saved meanwhile (by another workstation, or before the
    // journal brought its scans back). False, with nothing written, the
    // journal kept and the grid dropped, when the scans no longer fit the
    // order as it stands inside the save's transaction: what does not fit is
    // told, and box 1's label takes the journal up again. A failure throws
    // and keeps the scans too.
    bool Save();

    // Empties the entry fields, the header and the box part; keeps the ship
    // field (and what the policy keeps), the rows and the balances.
    void Clear();
    // Empties the window after a save: Clear, ship field, rows, balances.
    void resetAfterSave();

    // Grid sums.
    qint64 GetTotalQty() const;
    qint64 GetQtyByBoxId(const QString& boxId) const;
    qint64 GetTotalQtyByOuterBox(int outerBox) const;
    qint64 GetTotalQtyByLotOuterBox(int outerBox, const QString& lot) const;
    int GetLastOuterBox() const;
    // The outer box number of `lblOuterBox` (0 when it is not a number).
    int currentOuterBox() const;

    // The shipment's journal file.
    QString journalPath(const QString& key) const;

private:
    void logError(const QString& shipNo, const QString& outerBox, const QString& message);
    void emptyBalances();
    void recomputeBalances(qint64 savedQty);
    void tail();
    void offerSave();
    // The ship field's look-up of a label, once the header is emptied.
    Focus readLabel(const QString& text);
    void switchShipment();
    // A shipment's journal as read from its file, not yet the grid's.
    struct ReadJournal {
        QString path;
        AppendedFile file;
        ScanRows rows;
    };
    std::optional<ReadJournal> readJournal(const QString& key) const;
    void takeUp(const QString& key, const ReadJournal& read);
    struct JournalCheck {
        enum Outcome { Fits, SetAside, FitsOtherwise } outcome;
        QString text; // as told
    };
    JournalCheck checkJournal(const QString& key, const ReadJournal& journal, qint64 orderQty);
    QString checkBeforeSaving(const QString& key);
    void dropScans();

    void writeJournal(const ScanRow& row);

    AppContext& ctx_;
    ScanPolicy& policy_;
    // The rows came back from the journal and no label has passed since:
    // the box they left open may resume.
    bool resumable_ = false;
    // What the ship field's look-up reads besides the label: the customer
    // (its label positions) and the tick (the packing advice it names).
    struct ShipInputs {
        QString customer;
        bool hasPickList = false;
        bool operator==(const ShipInputs&) const = default;
    };
    ShipInputs readInputs() const;
    // The key that the last passed look-up of the ship field put there, and
    // what it read then; none once Clear ran.
    QString passedKey_;
    ShipInputs passedUnder_;
    QString openLabel_;
    // The journal file as this session last wrote or read it, and the rows
    // it then held: while both stay, a scan adds one record to it.
    struct JournalState {
        QString key;
        QString path;
        AppendedFile file;
        quint64 generation = 0;
        qsizetype rows = -1;
    } journal_;
};

} // namespace vesk::verification

#include "verification/scan_session.h"

#include "frame/app_state.h"
#include "frame/shared_procedures.h"
#include "platform/errors.h"
#include "platform/numeric.h"
#include "platform/paths.h"
#include "platform/widgets/messages.h"
#include "verification/outer_box_label.h"
#include "verification/scan_policy.h"
#include "verification/scan_store.h"

#include <QFileInfo>
#include <algorithm>

namespace vesk::verification {

using widgets::Icon;

namespace texts {
const QString selectCustomer = QStringLiteral("Please select customer.");
const QString overpack = QStringLiteral("Over pack!!! Please check the Box ID being scanned.\r\nError log created.");
const QString invalidShipId = QStringLiteral("Invalid Ship ID.");
const QString alreadyScanned = QStringLiteral("This Ship No and Outer Box already scan.");
const QString outOfSequence = QStringLiteral("Please scan your outer box in sequence.");
const QString duplicated = QStringLiteral("Duplicated Box ID Scanned!\r\nError log created.");
const QString quantityExceed = QStringLiteral("Quantity exceed.");
const QString mismatch = QStringLiteral("Quantity not match! Please rescan again the whole Ship ID.\r\nError log created.");
const QString printQuestion = QStringLiteral("Do you want to print the QA2?");
const QString startedAgain = QStringLiteral("\r\nThe shipment starts again at box 1.");
const QString startAgainByBoxOne = QStringLiteral("\r\nScan the label of box 1 to start the shipment again.");
const QString nothingSaved = QStringLiteral("\r\nNothing was saved. The scans are kept: scan the label of box 1 to go on.");
} // namespace texts

ScanSession::ScanSession(AppContext& ctx, ScanPolicy& policy)
    : ctx_(ctx)
    , policy_(policy)
{
}

void ScanSession::logError(const QString& shipNo, const QString& outerBox, const QString& message)
{
    WriteErrorLog(ctx_.db, QDateTime::currentDateTime(), shipNo, outerBox, message, ctx_.state.loginId);
}

void ScanSession::emptyBalances()
{
    totalOrdQty.reset();
    balOrdQty.reset();
    totalBoxQty.reset();
    balBoxQty.reset();
}

QString ScanSession::journalPath(const QString& key) const
{
    return ScanJournalPath(ctx_.home, key);
}

qint64 ScanSession::GetTotalQty() const
{
    return rows.totalQty();
}

qint64 ScanSession::GetTotalQtyByOuterBox(int outerBox) const
{
    return rows.qtyByOuterBox(outerBox);
}

qint64 ScanSession::GetQtyByBoxId(const QString& boxId) const
{
    return rows.qtyByBoxId(boxId);
}

qint64 ScanSession::GetTotalQtyByLotOuterBox(int outerBox, const QString& lot) const
{
    return rows.qtyByLotOuterBox(outerBox, lot);
}

int ScanSession::GetLastOuterBox() const
{
    return rows.lastOuterBox();
}

int ScanSession::currentOuterBox() const
{
    return toWholeNumber(lblOuterBox).value_or(0);
}

void ScanSession::shipFieldEntered()
{
    prevShipId = fields.ship;
}

void ScanSession::Clear()
{
    ScanFields kept;
    kept.ship = fields.ship;
    if (policy_.keepsCustomer())
        kept.customer = fields.customer;
    fields = kept;
    header.clear();
    lblBox.clear();
    passedKey_.clear();
    openLabel_.clear();
}

void ScanSession::resetAfterSave()
{
    Clear();
    fields.ship.clear();
    rows.clear();
    emptyBalances();
    shipFieldEnabled = true;
}

// Empties the grid for another shipment: one grid holds one shipment, and
// its scans are never added to another's.
void ScanSession::switchShipment()
{
    rows.clear();
    resumable_ = false;
    emptyBalances();
    saveEnabled = false;
}

std::optional<ScanSession::ReadJournal> ScanSession::readJournal(const QString& key) const
{
    ReadJournal read;
    read.path = journalPath(key);
    QList<ScanRow> loaded;
    if (!LoadScanFile(read.path, loaded, &read.file))
        return std::nullopt;
    read.rows.assign(loaded);
    return read;
}

// The journal's scans become the grid, and the box they left open may resume.
void ScanSession::takeUp(const QString& key, const ReadJournal& read)
{
    rows.assign(read.rows.list());
    journal_ = {key, read.path, read.file, rows.generation(), rows.size()};
    resumable_ = !rows.isEmpty();
}

// The journal first: a scan that cannot be kept there is not taken. While
// the file holds exactly the rows, the scan is one more record at its end;
// otherwise the file is written anew with every row.
void ScanSession::writeJournal(const ScanRow& row)
{
    const bool inStep = !journal_.path.isEmpty() && SameScanKey(journal_.key, fields.ship)
        && journal_.generation == rows.generation() && journal_.rows == rows.size();
    if (!inStep || !AppendScanRecord(journal_.path, journal_.file, row)) {
        // Found anew: another window may have written the key's file since.
        const QString path = journalPath(fields.ship);
        QList<ScanRow> all = rows.list();
        all.append(row);
        AppendedFile written;
        SaveScanFile(path, all, &written);
        journal_ = {fields.ship, path, written, rows.generation(), rows.size()};
    }
    journal_.rows = rows.size() + 1;
}

void ScanSession::tail()
{
    if (totalOrdQty) {
        balOrdQty = *totalOrdQty - GetTotalQty();
        saveEnabled = *balOrdQty == 0;
    }
    offerSave();
}

// A window that locks its ship field keeps SAVE open while it holds scans:
// however an outer box turns out, the operator can save the shipment or end
// it with the mismatch and rescan.
void ScanSession::offerSave()
{
    if (policy_.locksShipField() && !rows.isEmpty())
        saveEnabled = true;
}

ScanSession::ShipInputs ScanSession::readInputs() const
{
    return {fields.customer, fields.hasPickList};
}

bool ScanSession::canReadLabel() const
{
    return !policy_.needsCustomer() || !fields.customer.isEmpty();
}

Focus ScanSession::validateShipField()
{
    if (!canReadLabel()) {
        ctx_.messages.show(texts::selectCustomer, Icon::Information);
        return Focus::MoveOn;
    }
    QString text = fields.ship;
    if (text.isEmpty())
        return Focus::MoveOn;
    // The key of the outer box open now passed its look-up under the
    // customer and tick of then: while they stand it passes again. Once one
    // of them changed, the label it was cut from is read anew under them,
    // and until that look-up passed the field holds the label again.
    if (!passedKey_.isEmpty() && text == passedKey_) {
        if (passedUnder_ == readInputs())
            return Focus::MoveOn;
        text = openLabel_;
        fields.ship = text;
    }

    // An inner-box label in the ship field while the order is open.
    if (balOrdQty && text.startsWith(QLatin1String("3S")) && *balOrdQty != 0 && GetLastOuterBox() != 0) {
        ctx_.messages.show(texts::overpack, Icon::Information);
        logError(prevShipId, QString::number(GetLastOuterBox()), QStringLiteral("Outer Box Quantity Overpack"));
        Clear();
        fields.ship.clear();
        rows.clear();
        emptyBalances();
        return Focus::Stay;
    }
    if (!policy_.hasShipPrefix(text)) {
        ctx_.messages.show(texts::invalidShipId, Icon::Information);
        fields.ship.clear();
        emptyBalances();
        Clear();
        tail();
        return Focus::Stay;
    }
    if (policy_.remembersLabel())
        prevShipId = text;
    const bool hasPickList = fields.hasPickList;
    Clear();
    fields.hasPickList = hasPickList;
    try {
        return readLabel(text);
    } catch (...) {
        // A look-up that could not finish opens no box: the quantities of
        // the box before do not stand beside the new label.
        totalBoxQty.reset();
        balBoxQty.reset();
        throw;
    }
}

Focus ScanSession::readLabel(const QString& text)
{
    const OuterBoxLabel label = parseOuterBoxLabel(text, policy_.upperBoxPart());
    int n = 0;
    if (label.outerBox && label.outerBoxCount) {
        n = *label.outerBox;
        lblOuterBox = QString::number(n);
        lblTotalBox = QString::number(*label.outerBoxCount);
    }
    lblBox = label.boxPart;

    // The key goes into the ship field once its look-up passed: until then
    // the field holds the label as scanned, so that a look-up that could not
    // finish (a lock) is run on the label again.
    const QString key = policy_.cutScanKey(text, fields);
    if (!isSafeFileKey(ScanJournalKey(key))) {
        // No key, or one that cannot name its journal file: not a ship id.
        ctx_.messages.show(texts::invalidShipId, Icon::Information);
        fields.ship.clear();
        return Focus::Stay;
    }
    ScanStore store(ctx_.db);
    if (store.IsOuterBoxScanned(key, n)) {
        ctx_.messages.show(texts::alreadyScanned, Icon::Information);
        fields.ship.clear();
        Clear();
        return Focus::Stay;
    }
    const bool newShipment = rows.isEmpty() || !SameScanKey(rows.front().value(0), key);
    if (newShipment)
        switchShipment();

    // A label without whole box numbers is never in sequence, nor one past
    // the last box of its shipment.
    const bool hasNumber = label.outerBox && label.outerBoxCount && *label.outerBox <= *label.outerBoxCount;
    auto follows = [&](const ScanRows& scanned, bool reloaded) {
        const int last = scanned.lastOuterBox();
        const bool boxOpen = n >= 1 && n <= last && scanned.qtyByOuterBox(n) < policy_.totalBoxQty(key, n, fields);
        return reloaded ? policy_.inSequenceAfterReload(n, last, boxOpen) : policy_.inSequence(n, last, boxOpen);
    };
    // The sequence is that of the grid: on a grid without scans of the
    // shipment the label that opens a shipment passes whatever its journal
    // holds, and the journal is read once the label has passed. Another
    // label may still take the journal up where the window allows it: that
    // of a box the journal left open, of the box it ends on, or of the next.
    bool inSequence = hasNumber && follows(rows, resumable_);
    std::optional<ReadJournal> journal;
    if (newShipment && hasNumber && !inSequence && n >= 1 && policy_.takesUpAtTheJournalsBoxes()) {
        journal = readJournal(key);
        inSequence = journal && !journal->rows.isEmpty()
                     && (follows(journal->rows, true) || n == journal->rows.lastOuterBox());
    }
    if (!inSequence) {
        ctx_.messages.show(texts::outOfSequence, Icon::Information);
        fields.ship.clear();
        Clear();
        return Focus::Stay;
    }
    const auto order = policy_.lookupOrder(key, fields);
    if (!order) {
        ctx_.messages.show(texts::invalidShipId, Icon::Information);
        fields.ship.clear();
        tail();
        return Focus::Stay;
    }
    // An order its packing advice cannot fill is told before anything is
    // opened: no scan could end it. Its journal waits for the mend.
    if (newShipment) {
        if (const QString told = policy_.unfillable(key, order->totalQty, fields); !told.isEmpty()) {
            ctx_.messages.show(told, Icon::Information);
            fields.ship.clear();
            Clear();
            return Focus::Stay;
        }
    }
    // Read before the order is taken in: a look-up that stops here leaves
    // no header of the new order beside the emptied box.
    const qint64 boxQty = policy_.totalBoxQty(key, n, fields);
    resumable_ = false;
    QString setAside;
    if (newShipment) {
        if (!journal)
            journal = readJournal(key);
        if (journal && !journal->rows.isEmpty()) {
            const JournalCheck check = checkJournal(key, *journal, order->totalQty);
            if (check.outcome == JournalCheck::FitsOtherwise) {
                // Nothing is set aside: the label is scanned again as told.
                ctx_.messages.show(check.text, Icon::Information);
                fields.ship.clear();
                Clear();
                return Focus::Stay;
            }
            if (check.outcome == JournalCheck::SetAside) {
                setAside = check.text;
                journal.reset();
            }
        }
        if (journal)
            takeUp(key, *journal);
    }
    // Without its journal's scans the shipment opens at its first box.
    if (!setAside.isEmpty() && !policy_.inSequence(n, 0, false)) {
        ctx_.messages.show(setAside + texts::startAgainByBoxOne, Icon::Information);
        fields.ship.clear();
        Clear();
        return Focus::Stay;
    }
    header = order->header;
    totalOrdQty = order->totalQty;
    balOrdQty = order->totalQty - GetTotalQty();
    totalBoxQty = boxQty;
    balBoxQty = boxQty - GetTotalQtyByOuterBox(n);
    fields.ship = key;
    passedKey_ = key;
    passedUnder_ = readInputs();
    openLabel_ = text;
    tail();
    if (!setAside.isEmpty())
        ctx_.messages.show(setAside + texts::startedAgain, Icon::Information);
    // The journal's scans may fill the box already: the next label is due.
    if (resumable_ && *balBoxQty <= 0 && *balOrdQty != 0)
        return Focus::ShipField;
    return Focus::MoveOn;
}

namespace {

// The pieces of the order as a whole, as told.
QString orderLine(qint64 scanned, qint64 saved, qint64 orderQty)
{
    if (saved == 0)
        return QStringLiteral("%1 pieces scanned, %2 in the order").arg(scanned).arg(orderQty);
    return QStringLiteral("%1 pieces scanned and %2 saved, %3 in the order").arg(scanned).arg(saved).arg(orderQty);
}

// A heading and its lines, at most a few of them.
QString told(const QString& heading, QStringList lines)
{
    constexpr int kShown = 5;
    if (lines.size() > kShown + 1) {
        const int more = lines.size() - kShown;
        lines.resize(kShown);
        lines << QStringLiteral("and %1 more").arg(more);
    }
    QString text = heading;
    for (const QString& line : lines)
        text += QStringLiteral("\r\n- ") + line;
    return text;
}

// Each line a check that every scan the window took has passed: the order
// changed since.
bool showChange(const Misfits& misfits)
{
    return !misfits.isEmpty() && std::all_of(misfits.begin(), misfits.end(), [](const Misfit& m) {
        return m.kind == Misfit::Kind::ShowsAChange;
    });
}

QStringList textsOf(const Misfits& misfits)
{
    QStringList lines;
    for (const Misfit& m : misfits)
        lines << m.text;
    return lines;
}

} // namespace

// The scans of a journal are checked against the order as it stands now by
// the window's own checks. When some do not fit, the journal is set aside
// (never deleted) and what does not fit is told; when they would fit under
// another choice of the window's inputs, that is told and nothing changes.
ScanSession::JournalCheck ScanSession::checkJournal(const QString& key, const ReadJournal& journal, qint64 orderQty)
{
    const ScanRows& scans = journal.rows;
    const Misfits misfits = policy_.misfits(key, scans, fields);
    QStringList lines = textsOf(misfits);
    const qint64 saved = ScanStore(ctx_.db).GetDBQA2QtyByShipId(key);
    const bool overTheOrder = scans.totalQty() + saved > orderQty;
    if (overTheOrder)
        lines << orderLine(scans.totalQty(), saved, orderQty);
    if (lines.isEmpty())
        return {JournalCheck::Fits, {}};
    if (!overTheOrder) {
        if (const QString other = policy_.fitsOtherwise(key, scans, fields); !other.isEmpty())
            return {JournalCheck::FitsOtherwise, other};
    }
    // A scan that passed a check of the window and fails it now shows that
    // the order changed since; where each line is such a scan, the pieces
    // over the order follow from them. Anything else may be the scans' own,
    // and so are more pieces than the order alone.
    // The heading and the name the journal is set aside under say the same.
    QString heading, reason;
    if (showChange(misfits)) {
        heading = QStringLiteral("The order of %1 changed since its unsaved scans were made; they no longer fit it:");
        reason = QStringLiteral("order changed");
    } else if (misfits.isEmpty()) {
        heading = QStringLiteral("The unsaved scans of %1 hold more pieces than its order:");
        reason = QStringLiteral("over the order");
    } else {
        heading = QStringLiteral("The unsaved scans of %1 do not fit its order as it stands now:");
        reason = QStringLiteral("not fitting the order");
    }
    const QString path = SetScanFileAside(journal.path, reason, QDateTime::currentDateTime());
    journal_ = {};
    return {JournalCheck::SetAside,
            told(heading.arg(key), lines)
                + QStringLiteral("\r\nThey are kept for support in temp/%1.").arg(QFileInfo(path).fileName())};
}

// SAVE's check of the scans against the order as it stands inside its
// transaction: the take-up's checks, and the order's pieces met exactly.
// What is told when they do not fit; empty when they do.
QString ScanSession::checkBeforeSaving(const QString& key)
{
    const auto order = policy_.lookupOrder(key, fields);
    if (!order)
        return QStringLiteral("The order of %1 is no longer found.%2").arg(key, texts::nothingSaved);
    Misfits misfits = policy_.misfits(key, rows, fields);
    const qint64 saved = ScanStore(ctx_.db).GetDBQA2QtyByShipId(key);
    // SAVE opened on the order complete: pieces that no longer meet it show
    // that the order changed since.
    if (rows.totalQty() + saved != order->totalQty)
        misfits << Misfit{Misfit::Kind::ShowsAChange, orderLine(rows.totalQty(), saved, order->totalQty)};
    if (misfits.isEmpty())
        return {};
    const QString heading = showChange(misfits)
                                ? QStringLiteral("The order of %1 changed since its scans were made; they no longer fit it:")
                                : QStringLiteral("The scans of %1 do not fit its order as it stands now:");
    return told(heading.arg(key), textsOf(misfits)) + texts::nothingSaved;
}

Focus ScanSession::validateBoxField()
{
    const QString boxId = fields.box;
    if (boxId.isEmpty())
        return Focus::MoveOn;
    // No outer box open yet: its label comes first.
    if (fields.ship.isEmpty() || !balBoxQty)
        return Focus::ShipField;
    if (const auto refusal = policy_.refuseBoxFirst(*this, boxId)) {
        ctx_.messages.show(*refusal, Icon::Information);
        return Focus::BoxField;
    }
    if (policy_.isDuplicate(*this, boxId)) {
        ctx_.messages.show(texts::duplicated, Icon::Information);
        logError(fields.ship, QString::number(GetLastOuterBox()), QStringLiteral("Duplicated Box ID Scanned."));
        fields.box.clear();
        fields.lot.clear();
        fields.qty.clear();
        return Focus::BoxField;
    }
    if (policy_.isValidBox(*this, boxId)) {
        fields.lot = policy_.lotOf(boxId, fields);
        return Focus::QtyField;
    }
    ctx_.messages.show(policy_.invalidBoxMessage(), Icon::Information);
    logError(fields.ship, lblOuterBox, QStringLiteral("Invalid arrangement of inner box."));
    return Focus::Stay;
}

Focus ScanSession::qtyFieldEntered()
{
    return fields.box.isEmpty() ? Focus::BoxField : Focus::Stay;
}

void ScanSession::recomputeBalances(qint64 savedQty)
{
    if (totalOrdQty)
        balOrdQty = *totalOrdQty - GetTotalQty() - savedQty;
    if (totalBoxQty)
        balBoxQty = *totalBoxQty - GetTotalQtyByOuterBox(currentOuterBox());
}

Focus ScanSession::validateQtyField()
{
    if (fields.qty.isEmpty())
        return Focus::MoveOn;
    fields.qty = policy_.cutQuantity(fields.qty, fields);
    if (!isNumeric(fields.qty))
        return Focus::Stay;
    // Pieces saved for the key, read once for both recomputations.
    const qint64 saved = totalOrdQty ? ScanStore(ctx_.db).GetDBQA2QtyByShipId(fields.ship) : 0;
    recomputeBalances(saved);
    // A quantity is a whole number of at least one piece.
    const auto qty = positiveQuantity(fields.qty);
    std::optional<QtyRefusal> refusal;
    if (!qty || !balBoxQty)
        refusal = QtyRefusal{texts::quantityExceed, {}};
    else
        refusal = policy_.refuseQuantity(*this, *qty);
    if (refusal) {
        if (refusal->logged.isEmpty()) {
            ctx_.messages.show(refusal->message, Icon::None);
        } else {
            ctx_.messages.show(refusal->message, Icon::Information);
            logError(fields.ship, lblOuterBox, refusal->logged);
        }
        fields.box.clear();
        fields.lot.clear();
        fields.qty.clear();
        return Focus::MoveOn;
    }
    const ScanRow row{fields.ship, lblOuterBox, fields.box, fields.lot, QString::number(*qty)};
    try {
        writeJournal(row);
    } catch (const FileError& e) {
        // Not taken: the operator scans the quantity label again.
        fields.qty.clear();
        throw FileError(QStringLiteral("The scan was not taken. %1").arg(e.text()));
    }
    rows.append(row);
    fields.box.clear();
    fields.lot.clear();
    fields.qty.clear();
    recomputeBalances(saved);
    return Focus::MoveOn;
}

Focus ScanSession::leaveQtyField()
{
    const bool locks = policy_.locksShipField();
    if (!balBoxQty || !balOrdQty) {
        // No outer box open: its label comes next.
        if (locks)
            shipFieldEnabled = true;
        return Focus::ShipField;
    }
    // Where the box balance is no limit a box may hold more than planned;
    // it is complete all the same, and the field is never locked for it.
    const bool boxComplete = locks ? *balBoxQty <= 0 : *balBoxQty == 0;
    Focus focus = Focus::BoxField;
    if (boxComplete && *balOrdQty != 0)
        focus = Focus::ShipField;
    // The order is complete: SAVE opens, as the ship field opens it, also
    // where the box's packing advice holds more than the order has left.
    if (*balOrdQty == 0)
        saveEnabled = true;
    if (locks) {
        // Locked from the first scan taken into the box until it is complete.
        shipFieldEnabled = boxComplete || rows.rowsInOuterBox(currentOuterBox()) == 0;
    }
    offerSave();
    return focus;
}

ScanSession::SaveStep ScanSession::requestSave()
{
    if (fields.ship.isEmpty())
        return SaveStep::Nothing;
    if (balOrdQty && *balOrdQty == 0)
        return SaveStep::Approve;
    logError(fields.ship, lblOuterBox, texts::mismatch);
    ctx_.messages.show(texts::mismatch, Icon::None);
    dropScans();
    return SaveStep::Mismatch;
}

// The grid is dropped and the journal kept: the shipment's first label
// brings its scans back.
void ScanSession::dropScans()
{
    Clear();
    fields.ship.clear();
    rows.clear();
    totalOrdQty.reset();
    totalBoxQty.reset();
    // The rescan starts with an outer-box label.
    shipFieldEnabled = true;
}

bool ScanSession::Save()
{
    const QString key = fields.ship;
    const RowExtras extras = [this, &key](const ScanRow& row) { return policy_.rowExtras(key, row); };
    QString unfit;
    const ScanStore::StillFits stillFits = [&] {
        unfit = checkBeforeSaving(key);
        return unfit.isEmpty();
    };
    switch (ScanStore(ctx_.db).Save(key, rows, policy_.summaryInvoiceNo(*this), ctx_.state.loginId, QDateTime(), extras,
                                    stillFits)) {
    case ScanStore::SaveResult::AlreadyScanned:
        ctx_.messages.show(texts::alreadyScanned, Icon::Information);
        return false;
    case ScanStore::SaveResult::NoLongerFits:
        // Nothing written: the journal is taken up by box 1's label and
        // judged again there, as the order then stands.
        ctx_.messages.show(unfit, Icon::Information);
        dropScans();
        return false;
    case ScanStore::SaveResult::Saved:
        break;
    }
    // Committed: the question and the preview hold no lock. The report is
    // shown over the shipment as it was saved; the window is emptied after
    // it, also when the preview fails, so that nothing is saved twice.
    struct EmptyAfterwards {
        ScanSession& session;
        ~EmptyAfterwards() { session.resetAfterSave(); }
    } emptyAfterwards{*this};
    const bool print = ctx_.messages.show(texts::printQuestion, Icon::None, widgets::Buttons::YesNo) == widgets::Answer::Yes;
    if (print && printReport) {
        const db::BoundStatement query = policy_.printQuery(*this);
        printReport(query.sql, query.params);
    }
    return true;
}

} // namespace vesk::verification

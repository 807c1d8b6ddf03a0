#include "stock_rotation/note_session.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "platform/widgets/messages.h"

#include <QDate>

namespace vesk::stock_rotation {

using widgets::Icon;

void NoteSession::load(qint64 noteId)
{
    id = noteId;
    header = NoteHeader{};
    header.dateReceive = QDate::currentDate();
    boxes.clear();
    removed.clear();
    loadedState.clear();
    if (id == -1)
        return;
    StockRotationStore store(ctx_.db);
    // Read first: whatever another workstation saves after this makes the
    // state differ, and the save refuses.
    loadedState = store.savedState(id);
    if (const auto h = store.loadHeader(id)) {
        header = *h;
        boxes = store.loadBoxes(id);
    }
}

NoteSession::Scan NoteSession::scanBox(const QString& boxId)
{
    if (boxId.isEmpty())
        return Scan::Empty;
    for (const NoteBox& b : boxes) {
        if (b.boxId == boxId) {
            ctx_.messages.show(QStringLiteral("Duplicated Box ID Scanned!"), Icon::Information);
            return Scan::Duplicate;
        }
    }
    StockRotationStore store(ctx_.db);
    if (!store.IsBoxIdReturnable(boxId, header.custId)) {
        ctx_.messages.show(QStringLiteral("This box id already done the stock rotataion!"), Icon::None);
        return Scan::NotReturnable;
    }
    boxes << NoteBox{0, boxId, store.GetLotNoFromBoxId(header.custId, boxId)};
    return Scan::Added;
}

void NoteSession::removeBox(int index)
{
    if (index < 0 || index >= boxes.size())
        return;
    const NoteBox box = boxes.takeAt(index);
    if (box.detailId > 0)
        removed << box;
}

NoteSession::Save NoteSession::save()
{
    // Blanks only would be stored as an empty RMA number.
    if (header.rmaNo.trimmed().isEmpty()) {
        ctx_.messages.show(QStringLiteral("Please enter RMA NO!\r\n"), Icon::Information);
        return Save::Refused;
    }
    const NoteToSave note{id, header, boxes, removed, loadedState};
    SavedNote saved;
    if (!guarded(ctx_, [&] { saved = StockRotationStore(ctx_.db).saveNote(note, ctx_.state.loginId); }))
        return Save::Failed;
    id = saved.id;
    header.totalQty = 1;
    removed.clear();
    // The note as this save wrote it, the boxes' new detail ids included;
    // never read again after the commit, when it may be another user's.
    loadedState = saved.state;
    boxes = saved.boxes;
    return Save::Saved;
}

} // namespace vesk::stock_rotation

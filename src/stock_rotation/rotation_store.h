#pragma once

#include "platform/db/bound_statement.h"
#include "platform/db/rowset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vesk::db {
class Database;
}

namespace vesk::stock_rotation {

// The header of a note as the note window shows it.
struct NoteHeader {
    QString custId;
    QString rmaNo;
    QDate dateReceive;
    QString shipmentNo;
    QString invoiceNo;
    int totalQty = 1;
};

// One box of a note; detailId 0 for a box not saved yet.
struct NoteBox {
    qint64 detailId = 0;
    QString boxId;
    QString lotNo;
};

// A saved note as the database holds it: its master row, then the rows of
// its boxes by detail id. Empty when there is no such note.
using NoteState = QList<QVector<QVariant>>;

namespace texts {
// Another workstation saved the note after this window loaded it.
inline const QString savedElsewhere
    = QStringLiteral("This stock rotation note was saved by another user after you opened it, so it was not saved. "
                     "Close it and open it again from the list to see the saved note.");
} // namespace texts

// What a save writes: the note (id -1 for a new one), its boxes in grid
// order and the saved boxes taken off since it was loaded, and the note as
// it was loaded.
struct NoteToSave {
    qint64 id = -1;
    NoteHeader header;
    QList<NoteBox> boxes;
    QList<NoteBox> removed;
    NoteState loadedState;
};

// What a save wrote, read inside its transaction: the note's id, the saved
// note and its boxes with their detail ids.
struct SavedNote {
    qint64 id = -1;
    NoteState state;
    QList<NoteBox> boxes;
};

// The criteria of the listing window; empty texts and an unset date take
// every note.
struct NoteCriteria {
    QString custId;
    QString rmaNo;
    QString shipmentNo;
    QString invoiceNo;
    std::optional<QDate> dateReceive;
};

// The criteria of the stock rotation list.
struct ListCriteria {
    QString custId;
    QString lotNo;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// SQL of the stock rotation notes, the returned mark and the RMA numbers of
// the QA2 rows.
class StockRotationStore {
public:
    explicit StockRotationStore(db::Database& db) : db_(db) {}

    // The box has a QA2 row under a ship request of the customer that is not
    // marked as returned.
    bool IsBoxIdReturnable(const QString& boxId, const QString& custId);
    // The lot cut from the box id by the customer's pack-scan setting; empty
    // without a setting.
    QString GetLotNoFromBoxId(const QString& custId, const QString& boxId);

    // The note's header, or nothing when there is no such note.
    std::optional<NoteHeader> loadHeader(qint64 id);
    QList<NoteBox> loadBoxes(qint64 id);

    // The saved note, read inside a save under an update lock.
    NoteState savedState(qint64 id);

    // Writes the note, its boxes and the returned marks in one transaction
    // and returns what it wrote. Refused, writing nothing, when the saved
    // note is no longer the one loaded. A box taken off loses its mark in
    // every QA2 row, even one that an older note marked.
    SavedNote saveNote(const NoteToSave& note, const QString& loginId);
    // Deletes the note and its boxes in one transaction; every QA2 row of
    // its boxes loses its mark.
    void deleteNote(qint64 id);

    db::RowSet searchNotes(const NoteCriteria& c);

    // A saved QA2 row holds the box under this ship id, marked as returned.
    bool IsBoxIdScanned(const QString& shipId, const QString& boxId);
    // The RMA numbers of every note that holds the box, oldest note first,
    // joined by ",".
    QString rmaNumbersOf(const QString& boxId);

private:
    db::Database& db_;
};

// The statement of the printed note (StockRotationNote).
db::BoundStatement noteReportQuery(qint64 id);
// The statement of the stock rotation list: the notes' boxes, then the QA2
// rows of the ship requests of the same period, customer and lot.
db::BoundStatement listReportQuery(const ListCriteria& c, const QString& shipRequestTable);

} // namespace vesk::stock_rotation

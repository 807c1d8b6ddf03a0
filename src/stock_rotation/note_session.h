#pragma once

#include "stock_rotation/rotation_store.h"

#include <QString>

namespace vesk {
struct AppContext;
}

namespace vesk::stock_rotation {

// What the note window holds: the note's id (-1 for a new note), its header,
// the boxes of its grid and the saved boxes taken off since the load.
class NoteSession {
public:
    explicit NoteSession(AppContext& ctx) : ctx_(ctx) {}

    // A new note, or the saved note `id` read from the database.
    void load(qint64 id);

    qint64 id = -1;
    NoteHeader header;
    QList<NoteBox> boxes;
    QList<NoteBox> removed;
    // The saved note as it was read; a save refuses when it changed since.
    NoteState loadedState;

    enum class Scan { Added, Empty, Duplicate, NotReturnable };
    // The scan of a box id: refused when the grid holds it already or when
    // it is no returnable box of the header's customer; otherwise added with
    // its lot. Shows the refusal's message.
    Scan scanBox(const QString& boxId);
    // Takes the box at `index` off the grid; a saved box is remembered for
    // the save.
    void removeBox(int index);

    enum class Save { Saved, Refused, Failed };
    // Refuses a note without RMA number; writes it in one transaction. A
    // failure shows its text and leaves the session as it was.
    Save save();

private:
    AppContext& ctx_;
};

} // namespace vesk::stock_rotation

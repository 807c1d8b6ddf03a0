#pragma once

#include "platform/reporting/layout.h"
#include "platform/reporting/page.h"
#include "platform/reporting/render.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

// Band growth and the cutting of rows: a band as laid out for one row, its
// fields grown to hold every line of their values, and a row taller than the
// room left on a page cut so that it goes on over the next.
namespace vesk::reporting {

// An item of a band before it stands on a page. Its top and height count in
// twips from the band's top and may pass what a page's 16-bit places hold (a
// value of thousands of characters); the item's own y and height are set
// where it is placed (placeOnPage).
struct Placed {
    PageItem item; // x and width from the left margin
    int top = 0;
    int height = 0; // a line that runs up has a negative height
    Summary deferred = Summary::None;
    QString format;
    int group = 0;
    bool grows = false; // a field's text: its box grows to hold all its lines

    int topEdge() const { return std::min(top, top + height); }
    int footEdge() const { return std::max(top, top + height); }
};

// A piece of the flow that stays on one page: one band, or one part of a
// band that holds a subreport, or the part of a row that a page's foot cut.
struct Block {
    int height = 0;
    std::vector<Placed> items;
    Band band = Band::Detail;
    int group = 0;
    int row = 0;
    bool breakAfter = false;
    bool header = false; // part of its group's header
};

// A height on a page, kept within what its 16 bits hold: a box taller than
// that has kTallestItemHeight.
qint16 itemHeight(int twips);

// Sets the item's place on a page whose band begins at `blockTop` (twips
// from the paper's top), its height kept within what an item's holds.
void placeOnPage(PageItem& item, const Placed& placed, int blockTop);

// The lines of texts as the painter lays them out (reporting::textExtent),
// each text measured once while it repeats (a customer, a date, a lot).
class TextMeasure {
public:
    TextExtent extent(const QString& text, const Font& font, int width);

private:
    struct Key {
        QString text;
        Font font;
        int width = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.width); }
    };
    QHash<Key, TextExtent> extents_;
};

// A field whose text takes more lines than its box holds grows to hold them
// all, and the block grows with it: a long value prints whole on as many
// lines as it takes, its row as tall as they are. What stands wholly below
// the field moves down as far (across the block, so that a caption and its
// value stay side by side), a rule under it that starts inside its box
// comes to its new foot, and a rule or frame down past its top reaches as
// far below it as before.
void growToTexts(Block& block, TextMeasure& measure);

// Cuts a block taller than the `room` left on its page. Each text that
// crosses the room keeps the lines whose foot is within it, and the other
// lines its box shows go on; a barcode that crosses it goes on whole; rules
// and frames are cut at the room and go on from where the rest begins. The
// rest begins at the top of the first line or barcode that goes on, or at
// the room where that is lower, and holds what goes on and what stands below
// the room, each in its place to the others: texts side by side go on side
// by side.
// `block` keeps what stands within the room, as tall as the room, and the
// rest is returned, its places from its own top. None where the block fits
// the room; where only rules, frames and the room the band keeps under its
// controls pass it (the block is then trimmed to the room, a rule under it
// at its foot); and, leaving the block as it was, where nothing of it could
// stand above such a cut (the room is lower than a first line).
std::optional<Block> cutRow(Block& block, int room);

} // namespace vesk::reporting

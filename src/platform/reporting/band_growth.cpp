#include "platform/reporting/band_growth.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace vesk::reporting {

namespace {

// Two controls stand in one column where their widths share more than a
// hair (a rule down a column's edge counts as in it).
constexpr int kHair = 15;

bool inOneColumn(const PageItem& a, const PageItem& b)
{
    const int aLeft = std::min<int>(a.x, a.x + a.width);
    const int aRight = std::max<int>(a.x, a.x + a.width);
    const int bLeft = std::min<int>(b.x, b.x + b.width);
    const int bRight = std::max<int>(b.x, b.x + b.width);
    if (aLeft == aRight || bLeft == bRight)
        return aLeft <= bRight && bLeft <= aRight;
    return std::min(aRight, bRight) - std::max(aLeft, bLeft) > kHair;
}

bool isRule(const Placed& p)
{
    return p.item.kind == PageItem::Kind::Line && p.height == 0;
}

bool isFrame(const Placed& p)
{
    return (p.item.kind == PageItem::Kind::Line || p.item.kind == PageItem::Kind::Rectangle) && p.height > 0;
}

bool isText(const Placed& p)
{
    return p.item.kind == PageItem::Kind::Text && !p.item.text.isEmpty();
}

// A rule or frame from `from` to `to` (block places, from <= to), a slanted
// line cut where it passes them.
Placed partOf(const Placed& p, int from, int to)
{
    Placed part = p;
    int top = p.top;
    int height = p.height;
    int x = p.item.x;
    int width = p.item.width;
    if (height < 0) { // from its other end, downwards
        top += height;
        height = -height;
        if (p.item.kind == PageItem::Kind::Line) {
            x += width;
            width = -width;
        }
    }
    if (p.item.kind == PageItem::Kind::Line && height > 0) {
        const auto at = [&](int y) { return static_cast<int>(std::lround(width * double(y - top) / height)); };
        part.item.x = static_cast<qint16>(x + at(from));
        part.item.width = static_cast<qint16>(at(to) - at(from));
    } else {
        part.item.x = static_cast<qint16>(x);
        part.item.width = static_cast<qint16>(width);
    }
    part.top = from;
    part.height = to - from;
    return part;
}

} // namespace

qint16 itemHeight(int twips)
{
    return static_cast<qint16>(std::clamp(twips, int(std::numeric_limits<qint16>::min()), int(kTallestItemHeight)));
}

void placeOnPage(PageItem& item, const Placed& placed, int blockTop)
{
    item.y = blockTop + placed.top;
    item.height = itemHeight(placed.height);
}

TextExtent TextMeasure::extent(const QString& text, const Font& font, int width)
{
    const Key key{text, font, width};
    auto it = extents_.constFind(key);
    if (it == extents_.constEnd()) {
        if (extents_.size() >= 4096)
            extents_.clear();
        it = extents_.insert(key, textExtent(text, font, width));
    }
    return it.value();
}

void growToTexts(Block& b, TextMeasure& measure)
{
    const size_t n = b.items.size();
    std::vector<int> growth(n, 0);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const Placed& p = b.items[i];
        if (!p.grows || !isText(p) || p.item.width <= 0)
            continue;
        // A box the layout made lower than a line shows its one line as
        // ever.
        const TextExtent extent = measure.extent(p.item.text, p.item.font, p.item.width);
        if (extent.lines > 1 && extent.height > p.height) {
            growth[i] = extent.height - p.height;
            any = true;
        }
    }
    if (!any)
        return;
    // From the top down: each control moves as far as the foot of what
    // stands above it moved.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t c) { return b.items[a].topEdge() < b.items[c].topEdge(); });
    std::vector<int> shift(n, 0);
    std::vector<int> moved(n, 0); // how far the control's foot moved
    std::vector<bool> done(n, false);
    for (size_t d : order) {
        const Placed& it = b.items[d];
        const int top = it.topEdge();
        int s = 0;
        for (size_t c = 0; c < n; ++c) {
            if (!done[c] || c == d)
                continue;
            const Placed& above = b.items[c];
            if (above.footEdge() <= top)
                s = std::max(s, moved[c]);
            else if (moved[c] > 0 && isRule(it) && above.topEdge() < top && inOneColumn(above.item, it.item))
                s = std::max(s, moved[c] + above.footEdge() - top);
        }
        shift[d] = s;
        moved[d] = s + growth[d];
        done[d] = true;
    }
    std::vector<int> stretch(n, 0);
    for (size_t e = 0; e < n; ++e) {
        const Placed& frame = b.items[e];
        if (!isFrame(frame))
            continue;
        for (size_t c = 0; c < n; ++c) {
            const Placed& in = b.items[c];
            if (c == e || in.item.kind != PageItem::Kind::Text || moved[c] <= 0 || in.topEdge() < frame.topEdge()
                || in.topEdge() >= frame.footEdge())
                continue;
            const int foot = std::max(frame.footEdge(), in.footEdge()) + moved[c];
            stretch[e] = std::max(stretch[e], foot - (frame.footEdge() + shift[e]));
        }
    }
    // The block's foot moves as far as what reached it (the rule under a
    // row), and keeps the room it had under its lowest control.
    int lowestBefore = 0;
    int lowestAfter = 0;
    int footMoved = 0;
    for (size_t i = 0; i < n; ++i) {
        Placed& p = b.items[i];
        const int before = p.footEdge();
        lowestBefore = std::max(lowestBefore, before);
        p.top += shift[i];
        p.height += growth[i] + stretch[i];
        lowestAfter = std::max(lowestAfter, p.footEdge());
        if (before >= b.height)
            footMoved = std::max(footMoved, p.footEdge() - before);
    }
    b.height = std::max(b.height + footMoved, lowestAfter + std::max(0, b.height - lowestBefore));
}

std::optional<Block> cutRow(Block& b, int room)
{
    if (room <= 0 || b.height <= room)
        return std::nullopt;
    // Where each item that crosses the room goes on, and the lines of its
    // text that stay.
    struct Crossing {
        size_t item;
        std::vector<TextLine> lines;
        size_t kept = 0;
    };
    std::vector<Crossing> crossing;
    int rest = room;
    bool goesOn = false; // a line of a text or a barcode
    for (size_t i = 0; i < b.items.size(); ++i) {
        const Placed& p = b.items[i];
        const int top = p.topEdge();
        if (!(top < room && room < p.footEdge()))
            continue;
        Crossing c{i, {}, 0};
        if (p.item.kind == PageItem::Kind::Barcode) {
            rest = std::min(rest, top);
            goesOn = true;
        } else if (isText(p)) {
            c.lines = textLines(p.item.text, p.item.font, p.item.width);
            // Only the lines its box shows (a caption wider than its box
            // shows its first line alone).
            while (c.lines.size() > 1 && c.lines.back().foot > p.height)
                c.lines.pop_back();
            while (c.kept < c.lines.size() && top + c.lines[c.kept].foot <= room)
                ++c.kept;
            if (c.kept < c.lines.size()) {
                rest = std::min(rest, top + c.lines[c.kept].top);
                goesOn = true;
            }
        }
        crossing.push_back(std::move(c));
    }
    if (rest <= 0)
        return std::nullopt;
    // Where every text and barcode stands within the room, only rules,
    // frames and the room the band keeps under its controls pass it: the
    // row ends at the room, a rule under it there, and nothing goes on.
    goesOn = goesOn || std::any_of(b.items.begin(), b.items.end(), [&](const Placed& p) {
        return p.topEdge() >= room && (isText(p) || p.item.kind == PageItem::Kind::Barcode);
    });
    if (!goesOn) {
        std::vector<Placed> kept;
        for (Placed& p : b.items) {
            if (p.footEdge() <= room)
                kept.push_back(std::move(p));
            else if (p.topEdge() < room)
                kept.push_back(partOf(p, p.topEdge(), room));
            else if (isRule(p))
                kept.push_back(partOf(p, room, room));
        }
        b.items = std::move(kept);
        b.height = room;
        return std::nullopt;
    }

    Block below{b.height - rest, {}, b.band, b.group, b.row, b.breakAfter, b.header};
    std::vector<Placed> above;
    auto goOn = [&](Placed&& p) {
        p.top -= rest;
        below.items.push_back(std::move(p));
    };
    size_t next = 0; // in `crossing`
    for (size_t i = 0; i < b.items.size(); ++i) {
        Placed& p = b.items[i];
        if (next == crossing.size() || crossing[next].item != i) {
            if (p.footEdge() <= room)
                above.push_back(std::move(p));
            else
                goOn(std::move(p));
            continue;
        }
        const Crossing& c = crossing[next++];
        const int top = p.topEdge();
        if (p.item.kind == PageItem::Kind::Barcode) {
            goOn(std::move(p));
        } else if (p.item.kind == PageItem::Kind::Text) {
            // The lines within the room stay, the others go on from the top
            // of the first of them.
            if (c.kept == c.lines.size()) { // an empty text among them
                p.height = room - top;
                above.push_back(std::move(p));
                continue;
            }
            Placed lower = p;
            QString first, second;
            for (size_t l = 0; l < c.lines.size(); ++l)
                (l < c.kept ? first : second) += c.lines[l].text;
            // The break that ends the page's last line would make one more.
            if (first.endsWith(u'\n'))
                first.chop(1);
            const int lowerTop = top + c.lines[c.kept].top;
            lower.item.text = second;
            lower.top = lowerTop;
            lower.height = p.footEdge() - lowerTop;
            if (c.kept > 0) {
                p.item.text = first;
                p.top = top;
                p.height = c.lines[c.kept - 1].foot;
                above.push_back(std::move(p));
            }
            goOn(std::move(lower));
        } else {
            // A rule or a frame: its part within the room, and from where the
            // rest begins, the rest.
            const int foot = p.footEdge();
            above.push_back(partOf(p, top, room));
            goOn(partOf(p, std::max(top, rest), foot));
        }
    }
    b.items = std::move(above);
    b.height = room;
    b.breakAfter = false;
    return below;
}

} // namespace vesk::reporting

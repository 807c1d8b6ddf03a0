// A row's growth to hold its values and its cutting between pages, checked
// on blocks built by the test.
#include "platform/reporting/band_growth.h"

#include <gtest/gtest.h>

using namespace vesk::reporting;

namespace {

// At 9 point a line is 202 twips tall and the next one starts 207 below it;
// at 10 point 224 and 230. Every case below counts on it.
constexpr int kPitch9 = 207, kLine9 = 202, kPitch10 = 230, kLine10 = 224;

QString numberedLines(int count, const QString& prefix)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(u'\n');
}

// A text of `lines` numbered lines in a box of the designed 270 at `top`,
// 1500 wide, grown to hold them.
Placed textAt(int top, int lines, float points, const QString& prefix)
{
    Placed p;
    p.item.kind = PageItem::Kind::Text;
    p.item.text = numberedLines(lines, prefix);
    p.item.font = Font{FontFamily(), false, points};
    p.item.x = 0;
    p.item.width = 1500;
    p.top = top;
    p.height = 270;
    p.grows = true;
    return p;
}

// Where a text stands on one page: its lines (how many, from which) and its
// top in its block.
struct Piece {
    int lines;
    int top;
};

struct Text {
    int top;
    int lines;
    float points;
    std::vector<Piece> pieces; // page by page
};

struct Case {
    const char* what;
    int room;
    std::vector<Text> texts;
    int grownTo;              // the block's height once grown
    std::vector<int> restTops; // where each cut's rest begins, in the block cut
};

} // namespace

// A row of texts grown to hold their lines, cut again and again at the
// room a page leaves it: each text keeps the lines whose foot is within the
// room, whatever the others keep, and goes on from its next line; the rest
// begins where the first of them goes on, every text in its place to the
// others. The pieces are the whole values, each within the room.
TEST(BandGrowth, ARowTallerThanTheRoomIsCutBetweenTheLinesOfEachText)
{
    const std::vector<Case> cases = {
        {"one text", 10000, {{0, 100, 9, {{48, 0}, {48, 0}, {4, 0}}}}, 99 * kPitch9 + kLine9 + 30, {9936, 9936}},
        // The old single cut at a line foot of every text found none here.
        {"two texts whose tops differ by 100",
         10000,
         {{0, 100, 9, {{48, 0}, {47, 107}, {5, 0}}}, {100, 100, 9, {{47, 100}, {48, 0}, {5, 100}}}},
         100 + 99 * kPitch9 + kLine9,
         {9829, 9836}},
        {"texts of different heights and sizes",
         10000,
         {{0, 100, 9, {{48, 0}, {47, 126}, {5, 0}}}, {0, 10, 9, {{10, 0}}}, {150, 60, 10, {{42, 150}, {18, 0}}}},
         99 * kPitch9 + kLine9,
         {9810, 9855}},
        {"a text taller than a page's places hold",
         13000,
         {{0, 200, 9, {{62, 0}, {62, 0}, {62, 0}, {14, 0}}}},
         199 * kPitch9 + kLine9 + 30,
         {12834, 12834, 12834}},
        // Its lines fit; only the 30 the band keeps under its box does not.
        {"a row just fitting", 47 * kPitch9 + kLine9, {{0, 48, 9, {{48, 0}}}}, 47 * kPitch9 + kLine9 + 30, {}},
        // Its next line begins 5 below the room: the rest begins at the room.
        {"one line over", 47 * kPitch9 + kLine9, {{0, 49, 9, {{48, 0}, {1, 5}}}}, 48 * kPitch9 + kLine9 + 30, {47 * kPitch9 + kLine9}},
    };
    ASSERT_EQ(textLines(numberedLines(2, "L"), Font{FontFamily(), false, 9}, 1500)[1].top, kPitch9);
    ASSERT_EQ(textLines(numberedLines(2, "L"), Font{FontFamily(), false, 9}, 1500)[1].foot, kPitch9 + kLine9);
    ASSERT_EQ(textLines(numberedLines(2, "L"), Font{FontFamily(), false, 10}, 1500)[1].foot, kPitch10 + kLine10);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block block;
        block.height = 300;
        for (size_t t = 0; t < c.texts.size(); ++t)
            block.items.push_back(textAt(c.texts[t].top, c.texts[t].lines, c.texts[t].points, QStringLiteral("T%1-").arg(t)));
        TextMeasure measure;
        growToTexts(block, measure);
        EXPECT_EQ(block.height, c.grownTo);

        // Page by page: each text's piece, by the number its lines begin with.
        std::vector<Block> pages;
        std::vector<int> restTops;
        while (true) {
            const int before = block.height;
            std::optional<Block> rest = cutRow(block, c.room);
            EXPECT_LE(block.height, c.room);
            pages.push_back(block);
            if (!rest)
                break;
            restTops.push_back(before - rest->height);
            block = std::move(*rest);
            ASSERT_LT(pages.size(), 10u);
        }
        EXPECT_EQ(restTops, c.restTops);
        for (size_t t = 0; t < c.texts.size(); ++t) {
            SCOPED_TRACE(t);
            const QString prefix = QStringLiteral("T%1-").arg(t);
            const Text& text = c.texts[t];
            QStringList whole;
            size_t seen = 0;
            for (size_t p = 0; p < pages.size(); ++p) {
                for (const Placed& it : pages[p].items) {
                    if (!it.item.text.startsWith(prefix))
                        continue;
                    ASSERT_LT(seen, text.pieces.size());
                    const Piece& expected = text.pieces[seen++];
                    const QStringList lines = it.item.text.split(u'\n', Qt::SkipEmptyParts);
                    EXPECT_EQ(lines.size(), expected.lines) << "page " << p;
                    EXPECT_EQ(it.top, expected.top) << "page " << p;
                    // Within the room, as tall as its lines.
                    const std::vector<TextLine> laid = textLines(it.item.text, it.item.font, it.item.width);
                    EXPECT_EQ(it.height, laid.back().foot) << "page " << p;
                    EXPECT_LE(it.top + it.height, c.room) << "page " << p;
                    whole += lines;
                }
            }
            EXPECT_EQ(seen, text.pieces.size());
            EXPECT_EQ(whole.join(u'\n'), numberedLines(text.lines, prefix));
        }
    }
}

// A barcode that crosses the room goes on whole, and the rest begins at its
// top; a rule down the row is cut at the room and goes on from where the
// rest begins; a rule under the row goes on to the rest's foot. A row whose
// texts fit but whose rules pass the room ends at the room, its rule under
// it there, and nothing goes on. A caption goes on with the lines its box
// shows only.
TEST(BandGrowth, BarcodesGoOnWholeAndRulesAreCutWhereTheRowIs)
{
    Block block;
    block.height = 300;
    block.items.push_back(textAt(0, 100, 9, QStringLiteral("T")));
    Placed down;
    down.item.kind = PageItem::Kind::Line;
    down.height = 300;
    Placed under = down;
    under.top = 300;
    under.height = 0;
    under.item.width = 9000;
    block.items.push_back(down);
    block.items.push_back(under);
    TextMeasure measure;
    growToTexts(block, measure);
    const int foot = 99 * kPitch9 + kLine9 + 30;
    ASSERT_EQ(block.height, foot);
    Placed bars;
    bars.item.kind = PageItem::Kind::Barcode;
    bars.item.x = 2000;
    bars.item.width = 3000;
    bars.top = 9700;
    bars.height = 600;
    block.items.push_back(bars);
    // A caption wider than its box of one line shows that line alone.
    Placed caption = textAt(9790, 1, 9, QStringLiteral("A CAPTION WIDER THAN ITS BOX"));
    caption.item.text = QStringLiteral("A CAPTION WIDER THAN ITS BOX");
    caption.item.width = 600;
    caption.grows = false;
    block.items.push_back(caption);

    std::optional<Block> rest = cutRow(block, 10000);
    ASSERT_TRUE(rest);
    // The text keeps 48 lines; the rest begins at the barcode's top; the
    // caption's first line fits, and its others were never shown.
    ASSERT_EQ(block.items.size(), 3u);
    EXPECT_EQ(block.items[0].item.text.count(u'\n'), 47);
    EXPECT_EQ(block.items[1].top, 0);
    EXPECT_EQ(block.items[1].height, 10000);
    EXPECT_EQ(block.items[2].item.text, caption.item.text);
    EXPECT_EQ(block.items[2].height, 10000 - 9790);
    EXPECT_EQ(rest->height, foot - 9700);
    ASSERT_EQ(rest->items.size(), 4u);
    EXPECT_EQ(rest->items[0].top, 48 * kPitch9 - 9700);
    EXPECT_EQ(rest->items[1].top, 0) << "the rule down the row";
    EXPECT_EQ(rest->items[1].height, foot - 9700);
    EXPECT_EQ(rest->items[2].top, foot - 9700) << "the rule under the row";
    EXPECT_EQ(rest->items[3].item.kind, PageItem::Kind::Barcode);
    EXPECT_EQ(rest->items[3].top, 0);
    EXPECT_EQ(rest->items[3].height, 600);

    // Its lines fit in 20695, the rules do not.
    Block fits;
    fits.height = 300;
    fits.items = {textAt(0, 100, 9, QStringLiteral("T")), down, under};
    growToTexts(fits, measure);
    const int lines = 99 * kPitch9 + kLine9;
    EXPECT_FALSE(cutRow(fits, lines + 10));
    EXPECT_EQ(fits.height, lines + 10);
    ASSERT_EQ(fits.items.size(), 3u);
    EXPECT_EQ(fits.items[0].height, lines);
    EXPECT_EQ(fits.items[1].height, lines + 10);
    EXPECT_EQ(fits.items[2].top, lines + 10);
}

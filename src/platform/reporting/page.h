#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>

// The page model: the finished pages of a report run, in twips. Preview,
// printing and every export draw from it, so what a test reads here is what
// each output shows.
namespace vesk::reporting {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

enum class Align : quint8 { Left, Center, Right };

// A font family's name, kept as a number: a long report lays out hundreds
// of thousands of items, nearly all in one or two families.
class FontFamily {
public:
    FontFamily() = default; // Arial
    FontFamily(const QString& name); // NOLINT: a name converts
    FontFamily(const char* name)
        : FontFamily(QString::fromLatin1(name))
    {
    }

    QString name() const;
    operator QString() const { return name(); } // NOLINT: reads as its name
    bool operator==(const FontFamily&) const = default;
    friend size_t qHash(const FontFamily& f, size_t seed = 0) { return ::qHash(f.id_, seed); }

private:
    quint16 id_ = 0;
};

struct Font {
    FontFamily family;
    bool bold = false;
    float points = 10; // a float keeps the many items of a long report small
    bool operator==(const Font&) const = default;
    friend size_t qHash(const Font& f, size_t seed = 0) { return qHashMulti(seed, f.family, f.bold, f.points); }
};

// The paper and orientation a printer takes for a job that names none.
struct PrinterPaper {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Paper, orientation and margins, in twips. A layout names its paper and
// orientation, or leaves either to the printer: it is then drawn on `paper`
// and `orientation`, and laid out on the printer's when it prints.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool printersPaper = false;       // the printer's paper in place of `paper`
    bool printersOrientation = false; // the printer's orientation in place of `orientation`
    int marginLeft = 1440;
    int marginTop = 1440;
    int marginRight = 1440;
    int marginBottom = 1440;
    int printWidth = 0; // the designed width of the sections

    // Letter, portrait, with these margins and designed width.
    static PageSetup letterPortrait(int marginLeftRight, int marginTopBottom, int printWidth);

    // The setup on a printer: its paper and orientation where the layout
    // leaves them to it, as long as the designed width still fits across
    // the paper from the left margin; else, where the layout leaves the
    // orientation to it, that paper turned; otherwise the layout's own.
    PageSetup onPrinter(const PrinterPaper& printer) const;

    // The paper's size in its orientation.
    int pageWidth() const;
    int pageHeight() const;
    QPageLayout pageLayout() const; // with no margins: pages are drawn whole
};

// The bars of a barcode: the widths of its bars and of the spaces between
// them in modules (the symbol's narrowest element), a bar first and a bar
// last. The quiet zones on either side are not part of it.
// Shared between the items that show one value.
class BarPattern {
public:
    BarPattern() = default;
    explicit BarPattern(const QByteArray& widths);

    const QByteArray& widths() const;
    bool isEmpty() const { return !d_; }
    int modules() const { return d_ ? d_->modules : 0; }
    bool operator==(const BarPattern& other) const { return widths() == other.widths(); }

private:
    struct Data : QSharedData {
        QByteArray widths;
        int modules = 0;
    };
    QExplicitlySharedDataPointer<Data> d_;
};

// Code 39 and Code 128 need ten modules of white on either side of their
// bars, or a scanner cannot tell where a symbol ends.
inline constexpr int kQuietZoneModules = 10;

// The tallest box an item's height holds. A text given this height on a page
// of whole rows may hold more lines (a value of thousands of characters): its
// box is as tall as its lines.
inline constexpr qint16 kTallestItemHeight = std::numeric_limits<qint16>::max();

struct PageItem {
    enum class Kind : quint8 { Text, Line, Rectangle, Barcode };
    Kind kind = Kind::Text;
    Align align = Align::Left;
    // A number shown as `text`: the index in Document::numberFormats of the
    // spreadsheet format in which `number` shows alike (spreadsheet exports
    // write the number); -1 for every other item.
    qint16 numberFormat = -1;
    // A barcode prints its value (`text`) under its bars; off where the
    // value stands beside it.
    bool caption = true;
    // Twips from the paper's top-left corner. A line runs from (x, y) to
    // (x + width, y + height). The largest paper, legal across, is 20160
    // twips wide: a sheet's places fit in 16 bits, which keeps a long
    // report's hundreds of thousands of items small. The top has 32 bits, in
    // room the item had spare: a page of whole rows is as long as its row,
    // and what stands under a row taller than 16 bits hold (its rule, the
    // page footer) stands under it. A box that tall has kTallestItemHeight.
    qint16 x = 0;
    int y = 0;
    qint16 width = 0;
    qint16 height = 0;
    QString text; // the text, or the value a barcode encodes
    Font font;
    BarPattern bars; // barcodes: the bars, above the caption
    double number = 0;

    bool isNumber() const { return numberFormat >= 0; }
    // The text a reader sees: a barcode's value only where it prints it.
    const QString& shownText() const;
};

// Where a barcode's bars stand on the paper, in twips: its box holds the
// quiet zone on either side, so that two barcodes placed edge to edge read
// apart; the bars take the box's height above the caption.
struct BarcodeGeometry {
    double module = 0; // the width of one module
    double left = 0;   // the first bar's left edge
    int top = 0;
    int height = 0; // of the bars

    explicit BarcodeGeometry(const PageItem& barcode);
    // The height of the caption under the bars (0 without one).
    static int captionHeight(const PageItem& barcode);
    // Calls `f(left, width)` for every bar, left to right, in twips.
    template <typename F>
    void forEachBar(const BarPattern& bars, F f) const
    {
        const QByteArray& widths = bars.widths();
        int at = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            const int w = static_cast<unsigned char>(widths[i]);
            if (i % 2 == 0)
                f(left + at * module, w * module);
            at += w;
        }
    }
};

struct Page {
    QList<PageItem> items;

    // The page's texts line by line from the top; the texts of one line
    // (items with the same top) from left to right, joined by one blank.
    QStringList lines() const;
    QString text() const { return lines().join(u'\n'); }
};

struct Document {
    QString title; // the preview window's title
    PageSetup setup;
    QList<Page> pages;
    // The spreadsheet number formats of the numbers on the pages.
    QStringList numberFormats;
    // Where a row taller than the room a page left it goes on over the next
    // pages: the pages as the workbook and the HTML file take them, the same
    // but that every row stands whole on one page, as long as it takes, so
    // that a value goes whole into one cell beside the rest of its row.
    // Null where no row is cut.
    std::shared_ptr<const Document> wholeRows;

    const Document& withWholeRows() const { return wholeRows ? *wholeRows : *this; }

    QString text() const; // every page's text, pages separated by a form feed
};

} // namespace vesk::reporting

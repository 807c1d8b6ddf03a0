#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>

// The page model: the finished pages of a report run, in twips. Preview,
// printing and every export draw from it, so what a test reads here is what
// each output shows.
namespace vesk::reporting {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

enum class Align : quint8 { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    float points = 10; // a float keeps the many items of a long report small
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// Paper, orientation and margins, in twips. The paper is chosen per report
// so that the designed width fits between the margins.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginLeft = 1440;
    int marginTop = 1440;
    int marginRight = 1440;
    int marginBottom = 1440;
    int printWidth = 0; // the designed width of the sections

    // Letter, portrait, with these margins and designed width.
    static PageSetup letterPortrait(int marginLeftRight, int marginTopBottom, int printWidth);

    // The paper's size in its orientation.
    int pageWidth() const;
    int pageHeight() const;
    QPageLayout pageLayout() const; // with no margins: pages are drawn whole
};

// One bar of a barcode: its left edge and width as parts of the symbol's width.
struct Bar {
    float x = 0;
    float width = 0;
};

struct PageItem {
    enum class Kind : quint8 { Text, Line, Rectangle, Barcode };
    Kind kind = Kind::Text;
    Align align = Align::Left;
    // A number shown as `text`: the index in Document::numberFormats of the
    // spreadsheet format in which `number` shows alike (spreadsheet exports
    // write the number); -1 for every other item.
    qint16 numberFormat = -1;
    // Twips from the paper's top-left corner. A line runs from (x, y) to
    // (x + width, y + height).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString text; // the text, or the human-readable caption of a barcode
    Font font;
    QVector<Bar> bars; // barcodes: the bars, above the caption
    double number = 0;

    bool isNumber() const { return numberFormat >= 0; }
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

    QString text() const; // every page's text, pages separated by a form feed
};

} // namespace vesk::reporting

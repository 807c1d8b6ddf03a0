#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QImage;

namespace vesk::reporting {

// Draws pages on one painter, whose coordinates must be twips from the
// paper's top-left corner (see useTwips). It keeps from page to page what
// recurs on a long report's pages, the fonts and the laid-out lines of the
// texts that repeat (a group header, a column of quantities), so that each
// is laid out once and drawn alike wherever it stands. A text wraps within
// its box, inside a word where the word is wider than the box; a line that
// would pass the box's foot is not drawn, never a part of it.
class PagePainter {
public:
    enum class Texts { Remembered, EachAnew };

    explicit PagePainter(QPainter& painter, Texts texts = Texts::Remembered);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void paint(const Page& page);

private:
    void paintBars(const std::vector<const PageItem*>& barcodes);

    struct Memory;
    QPainter& painter_;
    std::unique_ptr<Memory> memory_;
};

// Draws one page (see PagePainter).
void paintPage(QPainter& painter, const Page& page);

// Scales a painter whose device has `dotsPerInch` so that it draws in twips.
void useTwips(QPainter& painter, double dotsPerInch);

// Draws every page of the document on a printer (or the preview's printer),
// one sheet per page, on the document's paper.
void printDocument(const Document& document, QPrinter& printer);
// Draws the pages of the document at `pages` (indexes from 0, in the order
// given, a page as often as it stands there), one sheet each.
void printPages(const Document& document, QPrinter& printer, const QList<int>& pages);

// The width of a one-line text in the font, in twips.
double textWidth(const QString& text, const Font& font);
// The lines a text takes in a box of `width` twips as the painter draws it
// there, and their height in twips.
struct TextExtent {
    int lines = 0;
    int height = 0;
};
TextExtent textExtent(const QString& text, const Font& font, int width);

// One line of a text as the painter draws it in a box: its characters
// (with the line break that ends it, as "\n"), and its top and foot in
// twips from the box's top, the foot rounded up.
struct TextLine {
    QString text;
    int top = 0;
    int foot = 0;
};
// The lines of a text in a box of `width` twips. A text made of some of
// them, from one line on, lies in lines as they do.
std::vector<TextLine> textLines(const QString& text, const Font& font, int width);

// The page as a grey image (one byte a pixel) of `dotsPerInch`, white paper.
QImage renderPage(const Document& document, int page, int dotsPerInch);

} // namespace vesk::reporting

#pragma once

#include "platform/reporting/page.h"

#include <QList>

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
// is laid out once and drawn alike wherever it stands.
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

// The page as a grey image (one byte a pixel) of `dotsPerInch`, white paper.
QImage renderPage(const Document& document, int page, int dotsPerInch);

} // namespace vesk::reporting

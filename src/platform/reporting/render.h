#pragma once

#include "platform/reporting/page.h"

class QPainter;
class QPrinter;
class QImage;

namespace vesk::reporting {

// Draws one page. The painter's coordinates must be twips from the paper's
// top-left corner (see twipsTransform).
void paintPage(QPainter& painter, const Page& page);

// Scales a painter whose device has `dotsPerInch` so that it draws in twips.
void useTwips(QPainter& painter, double dotsPerInch);

// Draws every page of the document on a printer (or the preview's printer),
// one sheet per page, on the document's paper.
void printDocument(const Document& document, QPrinter& printer);

// The page as a grey image (one byte a pixel) of `dotsPerInch`, white paper.
QImage renderPage(const Document& document, int page, int dotsPerInch);

} // namespace vesk::reporting

#pragma once

#include "platform/reporting/page.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class QIODevice;

namespace vesk::reporting {

enum class ExportType { Pdf, Excel, Tiff, Html };

// The type of an export list's text, compared exactly: "PDF", "Excel",
// "Tiff" or "HTML"; none for any other text.
std::optional<ExportType> exportTypeFromText(const QString& text);

// The file an export writes: base + ".pdf", ".xlsx", ".tiff" or ".html".
// The Excel export is a workbook of today's format, so it carries that
// format's extension.
QString exportFileName(const QString& base, ExportType type);

// Writes the document into `folder`, which is created when missing, as
// exportFileName(base, type). The file appears whole or not at all. Returns
// its path; throws FileError.
QString exportDocument(const Document& document, ExportType type, const QString& folder, const QString& base);

// The rows of a spreadsheet export: a row for each line of the pages, page
// after page. Texts whose tops are a few twips apart stand on one printed
// line (a value set a little lower than its caption) and share a row,
// unless two of them could land in one column.
struct SpreadsheetRows {
    QList<QHash<int, int>> row; // by page: the row of each top of a text
    int count = 0;
};
SpreadsheetRows spreadsheetRows(const Document& document);

// The columns of a spreadsheet export: the left edges of the texts on the
// pages, those close enough (a heading and the values under it that start a
// little apart) in one column, unless one row has a text at each.
struct SpreadsheetColumns {
    std::vector<int> starts; // twips from the paper's left edge
    std::vector<int> widths; // twips
    QHash<int, int> column;  // by left edge

    // The column of a text that starts at `left` (an edge of the pages).
    int of(int left) const;
};
SpreadsheetColumns spreadsheetColumns(const Document& document, const SpreadsheetRows& rows);

// The writers, each replacing `path` atomically.
void writePdf(const Document& document, const QString& path);
// Writes the pages at `pages` (indexes from 0, in the order given) as a PDF
// on the document's paper to `out`; false when the PDF writer did not start.
bool writePdfPages(const Document& document, const QList<int>& pages, QIODevice& out);
// A TIFF page is one bit a dot at 300 dots per inch, a document's usual
// resolution: there the narrowest barcodes of the layouts still have two
// dots a module.
inline constexpr int kTiffDotsPerInch = 300;
void writeTiff(const Document& document, const QString& path, int dotsPerInch = kTiffDotsPerInch);
void writeXlsx(const Document& document, const QString& path);
void writeHtml(const Document& document, const QString& path);

} // namespace vesk::reporting

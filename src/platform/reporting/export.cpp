#include "platform/reporting/export.h"

#include "platform/durable_file.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <tiffio.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numeric>
#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vesk::reporting {

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw FileError(QStringLiteral("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(path), why));
}

// ---- TIFF through libtiff, written into memory first ----

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n)
{
    return static_cast<QIODevice*>(h)->read(static_cast<char*>(buf), n);
}

tmsize_t tiffWrite(thandle_t h, void* buf, tmsize_t n)
{
    return static_cast<QIODevice*>(h)->write(static_cast<const char*>(buf), n);
}

toff_t tiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* d = static_cast<QIODevice*>(h);
    const qint64 offset = static_cast<qint64>(off);
    qint64 pos = offset;
    if (whence == SEEK_CUR)
        pos = d->pos() + offset;
    else if (whence == SEEK_END)
        pos = d->size() + offset;
    if (pos < 0 || !d->seek(pos))
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(pos);
}

int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t h)
{
    return static_cast<toff_t>(static_cast<QIODevice*>(h)->size());
}

int tiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

// ---- HTML ----

QString px(int twips)
{
    return QString::number(twips / 15.0, 'f', 2) + QStringLiteral("px");
}

QString cssAlign(Align a)
{
    switch (a) {
    case Align::Center: return QStringLiteral("center");
    case Align::Right: return QStringLiteral("right");
    case Align::Left: break;
    }
    return QStringLiteral("left");
}

QString cssFont(const Font& f)
{
    return QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;%3")
        .arg(f.family.name().toHtmlEscaped(), QString::number(f.points), f.bold ? QStringLiteral("font-weight:bold;") : QString());
}

// The height of an item's box. A text as tall as an item's height holds may
// hold more lines than that: its box is as tall as they are.
int boxHeight(const PageItem& it)
{
    if (it.kind == PageItem::Kind::Text && it.height == kTallestItemHeight && !it.text.isEmpty())
        return std::max<int>(it.height, textExtent(it.text, it.font, it.width).height);
    return it.height;
}

// ---- Excel ----

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

QString sheetName(const QString& title)
{
    QString name;
    for (QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

// Gathers a writer's many small writes into large ones for the device
// behind it (the PDF writer writes each object in pieces).
class WriteBuffer : public QIODevice {
public:
    explicit WriteBuffer(QIODevice& target)
        : target_(target)
    {
        buffer_.reserve(kSize);
        open(QIODevice::WriteOnly);
    }

    // Hands on what is buffered; false when the device refused it.
    bool flushBuffer()
    {
        if (buffer_.isEmpty())
            return ok_;
        ok_ = ok_ && target_.write(buffer_) == buffer_.size();
        buffer_.clear();
        return ok_;
    }

    qint64 size() const override { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (buffer_.size() + size > kSize && !flushBuffer())
            return -1;
        if (size >= kSize) {
            ok_ = ok_ && target_.write(data, size) == size;
            if (!ok_)
                return -1;
        } else {
            buffer_.append(data, size);
        }
        written_ += size;
        return size;
    }

private:
    static constexpr qsizetype kSize = 256 * 1024;
    QIODevice& target_;
    QByteArray buffer_;
    qint64 written_ = 0;
    bool ok_ = true;
};

// A barcode's picture for a workbook: the item alone (bars and caption),
// each module a whole number of pixels, at least two, at kPictureDotsPerInch
// or more, and as wide as the box holds modules and quiet zones exactly, so
// that the picture placed at the box's size prints the PDF's bars.
struct BarcodePicture {
    QImage image;
    double dotsPerInch = 0; // as stored in the picture
};

BarcodePicture barcodePicture(const PageItem& item)
{
    constexpr int kPictureDotsPerInch = 300;
    const int modules = item.bars.modules() + 2 * kQuietZoneModules;
    const int perModule =
        std::max(2, static_cast<int>(std::ceil(double(item.width) * kPictureDotsPerInch / kTwipsPerInch / modules - 1e-9)));
    const double dotsPerInch = double(modules) * perModule * kTwipsPerInch / item.width;
    const int height = std::max(1, static_cast<int>(std::lround(item.height * dotsPerInch / kTwipsPerInch)));
    BarcodePicture out;
    out.image = QImage(modules * perModule, height, QImage::Format_Grayscale8);
    out.image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    out.image.setDotsPerMeterX(dotsPerMeter);
    out.image.setDotsPerMeterY(dotsPerMeter);
    out.dotsPerInch = dotsPerMeter * 0.0254; // what a reader of the picture finds
    QPainter p(&out.image);
    useTwips(p, dotsPerInch);
    Page page;
    PageItem moved = item;
    moved.x = 0;
    moved.y = 0;
    page.items.append(moved);
    paintPage(p, page);
    p.end();
    return out;
}

} // namespace

std::optional<ExportType> exportTypeFromText(const QString& text)
{
    if (text == u"PDF")
        return ExportType::Pdf;
    if (text == u"Excel")
        return ExportType::Excel;
    if (text == u"HTML")
        return ExportType::Html;
    if (text == u"Tiff")
        return ExportType::Tiff;
    return std::nullopt;
}

QString exportFileName(const QString& base, ExportType type)
{
    switch (type) {
    case ExportType::Pdf: return base + QStringLiteral(".pdf");
    case ExportType::Excel: return base + QStringLiteral(".xlsx");
    case ExportType::Tiff: return base + QStringLiteral(".tiff");
    case ExportType::Html: return base + QStringLiteral(".html");
    }
    return base;
}

QString exportDocument(const Document& document, ExportType type, const QString& folder, const QString& base)
{
    widgets::showBusyCursorUntilIdle();
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        throw FileError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    const QString name = exportFileName(base, type);
    const QString path = fileInFolder(folder, name, QString());
    switch (type) {
    case ExportType::Pdf: writePdf(document, path); break;
    case ExportType::Excel: writeXlsx(document, path); break;
    case ExportType::Tiff: writeTiff(document, path); break;
    case ExportType::Html: writeHtml(document, path); break;
    }
    return path;
}

bool writePdfPages(const Document& document, const QList<int>& pages, QIODevice& out)
{
    QPdfWriter writer(&out);
    writer.setResolution(kTwipsPerInch);
    writer.setPageLayout(document.setup.pageLayout());
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("VESK"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PagePainter painted(painter);
    bool first = true;
    for (int i : pages) {
        if (!first)
            writer.newPage();
        first = false;
        useTwips(painter, kTwipsPerInch);
        painted.paint(document.pages.at(i));
    }
    painter.end();
    return true;
}

void writePdf(const Document& document, const QString& path)
{
#if defined(__GLIBC__)
    // Qt's PDF writer compresses every finished page through two fresh 16 MB
    // buffers. glibc maps blocks that large for each page and unmaps them
    // again, which took a third of a long report's export: keep them on the
    // heap (the largest threshold glibc takes), and the heap's free top
    // untrimmed up to 64 MB. Only the touched part of a buffer is resident.
    static std::once_flag tuned;
    std::call_once(tuned, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
    FileReplacement file(path);
    WriteBuffer buffered(file);
    QList<int> all(document.pages.size());
    std::iota(all.begin(), all.end(), 0);
    if (!writePdfPages(document, all, buffered))
        cannotWrite(path, QStringLiteral("the PDF writer did not start"));
    buffered.flushBuffer(); // a refused write shows at the commit
    file.commit();
}

void writeTiff(const Document& document, const QString& path, int dotsPerInch)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TIFF* tif = TIFFClientOpen("report.tiff", "w", &buffer, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                               tiffMap, tiffUnmap);
    if (!tif)
        cannotWrite(path, QStringLiteral("the TIFF writer did not start"));
    const int pages = static_cast<int>(document.pages.size());
    bool ok = true;
    for (int i = 0; i < pages && ok; ++i) {
        const QImage image = renderPage(document, i, dotsPerInch);
        const int w = image.width();
        const int h = image.height();
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(h));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dotsPerInch));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dotsPerInch));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(i), static_cast<uint16_t>(pages));
        QByteArray line((w + 7) / 8, '\0');
        auto* out = reinterpret_cast<unsigned char*>(line.data());
        for (int y = 0; y < h && ok; ++y) {
            const uchar* px = image.constScanLine(y);
            for (int b = 0; b < line.size(); ++b) {
                const int x = b * 8;
                const int n = std::min(8, w - x);
                // Most of a page is white paper: eight white pixels at once.
                if (n == 8) {
                    quint64 eight;
                    std::memcpy(&eight, px + x, 8);
                    if (eight == ~quint64(0)) {
                        out[b] = 0;
                        continue;
                    }
                }
                unsigned bits = 0;
                for (int k = 0; k < n; ++k)
                    bits |= unsigned(px[x + k] < 128) << (7 - k);
                out[b] = static_cast<unsigned char>(bits);
            }
            ok = TIFFWriteScanline(tif, out, static_cast<uint32_t>(y), 0) == 1;
        }
        ok = ok && TIFFWriteDirectory(tif) == 1;
    }
    TIFFClose(tif);
    if (!ok)
        cannotWrite(path, QStringLiteral("the TIFF writer failed"));
    replaceFile(path, buffer.data());
}

void writeHtml(const Document& paged, const QString& path)
{
    // A value goes whole into its box, beside the rest of its row.
    const Document& document = paged.withWholeRows();
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << document.title.toHtmlEscaped()
        << "</title>\n<style>\n"
           "body{margin:0;background:#e0e0e0}\n"
           ".page{position:relative;background:#fff;margin:12px auto;overflow:hidden;page-break-after:always}\n"
           ".page svg{position:absolute;left:0;top:0}\n"
           ".t{position:absolute;overflow:hidden;white-space:pre-wrap;line-height:1.15}\n"
           "</style>\n</head>\n<body>\n";
    const int pw = document.setup.pageWidth();
    for (const Page& page : document.pages) {
        // A page is as long as its rows: one whole row may pass the paper.
        int ph = document.setup.pageHeight();
        for (const PageItem& it : page.items)
            ph = std::max(ph, it.y + boxHeight(it) + document.setup.marginBottom);
        out << "<div class=\"page\" style=\"width:" << px(pw) << ";height:" << px(ph) << "\">\n";
        // Rules, frames and bars in twips.
        out << "<svg width=\"" << px(pw) << "\" height=\"" << px(ph) << "\" viewBox=\"0 0 " << pw << ' ' << ph
            << "\" stroke=\"#000\" stroke-width=\"15\" fill=\"none\">\n";
        for (const PageItem& it : page.items) {
            switch (it.kind) {
            case PageItem::Kind::Line:
                out << "<line x1=\"" << it.x << "\" y1=\"" << it.y << "\" x2=\"" << it.x + it.width << "\" y2=\""
                    << it.y + it.height << "\"/>\n";
                break;
            case PageItem::Kind::Rectangle:
                out << "<rect x=\"" << it.x << "\" y=\"" << it.y << "\" width=\"" << it.width << "\" height=\""
                    << it.height << "\"/>\n";
                break;
            case PageItem::Kind::Barcode: {
                const BarcodeGeometry g(it);
                if (g.height > 0)
                    g.forEachBar(it.bars, [&](double left, double width) {
                        out << "<rect stroke=\"none\" fill=\"#000\" x=\"" << QString::number(left, 'f', 1) << "\" y=\""
                            << g.top << "\" width=\"" << QString::number(width, 'f', 1) << "\" height=\"" << g.height
                            << "\"/>\n";
                    });
                break;
            }
            case PageItem::Kind::Text:
                break;
            }
        }
        out << "</svg>\n";
        for (const PageItem& it : page.items) {
            if (it.shownText().isEmpty() || (it.kind != PageItem::Kind::Text && it.kind != PageItem::Kind::Barcode))
                continue;
            int top = it.y;
            int height = boxHeight(it);
            Align align = it.align;
            if (it.kind == PageItem::Kind::Barcode) {
                const int caption = BarcodeGeometry::captionHeight(it);
                top = it.y + std::max(0, it.height - caption);
                height = caption;
                align = Align::Center;
            }
            QString text = it.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            out << "<div class=\"t\" style=\"left:" << px(it.x) << ";top:" << px(top) << ";width:" << px(it.width)
                << ";height:" << px(height) << ';' << cssFont(it.font) << "text-align:" << cssAlign(align) << "\">"
                << text.toHtmlEscaped() << "</div>\n";
        }
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    out.flush();
    replaceFile(path, html.toUtf8());
}

int SpreadsheetColumns::of(int left) const
{
    return column.value(left, 0);
}

namespace {

// A heading and the values under it often start a little apart (a value a
// few twips right of its heading, a right-aligned value under a wider
// heading): edges closer than this share a column, unless one row has a
// text at each, which must stay apart.
constexpr int kColumnSnap = 120;
// Texts whose tops are no farther apart than this stand on one printed line.
constexpr int kRowSnap = 60;
// The tallest row a workbook holds, in points.
constexpr double kTallestRow = 409;

// Whether the page shows a text on more than one line: its cell then wraps
// it too, in a row as tall as the lines (up to the tallest row).
class WrappedTexts {
public:
    bool wraps(const PageItem& it)
    {
        if (it.kind != PageItem::Kind::Text || it.text.isEmpty())
            return false;
        auto line = lineHeights_.constFind(it.font);
        if (line == lineHeights_.constEnd())
            line = lineHeights_.insert(it.font, textExtent(QStringLiteral("X"), it.font, kTwipsPerInch).height);
        // Only a box of two lines' height or more is measured.
        return it.height >= 2 * line.value() && textExtent(it.text, it.font, it.width).lines > 1;
    }

private:
    QHash<Font, int> lineHeights_;
};

bool isCellItem(const PageItem& it)
{
    return it.kind == PageItem::Kind::Text || it.kind == PageItem::Kind::Barcode;
}

} // namespace

SpreadsheetRows spreadsheetRows(const Document& document)
{
    SpreadsheetRows out;
    for (const Page& page : document.pages) {
        QMap<int, std::set<int>> lefts; // the left edges of the texts of each top
        for (const PageItem& it : page.items)
            if (isCellItem(it))
                lefts[it.y].insert(it.x);
        QHash<int, int>& rows = out.row.emplace_back();
        int first = 0;
        std::set<int> members; // the left edges of the row under way
        for (auto top = lefts.cbegin(); top != lefts.cend(); ++top) {
            bool join = !members.empty() && top.key() - first <= kRowSnap;
            for (auto x = top.value().begin(); join && x != top.value().end(); ++x)
                join = members.lower_bound(*x - 2 * kColumnSnap) == members.upper_bound(*x + 2 * kColumnSnap);
            if (!join) {
                ++out.count;
                first = top.key();
                members.clear();
            }
            members.insert(top.value().begin(), top.value().end());
            rows.insert(top.key(), out.count - 1);
        }
    }
    return out;
}

SpreadsheetColumns spreadsheetColumns(const Document& document, const SpreadsheetRows& rows)
{
    std::set<int> lefts;
    std::set<std::pair<int, int>> apart;
    QMap<int, int> widest; // by left edge
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        QMap<int, std::set<int>> lines; // the left edges of each row
        for (const PageItem& it : document.pages[p].items) {
            if (!isCellItem(it))
                continue;
            lefts.insert(it.x);
            lines[rows.row[p].value(it.y)].insert(it.x);
            widest[it.x] = std::max(widest.value(it.x), int(it.width));
        }
        for (const std::set<int>& line : lines)
            for (auto a = line.begin(); a != line.end(); ++a)
                for (auto b = std::next(a); b != line.end() && *b - *a <= 2 * kColumnSnap; ++b)
                    apart.insert({*a, *b});
    }
    SpreadsheetColumns out;
    std::vector<int> members; // the edges of the column under way
    int previous = 0;
    for (int left : lefts) {
        bool join = !members.empty() && left - previous <= kColumnSnap && left - members.front() <= 2 * kColumnSnap;
        for (int m : members)
            join = join && !apart.count({m, left});
        if (!join) {
            members.clear();
            out.starts.push_back(left);
            out.widths.push_back(0);
        }
        members.push_back(left);
        out.column.insert(left, static_cast<int>(out.starts.size()) - 1);
        out.widths.back() = std::max(out.widths.back(), left - out.starts.back() + widest.value(left));
        previous = left;
    }
    // A column reaches the next one; the last, its widest text.
    for (size_t i = 0; i + 1 < out.starts.size(); ++i)
        out.widths[i] = out.starts[i + 1] - out.starts[i];
    return out;
}

void writeXlsx(const Document& paged, const QString& path)
{
    // A value goes whole into one cell, beside the rest of its row.
    const Document& document = paged.withWholeRows();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        cannotWrite(path, QStringLiteral("no temporary folder"));
    const QString workPath = scratch.filePath(QStringLiteral("report.xlsx"));
    const QByteArray workName = QFile::encodeName(workPath);
    lxw_workbook* book = workbook_new(workName.constData());
    if (!book)
        cannotWrite(path, QStringLiteral("the Excel writer did not start"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, utf8(sheetName(document.title)).constData());

    // Rows: the lines of the pages (spreadsheetRows). Columns: the left edges
    // of the texts, snapped (spreadsheetColumns).
    const SpreadsheetRows rows = spreadsheetRows(document);
    const SpreadsheetColumns columns = spreadsheetColumns(document, rows);
    // A column is as wide as the pages have room for it, in characters of
    // the sheet's font (7 pixels of 96 to the inch, and 5 of margin), and
    // at least as wide as every number in it: a spreadsheet shows a number
    // that its cell cannot hold as "###", where a text runs on.
    std::vector<double> chars(columns.starts.size(), 1.0);
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i] = std::max(1.0, (columns.widths[i] / 15.0 - 5.0) / 7.0);
    for (const Page& page : document.pages)
        for (const PageItem& it : page.items)
            if (it.isNumber() && it.kind == PageItem::Kind::Text) {
                const double pixels = textWidth(it.text, it.font) / 15.0;
                double& width = chars[static_cast<size_t>(columns.of(it.x))];
                width = std::max(width, std::max(double(it.text.size()), pixels / 7.0) + 1.0);
            }
    for (size_t i = 0; i < chars.size(); ++i)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), chars[i], nullptr);

    QHash<QString, lxw_format*> formats;
    auto formatFor = [&](const Font& f, Align a, const QString& numberFormat, bool wrap = false) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(f.family.name())
                                .arg(f.points)
                                .arg(f.bold)
                                .arg(int(a))
                                .arg(numberFormat)
                                .arg(wrap);
        auto it = formats.find(key);
        if (it != formats.end())
            return it.value();
        lxw_format* fmt = workbook_add_format(book);
        format_set_font_name(fmt, utf8(f.family.name()).constData());
        format_set_font_size(fmt, f.points);
        if (f.bold)
            format_set_bold(fmt);
        format_set_align(fmt, a == Align::Center ? LXW_ALIGN_CENTER : a == Align::Right ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
        format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
        if (!numberFormat.isEmpty() && numberFormat != u"General")
            format_set_num_format(fmt, utf8(numberFormat).constData());
        if (wrap)
            format_set_text_wrap(fmt);
        formats.insert(key, fmt);
        return fmt;
    };

    WrappedTexts wrapped;
    std::vector<lxw_row_t> breaks;
    int image = 0;
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        QMap<int, QList<const PageItem*>> byRow;
        for (const PageItem& it : document.pages[p].items)
            if (isCellItem(it))
                byRow[rows.row[p].value(it.y)].append(&it);
        if (!byRow.isEmpty() && byRow.firstKey() > 0)
            breaks.push_back(static_cast<lxw_row_t>(byRow.firstKey()));
        for (auto line = byRow.begin(); line != byRow.end(); ++line) {
            const auto row = static_cast<lxw_row_t>(line.key());
            int height = 0;
            for (const PageItem* it : line.value()) {
                height = std::max(height, int(it->height));
                const auto col = static_cast<lxw_col_t>(columns.of(it->x));
                // A number goes in as a number, shown in the report's format.
                if (it->isNumber() && it->kind == PageItem::Kind::Text)
                    worksheet_write_number(sheet, row, col, it->number,
                                           formatFor(it->font, it->align, document.numberFormats.value(it->numberFormat)));
                else if (!it->shownText().isEmpty())
                    worksheet_write_string(sheet, row, col, utf8(it->shownText()).constData(),
                                           formatFor(it->font, it->align, QString(), wrapped.wraps(*it)));
                if (it->kind == PageItem::Kind::Barcode && !it->bars.isEmpty() && it->width > 0) {
                    const QString png = scratch.filePath(QStringLiteral("barcode%1.png").arg(++image));
                    const BarcodePicture picture = barcodePicture(*it);
                    if (picture.image.save(png, "PNG")) {
                        // The sheet sizes a picture by its pixels and stored
                        // resolution, in pixels of 96 to the inch (15 twips):
                        // scaled to the box's size.
                        const double perPixel = 96.0 / picture.dotsPerInch; // sheet pixels
                        lxw_image_options opt{};
                        opt.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
                        opt.x_scale = it->width / 15.0 / (picture.image.width() * perPixel);
                        opt.y_scale = it->height / 15.0 / (picture.image.height() * perPixel);
                        worksheet_insert_image_opt(sheet, row, col, QFile::encodeName(png).constData(), &opt);
                    }
                }
            }
            worksheet_set_row(sheet, row, std::clamp(height / 20.0, 12.0, kTallestRow), nullptr);
        }
    }
    if (!breaks.empty()) {
        breaks.push_back(0); // the list ends with 0
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
    if (document.setup.orientation == QPageLayout::Landscape)
        worksheet_set_landscape(sheet);

    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        cannotWrite(path, QString::fromLatin1(lxw_strerror(rc)));
    QFile done(workPath);
    if (!done.open(QIODevice::ReadOnly))
        cannotWrite(path, done.errorString());
    replaceFile(path, done.readAll());
}

} // namespace vesk::reporting

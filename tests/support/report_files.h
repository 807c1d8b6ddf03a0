#pragma once

// Reading back what the report exports wrote: the text of a PDF (pdftotext),
// the entries of a zip file (an .xlsx), the pages of a TIFF.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <utility>

#include <tiffio.h>
#include <zlib.h>

namespace vesk::test {

// Text compared after NFKC (the PDF keeps ligatures such as "fi") with runs
// of blanks made one.
inline QString normalisedText(const QString& s)
{
    QString t = s.normalized(QString::NormalizationForm_KC);
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}

// The text of a PDF file as pdftotext reads it (layout kept), normalised;
// empty when pdftotext fails.
inline QString pdfText(const QString& path, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return normalisedText(QString::fromUtf8(p.readAllStandardOutput()));
}

inline int pdfPageCount(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline int tiffPageCount(const QString& path)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return -1;
    const int n = TIFFNumberOfDirectories(tif);
    TIFFClose(tif);
    return n;
}

// The pages of a one-bit TIFF file as grey images (white paper, black ink),
// each with the page's resolution; empty when the file does not read so.
inline QList<QImage> tiffBilevelPages(const QString& path)
{
    TIFFSetWarningHandler(nullptr);
    QList<QImage> pages;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return pages;
    do {
        uint32_t w = 0;
        uint32_t h = 0;
        uint16_t bits = 0;
        uint16_t photometric = 0;
        uint16_t unit = RESUNIT_INCH;
        float xres = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        if (bits != 1 || w == 0 || h == 0) {
            pages.clear();
            break;
        }
        QImage page(static_cast<int>(w), static_cast<int>(h), QImage::Format_Grayscale8);
        const int dotsPerMeter = static_cast<int>(xres / (unit == RESUNIT_CENTIMETER ? 0.01 : 0.0254) + 0.5);
        page.setDotsPerMeterX(dotsPerMeter);
        page.setDotsPerMeterY(dotsPerMeter);
        QByteArray line(TIFFScanlineSize(tif), '\0');
        const unsigned char ink = photometric == PHOTOMETRIC_MINISWHITE ? 1 : 0;
        bool ok = true;
        for (uint32_t y = 0; y < h && ok; ++y) {
            ok = TIFFReadScanline(tif, line.data(), y, 0) == 1;
            uchar* out = page.scanLine(static_cast<int>(y));
            const auto* in = reinterpret_cast<const unsigned char*>(line.constData());
            for (uint32_t x = 0; x < w; ++x)
                out[x] = ((in[x / 8] >> (7 - x % 8)) & 1) == ink ? 0 : 255;
        }
        if (!ok) {
            pages.clear();
            break;
        }
        pages << page;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

namespace detail {

inline quint32 le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline quint16 le16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Raw deflate through zlib.
inline QByteArray inflateRaw(const QByteArray& in, quint32 size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream s{};
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return {};
    const int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return rc == Z_STREAM_END ? out : QByteArray();
}

} // namespace detail

// The entries of a zip file by name, uncompressed; empty when the file is
// not a readable zip.
inline QMap<QString, QByteArray> zipEntries(const QString& path)
{
    QMap<QString, QByteArray> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray z = f.readAll();
    qsizetype eocd = -1;
    for (qsizetype i = z.size() - 22; i >= 0; --i)
        if (detail::le32(z, i) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0)
        return out;
    const int count = detail::le16(z, eocd + 10);
    qsizetype at = detail::le32(z, eocd + 16);
    for (int e = 0; e < count; ++e) {
        if (at + 46 > z.size() || detail::le32(z, at) != 0x02014b50)
            return {};
        const int method = detail::le16(z, at + 10);
        const quint32 packed = detail::le32(z, at + 20);
        const quint32 size = detail::le32(z, at + 24);
        const int nameLen = detail::le16(z, at + 28);
        const int extraLen = detail::le16(z, at + 30);
        const int commentLen = detail::le16(z, at + 32);
        const quint32 local = detail::le32(z, at + 42);
        const QString name = QString::fromUtf8(z.mid(at + 46, nameLen));
        const qsizetype data = local + 30 + detail::le16(z, local + 26) + detail::le16(z, local + 28);
        const QByteArray raw = z.mid(data, packed);
        out.insert(name, method == 0 ? raw : detail::inflateRaw(raw, size));
        at += 46 + nameLen + extraLen + commentLen;
    }
    return out;
}

// One cell of the first worksheet of an .xlsx file.
struct SheetCell {
    bool number = false; // a number cell (else a text)
    QString value;       // the number as stored, or the text
    QString numberFormat; // the cell's number format ("General" when none)
};

// The cells of the first worksheet by reference ("B7").
inline QMap<QString, SheetCell> sheetCells(const QString& path)
{
    const QMap<QString, QByteArray> zip = zipEntries(path);
    QStringList strings;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                strings << current;
                inSi = false;
            }
        }
    }
    // Number formats by style index; the built-in ones have no entry of their own.
    QMap<int, QString> codes{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                             {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    QList<int> styleFormat;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                codes.insert(x.attributes().value(QLatin1StringView("numFmtId")).toInt(), x.attributes().value(QLatin1StringView("formatCode")).toString());
            else if (x.isStartElement() && x.name() == u"cellXfs")
                inCellXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs")
                inCellXfs = false;
            else if (x.isStartElement() && x.name() == u"xf" && inCellXfs)
                styleFormat << x.attributes().value(QLatin1StringView("numFmtId")).toInt();
        }
    }
    QMap<QString, SheetCell> cells;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    SheetCell cell;
    bool shared = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QLatin1StringView("r")).toString();
            const QString type = x.attributes().value(QLatin1StringView("t")).toString();
            shared = type == u"s";
            cell = SheetCell();
            cell.number = type.isEmpty() || type == u"n";
            const int style = x.attributes().value(QLatin1StringView("s")).toInt();
            cell.numberFormat = codes.value(styleFormat.value(style, 0), QStringLiteral("?"));
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            cell.value = shared ? strings.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == u"c") {
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// The columns of the first worksheet of an .xlsx file as a spreadsheet
// shows them: each column's width and the merged ranges of cells.
struct SheetColumns {
    QMap<int, double> width;    // by column (the first 0), as stored: characters of the default font
    double defaultWidth = 8.43; // of a column without a width of its own
    QList<std::pair<QString, QString>> merges; // first and last cell ("B7", "D7")

    // The width a column shows in pixels of 96 to the inch: a character of
    // the default font (Calibri 11) is 7 pixels.
    int pixels(int column) const { return static_cast<int>(width.value(column, defaultWidth) * 7 + 0.5); }
};

inline SheetColumns sheetColumns(const QString& path)
{
    SheetColumns out;
    QXmlStreamReader x(zipEntries(path).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == u"sheetFormatPr" && a.hasAttribute(QLatin1StringView("defaultColWidth"))) {
            out.defaultWidth = a.value(QLatin1StringView("defaultColWidth")).toDouble();
        } else if (x.name() == u"col") {
            for (int c = a.value(QLatin1StringView("min")).toInt(); c <= a.value(QLatin1StringView("max")).toInt(); ++c)
                out.width.insert(c - 1, a.value(QLatin1StringView("width")).toDouble());
        } else if (x.name() == u"mergeCell") {
            const QStringList ends = a.value(QLatin1StringView("ref")).toString().split(u':');
            out.merges.append({ends.value(0), ends.value(1, ends.value(0))});
        }
    }
    return out;
}

} // namespace vesk::test

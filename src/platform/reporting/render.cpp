#include "platform/reporting/render.h"

#include "platform/errors.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QtMath>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace vesk::reporting {

namespace {

constexpr int kLineWidth = 15; // one pixel of the designer's screen

QFont qtFont(const Font& f)
{
    QFont font(f.family.name());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * kTwipsPerPoint))));
    font.setBold(f.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int alignFlags(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

// A text of the page in its box: it wraps within the box's width, and is
// cut at the box's edges only where a single character is wider than the box
// or its first line taller. `text` has its line breaks as "\n".
struct TextKey {
    QString text;
    Font font;
    qint16 width = 0;
    qint16 height = 0;
    Align align = Align::Left;
    bool operator==(const TextKey&) const = default;
    friend size_t qHash(const TextKey& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.text, k.font, k.width, k.height, int(k.align));
    }
};

// A text's lines as the painter lays them out for its box, each with its
// place in the box, and whether the text overflows the box and is cut.
struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    std::vector<QPointF> lineAt; // the lines drawn
    bool clip = false;
    bool drawnLately = true; // since the memory of texts was last thinned
};

// A line whose foot passes the box by no more than this still counts as in
// it: the sizes of the lines add up in floating point.
constexpr qreal kHair = 0.01;

// The text as QTextLayout takes it: its line breaks as line separators, a
// tab or a lone carriage return as a blank.
QString layoutText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return out;
}

// Lays the text out in lines of `width`, each at its own advance: the lines
// stand on whole units one under another, and break between words, or inside
// a word that is wider than the line. With `height` > 0 it keeps no line
// that would pass it, but always the first.
struct Lines {
    int count = 0;    // the lines kept
    qreal height = 0; // of the lines kept
    qreal widest = 0; // the widest advance of a line kept
};

Lines layLines(QTextLayout& layout, int width, int height)
{
    QTextOption option = layout.textOption();
    option.setAlignment(Qt::AlignLeft); // each line is placed by its caller
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(layout.font()).leading();
    Lines out;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0, width));
        const qreal top = out.count == 0 ? 0 : qCeil(out.height + leading);
        const qreal foot = top + line.ascent() + line.descent();
        line.setPosition(QPointF(0, top));
        if (out.count > 0 && height > 0 && foot > height + kHair)
            break; // never part of a line: the rest of the text stays out
        ++out.count;
        out.height = foot;
        out.widest = std::max(out.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return out;
}

// Lays a text out for its box (layLines), each line aligned by its own
// advance within the box.
std::shared_ptr<LaidOut> layOut(QPainter& p, const TextKey& key)
{
    auto out = std::make_shared<LaidOut>();
    out->layout = std::make_unique<QTextLayout>(layoutText(key.text), p.font(), p.device());
    QTextOption option;
    option.setTextDirection(p.layoutDirection());
    out->layout->setTextOption(option);
    out->layout->setCacheEnabled(true);
    const Lines lines = layLines(*out->layout, key.width, key.height);
    const int flags = alignFlags(key.align);
    auto offset = [&](qreal advance) {
        return (flags & Qt::AlignRight) ? key.width - advance : (flags & Qt::AlignHCenter) ? (key.width - advance) / 2 : 0.0;
    };
    out->clip = !QRectF(0, 0, key.width, key.height + kHair).contains(QRectF(offset(lines.widest), 0, lines.widest, lines.height));
    for (int i = 0; i < lines.count; ++i)
        out->lineAt.emplace_back(offset(out->layout->lineAt(i).horizontalAdvance()), 0);
    return out;
}

// Where a barcode's bars stand on a raster: the dots of its box from
// `boxLeft` to `boxRight` (device dots, the quiet zones included) hold the
// symbol's `modules` and its quiet zones, each module a whole number of dots,
// the symbol in the middle. `left` is the first bar's first dot;
// `dotsPerModule` is 0 when the box has less than a dot a module.
struct SnappedBars {
    int left = 0;
    int dotsPerModule = 0;
};

SnappedBars snapBars(double boxLeft, double boxRight, int modules)
{
    // A box edge a hair past a dot's edge (a box of a picture sized to hold
    // whole modules) still counts as on it.
    constexpr double kHair = 1e-6;
    const int left = static_cast<int>(std::ceil(boxLeft - kHair));
    const int right = static_cast<int>(std::floor(boxRight + kHair));
    const int total = modules + 2 * kQuietZoneModules;
    SnappedBars out;
    if (modules <= 0 || right <= left)
        return out;
    out.dotsPerModule = (right - left) / total;
    out.left = left + ((right - left) - total * out.dotsPerModule) / 2 + kQuietZoneModules * out.dotsPerModule;
    return out;
}

} // namespace

struct PagePainter::Memory {
    explicit Memory(Texts t)
        : texts(t)
    {
    }

    const QFont& font(const Font& f)
    {
        auto it = fonts.constFind(f);
        if (it == fonts.constEnd())
            it = fonts.insert(f, qtFont(f));
        return it.value();
    }

    Texts texts;
    QHash<Font, QFont> fonts;
    std::optional<Font> current; // the font the painter has
    // The texts laid out lately. When they are many, those not drawn since
    // the last such time are let go: a long report's texts that repeat come
    // back page after page, the others are seldom seen again.
    QHash<TextKey, std::shared_ptr<LaidOut>> laidOut;
    static constexpr qsizetype kTexts = 512;

    void thin()
    {
        for (auto it = laidOut.begin(); it != laidOut.end();) {
            if (it.value()->drawnLately) {
                it.value()->drawnLately = false;
                ++it;
            } else {
                it = laidOut.erase(it);
            }
        }
        if (laidOut.size() >= kTexts / 2)
            laidOut.clear();
    }
};

PagePainter::PagePainter(QPainter& painter, Texts texts)
    : painter_(painter), memory_(std::make_unique<Memory>(texts))
{
}

PagePainter::~PagePainter() = default;

void PagePainter::paint(const Page& page)
{
    QPainter& p = painter_;
    Memory& m = *memory_;
    p.save();
    m.current.reset();
    QPen pen(Qt::black);
    pen.setWidth(kLineWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto useFont = [&](const Font& f) {
        if (m.current != f) {
            p.setFont(m.font(f));
            m.current = f;
        }
    };
    // Rules and bars are drawn after the texts, each kind at once: all ink
    // is black on white, so the order does not show, and a PDF then holds
    // one path of rules rather than a stroke for each.
    std::vector<QLine> rules;
    std::vector<const PageItem*> barcodes;
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.text.isEmpty())
                break;
            useFont(it.font);
            QString text = it.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QRect box(it.x, it.y, it.width, it.height);
            const TextKey key{text, it.font, it.width, it.height, it.align};
            std::shared_ptr<LaidOut> anew;
            auto found = m.laidOut.constFind(key);
            if (m.texts == Texts::EachAnew) {
                anew = layOut(p, key);
            } else if (found == m.laidOut.constEnd()) {
                if (m.laidOut.size() >= Memory::kTexts)
                    m.thin();
                found = m.laidOut.insert(key, layOut(p, key));
            }
            LaidOut& l = anew ? *anew : *found.value();
            l.drawnLately = true;
            if (l.clip) {
                p.save();
                p.setClipRect(QRectF(box), Qt::IntersectClip);
            }
            for (size_t i = 0; i < l.lineAt.size(); ++i)
                l.layout->lineAt(int(i)).draw(&p, QPointF(box.x(), box.y()) + l.lineAt[i]);
            if (l.clip)
                p.restore();
            break;
        }
        case PageItem::Kind::Line: rules.emplace_back(it.x, it.y, it.x + it.width, it.y + it.height); break;
        case PageItem::Kind::Rectangle: p.drawRect(it.x, it.y, it.width, it.height); break;
        case PageItem::Kind::Barcode: {
            const int captionHeight = BarcodeGeometry::captionHeight(it);
            if (captionHeight > 0) {
                useFont(it.font);
                p.drawText(QRect(it.x, it.y + it.height - captionHeight, it.width, captionHeight),
                           Qt::AlignHCenter | Qt::AlignTop, it.text);
            }
            if (!it.bars.isEmpty())
                barcodes.push_back(&it);
            break;
        }
        }
    }
    if (!rules.empty())
        p.drawLines(rules.data(), static_cast<int>(rules.size()));
    paintBars(barcodes);
    p.restore();
}

// The bars of the page's barcodes.
void PagePainter::paintBars(const std::vector<const PageItem*>& barcodes)
{
    QPainter& p = painter_;
    if (barcodes.empty())
        return;
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf) {
        // A PDF draws each barcode as one line dashed by its bars, in
        // module units: the bars are then a short list of small numbers
        // rather than a rectangle each, which a long report's file and the
        // time to write it both feel.
        const QTransform twips = p.worldTransform();
        QPen pen(Qt::black, 1.0, Qt::CustomDashLine, Qt::FlatCap);
        p.setBrush(Qt::NoBrush);
        for (const PageItem* it : barcodes) {
            const BarcodeGeometry g(*it);
            if (g.height <= 0 || g.module <= 0)
                continue;
            QList<qreal> dashes;
            dashes.reserve(it->bars.widths().size() + 1);
            for (char w : it->bars.widths())
                dashes.append(static_cast<unsigned char>(w));
            if (dashes.size() % 2 != 0)
                dashes.append(1); // the pattern pairs a bar with a space; the line ends before it
            pen.setDashPattern(dashes);
            p.setPen(pen);
            p.setWorldTransform(QTransform(g.module, 0, 0, g.height, g.left, g.top) * twips);
            p.drawLine(QLineF(0, 0.5, it->bars.modules(), 0.5));
        }
        p.setWorldTransform(twips);
        return;
    }
    // On a raster (an image, a printer's dots) each module is a whole number
    // of dots and every bar edge stands on a dot's edge: a bar that straddled
    // dots would come out a dot wider or narrower than its neighbours, which
    // a scanner cannot read at the resolution of a document. The modules are
    // as wide as the box lets them be in whole dots, and the symbol stands in
    // the middle of the box, so its quiet zones are at least as wide as ever.
    const QTransform toDevice = p.worldTransform();
    std::vector<QRect> snapped;
    std::vector<QRectF> rects;
    for (const PageItem* it : barcodes) {
        const BarcodeGeometry g(*it);
        if (g.height <= 0)
            continue;
        const QRectF box = toDevice.mapRect(QRectF(it->x, g.top, it->width, g.height));
        const SnappedBars bars = snapBars(box.left(), box.right(), it->bars.modules());
        if (bars.dotsPerModule <= 0) { // less than a dot a module: only blur can draw it
            g.forEachBar(it->bars, [&](double left, double width) { rects.emplace_back(left, g.top, width, g.height); });
            continue;
        }
        const int top = static_cast<int>(std::lround(box.top()));
        const int height = std::max(1, static_cast<int>(std::lround(box.bottom())) - top);
        const QByteArray& widths = it->bars.widths();
        int at = bars.left;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            const int w = static_cast<unsigned char>(widths[i]) * bars.dotsPerModule;
            if (i % 2 == 0)
                snapped.emplace_back(at, top, w, height);
            at += w;
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
    if (!snapped.empty()) {
        p.setWorldTransform(QTransform());
        p.drawRects(snapped.data(), static_cast<int>(snapped.size()));
        p.setWorldTransform(toDevice);
    }
}

void useTwips(QPainter& painter, double dotsPerInch)
{
    painter.resetTransform();
    painter.scale(dotsPerInch / kTwipsPerInch, dotsPerInch / kTwipsPerInch);
}

void paintPage(QPainter& p, const Page& page)
{
    PagePainter(p).paint(page);
}

void printDocument(const Document& document, QPrinter& printer)
{
    QList<int> all(document.pages.size());
    std::iota(all.begin(), all.end(), 0);
    printPages(document, printer, all);
}

void printPages(const Document& document, QPrinter& printer, const QList<int>& pages)
{
    // Size and orientation one by one: a printer takes any paper so, where
    // a whole layout is refused when its margins are inside the printer's.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(document.setup.paper));
    printer.setPageOrientation(document.setup.orientation);
    QPainter painter;
    if (!painter.begin(&printer))
        throw FileError(QStringLiteral("Cannot print on the printer %1.").arg(printer.printerName()));
    PagePainter painted(painter);
    bool first = true;
    for (int i : pages) {
        if (!first)
            printer.newPage();
        first = false;
        useTwips(painter, printer.resolution());
        painted.paint(document.pages.at(i));
    }
    painter.end();
}

double textWidth(const QString& text, const Font& font)
{
    return QFontMetricsF(qtFont(font)).horizontalAdvance(text);
}

TextExtent textExtent(const QString& text, const Font& font, int width)
{
    // The lines lie alike on every device: the fonts are sized in units and
    // not hinted.
    QTextLayout layout(layoutText(text), qtFont(font));
    const Lines lines = layLines(layout, width, 0);
    return {lines.count, static_cast<int>(std::ceil(lines.height - kHair))};
}

std::vector<TextLine> textLines(const QString& text, const Font& font, int width)
{
    const QString laid = layoutText(text);
    QTextLayout layout(laid, qtFont(font));
    const int count = layLines(layout, width, 0).count;
    std::vector<TextLine> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = laid.mid(line.textStart(), line.textLength());
        part.replace(QChar::LineSeparator, u'\n');
        // The tops stand on whole units.
        out.push_back({part, static_cast<int>(line.y()), static_cast<int>(std::ceil(line.y() + line.ascent() + line.descent() - kHair))});
    }
    return out;
}

QImage renderPage(const Document& document, int page, int dotsPerInch)
{
    const int w = static_cast<int>(std::lround(double(document.setup.pageWidth()) * dotsPerInch / kTwipsPerInch));
    const int h = static_cast<int>(std::lround(double(document.setup.pageHeight()) * dotsPerInch / kTwipsPerInch));
    QImage image(w, h, QImage::Format_Grayscale8);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    useTwips(painter, dotsPerInch);
    paintPage(painter, document.pages.at(page));
    painter.end();
    return image;
}

} // namespace vesk::reporting

#include "platform/reporting/render.h"

#include "platform/errors.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <vector>

namespace vesk::reporting {

namespace {

constexpr int kLineWidth = 15; // one pixel of the designer's screen

QFont qtFont(const Font& f)
{
    QFont font(f.family);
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

void paintText(QPainter& p, const PageItem& it)
{
    if (it.text.isEmpty())
        return;
    p.setFont(qtFont(it.font));
    QString text = it.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Text wraps within its box and is cut at the box's edges.
    p.drawText(QRect(it.x, it.y, it.width, it.height), alignFlags(it.align) | Qt::AlignTop | Qt::TextWordWrap, text);
}

void paintCaption(QPainter& p, const PageItem& it)
{
    const int captionHeight = BarcodeGeometry::captionHeight(it);
    if (captionHeight > 0) {
        p.setFont(qtFont(it.font));
        p.drawText(QRect(it.x, it.y + it.height - captionHeight, it.width, captionHeight), Qt::AlignHCenter | Qt::AlignTop,
                   it.text);
    }
}

// The bars of the page's barcodes.
void paintBars(QPainter& p, const std::vector<const PageItem*>& barcodes)
{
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
    std::vector<QRectF> rects;
    for (const PageItem* it : barcodes) {
        const BarcodeGeometry g(*it);
        if (g.height > 0)
            g.forEachBar(it->bars, [&](double left, double width) { rects.emplace_back(left, g.top, width, g.height); });
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
}

} // namespace

void useTwips(QPainter& painter, double dotsPerInch)
{
    painter.resetTransform();
    painter.scale(dotsPerInch / kTwipsPerInch, dotsPerInch / kTwipsPerInch);
}

void paintPage(QPainter& p, const Page& page)
{
    p.save();
    QPen pen(Qt::black);
    pen.setWidth(kLineWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Rules and bars are drawn after the texts, each kind at once: all ink
    // is black on white, so the order does not show, and a PDF then holds
    // one path of rules rather than a stroke for each.
    std::vector<QLine> rules;
    std::vector<const PageItem*> barcodes;
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: paintText(p, it); break;
        case PageItem::Kind::Line: rules.emplace_back(it.x, it.y, it.x + it.width, it.y + it.height); break;
        case PageItem::Kind::Rectangle: p.drawRect(it.x, it.y, it.width, it.height); break;
        case PageItem::Kind::Barcode:
            paintCaption(p, it);
            if (!it.bars.isEmpty())
                barcodes.push_back(&it);
            break;
        }
    }
    if (!rules.empty())
        p.drawLines(rules.data(), static_cast<int>(rules.size()));
    paintBars(p, barcodes);
    p.restore();
}

void printDocument(const Document& document, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(document.setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        throw FileError(QStringLiteral("Cannot print on the printer %1.").arg(printer.printerName()));
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        useTwips(painter, printer.resolution());
        paintPage(painter, document.pages[i]);
    }
    painter.end();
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

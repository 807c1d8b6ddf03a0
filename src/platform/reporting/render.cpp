#include "platform/reporting/render.h"

#include "platform/errors.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>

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

void paintBarcode(QPainter& p, const PageItem& it)
{
    const Font captionFont = it.font;
    const int captionHeight = it.text.isEmpty() ? 0 : static_cast<int>(std::lround(captionFont.points * kTwipsPerPoint * 1.2));
    const int barsHeight = std::max(0, it.height - captionHeight);
    if (!it.bars.isEmpty() && barsHeight > 0) {
        for (const Bar& b : it.bars) {
            const QRectF r(it.x + b.x * it.width, it.y, b.width * it.width, barsHeight);
            p.fillRect(r, Qt::black);
        }
    }
    if (captionHeight > 0) {
        p.setFont(qtFont(captionFont));
        p.drawText(QRect(it.x, it.y + barsHeight, it.width, captionHeight), Qt::AlignHCenter | Qt::AlignTop, it.text);
    }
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
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: paintText(p, it); break;
        case PageItem::Kind::Line: p.drawLine(it.x, it.y, it.x + it.width, it.y + it.height); break;
        case PageItem::Kind::Rectangle: p.drawRect(it.x, it.y, it.width, it.height); break;
        case PageItem::Kind::Barcode: paintBarcode(p, it); break;
        }
    }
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

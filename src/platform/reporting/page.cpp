/*
 * Lays out the page model's arithmetic: paper sizes in twips, the setup a printer ends up with,
 * font family names interned as small numbers, barcode bar patterns and where their bars stand,
 * and the plain text of pages. Font families share one process-wide table guarded by a mutex, so
 * ids stay stable across threads. Pages turn into text by grouping items on their top, then
 * ordering each group by left edge.
 */
#include "platform/reporting/page.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace vesk::reporting {

namespace {

// Points times 20. Letter is 612 by 792 points, so 12240 by 15840 twips, swapped to 15840 by 12240
// when landscape.
QSizeF paperTwips(const PageSetup& s)
{
    const QSizeF pt = QPageSize(s.paper).size(QPageSize::Point);
    QSizeF tw(pt.width() * kTwipsPerPoint, pt.height() * kTwipsPerPoint);
    if (s.orientation == QPageLayout::Landscape)
        tw.transpose();
    return tw;
}

} // namespace

PageSetup PageSetup::letterPortrait(int marginLeftRight, int marginTopBottom, int printWidth)
{
    PageSetup p;
    p.paper = QPageSize::Letter;
    p.orientation = QPageLayout::Portrait;
    p.marginLeft = p.marginRight = marginLeftRight;
    p.marginTop = p.marginBottom = marginTopBottom;
    p.printWidth = printWidth;
    return p;
}

PageSetup PageSetup::onPrinter(const PrinterPaper& printer) const
{
    PageSetup on = *this;
    if (printersPaper)
        on.paper = printer.paper;
    if (printersOrientation)
        on.orientation = printer.orientation;
    // The right margin may give way; the designed width may not. Where the
    // printer's paper does not hold it as the printer holds the paper, the
    // same paper turned may: a printer stops for paper it does not have.
    const auto holds = [](const PageSetup& s) { return s.marginLeft + s.printWidth <= s.pageWidth(); };
    // With Letter portrait, a 1440 left margin and a 14000 print width, 15440 exceeds 12240 and
    // fails here. If orientation is left to the printer, turning the paper gives 15840, which
    // holds.
    if (holds(on))
        return on;
    if (printersOrientation) {
        on.orientation = on.orientation == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (holds(on))
            return on;
    }
    // When neither fits, the printer's paper is dropped too, not just its orientation.
    return *this;
}

int PageSetup::pageWidth() const
{
    return static_cast<int>(std::lround(paperTwips(*this).width()));
}

int PageSetup::pageHeight() const
{
    return static_cast<int>(std::lround(paperTwips(*this).height()));
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

namespace {

// Every family name used so far; a family is its place here.
struct FontFamilies {
    QMutex mutex;
    QStringList names{QStringLiteral("Arial")};
    QHash<QString, quint16> ids{{QStringLiteral("Arial"), 0}};
};

FontFamilies& families()
{
    static FontFamilies f;
    return f;
}

} // namespace

// Ids follow first use. Arial is preset at 0, so a default-constructed family equals
// FontFamily("Arial").
FontFamily::FontFamily(const QString& name)
{
    FontFamilies& f = families();
    QMutexLocker lock(&f.mutex);
    auto it = f.ids.constFind(name);
    if (it == f.ids.constEnd()) {
        f.names << name;
        it = f.ids.insert(name, static_cast<quint16>(f.names.size() - 1));
    }
    id_ = it.value();
}

QString FontFamily::name() const
{
    FontFamilies& f = families();
    QMutexLocker lock(&f.mutex);
    return f.names.at(id_);
}

BarPattern::BarPattern(const QByteArray& widths)
{
    // Empty widths leave d_ null, so isEmpty() is true and modules() is 0.
    if (widths.isEmpty())
        return;
    d_ = new Data;
    d_->widths = widths;
    for (char w : widths)
        d_->modules += static_cast<unsigned char>(w);
}

const QByteArray& BarPattern::widths() const
{
    static const QByteArray none;
    return d_ ? d_->widths : none;
}

const QString& PageItem::shownText() const
{
    // Returns a reference, so a barcode without a caption needs a lasting empty string.
    static const QString none;
    return kind == Kind::Barcode && !caption ? none : text;
}

int BarcodeGeometry::captionHeight(const PageItem& barcode)
{
    if (barcode.shownText().isEmpty())
        return 0;
    // Line height of 1.2 times the font size: 10 points gives 240 twips.
    return static_cast<int>(std::lround(barcode.font.points * kTwipsPerPoint * 1.2));
}

BarcodeGeometry::BarcodeGeometry(const PageItem& barcode)
    : top(barcode.y), height(std::max(0, barcode.height - captionHeight(barcode)))
{
    const int modules = barcode.bars.modules();
    if (modules > 0)
        module = double(barcode.width) / (modules + 2 * kQuietZoneModules);
    left = barcode.x + kQuietZoneModules * module;
}

QStringList Page::lines() const
{
    // QMap iterates in ascending top order; the stable sort keeps document order among items
    // sharing an x.
    QMap<int, QList<const PageItem*>> byTop;
    for (const PageItem& item : items) {
        if ((item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Barcode) && !item.shownText().isEmpty())
            byTop[item.y].append(&item);
    }
    QStringList out;
    for (auto it = byTop.begin(); it != byTop.end(); ++it) {
        QList<const PageItem*> row = it.value();
        std::stable_sort(row.begin(), row.end(), [](const PageItem* a, const PageItem* b) { return a->x < b->x; });
        QStringList texts;
        for (const PageItem* item : row)
            texts << item->shownText();
        out << texts.join(u' ');
    }
    return out;
}

QString Document::text() const
{
    QStringList out;
    for (const Page& p : pages)
        out << p.text();
    return out.join(u'\f');
}

} // namespace vesk::reporting

#include "platform/reporting/page.h"

#include <QMap>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace vesk::reporting {

namespace {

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

QStringList Page::lines() const
{
    QMap<int, QList<const PageItem*>> byTop;
    for (const PageItem& item : items) {
        if ((item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Barcode) && !item.text.isEmpty())
            byTop[item.y].append(&item);
    }
    QStringList out;
    for (auto it = byTop.begin(); it != byTop.end(); ++it) {
        QList<const PageItem*> row = it.value();
        std::stable_sort(row.begin(), row.end(), [](const PageItem* a, const PageItem* b) { return a->x < b->x; });
        QStringList texts;
        for (const PageItem* item : row)
            texts << item->text;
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

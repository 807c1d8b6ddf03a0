/*
 * Builds a reproducible test document whose pages are full of random, poorly compressing text,
 * each page ending in a "Page p of n" line.
 */
#pragma once

#include "platform/reporting/page.h"

#include <QRandomGenerator>

namespace vesk::test {

// A document of `pages` pages of text that packs badly into a PDF, each
// page numbered at its foot.
inline reporting::Document bulkyDocument(int pages)
{
    reporting::Document d;
    d.title = QStringLiteral("Bulky");
    d.setup.paper = QPageSize::A4;
    // A fixed seed gives every run the same text.
    QRandomGenerator random(51);
    for (int p = 1; p <= pages; ++p) {
        reporting::Page page;
        for (int line = 0; line < 60; ++line) {
            reporting::PageItem item;
            item.x = 720;
            item.y = static_cast<qint16>(720 + line * 230);
            item.width = 10000;
            item.height = 220;
            item.font.points = 8;
            for (int i = 0; i < 90; ++i)
                item.text += QChar(u'!' + random.bounded(90));
            page.items << item;
        }
        reporting::PageItem number;
        number.x = 720;
        number.y = 15000;
        number.width = 4000;
        number.height = 220;
        number.text = QStringLiteral("Page %1 of %2").arg(p).arg(pages);
        page.items << number;
        d.pages << page;
    }
    return d;
}

} // namespace vesk::test

/*
 * Converts designed twip sizes and positions to whole pixels, rounding to the nearest, and applies
 * them to widgets.
 */
#include "platform/widgets/twips.h"

#include <QWidget>
#include <cmath>

namespace vesk::widgets {

int twipsToPixels(int twips)
{
    // Rounds to nearest, halves away from zero: 8 twips give 1 pixel, 7 give 0.
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QSize twipsSize(int widthTwips, int heightTwips)
{
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}

void resizeTwips(QWidget* w, int widthTwips, int heightTwips)
{
    w->resize(twipsSize(widthTwips, heightTwips));
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace vesk::widgets

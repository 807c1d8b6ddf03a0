#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace vesk::widgets {

// Sizes and positions of the windows are designed in twips: 15 twips make one
// pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QSize twipsSize(int widthTwips, int heightTwips);

// Resizes a window to a designed size in twips.
void resizeTwips(QWidget* w, int widthTwips, int heightTwips);

} // namespace vesk::widgets

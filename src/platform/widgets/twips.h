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

// Places a control at its designed position and size in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height);

} // namespace vesk::widgets

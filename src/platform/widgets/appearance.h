#pragma once

#include <QFont>

namespace vesk::widgets {

// The windows were laid out for "MS Sans Serif" 8, which Linux does not
// have; its fallback is wider and clips captions. Liberation Sans at the
// designed size keeps every caption inside its designed width.
QFont windowFont();
// The bold value labels of the designed layout.
QFont valueFont();

// For the whole program: the window font, and top-level windows and dialogs
// that accessibility tools see as windows and dialogs (a plain widget
// reads as a filler otherwise).
void useDesignedAppearance();

} // namespace vesk::widgets

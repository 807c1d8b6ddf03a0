#pragma once

namespace vesk::widgets {

// What every window and dialog of the program does, installed once on the
// application at start-up (and by the test programs), whatever the window:
// - Enter on a focused button presses it;
// - a window that opens fits the available area of its screen, frame
//   included, and designed contents larger than that scroll;
// - every control has an accessible name, from its caption;
// - the control that takes the focus is scrolled into view in every area
//   that holds it;
// - a dialog that closes hands the keyboard back to the window it came from;
// - no window is closed under a message box or dialog that stands over it
//   (one of its handlers may wait for the answer): the close is carried out
//   once the handler has returned.
// - a one-line field takes no line break: a pasted text's lines stand on
//   the one line, a blank between each two.
void installProgramRules();

} // namespace vesk::widgets

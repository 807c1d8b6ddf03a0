#pragma once

namespace vesk::widgets {

// Shows the busy cursor until the program is idle again (back in its event
// loop). Calls while it shows change nothing; without a GUI nothing happens.
void showBusyCursorUntilIdle();

} // namespace vesk::widgets

#pragma once

#include <functional>

class QComboBox;

namespace vesk::packing_advice {

// Runs `chosen` with the entry's index when the user picks an entry of an
// editable list: a click in the drop-down or the arrow keys. A typed text is
// no choice, also when it names an entry and the field is then left.
void onListChoice(QComboBox* combo, std::function<void(int index)> chosen);

} // namespace vesk::packing_advice

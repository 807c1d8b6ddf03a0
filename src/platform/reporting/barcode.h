#pragma once

#include "platform/reporting/layout.h"
#include "platform/reporting/page.h"

#include <QString>

namespace vesk::reporting {

// The bars of a Code 39 or Code 128 symbol (Code 128 with the code set
// chosen automatically), without quiet zones. Empty when the value is empty
// or cannot be encoded in the symbology (a Code 39 value with a character
// outside its set): the report then prints the caption alone.
BarPattern encodeBarcode(Symbology symbology, const QString& value);

} // namespace vesk::reporting

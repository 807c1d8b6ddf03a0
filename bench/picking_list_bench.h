#pragma once

#include <QString>

namespace vesk::bench {

// The first lot listing of a fresh process, on the lots that the picking
// list benchmark wrote: `argument` is "<lots>:<folder>". Prints the listing's
// time in ms and returns the exit status.
int firstListingRun(const QString& argument);

} // namespace vesk::bench

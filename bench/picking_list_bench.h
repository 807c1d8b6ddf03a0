#pragma once

#include <QString>

namespace vesk::db {
class Database;
}

namespace vesk::bench {

// Customer KW with `lots` open lots of one device (date codes over four
// years of weeks, every 25th on hold), a ship request with its ENG/QUAL
// line that names every 100th lot, and its invoice: what the first listing
// lists.
void addListingLots(db::Database& db, int lots);

// The first lot listing of a fresh process, on the lots that the picking
// list benchmark wrote: `argument` is "<lots>:<folder>". Prints the listing's
// time in ms and returns the exit status.
int firstListingRun(const QString& argument);

} // namespace vesk::bench

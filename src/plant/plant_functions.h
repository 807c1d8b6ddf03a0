#pragma once

#include <QVariant>

namespace vesk::plant {

// The ZQ scalar functions as the embedded engine runs them. Each takes and
// returns an SQL value: a Null argument gives Null, and so does an argument
// for which the function has no answer (the callers show Null as "").

// fx_ZQ_GET_FG_CODE: the FG code of a date code. A date code is "YYWW" (two
// digits of the year, two of the week, blanks around it ignored); its FG code
// is the year's letter ("A" for 2020 ... "Z" for 2045) followed by the week,
// so "2551" gives "F51" and "2602" gives "G02". Other texts, weeks outside
// 01-53 and years outside 20-45 have no FG code.
QVariant fgCodeOfDateCode(const QVariant& dateCode);

// fx_ZQ_GET_LOTID_ON_LABEL: the lot id that the label of a ship lot carries.
// A ship lot whose tenth character is "C" (either case) is a converted lot;
// its label carries the nine characters before that "C". Any other ship lot
// carries its own number. Blanks around the argument are ignored.
QVariant lotIdOnLabel(const QVariant& shipLotNo);

} // namespace vesk::plant

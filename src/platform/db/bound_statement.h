#pragma once

#include "platform/db/database.h"

#include <QString>

namespace vesk::db {

// A statement together with the values bound to its '?' placeholders, in
// order: what a window or report runs when the statement is composed
// elsewhere (find dialog, report queries).
struct BoundStatement {
    QString sql;
    Params params;
};

} // namespace vesk::db

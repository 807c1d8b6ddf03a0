#pragma once

#include "platform/db/database.h"

#include <QString>

namespace vesk {

// A statement together with the values bound to its '?' placeholders, for
// the windows that run a query composed elsewhere (the find dialog).
struct BoundStatement {
    QString sql;
    db::Params params;
};

} // namespace vesk

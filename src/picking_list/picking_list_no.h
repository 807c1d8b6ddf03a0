#pragma once

#include <QDate>
#include <QString>

namespace vesk::db {
class Database;
}

namespace vesk::picking_list {

// "P" + yyMM of `today` + the next five-digit sequence of that month over
// all picking lists. Throws VeskError when the month has used all 99999.
QString NewPickingListNo(db::Database& db, const QDate& today = QDate::currentDate());

} // namespace vesk::picking_list

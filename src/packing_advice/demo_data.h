#pragma once

#include <QDateTime>
#include <QString>

namespace vesk::db {
class Database;
}

namespace vesk::packing_advice {

// The demo's saved packing advice: the ship request that QA2 can scan at
// once (the others are left for the packing advice window).
void loadDemoData(db::Database& db);

// Saves the packing advice of a demo ship request as its window would,
// after the plant's packing plan of that request.
void savePlannedPackingAdvice(db::Database& db, const QString& shipNo, const QDateTime& saved);

} // namespace vesk::packing_advice

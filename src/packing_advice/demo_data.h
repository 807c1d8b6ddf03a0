#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::packing_advice {

// The demo's saved packing advice: the ship request that QA2 can scan at
// once (the others are left for the packing advice window).
void loadDemoData(db::Database& db);

} // namespace vesk::packing_advice

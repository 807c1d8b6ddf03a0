#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::frame {

// Demo users with different rights (the administrator is seeded apart).
void loadDemoData(db::Database& db);

} // namespace vesk::frame

#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::master_data {

// Demo users with different rights (the administrator is seeded apart),
// cartons and standard quantities of the demo customers.
void loadDemoData(db::Database& db);

} // namespace vesk::master_data

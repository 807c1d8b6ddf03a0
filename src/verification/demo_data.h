#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::verification {

// The pack scan setting of the demo's B2B customer.
void loadDemoData(db::Database& db);

} // namespace vesk::verification

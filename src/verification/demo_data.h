#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::verification {

// The pack scan settings of the demo customers and what the two pack scans
// need to scan one demo shipment each. Builds on the plant's demo data, so it
// is loaded after it.
void loadDemoData(db::Database& db);

} // namespace vesk::verification

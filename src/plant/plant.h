#pragma once

namespace vesk::db {
class Database;
}

namespace vesk::plant {

// The plant system's objects on the embedded engine: the ZQ tables, the
// dbzq country-of-origin reference and the manufacturing-execution view,
// each in its attached file. Missing tables are created; nothing is dropped.
void createEmbeddedObjects(db::Database& db);

// Adds the steps that every new embedded connection needs: the ZQ scalar
// functions and the program's temporary views over ZQ (vqa2_zq_*).
void installConnectHooks(db::Database& db);

// Fills the plant objects with the deterministic demo data set.
void loadDemoData(db::Database& db);

} // namespace vesk::plant

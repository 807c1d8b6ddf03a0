#include "plant/plant.h"

#include "platform/db/database.h"

namespace vesk::plant {

void createEmbeddedObjects(db::Database&) {}
void installConnectHooks(db::Database&) {}
void loadDemoData(db::Database&) {}

} // namespace vesk::plant

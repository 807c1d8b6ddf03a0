#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::picking_list {
// tQA2_PL_MASTER.
void registerSchema(db::SchemaRegistry& registry);
}

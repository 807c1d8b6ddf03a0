/*
 * Declares the registration of the two picking list tables.
 */
#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::picking_list {
// tQA2_PL_MASTER and tQA2_PL_DETAILS.
void registerSchema(db::SchemaRegistry& registry);
}

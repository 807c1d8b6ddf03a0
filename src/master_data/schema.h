/*
 * Declares the registration of the carton and standard-quantity master tables.
 */
#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::master_data {
// tQA2_DIMENSION_MASTER and tQA2_STDQTY_MASTER.
void registerSchema(db::SchemaRegistry& registry);
}

/*
 * Declares the registration of the two packing advice tables.
 */
#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::packing_advice {
// tQA2_PACKING_ADVICE_MASTER and tQA2_PACKING_ADVICE_DETAILS.
void registerSchema(db::SchemaRegistry& registry);
}

/*
 * Declares the hook that registers both packing advice tables.
 */
#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::packing_advice_pl {
// tQA2_PACKING_ADVICE_MASTER2 and tQA2_PACKING_ADVICE_DETAILS2.
void registerSchema(db::SchemaRegistry& registry);
}

#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::stock_rotation {

// The notes of returned boxes: one master row per note, one detail row per
// box. The returned mark and the RMA numbers of the QA2 rows stand with
// tQA2_QA2_DETAILS.
void registerSchema(db::SchemaRegistry& registry);

} // namespace vesk::stock_rotation

#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::verification {
// tQA2_QA2_DETAILS and tQA2_SUMMARY.
void registerSchema(db::SchemaRegistry& registry);
}

#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::verification {
// tQA2_QA2_DETAILS, tQA2_SUMMARY and tQA2_pack_scan_setting.
void registerSchema(db::SchemaRegistry& registry);
}

#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::frame {
// tSYS_USER_LOGIN, tQA2_ERROR_MASTER, tQA2_DIMENSION_MASTER and tQA2_STDQTY_MASTER.
void registerSchema(db::SchemaRegistry& registry);
}

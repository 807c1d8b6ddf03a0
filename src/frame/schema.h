/*
 * Declares the hook that adds the frame module's tables to a schema registry.
 */
#pragma once

namespace vesk::db {
class SchemaRegistry;
}

namespace vesk::frame {
// tSYS_USER_LOGIN and tQA2_ERROR_MASTER.
void registerSchema(db::SchemaRegistry& registry);
}

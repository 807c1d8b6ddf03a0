/*
 * Declares the two tables of the frame module with the schema registry: the sign-in table, which
 * holds login, name, password, active flag and seven access bits, and the error log, which is
 * keyed by an identity column. Both are filed under the group name "frame", and each carries one
 * index.
 */
#include "frame/schema.h"

#include "platform/db/schema.h"

namespace vesk::frame {

using namespace db;

// Each table gives its columns, then its indexes as name, columns and unique flag.
void registerSchema(SchemaRegistry& registry)
{
    // LOGIN_ID is the only unique key, so inserting a second row with the same id fails. The ACL
    // bits are read by position elsewhere, so their order here matters.
    registry.add(QStringLiteral("frame"),
                 Table{QStringLiteral("tSYS_USER_LOGIN"),
                       {text(QStringLiteral("LOGIN_ID"), 20, true), text(QStringLiteral("NAME"), 100),
                        // an argon2id hash, or a plain-text password of an older database
                        text(QStringLiteral("PASSWORD"), 255), bit(QStringLiteral("IS_ACTIVE")),
                        bit(QStringLiteral("ACL1")), bit(QStringLiteral("ACL2")), bit(QStringLiteral("ACL3")),
                        bit(QStringLiteral("ACL4")), bit(QStringLiteral("ACL5")), bit(QStringLiteral("ACL6")),
                        bit(QStringLiteral("ACL7"))},
                       {{QStringLiteral("UX_tSYS_USER_LOGIN_LOGIN_ID"), {QStringLiteral("LOGIN_ID")}, true}}});
    // The SHIP_NO index is not unique, so one shipment may log many errors.
    registry.add(QStringLiteral("frame"),
                 Table{QStringLiteral("tQA2_ERROR_MASTER"),
                       {identity(QStringLiteral("ID")), dateTime(QStringLiteral("ERROR_DATE")),
                        text(QStringLiteral("SHIP_NO"), 100), text(QStringLiteral("OUTER_BOX"), 10),
                        text(QStringLiteral("ERROR_MSG"), 255), text(QStringLiteral("USER_ID"), 20)},
                       {{QStringLiteral("IX_tQA2_ERROR_MASTER_SHIP_NO"), {QStringLiteral("SHIP_NO")}, false}}});
}

} // namespace vesk::frame

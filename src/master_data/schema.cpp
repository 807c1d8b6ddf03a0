#include "master_data/schema.h"

#include "platform/db/schema.h"

namespace vesk::master_data {

using namespace db;

void registerSchema(SchemaRegistry& registry)
{
    // Outer cartons, found by code; the packing advice finds them by name, so
    // a name belongs to one carton. The database computes VW as
    // HEIGHT x (LENGTH x WIDTH) / CONVERSION, Null without a divisor.
    registry.add(QStringLiteral("master_data"),
                 Table{QStringLiteral("tQA2_DIMENSION_MASTER"),
                       {text(QStringLiteral("code"), 20, true), text(QStringLiteral("NAME"), 50, true),
                        text(QStringLiteral("cust_code"), 10), decimal(QStringLiteral("LENGTH"), 9, 2),
                        decimal(QStringLiteral("WIDTH"), 9, 2), decimal(QStringLiteral("HEIGHT"), 9, 2),
                        decimal(QStringLiteral("CONVERSION"), 9, 2), computed(QStringLiteral("VW"),
                                 QStringLiteral("HEIGHT * (LENGTH * WIDTH) * 1.0 / NULLIF(CONVERSION, 0)")),
                        text(QStringLiteral("pack_method"), 10), integer(QStringLiteral("total_inner"))},
                       {{QStringLiteral("UX_tQA2_DIMENSION_MASTER_code"), {QStringLiteral("code")}, true},
                        {QStringLiteral("UX_tQA2_DIMENSION_MASTER_NAME"), {QStringLiteral("NAME")}, true},
                        {QStringLiteral("IX_tQA2_DIMENSION_MASTER_cust_code"), {QStringLiteral("cust_code")}, false}}});
    // Pieces per inner carton by customer, pack method, package group and
    // lead count; several rows may fit one device.
    registry.add(QStringLiteral("master_data"),
                 Table{QStringLiteral("tQA2_STDQTY_MASTER"),
                       {identity(QStringLiteral("id")), text(QStringLiteral("cust_id"), 10),
                        text(QStringLiteral("pack_method"), 10), text(QStringLiteral("pkg_group"), 20),
                        text(QStringLiteral("lead_count"), 10), integer(QStringLiteral("std_qty")),
                        text(QStringLiteral("no_of_qty"), 10), integer(QStringLiteral("qty_per_tray"))},
                       {{QStringLiteral("IX_tQA2_STDQTY_MASTER_DEVICE"),
                         {QStringLiteral("cust_id"), QStringLiteral("pack_method"), QStringLiteral("pkg_group"),
                          QStringLiteral("lead_count")},
                         false}}});
}

} // namespace vesk::master_data

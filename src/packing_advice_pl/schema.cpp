/*
 * Adds the packing advice tables to a schema registry, both under the "packing_advice_pl" module.
 * Each Table gives a name, its columns, and then its indexes as a name, the indexed columns and a
 * flag; text columns carry a size.
 */
#include "packing_advice_pl/schema.h"

#include "platform/db/schema.h"

namespace vesk::packing_advice_pl {

using namespace db;

// Registers the master table first and the details table second. The details hold an integer pa_id
// with its own index, and a second index on ship_lot_no together with outer_box_carton.
void registerSchema(SchemaRegistry& registry)
{
    // In the master table only pl_no gets a true third argument, and its index is the one flagged
    // true; date_created has a second index that is not flagged.
    registry.add(QStringLiteral("packing_advice_pl"),
                 Table{QStringLiteral("tQA2_PACKING_ADVICE_MASTER2"),
                       {identity(QStringLiteral("id")), text(QStringLiteral("pl_no"), 30, true),
                        date(QStringLiteral("date_created")), date(QStringLiteral("date_modified")),
                        text(QStringLiteral("created_by"), 20), text(QStringLiteral("modified_by"), 20)},
                       {{QStringLiteral("UX_tQA2_PACKING_ADVICE_MASTER2_PL_NO"), {QStringLiteral("pl_no")}, true},
                        {QStringLiteral("IX_tQA2_PACKING_ADVICE_MASTER2_DATE_CREATED"), {QStringLiteral("date_created")}, false}}});
    // Box numbers and quantities are whole numbers: the pack scans sum and
    // compare them as numbers.
    registry.add(QStringLiteral("packing_advice_pl"),
                 Table{QStringLiteral("tQA2_PACKING_ADVICE_DETAILS2"),
                       {identity(QStringLiteral("id")), integer(QStringLiteral("pa_id"), true),
                        text(QStringLiteral("carton_code"), 20), integer(QStringLiteral("outer_box_carton")),
                        integer(QStringLiteral("total_inner_cartons")), text(QStringLiteral("empty_box"), 10),
                        text(QStringLiteral("ship_lot_no"), 40), text(QStringLiteral("cust_lot_no"), 40),
                        integer(QStringLiteral("inner_box_qty"), true), text(QStringLiteral("length"), 12),
                        text(QStringLiteral("height"), 12), text(QStringLiteral("width"), 12),
                        text(QStringLiteral("volume_weight"), 12)},
                       {{QStringLiteral("IX_tQA2_PACKING_ADVICE_DETAILS2_PA_ID"), {QStringLiteral("pa_id")}, false},
                        {QStringLiteral("IX_tQA2_PACKING_ADVICE_DETAILS2_LOT_BOX"),
                         {QStringLiteral("ship_lot_no"), QStringLiteral("outer_box_carton")}, false}}});
}

} // namespace vesk::packing_advice_pl

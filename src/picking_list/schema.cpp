/*
 * Describes the two picking list tables to the schema registry: the master row of each list, and
 * one detail row per picked lot whose pl_id holds the master's id. Both are added under the same
 * group name, master first, then details. Each table lists its columns by type, with widths for
 * texts. Its indexes follow, each as a name, its columns and a flag; the flag is set only on the
 * master's pl_no index.
 */
#include "picking_list/schema.h"

#include "platform/db/schema.h"

namespace vesk::picking_list {

using namespace db;

// This only adds descriptions; creating the tables is left to whoever uses the registry. The
// master's stamps are created_by and modified_by, while the details' are user_created and
// user_modified, so a query reading stamps from both tables must use each table's own names. The
// details have no index on pl_id alone. Reading a list's lines by pl_id is served by
// IX_tQA2_PL_DETAILS_PL_LOT, whose first column is pl_id.
void registerSchema(SchemaRegistry& registry)
{
    // The splitting instruction's three counts (si_std_qty, si_split_qty, si_balance_qty) are
    // integer columns, while SplitRow carries them as text. The save must therefore turn them into
    // whole numbers. special_label_req is one character wide, so the save writes NewPickingList's
    // boolean specialLabel as a single character. The master has six indexes: one on pl_no, and
    // five on the columns that lists, finds and reports search by.
    registry.add(QStringLiteral("picking_list"),
                 Table{QStringLiteral("tQA2_PL_MASTER"),
                       {identity(QStringLiteral("id")),
                        // numbering reads its characters 11 to 19, so it stays text
                        text(QStringLiteral("pl_no"), 30, true),
                        text(QStringLiteral("invoice_no"), 20), text(QStringLiteral("line_item"), 20),
                        text(QStringLiteral("device_type"), 40), text(QStringLiteral("cust_po_no"), 50),
                        text(QStringLiteral("cust_part_no"), 50), text(QStringLiteral("currency"), 10),
                        date(QStringLiteral("date_order_receive")), text(QStringLiteral("cust_id"), 10),
                        text(QStringLiteral("cust_pl_no"), 20), text(QStringLiteral("ship_to"), 50),
                        date(QStringLiteral("ship_date")), integer(QStringLiteral("total_ship_qty")),
                        decimal(QStringLiteral("unit_price"), 12, 2), text(QStringLiteral("special_label_req"), 1),
                        text(QStringLiteral("si_ship_lot_no"), 40), integer(QStringLiteral("si_std_qty")),
                        integer(QStringLiteral("si_split_qty")), integer(QStringLiteral("si_balance_qty")),
                        text(QStringLiteral("remark"), 255), integer(QStringLiteral("std_qty")),
                        text(QStringLiteral("sales_order"), 30), text(QStringLiteral("combine_instruction"), 200),
                        text(QStringLiteral("created_by"), 20), dateTime(QStringLiteral("date_created")),
                        text(QStringLiteral("modified_by"), 20), dateTime(QStringLiteral("date_modified"))},
                       {{QStringLiteral("UX_tQA2_PL_MASTER_PL_NO"), {QStringLiteral("pl_no")}, true},
                        {QStringLiteral("IX_tQA2_PL_MASTER_INVOICE_NO"), {QStringLiteral("invoice_no")}, false},
                        {QStringLiteral("IX_tQA2_PL_MASTER_CUST_PL_NO"), {QStringLiteral("cust_pl_no")}, false},
                        // The reports' criteria: the creation stamp and the part number.
                        {QStringLiteral("IX_tQA2_PL_MASTER_DATE_CREATED"), {QStringLiteral("date_created")}, false},
                        {QStringLiteral("IX_tQA2_PL_MASTER_CUST_PART_NO"), {QStringLiteral("cust_part_no")}, false},
                        // The remark list reads the remarks alone.
                        {QStringLiteral("IX_tQA2_PL_MASTER_REMARK"), {QStringLiteral("remark")}, false}}});
    // One row per picked lot. Quantities are whole numbers: the reports sum
    // them and the packing advice by picking list compares them.
    registry.add(QStringLiteral("picking_list"),
                 Table{QStringLiteral("tQA2_PL_DETAILS"),
                       {identity(QStringLiteral("id")), integer(QStringLiteral("pl_id"), true),
                        text(QStringLiteral("ship_lot_no"), 40), text(QStringLiteral("cust_lot_no"), 40),
                        text(QStringLiteral("date_code"), 10), text(QStringLiteral("trace_code"), 20),
                        text(QStringLiteral("shelf_no"), 20), text(QStringLiteral("package"), 20),
                        text(QStringLiteral("lead_count"), 10), integer(QStringLiteral("open_qty")),
                        integer(QStringLiteral("partial_box_qty")), integer(QStringLiteral("ship_transfer_qty")),
                        integer(QStringLiteral("balance_qty")), integer(QStringLiteral("total_inner_carton")),
                        integer(QStringLiteral("ship_partial_box_qty")), text(QStringLiteral("pack_method"), 10),
                        text(QStringLiteral("coo"), 10), dateTime(QStringLiteral("date_created")),
                        text(QStringLiteral("user_created"), 20), dateTime(QStringLiteral("date_modified")),
                        text(QStringLiteral("user_modified"), 20)},
                       // A list's lots, and one lot of a list with its trace code
                       // (the packing advice by picking list) from the index alone.
                       {{QStringLiteral("IX_tQA2_PL_DETAILS_PL_LOT"),
                         {QStringLiteral("pl_id"), QStringLiteral("ship_lot_no"), QStringLiteral("trace_code")}, false},
                        {QStringLiteral("IX_tQA2_PL_DETAILS_LOT"), {QStringLiteral("ship_lot_no")}, false}}});
}

} // namespace vesk::picking_list

/*
 * Registers the verification subsystem's three tables with the platform's schema registry, all
 * under the "verification" group: the accepted inner boxes, their totals per outer box, lot and
 * inner-box quantity, and the per-customer label positions of the pack scans. Nothing here reads
 * or writes rows.
 */
#include "verification/schema.h"

#include "platform/db/schema.h"

namespace vesk::verification {

using namespace db;

// Each add passes a Table made of a name, its columns and its indexes. An index entry is a name,
// its columns and a flag that is set only on the two UX_ keys. IS_RETURN is the one column built
// as a bare Column of type Bit, with its default of "0" given through withDefault. The detail rows
// name the shipment SHIP_NO, while the summary names it SHIP_ID. In the settings table the ship
// id, box id and lot number each have a start and a length, but the quantity has only a prefix and
// a start.
void registerSchema(SchemaRegistry& registry)
{
    // One row per accepted inner box. RMA_NO and IS_RETURN belong to the
    // stock-rotation edition; every edition shares the one database.
    registry.add(QStringLiteral("verification"),
                 Table{QStringLiteral("tQA2_QA2_DETAILS"),
                       {identity(QStringLiteral("ID")), text(QStringLiteral("SHIP_NO"), 50, true),
                        integer(QStringLiteral("OUTER_BOX"), true), text(QStringLiteral("BOX_ID"), 50, true),
                        text(QStringLiteral("LOT_NO"), 40), integer(QStringLiteral("QTY"), true),
                        text(QStringLiteral("SCAN_BY"), 20), dateTime(QStringLiteral("CREATE_DATE")),
                        text(QStringLiteral("RMA_NO"), 1000),
                        withDefault(Column{QStringLiteral("IS_RETURN"), ColumnType::Bit, 0, 0, 0, true, {}}, QStringLiteral("0"))},
                       {{QStringLiteral("IX_tQA2_QA2_DETAILS_SHIP_BOX"), {QStringLiteral("SHIP_NO"), QStringLiteral("OUTER_BOX")}, false},
                        {QStringLiteral("IX_tQA2_QA2_DETAILS_BOX_ID"), {QStringLiteral("BOX_ID")}, false},
                        {QStringLiteral("IX_tQA2_QA2_DETAILS_CREATE_DATE"), {QStringLiteral("CREATE_DATE")}, false},
                        // The stock rotation list by lot.
                        {QStringLiteral("IX_tQA2_QA2_DETAILS_LOT_NO"), {QStringLiteral("LOT_NO")}, false}}});
    // The same boxes added up per outer box, lot and inner-box quantity.
    registry.add(QStringLiteral("verification"),
                 Table{QStringLiteral("tQA2_SUMMARY"),
                       {text(QStringLiteral("SHIP_ID"), 50, true), integer(QStringLiteral("OUTER_BOX"), true),
                        text(QStringLiteral("LOT_NO"), 40, true), integer(QStringLiteral("INNER_BOX_QTY"), true),
                        integer(QStringLiteral("TOTAL_INNER_BOX"), true), integer(QStringLiteral("TOTAL_LOT_QTY"), true),
                        integer(QStringLiteral("TOTAL_OUTER_BOX_QTY"), true), text(QStringLiteral("INVOICE_NO"), 20)},
                       {{QStringLiteral("UX_tQA2_SUMMARY_KEY"),
                         {QStringLiteral("SHIP_ID"), QStringLiteral("OUTER_BOX"), QStringLiteral("LOT_NO"), QStringLiteral("INNER_BOX_QTY")},
                         true}}});
    // Label positions of the pack scans, one row per customer; positions
    // count characters from 1.
    registry.add(QStringLiteral("verification"),
                 Table{QStringLiteral("tQA2_pack_scan_setting"),
                       {text(QStringLiteral("cust_code"), 10, true), integer(QStringLiteral("ship_id_start_index")),
                        integer(QStringLiteral("ship_id_length")), integer(QStringLiteral("box_id_start_index")),
                        integer(QStringLiteral("box_id_length")), integer(QStringLiteral("lot_no_start_index")),
                        integer(QStringLiteral("lot_no_length")), text(QStringLiteral("qty_prefix"), 10),
                        integer(QStringLiteral("qty_start_index"))},
                       {{QStringLiteral("UX_tQA2_pack_scan_setting_cust_code"), {QStringLiteral("cust_code")}, true}}});
}

} // namespace vesk::verification

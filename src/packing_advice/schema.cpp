/*
 * Registers the two packing advice tables, with their columns, types, text widths and indexes. The
 * store's SQL relies on these table and column names and on OUTER_BOX and QTY being integers.
 */
#include "packing_advice/schema.h"

#include "platform/db/schema.h"

namespace vesk::packing_advice {

using namespace db;

// Both tables go under the "packing_advice" group. The master's four DIMENSION_, BOX_ and VW_
// columns match the four placeholders of each kind in the store's save, and PA_DATE and
// CREATE_DATE are written only when the row is inserted. The details' (SHIP_NO, OUTER_BOX) index
// fits the store's read by ship ordered by box and its delete by ship. A second index covers
// LOT_NO with OUTER_BOX.
void registerSchema(SchemaRegistry& registry)
{
    // One row per ship number.
    registry.add(QStringLiteral("packing_advice"),
                 Table{QStringLiteral("tQA2_PACKING_ADVICE_MASTER"),
                       {text(QStringLiteral("SHIP_NO"), 20, true), dateTime(QStringLiteral("PA_DATE")),
                        dateTime(QStringLiteral("CREATE_DATE")), text(QStringLiteral("INVOICE_NO"), 20),
                        text(QStringLiteral("PA_SHIP_TO"), 255), date(QStringLiteral("PA_SHIP_DATE")),
                        text(QStringLiteral("PA_CURRENCY"), 10), text(QStringLiteral("PA_SO_NO"), 30),
                        text(QStringLiteral("PA_LINE"), 20), text(QStringLiteral("PA_DEVICE_TYPE"), 40),
                        integer(QStringLiteral("PA_TOTAL_ORDER_QTY")), text(QStringLiteral("PA_HTS_CODE"), 20),
                        text(QStringLiteral("PA_ECCN"), 20), text(QStringLiteral("PA_LICEN_NO"), 30),
                        text(QStringLiteral("DIMENSION_1"), 100), text(QStringLiteral("DIMENSION_2"), 100),
                        text(QStringLiteral("DIMENSION_3"), 100), text(QStringLiteral("DIMENSION_4"), 100),
                        text(QStringLiteral("BOX_1"), 10), text(QStringLiteral("BOX_2"), 10), text(QStringLiteral("BOX_3"), 10),
                        text(QStringLiteral("BOX_4"), 10), text(QStringLiteral("VW_1"), 12), text(QStringLiteral("VW_2"), 12),
                        text(QStringLiteral("VW_3"), 12), text(QStringLiteral("VW_4"), 12), text(QStringLiteral("USER_ID"), 20)},
                       {{QStringLiteral("UX_tQA2_PACKING_ADVICE_MASTER_SHIP_NO"), {QStringLiteral("SHIP_NO")}, true},
                        {QStringLiteral("IX_tQA2_PACKING_ADVICE_MASTER_CREATE_DATE"), {QStringLiteral("CREATE_DATE")}, false}}});
    // One row per line; the identity keeps the saved order. Outer box numbers
    // and quantities are whole numbers: the scans sum and compare them.
    registry.add(QStringLiteral("packing_advice"),
                 Table{QStringLiteral("tQA2_PACKING_ADVICE_DETAILS"),
                       {identity(QStringLiteral("ID")), text(QStringLiteral("SHIP_NO"), 20, true),
                        integer(QStringLiteral("OUTER_BOX"), true), text(QStringLiteral("FR_INNER_CTNS"), 10),
                        text(QStringLiteral("TO_INNER_CTNS"), 10), text(QStringLiteral("EMPTY"), 10),
                        text(QStringLiteral("LOT_NO"), 40), integer(QStringLiteral("QTY"), true),
                        text(QStringLiteral("LOCATION"), 30), text(QStringLiteral("SCAN_BY"), 20), text(QStringLiteral("COO"), 10)},
                       {{QStringLiteral("IX_tQA2_PACKING_ADVICE_DETAILS_SHIP_NO"), {QStringLiteral("SHIP_NO"), QStringLiteral("OUTER_BOX")}, false},
                        {QStringLiteral("IX_tQA2_PACKING_ADVICE_DETAILS_LOT_BOX"), {QStringLiteral("LOT_NO"), QStringLiteral("OUTER_BOX")}, false}}});
}

} // namespace vesk::packing_advice

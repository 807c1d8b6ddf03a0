#include "stock_rotation/schema.h"

#include "plant/plant.h"
#include "platform/db/schema.h"

namespace vesk::stock_rotation {

using namespace db;

void registerSchema(SchemaRegistry& registry)
{
    registry.add(QStringLiteral("stock_rotation"),
                 Table{QStringLiteral("tQA2_STOCK_ROTATION_MASTER"),
                       {identity(QStringLiteral("ID")), text(QStringLiteral("CUST_ID"), 20), text(QStringLiteral("RMA_NO"), 50),
                        date(QStringLiteral("DATE_RECEIVE")), text(QStringLiteral("SHIPMENT_NO"), 50),
                        text(QStringLiteral("INVOICE_NO"), 50), integer(QStringLiteral("TOTAL_QTY_RECEIVED")),
                        text(QStringLiteral("BUY_IN_BY"), 20), text(QStringLiteral("CREATED_BY"), 20),
                        withDefault(dateTime(QStringLiteral("DATE_CREATED")), QStringLiteral("CURRENT_TIMESTAMP"))},
                       // Each criterion of the note search and the list.
                       {{QStringLiteral("IX_tQA2_STOCK_ROTATION_MASTER_CUST_ID"), {QStringLiteral("CUST_ID")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_MASTER_RMA_NO"), {QStringLiteral("RMA_NO")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_MASTER_DATE_RECEIVE"), {QStringLiteral("DATE_RECEIVE")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_MASTER_SHIPMENT_NO"), {QStringLiteral("SHIPMENT_NO")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_MASTER_INVOICE_NO"), {QStringLiteral("INVOICE_NO")}, false}}});
    registry.add(QStringLiteral("stock_rotation"),
                 Table{QStringLiteral("tQA2_STOCK_ROTATION_DETAILS"),
                       {identity(QStringLiteral("ID")), integer(QStringLiteral("HEADER_ID"), true),
                        text(QStringLiteral("BOX_ID"), 50, true), text(QStringLiteral("LOT_NO"), 40),
                        integer(QStringLiteral("QTY")), text(QStringLiteral("CREATED_BY"), 20)},
                       {{QStringLiteral("IX_tQA2_STOCK_ROTATION_DETAILS_HEADER_ID"), {QStringLiteral("HEADER_ID")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_DETAILS_BOX_ID"), {QStringLiteral("BOX_ID")}, false},
                        {QStringLiteral("IX_tQA2_STOCK_ROTATION_DETAILS_LOT_NO"), {QStringLiteral("LOT_NO")}, false}}});
    // What the transfer tool imports from a manufacturing system's file: the
    // thirteen columns of its view, in the program's own database, taken as
    // the file holds them (nothing looks its rows up). The QA2 check goes on
    // reading the view itself behind the linked server.
    registry.add(QStringLiteral("stock_rotation"), Table{QStringLiteral("vmes_QALE"), plant::mesViewColumns(), {}});
}

} // namespace vesk::stock_rotation

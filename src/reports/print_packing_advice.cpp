#include "reports/print_packing_advice.h"

#include "frame/app_state.h"
#include "platform/db/database.h"
#include "reports/packing_advice_report.h"

namespace vesk::reports {

db::BoundStatement packingAdviceQuery(const db::Dialect& dialect, const QString& shipNo)
{
    // Always bound, even when empty: the print is of that one ship number.
    return {packingAdviceSelect(dialect) + QStringLiteral("AND A.SHIP_NO = ? ") + packingAdviceOrder(), {shipNo}};
}

bool PrintPackingAdvice(AppContext& ctx, const QString& shipNo, QWidget* parent)
{
    PackingAdvice report;
    const db::BoundStatement q = packingAdviceQuery(ctx.db.dialect(), shipNo);
    report.setRecordSource(q.sql, q.params);
    return previewReport(ctx, report, parent);
}

} // namespace vesk::reports

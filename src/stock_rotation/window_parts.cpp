/*
 * Two helpers the stock rotation windows share, each running its work inside guarded: filling a
 * customer combo box, and previewing a saved note's printed report.
 */
#include "stock_rotation/window_parts.h"

#include "frame/app_state.h"
#include "frame/guard.h"
#include "frame/shared_procedures.h"
#include "reports/print_dialog.h"
#include "stock_rotation/rotation_reports.h"
#include "stock_rotation/rotation_store.h"

#include <QComboBox>

namespace vesk::stock_rotation {

void FillCustomerList(AppContext& ctx, QComboBox* combo)
{
    guarded(ctx, [&] {
        combo->clear();
        combo->addItems(CustomerIds(ctx.db));
        // Index -1 selects no customer, so the combo's text starts empty.
        combo->setCurrentIndex(-1);
    });
}

void previewNote(AppContext& ctx, qint64 id, QWidget* parent)
{
    guarded(ctx, [&] {
        StockRotationNote report;
        const db::BoundStatement q = noteReportQuery(id);
        report.setRecordSource(q.sql, q.params);
        reports::previewReport(ctx, report, parent);
    });
}

} // namespace vesk::stock_rotation

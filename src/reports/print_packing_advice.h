#pragma once

#include "reports/print_dialog.h"

#include <QString>

class QWidget;

namespace vesk {
struct AppContext;
}

namespace vesk::reports {

// The statement of one ship request's packing instruction, its ship number
// bound.
db::BoundStatement packingAdviceQuery(const db::Dialect& dialect, const QString& shipNo);

// Prints the saved packing advice of `shipNo` as the packing advice windows
// do after a save: runs the packing instruction and shows it in the preview
// window until the user closes it. False when there was nothing to print
// (the report has said so). A database failure throws DbError: call it
// inside the window's guarded action.
bool PrintPackingAdvice(AppContext& ctx, const QString& shipNo, QWidget* parent);

} // namespace vesk::reports

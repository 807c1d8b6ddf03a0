#pragma once

#include "frame/module.h"
#include "reports/print_dialog.h"

namespace vesk {
struct Edition;
}

namespace vesk::reports {

// The print dialogs an edition offers, each a descriptor.
using ReportSet = QList<std::function<PrintDialogDescriptor()>>;

// The print dialogs of the Reports menu: one for each descriptor of the
// report set the composition root chose, and the items of the menu.
Module module(const Edition& edition, const ReportSet& reportSet);

} // namespace vesk::reports

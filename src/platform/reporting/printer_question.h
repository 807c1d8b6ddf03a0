#pragma once

#include "platform/reporting/ipp_connection.h"
#include "platform/reporting/print_system.h"

#include <QByteArray>

// The question about a printer, on the thread of the work that a window
// waits for: its name, default paper and orientation, and whether it takes
// jobs, each read from the print system's own answer.
namespace vesk::reporting::print_system {

// What the question about a printer brought back: the printer, and what
// the question came to.
struct PrinterAnswer {
    PrintOutcome outcome;
    Printer printer;
};

// Asks the print system about the printer `name` (its instance `instance`;
// the default printer where `name` is empty), again while a try closes
// before any answer or is refused, for as long as the wait goes on.
PrinterAnswer askAboutPrinter(const Server& where, Progress& progress, Reach& reach, const QByteArray& name,
                              const QByteArray& instance);

} // namespace vesk::reporting::print_system

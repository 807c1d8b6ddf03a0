#pragma once

#include "platform/reporting/page.h"

#include <QString>
#include <optional>

// What printing needs to ask the print system (CUPS) beyond what Qt's
// printer asks: the default printer's paper and orientation, and whether a
// printer takes a job. Qt hands a job to the print system without looking
// at the answer, so a printer that refuses it would go unnoticed.
namespace vesk::reporting::print_system {

// The paper and orientation of the default printer; none without one.
std::optional<PrinterPaper> defaultPaper();

// Throws FileError when the printer cannot take a job now: it is no longer
// set up, or it does not accept jobs.
void checkTakesJobs(const QString& printer);

// Right after Qt's printer handed its job to the print system (the end of
// its painter, on the same thread): throws FileError when the print system
// refused the job.
void checkJobTaken(const QString& printer);

} // namespace vesk::reporting::print_system

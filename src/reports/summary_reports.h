#pragma once

#include "platform/reporting/report.h"

namespace vesk::reports {

// The picking list summary: one ruled line per saved picking list.
class PLSummary : public reporting::Report {
public:
    PLSummary();
};

// The packing advice summary: one ruled line per packing advice by picking
// list, with its picking list's shipment data.
class PASummary : public reporting::Report {
public:
    PASummary();
};

// The FGI packing advice summary: one line per packing advice by ship
// request, under a title that every page repeats, and a footer with the
// print date and the page number.
class FGIPackinAdvice : public reporting::Report {
public:
    FGIPackinAdvice();

protected:
    void format(reporting::BandContext& band) override;
};

// The FGI QA2 summary: one line per checked shipment, taken from the first
// of its rows as the query orders them, and a footer with the print date and
// the page number.
class FGIQA2 : public reporting::Report {
public:
    FGIQA2();

protected:
    void format(reporting::BandContext& band) override;
};

// "dd/MM/yyyy HH:mm" of the workstation's clock, as the summaries' page
// footers print it.
QString summaryPrintDate();

} // namespace vesk::reports

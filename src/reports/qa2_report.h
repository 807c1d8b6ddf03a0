#pragma once

#include "platform/reporting/report.h"

namespace vesk::reports {

// The QA2 buy-off report: per shipment its identity with the ship and
// invoice numbers as barcodes, every accepted inner box, the total scanned
// quantity, the witness statement and the shipment's error log. The caller's
// query returns the nineteen fields, grouped by SHIP_NO and, within a
// shipment, with the rows of one outer box together.
class QA2 : public reporting::Report {
public:
    // PA_DATE "DD/MM/YYYY", or as the query returns it (the 2012 report set).
    enum class PaDate { Formatted, AsReturned };
    explicit QA2(PaDate paDate = PaDate::Formatted);

protected:
    void reportStart() override;
    void format(reporting::BandContext& band) override;

private:
    // The previous detail row's ship number and outer box.
    QString lastShipNo_;
    QString lastOuterBox_;
};

// The error log of one shipment, laid into the QA2 report's group footer:
// every tQA2_ERROR_MASTER row logged under the ship number.
class ErrorLog : public reporting::Report {
public:
    ErrorLog();
    // The statement of the rows logged under `shipNo`.
    void selectShipment(const QString& shipNo);
};

} // namespace vesk::reports

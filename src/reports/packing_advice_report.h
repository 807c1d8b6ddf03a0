#pragma once

#include "platform/db/dialect.h"
#include "platform/reporting/report.h"

#include <QStringList>

namespace vesk::reports {

// The packing instruction of a ship request: per shipment its identity with
// the ship and invoice numbers as barcodes, one table line per packing advice
// line, and on the shipment's last page the total order quantity, the carton
// slots (box count, dimension, VW) and the sign-off. The caller's query
// returns the fields grouped by SHIP_NO and, within a shipment, with the
// lines of one outer box together; SCAN_BY is fed from USER_ID.
class PackingAdvice : public reporting::Report {
public:
    PackingAdvice();

    // The lot column's text on a line whose lot repeats the previous line's.
    static const QString& dittoMark();

protected:
    void reportStart() override;
    void format(reporting::BandContext& band) override;

private:
    // The previous detail row's ship number, outer box and lot.
    QString lastShipNo_;
    QString lastOuterBox_;
    QString lastLotNo_;
    // The page footer's controls that print on a shipment's last page only.
    QStringList lastPageOnly_;
};

// The packing instruction's statement up to its always-true where clause:
// the packing advice with its lines, and the plant's ship request for the
// customer part and PO numbers.
QString packingAdviceSelect(const db::Dialect& dialect);
// Shipment, outer box, then the lines in their saved order.
QString packingAdviceOrder();

} // namespace vesk::reports

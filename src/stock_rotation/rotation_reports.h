#pragma once

#include "platform/reporting/report.h"

namespace vesk::stock_rotation {

// The printed stock rotation note: the note's header once, its boxes with
// their lots, and who took them in. No quantities print.
class StockRotationNote : public reporting::Report {
public:
    StockRotationNote();

protected:
    void format(reporting::BandContext& band) override;
};

// The stock rotation list: the boxes of the notes, then the QA2 rows of the
// ship requests, one line each. No quantities print.
class StockRotationList : public reporting::Report {
public:
    StockRotationList();

protected:
    void format(reporting::BandContext& band) override;
};

} // namespace vesk::stock_rotation

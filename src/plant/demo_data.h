#pragma once

#include <QList>
#include <QString>

// The demo data set of the plant objects (loadDemoData in plant.h). What each
// ship request and lot shows is told at the top of demo_data.cpp.
namespace vesk::plant::demo {

// Ship requests of the demo, by what they show.
inline constexpr const char* kShipEu = "SR26120000000001";       // KZ to Germany: EU origin rule
inline constexpr const char* kShipCooRefused = "SR26120000000002"; // KZ to the USA: lots refused by the COO check
inline constexpr const char* kShipVmiLabel = "SR26120000000003"; // KY "VMI Label": one COO per outer box
inline constexpr const char* kShipB2b = "SR26120000000004";      // KX: picking list from the ship request
inline constexpr const char* kShipEngQual = "SR26120000000005";  // KW: ENG/QUAL line, first in first out
inline constexpr const char* kShipNonB2b = "SR26120000000006";   // KY: the non-B2B pack scan's picking list
inline constexpr const char* kShipNoInvoice = "SR26120000000007"; // KY: no invoice yet, for the invoice window

// One line of the packing a demo ship request is meant for: `innerBoxes`
// inner boxes of `qtyPerBox` pieces of `lot` in outer box `outerBox`. The MES
// inner boxes (vmes_QALE) are made from these lines, so a packing advice
// entered (or seeded) after this plan passes QA2.
struct PackLine {
    QString shipNo;
    int outerBox = 0;
    QString lot;
    int innerBoxes = 0;
    int qtyPerBox = 0;
};
QList<PackLine> packingPlan();

// The inner box id of the n-th (1-based) inner box of a lot: "3S", the lot
// and n in three digits.
QString innerBoxId(const QString& lot, int n);

} // namespace vesk::plant::demo

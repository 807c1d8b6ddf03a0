#pragma once

#include "frame/edition.h"

// One descriptor per deliverable; main.cpp takes the one named at build time.
namespace vesk::editions {

inline constexpr Edition quarn_new{
    .name = "VESK_quarn_new",
    .applicationTitle = "QEL VESK",
    .cooRules = {.boxRuleForKZ = true,
                 .euRule = true,
                 .shipToCountry = true,
                 .mapToTwoLetters = true,
                 .upperCaseLotCoo = true,
                 .boxMismatchMessage = "COO NOT MATCH! DIFFERENT COO CANNOT PACK INTO ONE OUTERBOX"},
    .defaultAssemblyPlant = "",
    .lotQuantityQuery = LotQuantityQuery::NullSafeSum,
    .dimensionListScope = DimensionListScope::CustomerCartons,
    .unitPriceScale = 2,
};

} // namespace vesk::editions

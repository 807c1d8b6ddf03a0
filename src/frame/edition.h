#pragma once

namespace vesk {

// Country-of-origin handling of the packing advice by ship request.
struct CooRules {
    // One COO per outer box also for every ship request of customer "KZ"
    // (customer "KY" with the label note "VMI Label" always has it).
    bool boxRuleForKZ;
    // Customer "KZ" shipping to a country of the EU list takes the lot
    // master's MOO_NUM as the lot's COO.
    bool euRule;
    // The ship request's COUNTRY_OF_SHIPMENT is read into the header.
    bool shipToCountry;
    // The ship request's lot COO is mapped to two letters by the COO reference.
    bool mapToTwoLetters;
    // ... after being upper-cased.
    bool upperCaseLotCoo;
    // The refusal of a second COO in one outer box.
    const char* boxMismatchMessage;
};

// How the quantity of a lot of a ship request is read.
enum class LotQuantityQuery {
    FirstRow,    // LOT_QUANTITY of the first row of the lot
    NullSafeSum, // LOT_QUANTITY summed over every row of the lot, Null as nothing
};

// Which cartons the carton lists of the packing advice by ship request offer.
enum class DimensionListScope {
    AllCartons,      // every carton of the carton master
    CustomerCartons, // the cartons of the loaded ship request's customer
};

// The build-time values of one deliverable. Rules and stores take a
// `const Edition&`, so one test binary can check every edition's values.
// The descriptors of the deliverables stand in editions/descriptors.h.
struct Edition {
    const char* name;
    // The title of every message box that names no title of its own.
    const char* applicationTitle;

    // Packing advice by ship request.
    CooRules cooRules;
    // The assembly plant taken for a finished-goods lot whose plant is Null;
    // "" for none.
    const char* defaultAssemblyPlant;
    LotQuantityQuery lotQuantityQuery;
    DimensionListScope dimensionListScope;
    // Decimal places of the unit price in the ship request's total amount.
    int unitPriceScale;
};

} // namespace vesk

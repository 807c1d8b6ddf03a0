#pragma once

namespace vesk {

// Country-of-origin handling of the packing advice by ship request.
struct CooRules {
    // The advice knows a country of origin at all: the COO column of the
    // line grid, the COO label of the line dialog, its lookups and checks.
    bool enabled;
    // One COO per outer box also for every ship request of customer "KZ"
    // (customer "KY" with the label note "VMI Label" always has it).
    bool boxRuleForKZ;
    // Customer "KZ" shipping to a country of the EU list takes the lot
    // master's MOO_NUM as the lot's COO.
    bool euRule;
    // The ship request's lot COO is upper-cased, then mapped to two letters
    // by the COO reference; each step where it is on.
    bool upperCaseLotCoo;
    bool mapToTwoLetters;
    // The check against the finished-goods inventory also runs for a blank
    // COO label (which then passes only when the plant is blank too).
    bool fgCheckOnBlankLabel;
    // The lines are saved with their COO.
    bool saveLineCoo;
    // The refusal of a second COO in one outer box.
    const char* boxMismatchMessage;
};

// What the ship request's header reads besides the order and the carton slots.
enum class ShipRequestHeader {
    Plain,                 // nothing more
    Customer,              // CUST_ID and LD_NOTE3, which the COO rules read
    CustomerAndShipToCountry, // ... and COUNTRY_OF_SHIPMENT, shown and read by the EU rule
};

// How the quantity of a lot of a ship request is read.
enum class LotQuantityQuery {
    FirstRow,    // LOT_QUANTITY of the row the database returns first
    NullSafeSum, // LOT_QUANTITY summed over every row of the lot, Null as nothing
};

// Which cartons the carton lists of the packing advice by ship request offer.
enum class DimensionListScope {
    AllCartons,      // every carton of the carton master
    CustomerCartons, // the cartons of the loaded ship request's customer
};

// How the carton lists are filled.
struct DimensionListFill {
    // A fill adds what the lists lack instead of replacing them, so the
    // cartons of customers loaded earlier stay on offer.
    bool keepEntries;
    // The lists are filled also right after a valid ship id, not only at load
    // and at each activation of the window.
    bool afterShipId;
};

// An edition's rules where it replaces a behaviour wholesale: the reference
// edition's, or the 2012 edition's.
enum class Rules { Reference, Rules2012 };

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
    ShipRequestHeader shipRequestHeader;
    // The line dialog lists the ship request's lots by storage location and
    // lot; otherwise in the order the database returns them.
    bool lotListByLocation;
    LotQuantityQuery lotQuantityQuery;
    DimensionListScope dimensionListScope;
    DimensionListFill dimensionListFill;
    // Decimal places of the unit price in the ship request's total amount.
    int unitPriceScale;

    // Verification, picking list and reports.
    Rules nonB2bPackScanRules;
    Rules b2bPackScanRules;
    // The picking list window and its invoice lookups.
    Rules pickingListRules;
    // The invoice window's ship request line check counts only the invoices
    // of the chosen customer; otherwise an invoice of any customer counts.
    bool invoiceLineCheckByCustomer;
    // The open finished-goods lots of customer "KX" leave out the lots whose
    // customer lot number ends in "S" or "R".
    bool fgLotSuffixFilter;
    // The bound in seconds on the picking list's standard quantity query; 0
    // for none. The connection stays open, so it bounds every run of the
    // query.
    int stdQtyReconnectTimeout;
    // The report queries and layouts.
    Rules reportSet;

    // Stock rotation of returned boxes, the returned-box check and RMA
    // numbers of QA2, the transfer tool and their menu entries.
    bool stockRotation;
};

// Properties that only make sense together: the COO rules read the customer
// and label note, the EU rule the ship-to country.
constexpr bool isCoherent(const Edition& e)
{
    const CooRules& c = e.cooRules;
    if (c.enabled && e.shipRequestHeader == ShipRequestHeader::Plain)
        return false;
    if (c.euRule && (!c.enabled || e.shipRequestHeader != ShipRequestHeader::CustomerAndShipToCountry))
        return false;
    if (c.enabled && !c.boxMismatchMessage)
        return false;
    if (e.dimensionListScope == DimensionListScope::CustomerCartons && e.shipRequestHeader == ShipRequestHeader::Plain)
        return false;
    return e.unitPriceScale >= 0 && e.unitPriceScale <= 6 && e.stdQtyReconnectTimeout >= 0;
}

} // namespace vesk

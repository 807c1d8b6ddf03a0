/*
 * Defines, as compile-time constants, the eight Edition descriptors the build chooses from and the
 * country-of-origin rule sets they share. Each Edition sets every field by designated initializer,
 * and several reuse one rule set: coo::quarnNew serves four editions. The COO sets differ in their
 * flags and in the message shown when a box's COO does not match. `all` lists the editions oldest
 * first, and the closing static_assert runs isCoherent over each of them at compile time, so an
 * incoherent descriptor fails the build.
 */
#pragma once

#include "frame/edition.h"

#include <array>

// One descriptor per deliverable; main.cpp takes the one named at build time.
// The line VESK2, VESK, VESK_quarn, VESK_quarn_new and the three January 2016
// editions each keep the changes of the editions before them; VESK10092013
// stands beside that line.
namespace vesk::editions {

namespace coo {

// Box mismatch messages: kTryAgain belongs to coo::vesk and coo::of2013 and kOneOuterBox to
// coo::quarn and coo::quarnNew, while coo::none has no message (nullptr) because it is disabled.
inline constexpr const char* kTryAgain = "COO NOT MATCH! PLEASE TRY AGAIN!";
// A changed text here changes the message of every edition built on coo::quarn or coo::quarnNew at
// once.
inline constexpr const char* kOneOuterBox = "COO NOT MATCH! DIFFERENT COO CANNOT PACK INTO ONE OUTERBOX";

// No country of origin anywhere in the packing advice.
inline constexpr CooRules none{.enabled = false,
                               .boxRuleForKZ = false,
                               .euRule = false,
                               .upperCaseLotCoo = false,
                               .mapToTwoLetters = false,
                               .fgCheckOnBlankLabel = false,
                               .saveLineCoo = false,
                               .boxMismatchMessage = nullptr};
// The box rule only for "KY" with "VMI Label", the lot COO as stored.
inline constexpr CooRules vesk{.enabled = true,
                               .boxRuleForKZ = false,
                               .euRule = false,
                               .upperCaseLotCoo = false,
                               .mapToTwoLetters = false,
                               .fgCheckOnBlankLabel = false,
                               .saveLineCoo = true,
                               .boxMismatchMessage = kTryAgain};
// The VESK rules, a blank COO label checked against the inventory too, and
// lines saved without their COO.
inline constexpr CooRules of2013{.enabled = true,
                                 .boxRuleForKZ = false,
                                 .euRule = false,
                                 .upperCaseLotCoo = false,
                                 .mapToTwoLetters = false,
                                 .fgCheckOnBlankLabel = true,
                                 .saveLineCoo = false,
                                 .boxMismatchMessage = kTryAgain};
// The box rule also for "KZ", the EU rule, the lot COO mapped to two letters.
inline constexpr CooRules quarn{.enabled = true,
                                .boxRuleForKZ = true,
                                .euRule = true,
                                .upperCaseLotCoo = false,
                                .mapToTwoLetters = true,
                                .fgCheckOnBlankLabel = false,
                                .saveLineCoo = true,
                                .boxMismatchMessage = kOneOuterBox};
// ... upper-cased before it is mapped.
inline constexpr CooRules quarnNew{.enabled = true,
                                   .boxRuleForKZ = true,
                                   .euRule = true,
                                   .upperCaseLotCoo = true,
                                   .mapToTwoLetters = true,
                                   .fgCheckOnBlankLabel = false,
                                   .saveLineCoo = true,
                                   .boxMismatchMessage = kOneOuterBox};

} // namespace coo

// The standard quantity query's time-out: a query that a clerk can wait out,
// so a slow server never holds the picking list window for long.
inline constexpr int kStdQtyTimeout = 300;

// Neither keeps entries nor fills after the ship ID. Seven of the eight editions use it; only
// quarn_27jan sets both flags true, so changing this constant changes every other edition
// together.
inline constexpr DimensionListFill kReplaceLists{.keepEntries = false, .afterShipId = false};

// 2012.
inline constexpr Edition vesk2{
    .name = "VESK2",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::none,
    .defaultAssemblyPlant = "",
    .shipRequestHeader = ShipRequestHeader::Plain,
    .lotListByLocation = false,
    .lotQuantityQuery = LotQuantityQuery::FirstRow,
    .dimensionListScope = DimensionListScope::AllCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Rules2012,
    .b2bPackScanRules = Rules::Rules2012,
    .pickingListRules = Rules::Rules2012,
    .invoiceLineCheckByCustomer = false,
    .fgLotSuffixFilter = false,
    .stdQtyReconnectTimeout = 0,
    .reportSet = Rules::Rules2012,
    .stockRotation = false,
};

// 2013, beside the line.
inline constexpr Edition vesk10092013{
    .name = "VESK10092013",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::of2013,
    .defaultAssemblyPlant = "",
    .shipRequestHeader = ShipRequestHeader::Customer,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::FirstRow,
    .dimensionListScope = DimensionListScope::AllCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = false,
    .stdQtyReconnectTimeout = 0,
    .reportSet = Rules::Reference,
    .stockRotation = true,
};

// 2014.
inline constexpr Edition vesk{
    .name = "VESK",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::vesk,
    .defaultAssemblyPlant = "",
    .shipRequestHeader = ShipRequestHeader::Customer,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::FirstRow,
    .dimensionListScope = DimensionListScope::AllCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// October 2015.
inline constexpr Edition quarn{
    .name = "VESK_quarn",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::quarn,
    .defaultAssemblyPlant = "",
    .shipRequestHeader = ShipRequestHeader::CustomerAndShipToCountry,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::FirstRow,
    .dimensionListScope = DimensionListScope::AllCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// November 2015: the reference edition.
inline constexpr Edition quarn_new{
    .name = "VESK_quarn_new",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::quarnNew,
    .defaultAssemblyPlant = "",
    .shipRequestHeader = ShipRequestHeader::CustomerAndShipToCountry,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::NullSafeSum,
    .dimensionListScope = DimensionListScope::CustomerCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// January 2016.
inline constexpr Edition quarn_19jan{
    .name = "VESK_quarn_19JAN",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::quarnNew,
    .defaultAssemblyPlant = "MY",
    .shipRequestHeader = ShipRequestHeader::CustomerAndShipToCountry,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::NullSafeSum,
    .dimensionListScope = DimensionListScope::CustomerCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 2,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// Apart from its name, the same as quarn_19jan except that unitPriceScale is 3 rather than 2.
inline constexpr Edition quarn_21jan{
    .name = "VESK_quarn_21JAN",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::quarnNew,
    .defaultAssemblyPlant = "MY",
    .shipRequestHeader = ShipRequestHeader::CustomerAndShipToCountry,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::NullSafeSum,
    .dimensionListScope = DimensionListScope::CustomerCartons,
    .dimensionListFill = kReplaceLists,
    .unitPriceScale = 3,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// Apart from its name, the same as quarn_21jan except that its dimension lists keep their entries
// and fill after the ship ID, the one edition whose dimensionListFill differs from kReplaceLists.
inline constexpr Edition quarn_27jan{
    .name = "VESK_quarn_27JAN",
    .applicationTitle = "QEL VESK",
    .cooRules = coo::quarnNew,
    .defaultAssemblyPlant = "MY",
    .shipRequestHeader = ShipRequestHeader::CustomerAndShipToCountry,
    .lotListByLocation = true,
    .lotQuantityQuery = LotQuantityQuery::NullSafeSum,
    .dimensionListScope = DimensionListScope::CustomerCartons,
    .dimensionListFill = {.keepEntries = true, .afterShipId = true},
    .unitPriceScale = 3,
    .nonB2bPackScanRules = Rules::Reference,
    .b2bPackScanRules = Rules::Reference,
    .pickingListRules = Rules::Reference,
    .invoiceLineCheckByCustomer = true,
    .fgLotSuffixFilter = true,
    .stdQtyReconnectTimeout = kStdQtyTimeout,
    .reportSet = Rules::Reference,
    .stockRotation = false,
};

// Every deliverable, oldest first.
inline constexpr std::array<const Edition*, 8> all{&vesk2, &vesk10092013, &vesk,        &quarn,
                                                   &quarn_new, &quarn_19jan, &quarn_21jan, &quarn_27jan};

// The lambda is invoked at once in a constant expression, so isCoherent must be usable at compile
// time. A failure does not name the edition, so each must be checked in turn. An edition that is
// not in `all` escapes the check, and raising the array's size without adding an initializer
// leaves a null pointer whose dereference also stops compilation.
static_assert([] {
    for (const Edition* e : all) {
        // One incoherent edition is enough to make the lambda return false and the assertion fail.
        if (!isCoherent(*e))
            return false;
    }
    // Reached only when every edition in `all` is coherent.
    return true;
}());

} // namespace vesk::editions

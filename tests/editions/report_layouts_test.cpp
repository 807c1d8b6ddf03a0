// The report layouts of every edition under the engine's rule for a field
// that grows to hold a long value.
#include "reports/packing_advice2_report.h"
#include "reports/packing_advice_report.h"
#include "reports/picking_list_reports.h"
#include "reports/qa2_report.h"
#include "reports/reports_2012.h"
#include "reports/summary_reports.h"
#include "stock_rotation/rotation_reports.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace vesk;
using namespace vesk::reporting;

namespace {

std::vector<std::unique_ptr<Report>> everyReport()
{
    std::vector<std::unique_ptr<Report>> all;
    all.push_back(std::make_unique<reports::QA2>());
    all.push_back(std::make_unique<reports::ErrorLog>());
    all.push_back(std::make_unique<reports::PackingAdvice>());
    all.push_back(std::make_unique<reports::PackingAdvice2>());
    all.push_back(std::make_unique<reports::CartonUsedInPA>());
    all.push_back(std::make_unique<reports::PickingList>());
    all.push_back(std::make_unique<reports::UserPickingList>());
    all.push_back(std::make_unique<reports::PickingList2012>());
    all.push_back(std::make_unique<reports::UserPickingList2012>());
    all.push_back(std::make_unique<reports::PLSummary>());
    all.push_back(std::make_unique<reports::PLSummary2012>());
    all.push_back(std::make_unique<reports::PASummary>());
    all.push_back(std::make_unique<reports::FGIPackinAdvice>());
    all.push_back(std::make_unique<reports::FGIQA2>());
    all.push_back(std::make_unique<stock_rotation::StockRotationNote>());
    all.push_back(std::make_unique<stock_rotation::StockRotationList>());
    return all;
}

struct Box {
    int left, right, top, foot;
    explicit Box(const Control& c)
        : left(std::min(c.left, c.left + c.width))
        , right(std::max(c.left, c.left + c.width))
        , top(std::min(c.top, c.top + c.height))
        , foot(std::max(c.top, c.top + c.height))
    {
    }
};

} // namespace

// A field's value may take more lines than its box: the box then grows, and
// what stands wholly below it moves down with it, a rule under it that
// starts inside its box comes to its new foot, and a rule or frame down
// past its top stretches. Nothing else of a layout may stand in the field's
// column (sharing more than 15 twips of its width) between its top and its
// foot, or the grown value would print over it.
TEST(ReportLayouts, WhatStandsInTheColumnOfAFieldThatCanGrowMovesOrStretchesWithIt)
{
    QStringList overprinted;
    int fields = 0;
    for (const auto& r : everyReport()) {
        const Layout& l = std::as_const(*r).layout();
        std::vector<std::pair<const char*, const Section*>> sections{
            {"page header", &l.pageHeader}, {"detail", &l.detail}, {"page footer", &l.pageFooter}};
        if (l.group) {
            sections.push_back({"group header", &l.group->header});
            sections.push_back({"group footer", &l.group->footer});
        }
        for (const auto& [band, section] : sections) {
            for (const Control& f : section->controls) {
                if (!f.visible || f.kind != ControlKind::Field || !(f.summary == Summary::None || f.summary == Summary::GroupSum))
                    continue;
                ++fields;
                const Box field(f);
                for (const Control& c : section->controls) {
                    if (&c == &f || !c.visible || c.kind == ControlKind::Subreport)
                        continue;
                    const Box other(c);
                    const bool thin = other.left == other.right;
                    const bool oneColumn = thin ? other.left >= field.left && other.left <= field.right
                                                : std::min(field.right, other.right) - std::max(field.left, other.left) > 15;
                    if (!oneColumn || other.foot <= field.top || other.top >= field.foot)
                        continue;
                    const bool line = c.kind == ControlKind::Line || c.kind == ControlKind::Rectangle;
                    if (c.kind == ControlKind::Line && c.height == 0 && other.top > field.top)
                        continue; // a rule under the field: comes to its foot
                    if (line && c.height > 0 && other.top <= field.top)
                        continue; // a rule or frame down past its top: stretches
                    overprinted << QStringLiteral("%1 %2: %3 (%4) over %5 \"%6\" at %7, %8")
                                       .arg(r->name(), QLatin1String(band), f.name, f.field, c.name, c.text)
                                       .arg(c.left)
                                       .arg(c.top);
                }
            }
        }
    }
    EXPECT_GT(fields, 200);
    EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join('\n').toStdString();
}

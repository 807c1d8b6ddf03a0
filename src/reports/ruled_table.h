#pragma once

#include "platform/reporting/report.h"

#include <QList>
#include <QPageSize>

namespace vesk::reports {

// Landscape paper with its margins and the report's print width (twips).
reporting::PageSetup landscape(QPageSize::PageSizeId paper, int left, int top, int right, int bottom, int printWidth);

// One column of a ruled table: its heading and the field below it.
struct RuledColumn {
    const char* heading;
    int headingLeft;
    int headingWidth;
    const char* field;
    int fieldLeft;
    int fieldWidth;
    const char* format;
};

// The heading row between two rules and one ruled detail line per row, as
// the picking-list summaries print them.
void ruledTable(reporting::Layout& l, const QList<RuledColumn>& columns, int headTop, int headBottom, const QList<int>& headRules,
                const QList<int>& lineRules, int right, int lineHeight);

// The picking list number prints a size smaller, whole.
void wholeKey(reporting::Section& detail, const QString& fieldName);

} // namespace vesk::reports

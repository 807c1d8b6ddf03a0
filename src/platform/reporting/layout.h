#pragma once

#include "platform/reporting/page.h"

#include <QList>
#include <QString>
#include <optional>

// A report's design: page setup, sections and their controls, in twips.
namespace vesk::reporting {

enum class Band { PageHeader, GroupHeader, Detail, GroupFooter, PageFooter };

enum class ControlKind { Label, Field, Line, Rectangle, Barcode, Subreport };

// What a field shows instead of its row value.
enum class Summary {
    None,
    GroupSum,     // the sum of the field over the current group
    PageInGroup,  // the page number within the current group
    PagesInGroup, // the number of pages of the current group
    PageNumber,   // the page number of the report
    PageCount,    // the number of pages of the report
};

enum class Symbology { Code39, Code128 };

// One control of a section. Positions are relative to the section.
struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text;  // a label's caption, or the text code puts into an unbound field
    QString field; // the report field a field or a barcode shows
    Summary summary = Summary::None;
    QString format; // output format of the value
    Font font;
    Align align = Align::Left;
    bool visible = true;
    Symbology symbology = Symbology::Code39;
    // A barcode prints its value under the bars; off where the value stands
    // beside it and the bars need the whole height.
    bool caption = true;

    // Chained setters for compact layouts.
    Control& named(const QString& n) { name = n; return *this; }
    Control& size(double points) { font.points = points; return *this; }
    Control& bold() { font.bold = true; return *this; }
    Control& family(const QString& f) { font.family = f; return *this; }
    Control& centred() { align = Align::Center; return *this; }
    Control& right() { align = Align::Right; return *this; }
    Control& hidden() { visible = false; return *this; }
    Control& formatted(const QString& f) { format = f; return *this; }
    Control& summing() { summary = Summary::GroupSum; return *this; }
    Control& barsOnly() { caption = false; return *this; }
};

// Builders: positions in twips (left, top, width, height).
Control label(const QString& caption, int left, int top, int width, int height);
Control field(const QString& fieldName, int left, int top, int width, int height);
// A field without a report field: code sets its text.
Control textBox(const QString& name, int left, int top, int width, int height);
Control summaryField(Summary summary, int left, int top, int width, int height);
Control line(int x1, int y1, int x2, int y2);
Control rectangle(int left, int top, int width, int height);
Control barcode(Symbology symbology, const QString& fieldName, int left, int top, int width, int height);
Control subreport(const QString& name, int left, int top, int width, int height);

struct Section {
    int height = 0;
    QList<Control> controls;
    bool visible = true;
    bool newPageAfter = false; // a page break follows the section

    Section& add(const Control& c) { controls.append(c); return *this; }
    // The control of that name; throws std::logic_error when there is none.
    Control& control(const QString& name);
    const Control* find(const QString& name) const;
};

// How a group header comes back on the further pages of its group.
enum class Repeat {
    None,
    OnDetailPages, // on every further page that holds rows of the group
    OnAllPages,    // on every further page, also one with only the group footer
};

struct Group {
    // The report field whose change starts a group (compared by
    // sameGroupKey: letter case and trailing blanks do not count); empty:
    // one group.
    QString key;
    Section header;
    Section footer; // footer.newPageAfter starts each group on a new page
    Repeat repeat = Repeat::None;
    bool keepTogether = false; // the whole group moves to a new page where it fits
};

struct Layout {
    QString title; // the preview window's title
    PageSetup page;
    Section pageHeader;
    std::optional<Group> group;
    Section detail;
    Section pageFooter;
};

} // namespace vesk::reporting

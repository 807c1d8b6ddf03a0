/*
 * Builds the controls of a report layout and finds them again by name. Each builder starts from
 * make, which sets the kind and the box, then fills only what its kind needs.
 */
#include "platform/reporting/layout.h"

#include <stdexcept>

namespace vesk::reporting {

namespace {

// Every other member keeps Control's defaults.
Control make(ControlKind kind, int left, int top, int width, int height)
{
    Control c;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

} // namespace

Control label(const QString& caption, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Label, left, top, width, height);
    c.text = caption;
    return c;
}

// The name is the field name, so Section::control finds the control by it.
Control field(const QString& fieldName, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Field, left, top, width, height);
    c.field = fieldName;
    c.name = fieldName;
    return c;
}

Control textBox(const QString& name, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Field, left, top, width, height);
    c.name = name;
    return c;
}

// No name is set, so control() and find() cannot reach a summary field.
Control summaryField(Summary summary, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Field, left, top, width, height);
    c.summary = summary;
    return c;
}

Control line(int x1, int y1, int x2, int y2)
{
    // The size is the end point minus the start and may be negative: line(100, 50, 20, 50) gives
    // width -80, height 0.
    return make(ControlKind::Line, x1, y1, x2 - x1, y2 - y1);
}

Control rectangle(int left, int top, int width, int height)
{
    return make(ControlKind::Rectangle, left, top, width, height);
}

Control barcode(Symbology symbology, const QString& fieldName, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Barcode, left, top, width, height);
    c.symbology = symbology;
    c.field = fieldName;
    c.font.points = 8;
    return c;
}

Control subreport(const QString& name, int left, int top, int width, int height)
{
    Control c = make(ControlKind::Subreport, left, top, width, height);
    c.name = name;
    return c;
}

Control& Section::control(const QString& name)
{
    // Returns the first control of that name in list order.
    for (Control& c : controls)
        if (c.name == name)
            return c;
    throw std::logic_error("no control " + name.toStdString() + " in the section");
}

const Control* Section::find(const QString& name) const
{
    // The same search as control(), but null instead of a throw.
    for (const Control& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace vesk::reporting

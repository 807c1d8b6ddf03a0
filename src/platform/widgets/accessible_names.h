#pragma once

class QString;
class QWidget;

namespace vesk::widgets {

// Gives every edit field, list, date field, check box, button and grid of a
// form that has no accessible name yet the caption a clerk sees beside it:
// the label whose buddy it is, its own text, or the caption label on its
// left (else above it; right above a grid) in the same container, without
// access keys and colon ("QTY:" names the field "QTY"). A button with a
// picture only is named by its tool tip and the caption of its row ("Find
// PickList No"), a date box's calendar button after the date box ("Ship
// Date calendar"). A control without a caption keeps no name here: its
// window names it by its purpose. Lists are read by their name, never by
// the entry they show.
void nameControls(QWidget* form);

// A caption as a name: no access-key ampersands, no line breaks, no trailing
// colon.
QString captionAsName(const QString& caption);

// Part of a compound control below `form` (the edit of a list or a date
// field, a button inside an edit field) or of a grid: the control itself is
// what a clerk names and tabs to.
bool insideCompound(const QWidget* w, const QWidget* form);

} // namespace vesk::widgets

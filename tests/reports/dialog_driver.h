#pragma once

// Driving reports and print dialogs in tests: the report output that records
// what reached the preview window and the printer, and a dialog's criteria
// entered as a user enters them.

#include "frame/frmMain.h"
#include "platform/reporting/output.h"
#include "platform/widgets/datepicker.h"
#include "reports/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>

namespace vesk::test {

class RecordingOutput : public reporting::ReportOutput {
public:
    void preview(const reporting::Document& d, QWidget*) override { previews << d; }
    void print(const reporting::Document& d) override { prints << d; }
    QList<reporting::Document> previews;
    QList<reporting::Document> prints;
};

// Types the boxes' texts in the dialog's order (a missing one empties its
// box) and ticks chkFlat with these dates when `from` is valid, unticks it
// otherwise.
inline void enterCriteria(reports::PrintDialog& dialog, const QStringList& boxes, const QDate& from = QDate(),
                          const QDate& to = QDate())
{
    const reports::PrintDialogDescriptor& d = dialog.descriptor();
    for (int i = 0; i < d.boxes.size(); ++i)
        dialog.findChild<QLineEdit*>(d.boxes[i].name)->setText(boxes.value(i));
    dialog.findChild<QCheckBox*>(QStringLiteral("chkFlat"))->setChecked(from.isValid());
    if (!from.isValid())
        return;
    auto picker = [&](int offset) {
        return dialog.findChild<widgets::DatePicker*>(QStringLiteral("%1(%2)").arg(d.pickerName).arg(d.firstPickerIndex + offset));
    };
    picker(0)->setDate(from);
    picker(1)->setDate(to);
}

// The window a menu command showed modally, closed again from inside its
// loop: its name ("" when none showed) and whether it was modal.
struct ModalWindow {
    QString name;
    bool modal = false;
};

inline ModalWindow runModalCommand(frmMain& main, const QString& item)
{
    ModalWindow shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = {w->objectName(), w->isModal()};
            w->close();
        }
    });
    main.runCommand(item);
    return shown;
}

} // namespace vesk::test

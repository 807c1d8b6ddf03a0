/*
 * Builds a fixed-size tool window with six buttons. Each button saves a database object to an XML
 * file or imports such a file, and every action runs through guarded, so a failure is reported
 * through the context instead of leaving the click. The save buttons and the customer import call
 * their transfer functions directly. The two table imports go through runImport instead: it shows
 * an application-modal progress dialog that cannot be cancelled, passes the import a callback that
 * drives it, and reports the row count afterwards.
 */
#include "stock_rotation/Form2.h"

#include "frame/app_state.h"
#include "frame/edition.h"
#include "frame/guard.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/twips.h"
#include "stock_rotation/transfer_tool.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>

namespace vesk::stock_rotation {

namespace {

// The progress of a long import. It cannot be closed halfway: the import
// runs to its end, or to a refusal that writes nothing.
class ImportProgress : public QProgressDialog {
public:
    ImportProgress(const QString& file, const QString& title, QWidget* parent)
        : QProgressDialog(QStringLiteral("Importing %1 ...").arg(file), QString(), 0, kSteps, parent)
    {
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        // A short import shows nothing.
        setMinimumDuration(500);
        setAutoClose(true);
        // With canceled no longer tied to cancel, a close request cannot reset the bar while the
        // import goes on.
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
        widgets::DisableCloseButton(this, true);
    }

    // Also lets the windows repaint while the import runs.
    void report(qint64 done, qint64 total) { setValue(total > 0 ? int(done * kSteps / total) : 0); }

protected:
    // Left empty so that Escape cannot close the dialog.
    void reject() override {}

private:
    static constexpr int kSteps = 1000;
};

// Zero, one and many rows each get their own wording. Many uses English grouping, so 12345 rows
// reads as 12,345.
QString importedText(int rows, const QString& file)
{
    if (rows == 0)
        return QStringLiteral("%1 holds no rows. Nothing was imported.").arg(file);
    if (rows == 1)
        return QStringLiteral("1 row of %1 was imported.").arg(file);
    return QStringLiteral("%1 rows of %2 were imported.").arg(QLocale(QLocale::English).toString(rows), file);
}

} // namespace

Form2::Form2(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(widgets::twipsSize(8160, 4755));
    // A QLabel child carries the caption so that it can wrap. The label lets mouse events through,
    // so clicks still reach the button. The accessible name gives screen readers the caption,
    // since the button's own text is empty.
    const auto button = [this](const char* name, const QString& caption, int left, int top, const std::function<void()>& action) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        widgets::placeTwips(b, left, top, 2175, 495);
        // A long caption wraps onto a second line of the button.
        auto* text = new QLabel(caption, b);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(b);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(text);
        b->setAccessibleName(caption);
        connect(b, &QPushButton::clicked, this, [this, action] { guarded(ctx_, action); });
        return b;
    };
    Command1 = button("Command1", QStringLiteral("vqa2_zq_customer_master"), 360, 240, [this] { transfer::saveCustomers(ctx_); });
    Command2 = button("Command2", QStringLiteral("import vqa2_zq_customer_master"), 2640, 240,
                      [this] { transfer::importCustomers(ctx_); });
    Command3 = button("Command3", QStringLiteral("tQA2_QA2_DETAILS"), 360, 840, [this] { transfer::saveQa2Details(ctx_); });
    Command4 = button("Command4", QStringLiteral("vmes_QALE"), 360, 1440, [this] { transfer::saveMesView(ctx_); });
    Command5 = button("Command5", QStringLiteral("import tQA2_QA2_DETAILS"), 2640, 840,
                      [this] { runImport(QStringLiteral("tQA2_QA2_DETAILS.xml"), transfer::importQa2Details); });
    Command6 = button("Command6", QStringLiteral("Import vmes_QALE"), 2640, 1440,
                      [this] { runImport(QStringLiteral("vmes_QALE.xml"), transfer::importMesView); });
}

// The progress dialog lives in an inner scope, so it is destroyed, and off screen, before the
// count message appears.
void Form2::runImport(const QString& file, int (*import)(AppContext&, const transfer::Progress&))
{
    int rows = 0;
    {
        ImportProgress progress(file, QString::fromLatin1(ctx_.edition.applicationTitle), this);
        // The callback holds the dialog by reference, so it is valid only during this call.
        rows = import(ctx_, [&progress](qint64 done, qint64 total) { progress.report(done, total); });
    }
    // Said only when the rows are in: a refusal has shown its own message.
    ctx_.messages.show(importedText(rows, file), widgets::Icon::Information);
}

} // namespace vesk::stock_rotation

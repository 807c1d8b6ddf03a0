#include "stock_rotation/Form2.h"

#include "frame/guard.h"
#include "platform/widgets/twips.h"
#include "stock_rotation/transfer_tool.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vesk::stock_rotation {

Form2::Form2(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , ctx_(ctx)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(widgets::twipsSize(8160, 4755));
    const auto button = [this](const char* name, const QString& caption, int left, int top, void (*action)(AppContext&)) {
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
        connect(b, &QPushButton::clicked, this, [this, action] { guarded(ctx_, [this, action] { action(ctx_); }); });
        return b;
    };
    Command1 = button("Command1", QStringLiteral("vqa2_zq_customer_master"), 360, 240, transfer::saveCustomers);
    Command2 = button("Command2", QStringLiteral("import vqa2_zq_customer_master"), 2640, 240, transfer::importCustomers);
    Command3 = button("Command3", QStringLiteral("tQA2_QA2_DETAILS"), 360, 840, transfer::saveQa2Details);
    Command4 = button("Command4", QStringLiteral("vmes_QALE"), 360, 1440, transfer::saveMesView);
    Command5 = button("Command5", QStringLiteral("import tQA2_QA2_DETAILS"), 2640, 840, [](AppContext& c) { transfer::importQa2Details(c); });
    Command6 = button("Command6", QStringLiteral("Import vmes_QALE"), 2640, 1440, [](AppContext& c) { transfer::importMesView(c); });
}

} // namespace vesk::stock_rotation

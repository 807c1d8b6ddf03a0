#include "editions/program.h"

#include "frame/edition.h"
#include "frame/schema.h"
#include "master_data/schema.h"
#include "master_data/windows.h"
#include "packing_advice/schema.h"
#include "packing_advice/windows.h"
#include "packing_advice_pl/schema.h"
#include "picking_list/schema.h"
#include "plant/plant.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/messages.h"
#include "reports/windows.h"
#include "verification/schema.h"
#include "verification/windows.h"

#include <QApplication>

namespace vesk {

void registerAllSchemas(db::SchemaRegistry& registry)
{
    frame::registerSchema(registry);
    master_data::registerSchema(registry);
    packing_advice::registerSchema(registry);
    verification::registerSchema(registry);
    picking_list::registerSchema(registry);
    packing_advice_pl::registerSchema(registry);
}

AppSetup editionSetup(const Edition&)
{
    AppSetup setup;
    setup.registerSchema = registerAllSchemas;
    setup.prepareEmbeddedPlant = [](db::Database& db) { plant::installConnectHooks(db); };
    setup.registerWindows = [](WindowRegistry& registry) {
        master_data::registerWindows(registry);
        packing_advice::registerWindows(registry);
        verification::registerWindows(registry);
        reports::registerWindows(registry);
    };
    return setup;
}

int runProgram(const Edition& edition, int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(edition.name));
    QApplication::setQuitOnLastWindowClosed(false);
    widgets::useDesignedAppearance();
    widgets::QtMessages messages(QString::fromLatin1(edition.applicationTitle));
    std::unique_ptr<Program> program;
    try {
        program = Program::Main(edition, programFolder(), messages, editionSetup(edition));
    } catch (const VeskError& e) {
        messages.show(e.text(), widgets::Icon::Critical);
        return 1;
    } catch (const std::exception& e) {
        messages.show(QString::fromLocal8Bit(e.what()), widgets::Icon::Critical);
        return 1;
    }
    return app.exec();
}

} // namespace vesk

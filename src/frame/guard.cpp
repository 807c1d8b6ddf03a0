/*
 * Runs an action and turns any VeskError or std::exception it throws into a rollback through
 * db.rollbackAll, a note for ValidatedField and a critical message, returning whether the action
 * finished. Exceptions of any other type pass through. The second function keeps a ShowFilledFirst
 * alive for the whole guarded call.
 */
#include "frame/guard.h"

#include "frame/app_state.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/validated_field.h"

namespace vesk {

bool guarded(AppContext& ctx, const std::function<void()>& action)
{
    QString text;
    try {
        action();
        return true;
    } catch (const VeskError& e) {
        text = e.text();
    } catch (const std::exception& e) {
        // Any other std::exception gives its what() text, read in the local 8-bit encoding.
        text = QString::fromLocal8Bit(e.what());
    }
    ctx.db.rollbackAll();
    // A field whose check this was is not checked by it.
    widgets::ValidatedField::noteFailure();
    ctx.messages.show(text, widgets::Icon::Critical);
    return false;
}

bool guardedShowingFilledFirst(AppContext& ctx, const std::function<void()>& showFilled,
                               const std::function<void()>& action)
{
    const widgets::ShowFilledFirst filledFirst(showFilled);
    return guarded(ctx, action);
}

} // namespace vesk

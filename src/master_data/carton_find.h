#pragma once

#include <QString>

class QWidget;

namespace vesk {

struct AppContext;

// The carton search: the code of the carton that the user picks in the find
// dialog among the cartons of a pack method and a customer (an empty one is
// no condition), or `current` when nothing was picked. Throws on a database
// failure; the caller runs it inside its guard.
QString FindCartonCode(AppContext& ctx, QWidget* parent, const QString& packMethod, const QString& custCode,
                       const QString& current);

} // namespace vesk

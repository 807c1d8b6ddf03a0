#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vesk {

struct AppContext;

// The windows that the main window can open, by name. A subsystem adds its
// windows here; a menu item whose window is not registered stays disabled.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(AppContext& ctx)>;

    void add(const QString& window, Factory factory) { factories_.insert(window, std::move(factory)); }
    bool has(const QString& window) const { return factories_.contains(window); }
    // Every registered window, by name in alphabetical order.
    QStringList names() const;
    QWidget* create(const QString& window, AppContext& ctx) const;

private:
    QHash<QString, Factory> factories_;
};

} // namespace vesk

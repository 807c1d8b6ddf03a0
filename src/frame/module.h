#pragma once

#include "frame/menus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vesk::db {
class Database;
class SchemaRegistry;
} // namespace vesk::db

namespace vesk {

class WindowRegistry;

// What one subsystem brings to the program: its tables, its windows, the
// menu items that open them and its part of the demo data. The composition
// root asks each subsystem for its module, handing it the edition and the
// strategies it chose.
struct Module {
    QString name;
    std::function<void(db::SchemaRegistry&)> tables;
    std::function<void(WindowRegistry&)> windows;
    QList<MenuItem> menuItems;
    std::function<void(db::Database&)> demoData;
};

// The menu bar: the modules' items in the order of the menu table (item
// names). An item the table does not name is left out; a name no module
// provides is skipped. An empty table takes every item in module order.
QList<MenuItem> buildMenuBar(const QStringList& menuTable, const QList<Module>& modules);

} // namespace vesk

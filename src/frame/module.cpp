/*
 * Joins every module's items in module order; an empty table returns them all, otherwise the table
 * picks items by name.
 */
#include "frame/module.h"

namespace vesk {

QList<MenuItem> buildMenuBar(const QStringList& menuTable, const QList<Module>& modules)
{
    QList<MenuItem> all;
    for (const Module& m : modules)
        all << m.menuItems;
    if (menuTable.isEmpty())
        return all;
    QList<MenuItem> bar;
    // For each table name only the first item with that name is taken; a name listed twice adds
    // that item twice.
    for (const QString& name : menuTable) {
        for (const MenuItem& item : all) {
            if (item.name == name) {
                bar << item;
                break;
            }
        }
    }
    return bar;
}

} // namespace vesk

#include "platform/widgets/appearance.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace vesk::widgets {

QFont windowFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8.25);
    return f;
}

QFont valueFont()
{
    QFont f = windowFont();
    f.setBold(true);
    return f;
}

namespace {

// Qt's own window classes (dialogs, main windows, message boxes) name their
// role; a form of ours made from a plain widget does not.
QAccessibleInterface* plainWindowAccessible(const QString& className, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow() || className != QLatin1String(w->metaObject()->className()))
        return nullptr;
    const QMetaObject* qtClass = w->metaObject();
    while (qtClass && QLatin1String(qtClass->className()).startsWith(QLatin1String("vesk::")))
        qtClass = qtClass->superClass();
    if (!qtClass || qstrcmp(qtClass->className(), "QWidget") != 0)
        return nullptr;
    return new QAccessibleWidget(w, w->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void useDesignedAppearance()
{
    QApplication::setFont(windowFont());
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(plainWindowAccessible);
        installed = true;
    }
}

} // namespace vesk::widgets

#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QString>

// What the kit's compiled items share for reading the kit's QML singletons and following their tables.
namespace KitLookSupport {

// The kit's singleton `name` as the item's own file sees it.
inline QObject *singleton(QQmlContext *context, const QString &name)
{
    QQmlExpression expression(context, nullptr, name);
    return expression.evaluate().value<QObject *>();
}

// Calls `slot` of `receiver` whenever the property `name` of `sender` changes.
inline void follow(QObject *sender, const char *name, QObject *receiver, const char *slot)
{
    if (!sender)
        return;
    const QMetaObject *meta = sender->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    const QMetaMethod method = receiver->metaObject()->method(receiver->metaObject()->indexOfMethod(slot));
    if (property.hasNotifySignal() && method.isValid())
        QObject::connect(sender, property.notifySignal(), receiver, method);
}

} // namespace KitLookSupport

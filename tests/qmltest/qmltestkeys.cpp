#include "qmltestkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool sendKey(QQuickItem *item, QEvent::Type type, int key, int modifiers, bool autoRepeat)
{
    if (!item || !item->window())
        return false;
    QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QCoreApplication::sendEvent(item->window(), &event);
    return true;
}

} // namespace

bool QmlTestKeys::press(QQuickItem *item, int key, int modifiers, bool autoRepeat) const
{
    return sendKey(item, QEvent::KeyPress, key, modifiers, autoRepeat);
}

bool QmlTestKeys::release(QQuickItem *item, int key, int modifiers, bool autoRepeat) const
{
    return sendKey(item, QEvent::KeyRelease, key, modifiers, autoRepeat);
}

#pragma once

#include <QObject>

class QQuickItem;

// Key events the QML test API cannot make: presses and releases marked as auto-repeated, as a
// keyboard sends them while a key is held. They go to the item's window, so they reach the item
// with the active focus the way real keys do.
class QmlTestKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE bool press(QQuickItem *item, int key, int modifiers = 0, bool autoRepeat = false) const;
    Q_INVOKABLE bool release(QQuickItem *item, int key, int modifiers = 0, bool autoRepeat = false) const;
};

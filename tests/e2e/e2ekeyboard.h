#pragma once

#include <QObject>
#include <QString>

class QQuickItem;

// Typing for the road test: key presses with their text go to the item's window through the
// window system's event queue, as a keyboard's do, and reach whatever has the active focus there.
class E2eKeyboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE bool typeText(QQuickItem *item, const QString &text) const;
};

/*
 * Types a string into an item's window one UTF-16 unit at a time, for QML that reaches it through
 * a singleton registered while the application object is constructed.
 */
#include "e2ekeyboard.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

bool E2eKeyboard::typeText(QQuickItem *item, const QString &text) const
{
    if (!item || !item->window())
        return false;
    for (const QChar c : text) {
        // asciiToKey covers ASCII only, so a letter such as ж (1078) goes as Key_unknown and is
        // carried by the event's text alone.
        const Qt::Key key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, item->window(), key, QString(c), Qt::NoModifier);
    }
    return true;
}

static void registerE2eKeyboard()
{
    qmlRegisterSingletonType<E2eKeyboard>("vl4E2E", 1, 0, "Keyboard",
                                          [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                              return new E2eKeyboard(engine);
                                          });
}
Q_COREAPP_STARTUP_FUNCTION(registerE2eKeyboard)

/*
 * Compiles a QML screen once, then creates, draws, scrolls and destroys it in each round, keeping
 * the shortest times.
 */
#include "benchview.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

bool measureView(QQmlEngine &engine, QQuickWindow &window, const char *source, const QUrl &url,
                 const QVariantMap &properties, int rounds, const ToEnd &toEnd, ViewTimes &times)
{
    QQmlComponent component(&engine);
    component.setData(source, url);
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        item->setParentItem(window.contentItem());
        // Grabbing the window renders it before returning, so the time includes the drawing.
        window.grabWindow();
        times.firstFrame = std::min(times.firstFrame, timer.nsecsElapsed() / 1e6);

        // Finding the list and checking the screen happen between the two timed spans, so neither
        // pays for them.
        const std::function<void()> move = toEnd(item);
        if (!move)
            return false;
        timer.restart();
        move();
        window.grabWindow();
        // The minimum also takes in what times already held, so a fresh ViewTimes is needed for
        // each series.
        times.toEnd = std::min(times.toEnd, timer.nsecsElapsed() / 1e6);
        // Takes the screen out of the window before root destroys it at the end of the round.
        item->setParentItem(nullptr);
    }
    return true;
}

#pragma once

#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The best times of one QML screen over several rounds, in milliseconds.
struct ViewTimes
{
    double firstFrame = 1e300;
    double toEnd = 1e300;
};

// Given the created screen, after its first frame: checks what it shows and answers the move to its last row
// that is to be timed, or an empty function when the screen is not as it should be.
using ToEnd = std::function<std::function<void()>(QQuickItem *screen)>;

// Measures the QML source `rounds` times in the window: creating it with the initial properties and drawing its
// first frame, then the move that toEnd answers and drawing again; keeps the best of each. False on an error,
// which is printed.
bool measureView(QQmlEngine &engine, QQuickWindow &window, const char *source, const QUrl &url,
                 const QVariantMap &properties, int rounds, const ToEnd &toEnd, ViewTimes &times);

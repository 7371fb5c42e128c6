#pragma once

#include <QQmlComponent>
#include <QUrl>

class QQmlEngine;

// The window and the sign-in page it shows first, handed to the engine's loader thread before the
// application core is built on the GUI thread: while the core opens the point database, the
// loader reads their compiled files and the modules they import, and loading the window afterwards
// finds them loaded. Nothing is created here; the core must exist before the window is.
class FirstScreen
{
public:
    explicit FirstScreen(QQmlEngine *engine);

    static QUrl windowUrl();

private:
    QQmlComponent m_window;
    QQmlComponent m_signIn;
};

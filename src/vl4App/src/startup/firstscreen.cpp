#include "startup/firstscreen.h"

FirstScreen::FirstScreen(QQmlEngine *engine) : m_window(engine), m_signIn(engine)
{
    m_window.loadUrl(windowUrl(), QQmlComponent::Asynchronous);
    // The window builds the page from its module by name once it is complete; the loader keeps
    // the page's file by this address, which is where the module declares it.
    m_signIn.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/vl4App/VRUI/Pages/AuthPage.qml")), QQmlComponent::Asynchronous);
}

QUrl FirstScreen::windowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/vl4App/MMain.qml"));
}

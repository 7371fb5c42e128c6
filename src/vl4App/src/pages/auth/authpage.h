#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class LocalSyncDBService;

// The sign-in screen's controller. Pairing and PIN entry come with the sign-in screen.
class AuthPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    AuthPage(AppEnv *env, PageServices services, LocalSyncDBService *localSync, QObject *parent = nullptr)
        : QObject(parent), m_env(env), m_services(services), m_localSync(localSync)
    {
    }

private:
    AppEnv *m_env;
    PageServices m_services;
    LocalSyncDBService *m_localSync;
};

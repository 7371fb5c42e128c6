#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The guest screen's controller. Search and bonus programmes come with the guest screen.
class ClientPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    ClientPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : QObject(parent), m_env(env), m_services(services)
    {
    }

private:
    AppEnv *m_env;
    PageServices m_services;
};

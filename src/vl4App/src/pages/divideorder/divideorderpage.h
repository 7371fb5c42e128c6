#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The order division screen's controller. Choosing the items comes with the division screen.
class DivideOrderPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    DivideOrderPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : QObject(parent), m_env(env), m_services(services)
    {
    }

private:
    AppEnv *m_env;
    PageServices m_services;
};

#pragma once

#include "base/ipage.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The guest screen's controller. Search and bonus programmes come with the guest screen.
class ClientPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    ClientPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : IPage(env, services, parent), m_services(services)
    {
    }

public slots:
    void enabled() override {}
    void disabled() override {}

private:
    PageServices m_services;
};

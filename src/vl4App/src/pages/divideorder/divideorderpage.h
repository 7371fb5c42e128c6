#pragma once

#include "base/ipage.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The order division screen's controller. Choosing the items comes with the division screen.
class DivideOrderPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    DivideOrderPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : IPage(env, services, parent), m_services(services)
    {
    }

public slots:
    void enabled() override {}
    void disabled() override {}

private:
    PageServices m_services;
};

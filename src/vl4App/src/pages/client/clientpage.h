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
    Q_PROPERTY(bool pageEnabled MEMBER pageEnabled NOTIFY pageEnabledChanged FINAL)
public:
    ClientPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : IPage(env, services, parent), m_services(services)
    {
    }

    // Written directly by the actions on the GUI thread, which emit pageEnabledChanged() after
    // every write.
    bool pageEnabled = true;

signals:
    void pageEnabledChanged();
    // A client was attached to the order.
    void clientSelected();

public slots:
    void enabled() override {}
    void disabled() override {}

private:
    PageServices m_services;
};

#pragma once

#include "base/pagelock.h"
#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The base of the page controllers. QML calls enabled() when the page's screen is shown and
// disabled() when it goes away; a page switches its view models active and inactive from there.
// The page's lock keeps the waiter's touches off the screen while work runs on its behalf; a page
// lets every hold go when its screen goes away.
class IPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PageLock *pageLock READ pageLock CONSTANT FINAL)
public:
    IPage(AppEnv *env, const PageServices &services, QObject *parent = nullptr)
        : QObject(parent), env(env), logicService(services.logicService),
          businessAccessService(services.businessAccessService), m_pageLock(services.core)
    {
    }

    PageLock *pageLock() { return &m_pageLock; }
    const PageLock *pageLock() const { return &m_pageLock; }

public slots:
    virtual void enabled() = 0;
    virtual void disabled() = 0;

protected:
    AppEnv *env;
    LogicService *logicService;
    BusinessAccessService *businessAccessService;

private:
    PageLock m_pageLock;
};

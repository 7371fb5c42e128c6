#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The base of the page controllers. QML calls enabled() when the page's screen is shown and
// disabled() when it goes away; a page switches its view models active and inactive from there.
class IPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    IPage(AppEnv *env, const PageServices &services, QObject *parent = nullptr)
        : QObject(parent), env(env), logicService(services.logicService),
          businessAccessService(services.businessAccessService)
    {
    }

public slots:
    virtual void enabled() = 0;
    virtual void disabled() = 0;

protected:
    AppEnv *env;
    LogicService *logicService;
    BusinessAccessService *businessAccessService;
};

#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The settings screen's controller. The stored interface preferences come with the settings screen.
class SettingsPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    SettingsPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : QObject(parent), m_env(env), m_services(services)
    {
    }

private:
    AppEnv *m_env;
    PageServices m_services;
};

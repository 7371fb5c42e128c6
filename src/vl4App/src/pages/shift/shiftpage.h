#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;

// The personal shift screen's controller. Its reports come with the shift screen.
class ShiftPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    ShiftPage(AppEnv *env, PageServices services, QObject *parent = nullptr)
        : QObject(parent), m_env(env), m_services(services)
    {
    }

private:
    AppEnv *m_env;
    PageServices m_services;
};

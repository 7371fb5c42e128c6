#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class QmlAppEnv;

// The order list screen's controller. Its filters and selection come with the order list screen.
class OrderPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    OrderPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, QObject *parent = nullptr)
        : QObject(parent), m_qmlEnv(qmlEnv), m_env(env), m_services(services)
    {
    }

private:
    QmlAppEnv *m_qmlEnv;
    AppEnv *m_env;
    PageServices m_services;
};

#pragma once

#include "pages/pageservices.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class QmlAppEnv;
class ReceiptItemViewModel;

// The order editor's controller. Its view modes and view models come with the menu screen.
class MenuPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    MenuPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, ReceiptItemViewModel *receiptItems, QObject *parent = nullptr)
        : QObject(parent), m_qmlEnv(qmlEnv), m_env(env), m_services(services), m_receiptItems(receiptItems)
    {
    }

private:
    QmlAppEnv *m_qmlEnv;
    AppEnv *m_env;
    PageServices m_services;
    ReceiptItemViewModel *m_receiptItems;
};

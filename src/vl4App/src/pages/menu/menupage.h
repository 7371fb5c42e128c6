#pragma once

#include "base/ipage.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class QmlAppEnv;
class ReceiptItemViewModel;

// The order editor's controller. Its view modes and view models come with the menu screen.
class MenuPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    MenuPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, ReceiptItemViewModel *receiptItems, QObject *parent = nullptr)
        : IPage(env, services, parent), m_qmlEnv(qmlEnv), m_services(services), m_receiptItems(receiptItems)
    {
    }

public slots:
    void enabled() override {}
    void disabled() override {}

private:
    QmlAppEnv *m_qmlEnv;
    PageServices m_services;
    ReceiptItemViewModel *m_receiptItems;
};

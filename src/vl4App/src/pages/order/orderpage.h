#pragma once

#include "base/ipage.h"
#include "pages/order/models/tableviewmodel.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class QmlAppEnv;

// The order list screen's controller. Its filters and selection come with the order list screen;
// the hall tables are shown to the table choosers.
class OrderPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TableViewModel *tableViewModel READ tableViewModel CONSTANT FINAL)
public:
    OrderPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, QObject *parent = nullptr)
        : IPage(env, services, parent), m_qmlEnv(qmlEnv), m_services(services), m_tableViewModel(env)
    {
    }

    TableViewModel *tableViewModel() { return &m_tableViewModel; }

public slots:
    void enabled() override { m_tableViewModel.setActive(true); }
    void disabled() override { m_tableViewModel.setActive(false); }

private:
    QmlAppEnv *m_qmlEnv;
    PageServices m_services;
    TableViewModel m_tableViewModel;
};

#pragma once


#include <QObject>
#include <QQmlEngine>

// Lets compiled code switch the order editor's item widget on and off.
class OrderItemWidgetBinding : public QObject
{
    Q_OBJECT
public:
    explicit OrderItemWidgetBinding(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void enabledWidget();
    void disabledWidget();
};

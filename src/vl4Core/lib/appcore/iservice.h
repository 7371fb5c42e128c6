#pragma once

#include <QObject>

// The base of every service that the application core owns: the core starts and stops
// each one through these two slots.
class IService : public QObject
{
    Q_OBJECT
public:
    explicit IService(QObject *parent = nullptr) : QObject(parent) {}

public slots:
    virtual void run() = 0;
    virtual void stop() = 0;
};

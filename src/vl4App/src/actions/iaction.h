#pragma once

#include <QFuture>
#include <QObject>

// One UI action, made for one request by its event name. Its future finishes normally, fails
// with an exception (an AppException carries the user texts) or is cancelled.
class IAction : public QObject
{
    Q_OBJECT
public:
    explicit IAction(QObject *parent = nullptr) : QObject(parent) {}

    virtual QFuture<void> run() = 0;
};

#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QObject>

// The client of the back end's web API. Requests are not sent yet: every answer is an empty
// object.
class VLAPI : public QObject
{
    Q_OBJECT
public:
    explicit VLAPI(QObject *parent = nullptr) : QObject(parent) {}

public slots:
    QFuture<QJsonObject> requestSyncOff();
};

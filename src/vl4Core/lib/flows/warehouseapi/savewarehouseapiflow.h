#pragma once

#include "flows/iflow.h"

#include <QJsonObject>
#include <QString>

// Checks a new or changed warehouse document and queues its creation or change for the back end.
class SaveWarehouseApiFlow : public IFlow
{
public:
    SaveWarehouseApiFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> save();
    void checkDates() const;
    void checkMoving() const;
    // Every object line of every list in the document gets its author and the time stamp.
    void stampLines(int userId, const QString &stamp);

    QJsonObject document;
    QString tableName;
};

#pragma once

#include "models/entity/syncentity.h"

#include <QString>

// One entry of the log of marking-code checks; `req_id` is its identity.
class ChzLog : public SyncEntity
{
public:
    ChzLog() = default;
    ChzLog(const QString &reqId, const QString &reqTimestamp, const QString &code,
           const QString &inst, const QString &version);
    ChzLog(const QString &reqId, qint64 reqTimestamp, const QString &code,
           const QString &inst, const QString &version);

    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;
    QStringList columns() const override;
    QString sqlValues() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    QString req_id;
    // Whole seconds since the epoch, as decimal text.
    QString req_timestamp;
    QString code;
    QString inst;
    QString version;
    bool is_sync = false;
};

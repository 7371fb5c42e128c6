#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

class QSqlQuery;

// One entry of the change journal: a row of table "sync" (a change of one record, on its way to the
// hub and the cloud) or of table "http_sync" (a REST document queued for the back end). The fields are
// named as the columns.
class Sync : public BaseEntity
{
public:
    Sync() = default;
    ~Sync() override = default;

    // "sync" also for a row read from http_sync.
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    // A row read back from the database; a record built in memory has id 0.
    bool isValid() const override;

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &json);

    // The body as the stored text: compact UTF-8 JSON.
    QString bodyText() const;
    // Parses a stored body; anything but a JSON object gives an empty object.
    static QJsonObject parseBody(const QString &text);

    qint64 id = 0;
    QString uuid;
    QString entity_uuid;
    QString name;
    QJsonObject body;
    bool is_sync = false;
    qint32 updated_by = 0;
    QDateTime updated_at;
    QString origin;
    qint64 master_seq = 0;
    QString upload_error;
};

Q_DECLARE_METATYPE(Sync)

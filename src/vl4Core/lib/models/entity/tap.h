#pragma once

#include "models/entity/syncentity.h"

#include <QDateTime>
#include <QString>

// A beer tap of the point. Its identity is `id`, held as text; the inherited uuid stays empty.
class Tap : public SyncEntity
{
public:
    QString tableName() const override;
    // Times are read as ISO-8601 text only.
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;
    QStringList columns() const override;
    QString sqlValues() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    QString id;
    QString name;
    int created_by = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};

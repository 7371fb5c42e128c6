#pragma once

#include "models/entity/baseentity.h"

#include <QJsonObject>
#include <QStringList>

// A synchronised record with a uuid whose columns, value group and JSON are written by hand
// (with the helpers of shared/sql/sqlvalues.h).
class SyncEntity : public BaseEntity
{
    Q_GADGET
public:
    ~SyncEntity() override;

    virtual QStringList columns() const = 0;
    // One parenthesised value group for a multi-row INSERT, matching columns() one to one.
    virtual QString sqlValues() const = 0;
    virtual QJsonObject toJson() const = 0;
    virtual void fromJson(const QJsonObject &object) = 0;

    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }

protected:
    QString m_uuid;
};

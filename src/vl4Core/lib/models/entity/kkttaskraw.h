#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One command sent to a fiscal register for a fiscal task, with its answer.
class KktTaskRaw : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, kkt_task_uuid, setKktTaskUuid)
    ENTITY_PROPERTY(QString, kkt_uuid, setKktUuid)
    ENTITY_PROPERTY(QString, kkt_name, setKktName)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QString, body, setBody)
    ENTITY_PROPERTY(QString, answer, setAnswer)
    ENTITY_PROPERTY(int, error_code, setErrorCode)
    ENTITY_PROPERTY(QString, error_message, setErrorMessage)
    ENTITY_PROPERTY_UNSTORED(bool, is_completed, setIsCompleted)
    ENTITY_PROPERTY(QDateTime, completed_at, setCompletedAt)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)

public:
    QString tableName() const override;

    // Whether the command may be sent to the register again: never once completed, and never
    // for an operation that moves money or registers a sale.
    bool canRepeat() const;

    // Register operations that must not be repeated, in a fixed order.
    static const QStringList &nonRepeatableTaskNames();
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A fiscal task queued for one terminal and followed to its end.
class KktTask : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QString, body, setBody)
    ENTITY_PROPERTY(QString, legal_entity_uuid, setLegalEntityUuid)
    ENTITY_PROPERTY(QString, kkt_uuid, setKktUuid)
    ENTITY_PROPERTY(QString, kkt_name, setKktName)
    ENTITY_PROPERTY(int, terminal_user_id, setTerminalUserId)
    ENTITY_PROPERTY(int, created_terminal_user_id, setCreatedTerminalUserId)
    ENTITY_PROPERTY(QString, receipt_uuid, setReceiptUuid)
    ENTITY_PROPERTY(QString, status, setStatus)
    ENTITY_PROPERTY_UNSTORED(int, attempts, setAttempts)
    ENTITY_PROPERTY(QString, answer, setAnswer)
    ENTITY_PROPERTY(QString, result, setResult)
    ENTITY_PROPERTY(int, error_code, setErrorCode)
    ENTITY_PROPERTY(QString, error_message, setErrorMessage)
    ENTITY_PROPERTY_UNSTORED(bool, is_completed, setIsCompleted)
    ENTITY_PROPERTY(QDateTime, completed_at, setCompletedAt)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)

public:
    QString tableName() const override;
};

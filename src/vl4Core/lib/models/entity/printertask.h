#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A print job for one printer, queued for one terminal.
class PrinterTask : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QString, body, setBody)
    ENTITY_PROPERTY(QString, printer_uuid, setPrinterUuid)
    ENTITY_PROPERTY(QString, printer_name, setPrinterName)
    ENTITY_PROPERTY(int, terminal_user_id, setTerminalUserId)
    ENTITY_PROPERTY(int, created_terminal_user_id, setCreatedTerminalUserId)
    ENTITY_PROPERTY(QString, status, setStatus)
    ENTITY_PROPERTY_UNSTORED(int, attempts, setAttempts)
    ENTITY_PROPERTY(QString, error_message, setErrorMessage)
    ENTITY_PROPERTY_UNSTORED(bool, is_completed, setIsCompleted)
    ENTITY_PROPERTY(QDateTime, completed_at, setCompletedAt)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)

public:
    QString tableName() const override;
};

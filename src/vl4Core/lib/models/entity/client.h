#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A guest known to the point.
class Client : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, firstname, setFirstname)
    ENTITY_PROPERTY(QString, lastname, setLastname)
    ENTITY_PROPERTY(QString, patronymic, setPatronymic)
    ENTITY_PROPERTY(QString, phone_number, setPhoneNumber)
    ENTITY_PROPERTY(QString, date_birth, setDateBirth)
    ENTITY_PROPERTY_UNSTORED(bool, is_male, setIsMale)
    ENTITY_PROPERTY_UNSTORED(int, bonus_balance, setBonusBalance)
    ENTITY_PROPERTY(QString, card_number, setCardNumber)
    ENTITY_PROPERTY(QString, comment, setComment)
    ENTITY_PROPERTY(QString, email, setEmail)
    ENTITY_PROPERTY_UNSTORED(bool, is_active, setIsActive)
    ENTITY_PROPERTY(int, discount_id, setDiscountId)
    ENTITY_PROPERTY_UNSTORED(int, total_spent, setTotalSpent)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    Client();
    QString tableName() const override;
};

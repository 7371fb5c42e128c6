#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A menu item offered for sale.
// Price in kopecks. The three caps at the end are plain percentages (100.0 is 100 %),
// unlike the hundredths used for discount percentages elsewhere.
class Menu : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(int, category_id, setCategoryId)
    ENTITY_PROPERTY(QString, legal_entity_uuid, setLegalEntityUuid)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QString, vat, setVat)
    ENTITY_PROPERTY(QString, taxation, setTaxation)
    ENTITY_PROPERTY_UNSTORED(int, price, setPrice)
    ENTITY_PROPERTY_UNSTORED(bool, is_bulk, setIsBulk)
    ENTITY_PROPERTY_UNSTORED(bool, is_active, setIsActive)
    ENTITY_PROPERTY_UNSTORED(bool, is_free_price, setIsFreePrice)
    ENTITY_PROPERTY_UNSTORED(int, sort_position, setSortPosition)
    ENTITY_PROPERTY(int, nomenclature_id, setNomenclatureId)
    ENTITY_PROPERTY(int, department_id, setDepartmentId)
    ENTITY_PROPERTY(QString, image, setImage)
    ENTITY_PROPERTY(QString, icon, setIcon)
    ENTITY_PROPERTY(QString, icon_color, setIconColor)
    ENTITY_PROPERTY(QString, description, setDescription)
    ENTITY_PROPERTY(QString, compound, setCompound)
    ENTITY_PROPERTY(QString, allergens, setAllergens)
    ENTITY_PROPERTY(double, carbohydrate, setCarbohydrate)
    ENTITY_PROPERTY(double, fat, setFat)
    ENTITY_PROPERTY(double, protein, setProtein)
    ENTITY_PROPERTY(double, kilocalories, setKilocalories)
    ENTITY_PROPERTY(QString, measurement, setMeasurement)
    ENTITY_PROPERTY(int, measurement_code, setMeasurementCode)
    ENTITY_PROPERTY(int, kkt_payment_object_id, setKktPaymentObjectId)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)
    ENTITY_PROPERTY_UNSTORED(bool, is_favorite, setIsFavorite)
    ENTITY_PROPERTY(int, favorite_by, setFavoriteBy)
    ENTITY_PROPERTY(QDateTime, favorite_at, setFavoriteAt)
    ENTITY_PROPERTY_UNSTORED(bool, is_stopped, setIsStopped)
    ENTITY_PROPERTY(int, stopped_by, setStoppedBy)
    ENTITY_PROPERTY(QDateTime, stopped_at, setStoppedAt)
    ENTITY_PROPERTY(QString, stopped_comment, setStoppedComment)
    ENTITY_PROPERTY(QString, background_color, setBackgroundColor)
    ENTITY_PROPERTY_UNSTORED(double, max_discount_percent, setMaxDiscountPercent)
    ENTITY_PROPERTY_UNSTORED(double, max_expense_bonus_percent, setMaxExpenseBonusPercent)
    ENTITY_PROPERTY_UNSTORED(double, max_replenishment_bonus_percent, setMaxReplenishmentBonusPercent)
    ENTITY_PROPERTY_UNSTORED(bool, is_age_restricted, setIsAgeRestricted)

public:
    Menu();
    QString tableName() const override;
};

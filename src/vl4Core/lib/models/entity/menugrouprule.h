#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// A rule that puts a menu item (or one recipe of it) into the set a menu group or discount covers.
class MenuGroupRule : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, owner_uuid, setOwnerUuid)
    ENTITY_PROPERTY(QString, owner_type, setOwnerType)
    ENTITY_PROPERTY(int, is_include, setIsInclude)
    ENTITY_PROPERTY(QString, menu_category_uuid, setMenuCategoryUuid)
    ENTITY_PROPERTY(QString, menu_uuid, setMenuUuid)
    ENTITY_PROPERTY(QString, recipe_uuid, setRecipeUuid)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QString, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // The same rule in the same revision.
    bool operator==(const MenuGroupRule &other) const;
};

#pragma once

#include "models/entity/menucategories.h"
#include "models/recordlistmodel.h"

// The menu categories that the menu page offers: those not deleted that hold a menu row or a
// child category not deleted, by sort position (unset last), then id. The page's filter proxy
// reads the parent role by number.
class MenuCategoriesModel : public RecordListModel<MenuCategories>
{
    Q_OBJECT
public:
    enum Roles {
        MenuIdRole = Qt::UserRole + 1,
        MenuUuidRole,
        ParentIdRole,
        NameRole,
        ImageRole,
        IconRole,
        IconColorRole,
        BackgroundColorRole,
        SortPositionRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
    };

    explicit MenuCategoriesModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first category with this id, or the empty category (id 0).
    MenuCategories categoryById(int id) const;
    MenuCategories categoryAt(int row) const;
    // The parent of the first category with this id; 0 when there is none.
    int parentIdById(int id) const;
    // The categories directly below the parent, in row order.
    QList<MenuCategories> categoriesByParentId(int parentId) const;
    // The ids of the categories below this one, in row order, found in one pass down the rows: a
    // category listed before its parent is not found, nor anything below it.
    QList<int> descendantIds(int id) const;

protected:
    QVariant roleValue(const MenuCategories& category, int role) const override;
    QString purgeStatement(int day) const override;
};

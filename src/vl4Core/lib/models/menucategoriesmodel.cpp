#include "models/menucategoriesmodel.h"

MenuCategoriesModel::MenuCategoriesModel(QObject* parent)
    : RecordListModel(QStringLiteral("MENUCATEGORIES"),
                      QStringLiteral(" SELECT mc.*, count(m.id)  FROM menu_category mc "
                                     " LEFT JOIN menu m ON m.category_id = mc.id "
                                     " WHERE mc.deleted_at IS NULL  GROUP BY mc.id "
                                     " HAVING count(m.id) > 0 OR  EXISTS (     SELECT 1     FROM menu_category child "
                                     "    WHERE child.parent_id = mc.id     AND child.deleted_at IS NULL  ) "
                                     " ORDER BY COALESCE(mc.sort_position, 2147483647), mc.id "),
                      parent)
{
}

QHash<int, QByteArray> MenuCategoriesModel::roleNames() const
{
    return {
        {MenuIdRole, "menuId"},
        {MenuUuidRole, "menuUuid"},
        {ParentIdRole, "parentId"},
        {NameRole, "name"},
        {ImageRole, "image"},
        {IconRole, "icon"},
        {IconColorRole, "iconColor"},
        {BackgroundColorRole, "backgroundColor"},
        {SortPositionRole, "sortPosition"},
        {CreatedAtRole, "createdAt"},
        {UpdatedAtRole, "updatedAt"},
        {DeletedAtRole, "deletedAt"},
    };
}

QVariant MenuCategoriesModel::roleValue(const MenuCategories& category, int role) const
{
    switch (role) {
    case MenuIdRole:
        return category.id;
    case MenuUuidRole:
        return category.uuid;
    case ParentIdRole:
        return category.parent_id;
    case NameRole:
        return category.name;
    case ImageRole:
        return category.image;
    case IconRole:
        return category.icon;
    case IconColorRole:
        return category.icon_color;
    case BackgroundColorRole:
        return category.background_color;
    case SortPositionRole:
        return category.sort_position;
    case CreatedAtRole:
        return toSecsOrZero(category.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(category.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(category.deleted_at);
    default:
        return {};
    }
}

QString MenuCategoriesModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted categories that no menu row names, whatever the state of that row.
    return QStringLiteral(" DELETE FROM menu_category  WHERE deleted_at IS NOT NULL AND id NOT IN ( SELECT category_id "
                          "FROM menu WHERE category_id IS NOT NULL )");
}

MenuCategories MenuCategoriesModel::categoryById(int id) const
{
    return firstRow([id](const MenuCategories& category) { return category.id == id; });
}

MenuCategories MenuCategoriesModel::categoryAt(int row) const
{
    return rowAt(row);
}

int MenuCategoriesModel::parentIdById(int id) const
{
    return categoryById(id).parent_id;
}

QList<MenuCategories> MenuCategoriesModel::categoriesByParentId(int parentId) const
{
    QReadLocker locker(&m_lock);
    QList<MenuCategories> children;
    for (const MenuCategories& category : m_rows)
        if (category.parent_id == parentId)
            children.append(category);
    return children;
}

QList<int> MenuCategoriesModel::descendantIds(int id) const
{
    QReadLocker locker(&m_lock);
    QList<int> found{id};
    for (const MenuCategories& category : m_rows)
        if (found.contains(category.parent_id))
            found.append(category.id);
    found.removeFirst();
    return found;
}

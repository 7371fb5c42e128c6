#include "models/departmentmodel.h"

DepartmentModel::DepartmentModel(QObject* parent)
    : RecordListModel(QStringLiteral("DEPARTMENT"), QStringLiteral("SELECT * FROM department"), parent)
{
}

QHash<int, QByteArray> DepartmentModel::roleNames() const
{
    return {{IdRole, "idRole"},
            {NameRole, "nameRole"},
            {CreatedAtRole, "createdAtRole"},
            {UpdatedAtRole, "updatedAtRole"},
            {DeletedAtRole, "deletedAtRole"}};
}

QVariant DepartmentModel::roleValue(const Department& department, int role) const
{
    switch (role) {
    case IdRole:
        return department.id;
    case NameRole:
        return department.name;
    case CreatedAtRole:
        return toSecsOrZero(department.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(department.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(department.deleted_at);
    default:
        return {};
    }
}

QString DepartmentModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted departments that no menu item, deleted or not, belongs to.
    return QStringLiteral("DELETE FROM department  WHERE deleted_at IS NOT NULL  AND id NOT IN (  SELECT department_id "
                          "FROM menu WHERE department_id IS NOT NULL) ");
}

void DepartmentModel::rebuildIndex()
{
    m_rowById.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowById.insert(m_rows.at(row).id, row);
}

Department DepartmentModel::departmentById(int id) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_rowById.constFind(id);
    return found == m_rowById.cend() ? Department() : m_rows.at(found.value());
}

Department DepartmentModel::departmentAt(int row) const
{
    return rowAt(row);
}

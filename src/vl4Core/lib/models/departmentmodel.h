#pragma once

#include "models/entity/department.h"
#include "models/recordlistmodel.h"

#include <QHash>

// Every department of the point, deleted ones included, with an index from id to row.
class DepartmentModel : public RecordListModel<Department>
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, CreatedAtRole, UpdatedAtRole, DeletedAtRole };

    explicit DepartmentModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The department with this id, or the empty department.
    Department departmentById(int id) const;
    // The department at the row, or the empty department.
    Department departmentAt(int row) const;

protected:
    QVariant roleValue(const Department& department, int role) const override;
    QString purgeStatement(int day) const override;
    void rebuildIndex() override;

private:
    QHash<int, int> m_rowById;
};

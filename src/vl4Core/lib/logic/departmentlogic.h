#pragma once

#include "models/entity/department.h"

#include <QFuture>
#include <QList>

// The departments menu positions are assigned to. The bound number is not read.
class DepartmentLogic
{
public:
    explicit DepartmentLogic(int id);

    // Every department that is not deleted, in the database's order.
    QFuture<QList<Department>> departments() const;

private:
    int m_id;
};

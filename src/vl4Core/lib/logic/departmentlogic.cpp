#include "logic/departmentlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

DepartmentLogic::DepartmentLogic(int id) : m_id(id) {}

QFuture<QList<Department>> DepartmentLogic::departments() const
{
    return LogicQuery::list<Department>(QStringLiteral("SELECT * FROM department d WHERE d.deleted_at IS NULL"), {});
}

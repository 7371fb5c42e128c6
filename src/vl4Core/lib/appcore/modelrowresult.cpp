/*
 * Lets a QSqlQuery walk over a column map as if a select had returned it. The constructor copies
 * the columns and leaves the cursor before the row, the fetch methods move it onto row 0, and
 * data() answers only there.
 */
#include "appcore/modelrowresult.h"

#include "shared/sql/detachedsqldriver.h"

#include <QSqlField>

ModelRowResult::ModelRowResult(const QVariantMap &row) : QSqlResult(DetachedSqlDriver::instance())
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.value().isNull())
            continue;
        // Field and value are appended together, so one index means the same column in both lists.
        m_record.append(QSqlField(it.key(), it.value().metaType()));
        m_values.append(it.value());
    }
    // QSqlQuery::next() returns false at once unless the result is both active and a select.
    setSelect(true);
    setActive(true);
    setAt(QSql::BeforeFirstRow);
}

ModelRowResult::~ModelRowResult() = default;

QVariant ModelRowResult::data(int index)
{
    if (at() != 0 || index < 0 || index >= m_values.size())
        return {};
    return m_values.at(index);
}

bool ModelRowResult::isNull(int index)
{
    return data(index).isNull();
}

bool ModelRowResult::reset(const QString &)
{
    return false;
}

bool ModelRowResult::fetch(int index)
{
    // A second next() asks for row 1 and is refused here, which ends the walk.
    if (index != 0)
        return false;
    setAt(index);
    return true;
}

bool ModelRowResult::fetchFirst()
{
    return fetch(0);
}

bool ModelRowResult::fetchLast()
{
    return fetch(0);
}

int ModelRowResult::size()
{
    return 1;
}

int ModelRowResult::numRowsAffected()
{
    return -1;
}

QSqlRecord ModelRowResult::record() const
{
    return m_record;
}

#include "shared/sql/detachedsqlresult.h"

#include "shared/sql/detachedsqldriver.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

std::atomic<quint64> lastSerial{0};

} // namespace

DetachedSqlResult::DetachedSqlResult(QSqlQuery &source)
    : QSqlResult(DetachedSqlDriver::instance())
    , m_serial(lastSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
    m_record = source.record();
    m_record.clearValues();
    m_rowsAffected = source.numRowsAffected();
    m_lastInsertId = source.lastInsertId();
    setQuery(source.lastQuery());
    setSelect(source.isSelect());
    setActive(source.isActive());
    setLastError(source.lastError());

    if (source.isActive() && source.isSelect()) {
        const int width = m_record.count();
        bool onRow = source.at() == QSql::BeforeFirstRow ? source.next()
                   : source.isForwardOnly()               ? source.isValid()
                                                          : source.first();
        while (onRow) {
            QVariantList row;
            row.reserve(width);
            for (int column = 0; column < width; ++column)
                row.append(source.value(column));
            m_rows.append(std::move(row));
            onRow = source.next();
        }
    }
    setAt(QSql::BeforeFirstRow);
}

DetachedSqlResult::~DetachedSqlResult() = default;

QVariant DetachedSqlResult::data(int index)
{
    const int row = at();
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(index);
}

bool DetachedSqlResult::isNull(int index)
{
    return data(index).isNull();
}

bool DetachedSqlResult::reset(const QString &)
{
    return false;
}

bool DetachedSqlResult::fetch(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    setAt(index);
    return true;
}

bool DetachedSqlResult::fetchFirst()
{
    return fetch(0);
}

bool DetachedSqlResult::fetchLast()
{
    return fetch(int(m_rows.size()) - 1);
}

int DetachedSqlResult::size()
{
    return isSelect() ? int(m_rows.size()) : -1;
}

int DetachedSqlResult::numRowsAffected()
{
    return m_rowsAffected;
}

QSqlRecord DetachedSqlResult::record() const
{
    return m_record;
}

QVariant DetachedSqlResult::lastInsertId() const
{
    return m_lastInsertId;
}

#pragma once

#include "appcore/modelrowresult.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QSqlQuery>
#include <QVariantMap>

// The records of one environment list model by id, for the money computations, which ask for the
// menu position of every line of an order on each recomputation. The model replaces its rows whole
// when it reloads; a lookup that finds it holding other rows than the index was built from builds
// the index again, so an answer is never older than the model itself. Safe from any thread.
template<typename Record>
class EnvRecordIndex
{
public:
    // The record with that id among the rows, the first one when several share it; a default
    // record when there is none.
    Record byId(const QList<QVariantMap> &rows, int id) const
    {
        {
            QReadLocker locker(&m_lock);
            if (builtFrom(rows))
                return m_records.value(id);
        }
        QWriteLocker locker(&m_lock);
        if (!builtFrom(rows))
            rebuild(rows);
        return m_records.value(id);
    }

private:
    bool builtFrom(const QList<QVariantMap> &rows) const
    {
        // The index keeps the rows it was built from, so their storage cannot be reused for newer
        // rows: the same storage means the very same rows.
        return rows.size() == m_rows.size() && (rows.isEmpty() || rows.constData() == m_rows.constData());
    }

    void rebuild(const QList<QVariantMap> &rows) const
    {
        QHash<int, Record> records;
        records.reserve(rows.size());
        for (const QVariantMap &row : rows) {
            const int id = row.value(QStringLiteral("id")).toInt();
            // Id 0 stands for "none" wherever these records are referred to.
            if (id == 0 || records.contains(id))
                continue;
            QSqlQuery query(new ModelRowResult(row));
            Record record;
            if (query.next())
                record.fromSqlQuery(query);
            records.insert(id, record);
        }
        m_rows = rows;
        m_records = std::move(records);
    }

    mutable QReadWriteLock m_lock;
    mutable QList<QVariantMap> m_rows;
    mutable QHash<int, Record> m_records;
};

#pragma once

#include "models/entitymodel.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QFuture>
#include <QList>
#include <QMetaObject>
#include <QPromise>
#include <QReadWriteLock>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <type_traits>

// A list model over the rows of one table, reloaded whole by update(). The query
// runs off the GUI thread; the new rows are handed to the model's own thread and
// swapped in there inside one reset, because views read the rows on that thread.
// The future of update() finishes once the rows are in place. A failed load is
// logged, keeps the old rows and still finishes the future normally.
//
// Row is a record with fromSqlQuery() and isValid(), or QVariantMap for tables
// read as plain rows of column values.
template<typename Row>
class RecordListModel : public EntityModel
{
public:
    RecordListModel(const QString& logTag, const QString& selectSql, QObject* parent = nullptr)
        : EntityModel(parent), m_logTag(logTag), m_selectSql(selectSql)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        QReadLocker locker(&m_lock);
        return int(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        Q_UNUSED(role);
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return {};
    }

    // A copy of the rows, safe from any thread.
    QList<Row> rows() const
    {
        QReadLocker locker(&m_lock);
        return m_rows;
    }

    VoidFuture update(QString uuid = QString()) override
    {
        Q_UNUSED(uuid);
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        QFuture<void> done = promise->future();

        AsyncSQLQuery::exec(m_selectSql)
            .then([this, promise](QSqlQuery query) { applyRows(readRows(query), promise); })
            .onFailed([this, promise](const AppException& error) {
                writeLog(QStringLiteral("%1 op=load status=error msg=%2 desc=%3")
                             .arg(m_logTag, error.message(), error.description()),
                         QStringLiteral(__FILE__), QStringLiteral("EntityModel::update"), __LINE__,
                         LogLevel::Critical);
                promise->finish();
            })
            .onFailed([this, promise] {
                writeLog(QStringLiteral("%1 op=load status=error msg=unexpected").arg(m_logTag),
                         QStringLiteral(__FILE__), QStringLiteral("EntityModel::update"), __LINE__,
                         LogLevel::Critical);
                promise->finish();
            });
        return done;
    }

    VoidFuture removeOldEntity(int day = 0) override
    {
        Q_UNUSED(day);
        return QtFuture::makeReadyFuture();
    }

protected:
    // Swaps the rows in on the model's thread; finishes the promise afterwards.
    void applyRows(QList<Row> rows, const std::shared_ptr<QPromise<void>>& promise)
    {
        auto apply = [this, rows = std::move(rows), promise]() mutable {
            beginResetModel();
            {
                QWriteLocker locker(&m_lock);
                m_rows = std::move(rows);
            }
            endResetModel();
            promise->finish();
        };
        if (QThread::currentThread() == thread())
            apply();
        else
            QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
    }

    static QList<Row> readRows(QSqlQuery& query)
    {
        QList<Row> rows;
        while (query.next()) {
            if constexpr (std::is_same_v<Row, QVariantMap>) {
                const QSqlRecord record = query.record();
                QVariantMap row;
                for (int i = 0; i < record.count(); ++i)
                    row.insert(record.fieldName(i), record.value(i));
                rows.append(row);
            } else {
                Row row;
                row.fromSqlQuery(query);
                if (row.isValid())
                    rows.append(row);
            }
        }
        return rows;
    }

    mutable QReadWriteLock m_lock;
    QList<Row> m_rows;

private:
    const QString m_logTag;
    const QString m_selectSql;
};

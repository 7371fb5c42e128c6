#pragma once

#include "models/entitymodel.h"
#include "models/loadreceiver.h"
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
// logged, keeps the old rows and still finishes the future normally. A load that
// ends after the model is gone (sign-out, quit) drops its rows and its future is
// cancelled; it never touches the model.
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

    ~RecordListModel() override
    {
        // After this no load can post to the model, and a call posted before dies with it unrun.
        m_receiver->release();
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

        // The steps on the pool thread hold the receiver, the log tag and the promise, never the model.
        const std::shared_ptr<Receiver> receiver = m_receiver;
        const QString logTag = m_logTag;
        AsyncSQLQuery::exec(m_selectSql)
            .then([receiver, promise](QSqlQuery query) { deliver(receiver, readRows(query), promise); })
            .onFailed([logTag, promise](const AppException& error) {
                writeLog(QStringLiteral("%1 op=load status=error msg=%2 desc=%3")
                             .arg(logTag, error.message(), error.description()),
                         QStringLiteral(__FILE__), QStringLiteral("EntityModel::update"), __LINE__,
                         LogLevel::Critical);
                promise->finish();
            })
            .onFailed([logTag, promise] {
                writeLog(QStringLiteral("%1 op=load status=error msg=unexpected").arg(logTag),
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
    using Receiver = LoadReceiver<RecordListModel>;

    // Swaps the rows in on the model's thread and finishes the promise afterwards; with the model
    // gone the promise is dropped, which cancels its future.
    static void deliver(const std::shared_ptr<Receiver>& receiver, QList<Row> rows,
                        const std::shared_ptr<QPromise<void>>& promise)
    {
        receiver->withModel([&](RecordListModel* model) {
            auto apply = [model, rows = std::move(rows), promise]() mutable {
                model->beginResetModel();
                {
                    QWriteLocker locker(&model->m_lock);
                    model->m_rows = std::move(rows);
                }
                model->endResetModel();
                promise->finish();
            };
            // A call posted to the model dies unrun with it.
            if (QThread::currentThread() == model->thread())
                apply();
            else
                QMetaObject::invokeMethod(model, std::move(apply), Qt::QueuedConnection);
        });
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
    const std::shared_ptr<Receiver> m_receiver = std::make_shared<Receiver>(this);
    const QString m_logTag;
    const QString m_selectSql;
};

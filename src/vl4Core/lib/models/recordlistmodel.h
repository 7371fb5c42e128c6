#pragma once

#include "models/entitymodel.h"
#include "models/loadreceiver.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPromise>
#include <QReadWriteLock>
#include <QSet>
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
// logged, keeps the old rows and still finishes the future normally (a model may
// ask to pass it on instead). A load that ends after the model is gone (sign-out,
// quit) drops its rows and its future is cancelled; it never touches the model.
//
// The rows, and whatever index a model keeps beside them, change only on the
// model's thread and only under the write lock, so lookups from any thread read
// them under the read lock and never meet a half-replaced list.
//
// Row is a record with fromSqlQuery(), or QVariantMap for tables read as plain
// rows of column values.
template<typename Row>
class RecordListModel : public EntityModel
{
public:
    // tag is the model's name in its log records ("SHIFT" or the older "[MODEL][SHIFT]" form).
    RecordListModel(const QString& tag, const QString& selectSql, QObject* parent = nullptr)
        : EntityModel(parent), m_tag(bareTag(tag)), m_selectSql(selectSql)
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
        if (!index.isValid() || index.model() != this || index.parent().isValid())
            return {};
        QReadLocker locker(&m_lock);
        if (index.row() < 0 || index.row() >= m_rows.size())
            return {};
        return roleValue(m_rows.at(index.row()), role);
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

        // The steps on the pool thread hold the receiver, the texts and the promise, never the model.
        const std::shared_ptr<Receiver> receiver = m_receiver;
        const QString tag = m_tag;
        const QString function = functionText("update");
        const bool passOn = m_passLoadFailureOn;
        // The rows are read from the statement as it steps: a detached copy of every value first
        // would hold a whole catalogue twice over while it is read.
        onFailedOnce(onFailedOnce(takenHere(AsyncSQLQuery::execRead(m_selectSql, {},
                                          [receiver, promise](QSqlQuery& query) {
                                              deliver(receiver, readRows(query, receiver), promise);
                                          })), [tag, function, passOn, promise](const AppException& error) {
                logModelError(tag, QStringLiteral("load"), function, error);
                if (passOn)
                    promise->setException(error);
                promise->finish();
            }), [tag, function, promise] {
                writeLog(QStringLiteral("[MODEL][%1] op=load status=error msg=unexpected").arg(tag),
                         QStringLiteral(__FILE__), function, __LINE__, LogLevel::Critical);
                promise->finish();
            });
        return done;
    }

    // Runs the model's purge statement; a model without one purges nothing. A failure is logged
    // and not passed on; the rows stay as they are until the next load.
    VoidFuture removeOldEntity(int day = 0) override
    {
        const QString sql = purgeStatement(day);
        if (sql.isEmpty())
            return QtFuture::makeReadyFuture();
        const QString tag = m_tag;
        const QString function = functionText("removeOldEntity");
        return onFailedOnce(takenHere(AsyncSQLQuery::execThen(sql, [](QSqlQuery) {})), [tag, function](const AppException& error) {
                logModelError(tag, QStringLiteral("remove"), function, error);
            });
    }

protected:
    using Receiver = LoadReceiver<RecordListModel>;

    // The statement's future as the calling thread may attach to it: on the application's thread its end is
    // watched, since a then() attached there as the statement ended on the pool could be run twice; anywhere
    // else the statement ran at once and has ended.
    static QFuture<void> takenHere(QFuture<void> ran)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return ran;
        return thenWhileAlive(ran, app, [](QFuture<void> ended) { ended.waitForFinished(); });
    }

    // The value of one role of a row; invalid for a role the model does not answer.
    virtual QVariant roleValue(const Row& row, int role) const
    {
        Q_UNUSED(row);
        Q_UNUSED(role);
        return {};
    }

    // The purge statement for the day count, or empty for none.
    virtual QString purgeStatement(int day) const
    {
        Q_UNUSED(day);
        return {};
    }

    // Rebuilds whatever index the model keeps beside its rows; called under the write lock right
    // after the rows changed, so rows and index are always seen together.
    virtual void rebuildIndex() {}

    // The function text of a log record: "ShiftModel::update::<lambda_2>::operator ()".
    QString functionText(const char* operation) const
    {
        return QStringLiteral("%1::%2::<lambda_2>::operator ()")
            .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(operation));
    }

    QString tag() const { return m_tag; }

    // Changes the rows inside one reset on the model's thread, under the write lock, and returns
    // once it is done. Called on that thread it runs at once; from another thread it waits for the
    // model's thread to run it.
    template<typename Change>
    void changeRows(Change&& change)
    {
        auto apply = [this, &change] {
            beginResetModel();
            {
                QWriteLocker locker(&m_lock);
                change(m_rows);
                rebuildIndex();
            }
            endResetModel();
        };
        if (QThread::currentThread() == thread())
            apply();
        else
            QMetaObject::invokeMethod(this, apply, Qt::BlockingQueuedConnection);
    }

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
                    model->rebuildIndex();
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

    // Each row read is offered to the model, while it lives, to share what it holds already and the
    // texts that repeat over the rows of the read.
    static QList<Row> readRows(QSqlQuery& query, const std::shared_ptr<Receiver>& receiver)
    {
        QList<Row> rows;
        QSet<QString> repeated;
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
                receiver->withModel([&row, &repeated](RecordListModel* model) { model->shareWithHeld(row, repeated); });
                rows.append(row);
            }
        }
        return rows;
    }

    // Lets a row just read take what the rows held hold already, as texts a reload of thousands of
    // records reads again unchanged, and the texts that repeat over the rows of one read (`repeated`
    // holds each once for the read). Runs on the reading thread, while the model lives; a model that
    // reads its rows here takes the read lock.
    virtual void shareWithHeld(Row& row, QSet<QString>& repeated) const
    {
        Q_UNUSED(row);
        Q_UNUSED(repeated);
    }

    // The first row that satisfies the test, or a default row; safe from any thread.
    template<typename Test>
    Row firstRow(Test&& test) const
    {
        QReadLocker locker(&m_lock);
        for (const Row& row : m_rows)
            if (test(row))
                return row;
        return Row();
    }

    // The position of the first row that satisfies the test, or -1; safe from any thread.
    template<typename Test>
    int firstRowIndex(Test&& test) const
    {
        QReadLocker locker(&m_lock);
        for (int row = 0; row < m_rows.size(); ++row)
            if (test(m_rows.at(row)))
                return row;
        return -1;
    }

    // The row at the position, or a default row; safe from any thread.
    Row rowAt(int row) const
    {
        QReadLocker locker(&m_lock);
        return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Row();
    }

    mutable QReadWriteLock m_lock;
    QList<Row> m_rows;
    // A model whose callers must learn of a failed load sets this: its future then carries the failure.
    bool m_passLoadFailureOn = false;

private:
    static QString bareTag(const QString& tag)
    {
        static const QString prefix = QStringLiteral("[MODEL][");
        if (tag.startsWith(prefix) && tag.endsWith(QLatin1Char(']')))
            return tag.mid(prefix.size(), tag.size() - prefix.size() - 1);
        return tag;
    }

    const std::shared_ptr<Receiver> m_receiver = std::make_shared<Receiver>(this);
    const QString m_tag;
    const QString m_selectSql;
};

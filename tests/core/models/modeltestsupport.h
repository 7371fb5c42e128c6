#pragma once

#include "pointdbfixture.h"

#include "services/logs/writelog.h"

#include <QFuture>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <initializer_list>

namespace TestSupport {

// Runs each statement on the default connection; false (with a warning) at the first failure.
inline bool execAll(std::initializer_list<QString> statements)
{
    QSqlQuery query(QSqlDatabase::database());
    for (const QString& sql : statements) {
        if (!query.exec(sql)) {
            qWarning("%s in %s", qPrintable(query.lastError().text()), qPrintable(sql));
            return false;
        }
    }
    return true;
}

// The first column of every row, as text.
inline QStringList column(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database());
    QStringList values;
    if (query.exec(sql))
        while (query.next())
            values.append(query.value(0).toString());
    return values;
}

// Turns the event loop until the future has finished (rows reach the models on this thread).
template<typename T>
bool waitFor(const QFuture<T>& future)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, 20000);
}

// The log records written while it lives, with their function texts and levels.
class ModelLog
{
public:
    struct Record
    {
        QString text;
        QString function;
        int level;
    };

    ModelLog()
    {
        setLogSink([this](const QString& text, const QString&, const QString& function, int, int level) {
            QMutexLocker locker(&m_mutex);
            m_records.append({text, function, level});
        });
    }
    ~ModelLog() { setLogSink({}); }

    int count(const QString& fragment) const
    {
        QMutexLocker locker(&m_mutex);
        int n = 0;
        for (const Record& record : m_records)
            n += record.text.contains(fragment) ? 1 : 0;
        return n;
    }
    Record first(const QString& fragment) const
    {
        QMutexLocker locker(&m_mutex);
        for (const Record& record : m_records)
            if (record.text.contains(fragment))
                return record;
        return {QString(), QString(), -1};
    }
    QString functionOf(const QString& fragment) const { return first(fragment).function; }
    int levelOf(const QString& fragment) const { return first(fragment).level; }

private:
    mutable QMutex m_mutex;
    QList<Record> m_records;
};

} // namespace TestSupport

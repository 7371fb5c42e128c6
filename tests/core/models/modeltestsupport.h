#pragma once

#include "fixturerows.h"
#include "pointdbfixture.h"

#include "models/entitymodel.h"
#include "services/logs/writelog.h"

#include <QAbstractItemModel>
#include <QFuture>
#include <QMutex>
#include <QSignalSpy>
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

// Inserts one row into the default connection; required columns left out get neutral values.
inline bool addRow(const QString& table, const QVariantMap& values)
{
    return insertRow(QSqlDatabase::database(), table, values, QStringLiteral("2024-01-01T00:00:00.000Z"));
}

// The values of one role down the rows, as text.
inline QStringList roleColumn(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role).toString());
    return values;
}

// The model's role table is exactly the expected one, and the neighbours of its roles (display,
// 256, one past the last) and the row past the end give no value.
inline void checkRoleNames(const QAbstractItemModel& model, const QHash<int, QByteArray>& expected)
{
    QCOMPARE(model.roleNames(), expected);
    int last = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        last = qMax(last, it.key());
    const QModelIndex first = model.index(0, 0);
    for (int role : {int(Qt::DisplayRole), 256, last + 1})
        QVERIFY2(!model.data(first, role).isValid(), qPrintable(QString::number(role)));
    QVERIFY(!model.data(model.index(model.rowCount(), 0), 257).isValid());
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

// Drops the model's table under a loaded model and reloads it: the rows stay, no reset is
// announced, the future finishes without an error, and one level-3 record names the failure with
// the owner's function text.
inline void checkFailedLoadKeepsRows(EntityModel& model, const QString& table, const QString& tag, const QString& owner)
{
    const int rows = model.rowCount();
    QVERIFY(execAll({QStringLiteral("DROP TABLE `%1`").arg(table)}));
    ModelLog log;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QFuture<void> load = model.update();
    QVERIFY(waitFor(load));
    load.waitForFinished();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model.rowCount(), rows);
    const QString prefix = QStringLiteral("[MODEL][%1] op=load status=error msg=\"").arg(tag);
    QCOMPARE(log.count(prefix), 1);
    QVERIFY(log.first(prefix).text.contains(QStringLiteral("\" desc=\"")));
    QCOMPARE(log.levelOf(prefix), 3);
    QCOMPARE(log.functionOf(prefix), owner + QStringLiteral("::update::<lambda_2>::operator ()"));
}

} // namespace TestSupport

#pragma once

#include <QList>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

class QSqlQuery;

// The whole result of an executed statement, copied into memory: readable on any thread, after the
// connection that produced it has moved on, been closed or gone. It cannot run a new statement.
class DetachedSqlResult : public QSqlResult
{
public:
    // Copies the record, the counts, the statement and its flags and error, and every row of a select
    // (stepping the source query forward).
    explicit DetachedSqlResult(QSqlQuery &source);
    ~DetachedSqlResult() override;

    // The statement's columns, without values: what every row of this result holds, in that order.
    const QSqlRecord &columns() const { return m_record; }
    // A number that no other detached result of this process carries, the ones gone included: a
    // reader may keep what it learnt of this result's columns under it for the rows that follow.
    quint64 serial() const { return m_serial; }

protected:
    QVariant data(int index) override;
    bool isNull(int index) override;
    bool reset(const QString &sql) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;

private:
    QSqlRecord m_record;
    QList<QVariantList> m_rows;
    int m_rowsAffected = -1;
    QVariant m_lastInsertId;
    quint64 m_serial = 0;
};

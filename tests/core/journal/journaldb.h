#pragma once

#include "pointdbfixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The migrated point database of the shared fixture, with the statement helpers the journal tests use.
class JournalDb
{
public:
    JournalDb()
    {
        if (!m_fixture.isValid())
            qFatal("the point database could not be migrated");
    }

    QString path() const { return m_fixture.dbPath(); }

    static QSqlQuery exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query;
    }

    // The first value of the first row; the one bound value, when given, is ":body".
    static QVariant scalar(const QString &sql, const QVariant &body = QVariant())
    {
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(sql);
        if (body.isValid())
            query.bindValue(QStringLiteral(":body"), body);
        if (!query.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query.next() ? query.value(0) : QVariant();
    }

private:
    TestSupport::PointDbFixture m_fixture;
};

// Whether waiting on the future raises an exception of the given class (and nothing else).
template<typename Exception, typename Future>
bool failsWith(Future future)
{
    try {
        future.waitForFinished();
    } catch (const Exception &) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

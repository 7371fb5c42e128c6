/*
 * Lets a test seed rows, apply changes and inspect the tables in plain sequence. The static
 * helpers work on the default SQL connection directly, while apply() calls the asynchronous
 * journal and waits for its answer. The journal holds a pointer to the environment, so the members
 * are built and torn down in a fixed order.
 */
#pragma once

#include "pointdbfixture.h"

#include "services/env/appenv.h"
#include "services/syncdb/local/syncjournal.h"

#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtTest>

#include <memory>

// A migrated point database, the environment and the journal over it, with the journal's clock in the
// test's hands.
struct JournalTestKit
{
    JournalTestKit()
        : db(std::make_unique<TestSupport::PointDbFixture>())
        , env(std::make_unique<AppEnv>())
        , journal(std::make_unique<LocalSync::SyncJournal>(env.get()))
    {
        // Reads nowMs at each call, so a test may change the field between two steps.
        journal->setClock([this] { return nowMs; });
    }

    ~JournalTestKit()
    {
        journal.reset();
        // Pool tasks may still use the environment or the database, so both stay alive until the
        // pool is idle.
        QThreadPool::globalInstance()->waitForDone();
        env.reset();
        db.reset();
    }

    bool isValid() const { return db->isValid(); }

    static void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database());
        // A failed check returns from this helper only, so the calling test runs on after it.
        QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
    }

    static QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // A failed query and an empty result both give an invalid QVariant, seen by callers as an
        // empty string, 0 or isNull().
        if (!query.exec() || !query.next())
            return {};
        return query.value(0);
    }

    // A change this terminal made, as the journal writer records it.
    static void ownChange(const QString &uuid, const QString &table, const QString &entity, const QJsonObject &body)
    {
        exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin)"
                            " VALUES (?, ?, ?, ?, 0, 1, '2026-01-01T00:00:00.000Z', NULL)"),
             {uuid, entity, table, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))});
    }

    static LocalSync::Change change(const QString &table, const QJsonObject &body, const QString &uuid = QString(),
                                    const QString &origin = QString(), qint64 seq = 0)
    {
        LocalSync::Change change;
        change.table = table;
        change.body = body;
        change.uuid = uuid;
        change.origin = origin;
        change.seq = seq;
        return change;
    }

    // With the default position and afterSeq the batch is not checked against the stored position
    // and does not move it.
    LocalSync::ApplyResult apply(const QList<LocalSync::Change> &changes, LocalSync::Source source,
                                 const LocalSync::JournalPosition &position = {QString(), -1}, qint64 afterSeq = -1)
    {
        return await(journal->apply(changes, source, position, afterSeq));
    }

    template<typename T>
    static T await(QFuture<T> future)
    {
        // qWaitFor keeps the event loop running while it waits; after 20 seconds qFatal ends the
        // whole run.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
            qFatal("the journal did not answer");
        if constexpr (!std::is_void_v<T>)
            return future.result();
        else
            future.waitForFinished();
    }

    std::unique_ptr<TestSupport::PointDbFixture> db;
    std::unique_ptr<AppEnv> env;
    std::unique_ptr<LocalSync::SyncJournal> journal;
    qint64 nowMs = 1780000000000;
};

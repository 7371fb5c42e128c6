#pragma once

#include "models/entity/syncentityv3.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// A record of a table of the tests' own, written the way flows write theirs: the whole record with
// its columns and value group, then journalled.
class Probe : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY_UNSTORED(int, amount, setAmount)
    ENTITY_PROPERTY(QString, comment, setComment)

public:
    QString tableName() const override { return QStringLiteral("probe"); }

    static QString createTable()
    {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS probe (amount INTEGER, comment TEXT, uuid TEXT NOT NULL, "
                              "created_at TEXT, updated_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)");
    }

    // Writes the record on the given connection; false when the statement fails.
    bool write(const QSqlDatabase &db) const
    {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("INSERT INTO probe (%1) VALUES %2")
                              .arg(columns().join(QStringLiteral(", ")), sqlValues()));
    }

    static Probe make(int amount, const QString &comment = QString())
    {
        Probe probe;
        probe.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        probe.setCreatedAt(QDateTime::currentDateTimeUtc());
        probe.setUpdatedAt(QDateTime::currentDateTimeUtc());
        probe.setAmount(amount);
        if (!comment.isNull())
            probe.setComment(comment);
        return probe;
    }
};

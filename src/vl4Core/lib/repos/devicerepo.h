#pragma once

#include "models/entity/syncentity.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Generic statements on one of the device tables (kkt, printer, acquiring, scanner, scale,
// order_screen_app), which share uuid, terminal_user_id and the soft-delete mark deleted_at.
// Table and column names are identifiers inside the statement, so only the device tables and their
// own columns are accepted; anything else fails with DBException before a statement is built.
class DeviceRepo : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRepo(QObject *parent = nullptr);

    // The device tables, in the order of the schema.
    static const QStringList &deviceTables();

    // One statement for the list (at least one record, all of one table); a stored uuid is replaced.
    static QFuture<QSqlQuery> insert(QList<SyncEntity *> entities);
    static QFuture<QSqlQuery> update(const SyncEntity &entity);
    static QFuture<QSqlQuery> remove(const QString &table, const QString &uuid);
    static QFuture<QSqlQuery> removeAll(const QString &table);
    // Purges the soft-deleted rows.
    static QFuture<QSqlQuery> removeDeleted(const QString &table);
    // Rows not soft-deleted: all of them; those of the user and of no user; those of other users.
    static QFuture<QSqlQuery> select(const QString &table);
    static QFuture<QSqlQuery> selectForUser(const QString &table, int terminalUserId);
    static QFuture<QSqlQuery> selectForOtherUsers(const QString &table, int terminalUserId);
};

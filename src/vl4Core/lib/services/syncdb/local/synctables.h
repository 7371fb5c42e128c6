#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What LAN synchronisation and the cloud upload know about the tables of the point database: which
// tables travel, in which order their changes go up (parents before children), what each kind of
// terminal subscribes to, which tables hold fiscal and print tasks, which configuration keys stay on
// one terminal, how child rows point at their parents, and the values a row inserted from a remote
// change takes for the amounts and flags the change leaves out.
//
// Names and keys are compared exactly: case-sensitive, untrimmed. The lists are built once and never
// change.
namespace LocalSync {

// (link column, parent table): the link column holds the uuid of the parent row.
using ParentLink = QPair<QString, QString>;

const QStringList &syncedTables();
const QStringList &orderedTables();
// Position in orderedTables(); every other name comes after them all.
int tableOrder(const QString &table);
// The tables a terminal of this application type receives from the hub.
QStringList subscriptionTables(const QString &appType);
const QStringList &taskTables();
bool isTaskTable(const QString &table);
const QStringList &localConfigKeys();
// False for a key that belongs to one terminal only (never sent to other terminals).
bool isSyncedConfigKey(const QString &key);
const QList<ParentLink> &parentLinks(const QString &childTable);
// The stored-as-number defaults of the table's record; an empty object for other tables.
QJsonObject newRowDefaults(const QString &table);
// "new" 0; "in_progress", "interrupted" 1; anything else 2. A task's status never goes to a lower rank.
int taskStatusRank(const QString &status);
bool isMenuTable(const QString &table);

} // namespace LocalSync

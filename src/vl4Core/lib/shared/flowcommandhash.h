#pragma once

#include <QJsonObject>
#include <QString>

class QSqlQuery;

// One stored outcome of a flow command, as read back from flow_commands_hash.
struct FlowCommandHash
{
    QString entityUuid;
    QString errorMessage;
    QString errorDescription;
    QString commandName;
    QJsonObject flowArgs;
    bool isFinished = false;

    // Fills the record from the query's current row; arguments that are not a JSON object
    // read as an empty object, NULL texts as empty texts.
    void fromSqlQuery(const QSqlQuery &query);
};

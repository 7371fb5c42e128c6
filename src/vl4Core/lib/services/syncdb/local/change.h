#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace LocalSync {

// One journal change as it travels between terminals.
struct Change
{
    QString uuid;
    // The node id of the terminal where the change was made; "backend" for data from the cloud.
    QString origin;
    QString table;
    QString entity_uuid;
    // The changed columns by name.
    QJsonObject body;
    // The body as the JSON text it travelled in, when it was not read into `body`: the journal reads it
    // from there.
    QByteArray bodyText;
    int updated_by = 0;
    // Seconds since the epoch, UTC.
    qint64 updated_at = 0;
    // How long before sending the change was made, by the sender's clock; never negative.
    qint64 age_ms = 0;
    // The change's id in the hub's journal.
    qint64 seq = 0;

    // Reads a change entry as it travels in a push or a feed; never fails: missing or mistyped keys
    // give empty values and zeros.
    static Change fromJson(const QJsonObject &entry);
};

} // namespace LocalSync

Q_DECLARE_METATYPE(LocalSync::Change)

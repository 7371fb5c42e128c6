#pragma once

#include "services/syncdb/local/lanaddress.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

namespace LocalSync {

// How a terminal describes itself to the other terminals of its point (presence record, version 2).
// An empty uuid marks an empty (invalid) record.
struct PeerPresence
{
    QString uuid;
    QString instance;
    QString connection;
    int terminal_user_id = -1;
    bool is_master = false;
    QString name;
    QString type;
    QString point_uuid;
    QString version_code;
    quint16 ws_port = 0;
    QString ws_token;
    QList<LanAddress> lan;

    // An empty record when the object is not a version 2 presence.
    static PeerPresence fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const PeerPresence &a, const PeerPresence &b) = default;
};

} // namespace LocalSync

Q_DECLARE_METATYPE(LocalSync::PeerPresence)

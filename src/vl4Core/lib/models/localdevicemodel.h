#pragma once

#include "services/syncdb/local/localdevice.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The other terminals of the point as the LAN sync service sees them: those the point's configuration
// names (the roster) and those present on the local network now, each with its online state. Filled
// entirely by its owner, on the owner's thread.
class LocalDeviceModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        UuidRole,
        TypeRole,
        IsMasterRole,
        LastHeartbeatRole,
        TerminalUserIdRole,
        OnlineRole,
    };

    explicit LocalDeviceModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The configured terminals in their order; a terminal present right now keeps its presence, and
    // present devices outside the roster follow them.
    void setRoster(const QList<LocalDevice> &roster);
    // The device as present: replaces its row or appends one.
    void upsertDevice(const LocalDevice &device);
    // The device left: a roster terminal stays offline without its uuid, any other row goes.
    void dropDevice(const QString &uuid);
    QSet<int> onlineTerminalUserIds() const;
    int indexOfDevice(const LocalDevice &device) const;

private:
    QList<LocalDevice> m_devices;
    QSet<int> m_rosterTerminalIds;
};

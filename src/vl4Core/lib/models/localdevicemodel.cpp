#include "models/localdevicemodel.h"

LocalDeviceModel::LocalDeviceModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LocalDeviceModel::rowCount(const QModelIndex &) const
{
    return int(m_devices.size());
}

QVariant LocalDeviceModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_devices.size())
        return {};
    const LocalDevice &device = m_devices.at(index.row());
    switch (role) {
    case NameRole:
        return device.name;
    case UuidRole:
        return device.uuid;
    case TypeRole:
        return device.type;
    case IsMasterRole:
        return device.isMaster;
    case LastHeartbeatRole:
        return device.lastHeartbeat;
    case TerminalUserIdRole:
        return device.terminalUserId;
    case OnlineRole:
        return device.online;
    default:
        return {};
    }
}

QHash<int, QByteArray> LocalDeviceModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {UuidRole, "uuid"},
        {TypeRole, "type"},
        {IsMasterRole, "isMaster"},
        {LastHeartbeatRole, "lastHeartbeat"},
        {TerminalUserIdRole, "terminalUserId"},
        {OnlineRole, "online"},
    };
}

int LocalDeviceModel::indexOfDevice(const LocalDevice &device) const
{
    for (int row = 0; row < m_devices.size(); ++row) {
        const LocalDevice &known = m_devices.at(row);
        if (device.realTerminalUserId >= 0 && device.realTerminalUserId == known.realTerminalUserId)
            return row;
        if (!device.uuid.isEmpty() && device.uuid == known.uuid && device.type == known.type)
            return row;
    }
    return -1;
}

void LocalDeviceModel::upsertDevice(const LocalDevice &device)
{
    LocalDevice present = device;
    present.online = true;
    const int row = indexOfDevice(present);
    if (row >= 0) {
        m_devices[row] = present;
        emit dataChanged(index(row), index(row));
        return;
    }
    beginInsertRows(QModelIndex(), int(m_devices.size()), int(m_devices.size()));
    m_devices.append(present);
    endInsertRows();
}

void LocalDeviceModel::dropDevice(const QString &uuid)
{
    int row = 0;
    while (row < m_devices.size() && m_devices.at(row).uuid != uuid)
        ++row;
    if (row == m_devices.size())
        return;
    LocalDevice &device = m_devices[row];
    if (m_rosterTerminalIds.contains(device.realTerminalUserId)) {
        device.uuid.clear();
        device.isMaster = false;
        device.online = false;
        emit dataChanged(index(row), index(row));
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_devices.removeAt(row);
    endRemoveRows();
}

void LocalDeviceModel::setRoster(const QList<LocalDevice> &roster)
{
    const QList<LocalDevice> old = m_devices;
    beginResetModel();
    m_devices.clear();
    m_rosterTerminalIds.clear();
    for (const LocalDevice &entry : roster) {
        LocalDevice device = entry;
        device.online = false;
        if (device.realTerminalUserId < 0)
            device.realTerminalUserId = device.terminalUserId;
        m_rosterTerminalIds.insert(device.realTerminalUserId);
        for (const LocalDevice &present : old) {
            if (!present.online || present.realTerminalUserId != device.realTerminalUserId)
                continue;
            device.uuid = present.uuid;
            device.isMaster = present.isMaster;
            device.lastHeartbeat = present.lastHeartbeat;
            device.terminalUserId = present.terminalUserId;
            device.online = true;
            break;
        }
        m_devices.append(device);
    }
    for (const LocalDevice &present : old) {
        if (present.online && !m_rosterTerminalIds.contains(present.realTerminalUserId))
            m_devices.append(present);
    }
    endResetModel();
}

QSet<int> LocalDeviceModel::onlineTerminalUserIds() const
{
    QSet<int> ids;
    for (const LocalDevice &device : m_devices) {
        if (device.online && device.realTerminalUserId >= 0)
            ids.insert(device.realTerminalUserId);
    }
    return ids;
}

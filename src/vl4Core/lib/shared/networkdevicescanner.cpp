/*
 * Probes a list of addresses and ports one at a time, with at most one socket open. Each attempt
 * ends in onTcpSocketStateChanged, which reports an accepted connection, drops the socket and
 * starts the next attempt or emits finished. The member position is the index of the current
 * probe, and a non-null socket marks a run in progress.
 */
#include "networkdevicescanner.h"

#include "services/logs/writelog.h"

#include <QTcpSocket>
#include <QTimer>

NetworkDeviceScanner::NetworkDeviceScanner(const QList<QHostAddress> &hosts, const QList<int> &ports, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QAbstractSocket::SocketState>();
    // All ports of one host come before the next host: hosts A and B with ports 80 and 81 give
    // A:80, A:81, B:80, B:81.
    for (const QHostAddress &host : hosts)
        for (int port : ports)
            probes.append({host, quint16(port)});
}

void NetworkDeviceScanner::start()
{
    if (socket)
        return;
    if (position >= probes.size())
        position = 0;
    startAttempt();
}

void NetworkDeviceScanner::startAttempt()
{
    if (probes.isEmpty()) {
        writeLog(QStringLiteral("[NETWORK] op=scan status=error reason=addresses-empty"),
                 QStringLiteral("networkdevicescanner"), QStringLiteral("NetworkDeviceScanner::start"), 17,
                 LogLevel::Warning);
        emit finished();
        return;
    }
    const QPair<QHostAddress, quint16> probe = probes.at(position);
    socket = new QTcpSocket(this);
    connect(socket, &QAbstractSocket::stateChanged, this, &NetworkDeviceScanner::onTcpSocketStateChanged);
    auto *timer = new QTimer(socket);
    // Aborting brings the socket to UnconnectedState, so a time-out takes the same path as a
    // refused connection.
    connect(timer, &QTimer::timeout, socket, &QAbstractSocket::abort);
    timer->setInterval(timeout);
    timer->setSingleShot(true);
    socket->setProperty("Host", probe.first.toString());
    socket->setProperty("Port", int(probe.second));
    socket->connectToHost(probe.first, probe.second, QIODevice::ReadWrite);
    timer->start();
}

void NetworkDeviceScanner::onTcpSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    if (!socket
        || (socketState != QAbstractSocket::ConnectedState && socketState != QAbstractSocket::UnconnectedState))
        return;
    ++position;
    if (socketState == QAbstractSocket::ConnectedState) {
        const QHostAddress host(socket->property("Host").toString());
        const quint16 port = quint16(socket->property("Port").toInt());
        QJsonObject record = builder.makeRecord(host, port);
        record.insert(QStringLiteral("connectionType"), QStringLiteral("ip"));
        emit newDevice(record);
    }
    if (auto *timer = socket->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        timer->stop();
    // Disconnected first, so that closing the old socket cannot count as the result of the next
    // probe.
    disconnect(socket, &QAbstractSocket::stateChanged, this, &NetworkDeviceScanner::onTcpSocketStateChanged);
    socket->deleteLater();
    socket = nullptr;
    if (position < probes.size())
        startAttempt();
    else
        emit finished();
}

void NetworkDeviceScanner::stop()
{
    if (socket) {
        disconnect(socket, &QAbstractSocket::stateChanged, this, &NetworkDeviceScanner::onTcpSocketStateChanged);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
    position = 0;
}

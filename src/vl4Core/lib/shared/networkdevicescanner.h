#pragma once

#include "shared/devicerecord.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>

class QTcpSocket;

// Tries a TCP connection to each pair of host and port in turn, 300 ms each; a pair that accepts
// is a found device.
class NetworkDeviceScanner : public QObject
{
    Q_OBJECT
public:
    NetworkDeviceScanner(const QList<QHostAddress> &hosts, const QList<int> &ports, QObject *parent = nullptr);

signals:
    void newDevice(QJsonObject device);
    void finished();

public slots:
    // Ignored while an attempt runs; after the last pair it begins a new run from the first.
    void start();
    // Abandons the attempt in progress without a signal; the next start begins with the first pair.
    void stop();
    void onTcpSocketStateChanged(QAbstractSocket::SocketState socketState);

private:
    void startAttempt();

    const int timeout = 300;
    DeviceRecordBuilder builder;
    QList<QPair<QHostAddress, quint16>> probes;
    int position = 0;
    QTcpSocket *socket = nullptr;
};

#pragma once

#include "shared/serialport/iserialport.h"

#include <QMap>
#include <QMutex>
#include <QSerialPort>

// Serial ports through Qt's serial-port module. The port objects are children of this registry and
// live on its thread; calls from other threads wait there until the registry's event loop has run
// them, so that thread must run an event loop.
class DesktopSerialPort : public ISerialPort
{
    Q_OBJECT
public:
    explicit DesktopSerialPort(QObject *parent = nullptr);

    QStringList availablePorts() override;
    bool open(const QString &portName, int baudRate) override;
    void close(const QString &portName) override;
    bool isOpen(const QString &portName) override;
    void write(const QString &portName, const QByteArray &data) override;
    QByteArray readAll(const QString &portName) override;
    void setControlLines(const QString &portName, bool dtr, bool rts) override;

    // The waiter's text for an error code of a port.
    static QString errorText(int code);

private:
    bool openInternal(const QString &portName, int baudRate);
    void closeInternal(const QString &portName);
    bool isOpenInternal(const QString &portName) const;
    void writeInternal(const QString &portName, const QByteArray &data);
    void setControlLinesInternal(const QString &portName, bool dtr, bool rts);
    void onReadyRead(QSerialPort *port, const QString &portName);
    void onError(QSerialPort *port, const QString &portName, QSerialPort::SerialPortError code);
    bool onOwnThread() const;

    QMutex mutex;                        // guards lastRead only
    QMap<QString, QByteArray> lastRead;  // the last chunk of each open port
    QMap<QString, QSerialPort *> ports;  // touched on the registry's thread only
};

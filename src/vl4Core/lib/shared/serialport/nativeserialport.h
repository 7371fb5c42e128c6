#pragma once

#include "shared/serialport/desktopserialport.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>

// A client's receiver for one serial port: data and errors of the port arrive as calls.
class ISerialPortListener
{
public:
    virtual ~ISerialPortListener() = default;
    virtual void onReadData(const QByteArray &data) = 0;
    virtual void onError(const QString &message) = 0;
    // Whether the client's release handle designates this listener.
    virtual bool matches(quintptr handle) const = 0;
};

// The process's serial ports as calls on listeners, one listener per port name. The facade owns
// the listeners; a port is closed only by a handle its listener accepts.
class NativeSerialPort : public QObject
{
    Q_OBJECT
public:
    explicit NativeSerialPort(QObject *parent = nullptr);
    ~NativeSerialPort() override;

    static NativeSerialPort *instance();

    QStringList availablePorts();
    bool open(const QString &portName, int baudRate);
    bool isOpen(const QString &portName);
    void write(const QString &portName, const QByteArray &data);
    void setControlLines(const QString &portName, bool dtr, bool rts);

    // Takes the listener for the port and true; false, and the listener stays the caller's, when
    // the port already has one.
    bool addListener(const QString &portName, ISerialPortListener *listener);
    // Drops the port's listener when it accepts the handle; it is deleted on a later turn of
    // this object's thread, never during the call.
    bool removeListener(const QString &portName, quintptr handle);
    // Drops the listener and closes the port, only when the listener accepts the handle.
    void close(const QString &portName, quintptr handle);

private slots:
    void handleReadyRead(QString name, QByteArray data);
    void handleError(QString name, QString message);

private:
    QRecursiveMutex mutex;
    QMap<QString, ISerialPortListener *> listeners;
    DesktopSerialPort port;
};

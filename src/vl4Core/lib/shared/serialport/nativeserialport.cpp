#include "shared/serialport/nativeserialport.h"

#include "services/logs/writelog.h"

#include <QDebug>

NativeSerialPort::NativeSerialPort(QObject *parent) : QObject(parent)
{
    connect(&port, &ISerialPort::newReadData, this, &NativeSerialPort::handleReadyRead);
    connect(&port, &ISerialPort::error, this, &NativeSerialPort::handleError);
}

NativeSerialPort::~NativeSerialPort()
{
    // The ports close first; listeners still registered hear nothing more and go with the facade.
    port.disconnect(this);
    QMutexLocker locker(&mutex);
    qDeleteAll(listeners);
    listeners.clear();
}

NativeSerialPort *NativeSerialPort::instance()
{
    static NativeSerialPort facade;
    return &facade;
}

QStringList NativeSerialPort::availablePorts()
{
    return port.availablePorts();
}

bool NativeSerialPort::open(const QString &portName, int baudRate)
{
    return port.open(portName, baudRate);
}

bool NativeSerialPort::isOpen(const QString &portName)
{
    return port.isOpen(portName);
}

void NativeSerialPort::write(const QString &portName, const QByteArray &data)
{
    port.write(portName, data);
}

void NativeSerialPort::setControlLines(const QString &portName, bool dtr, bool rts)
{
    port.setControlLines(portName, dtr, rts);
}

bool NativeSerialPort::addListener(const QString &portName, ISerialPortListener *listener)
{
    QMutexLocker locker(&mutex);
    if (!listener || listeners.contains(portName))
        return false;
    listeners.insert(portName, listener);
    return true;
}

bool NativeSerialPort::removeListener(const QString &portName, quintptr handle)
{
    QMutexLocker locker(&mutex);
    ISerialPortListener *listener = listeners.value(portName);
    if (!listener || !listener->matches(handle))
        return false;
    listeners.remove(portName);
    QMetaObject::invokeMethod(this, [listener] { delete listener; }, Qt::QueuedConnection);
    return true;
}

void NativeSerialPort::close(const QString &portName, quintptr handle)
{
    if (removeListener(portName, handle))
        port.close(portName);
}

void NativeSerialPort::handleReadyRead(QString name, QByteArray data)
{
    QMutexLocker locker(&mutex);
    if (ISerialPortListener *listener = listeners.value(name))
        listener->onReadData(data);
}

void NativeSerialPort::handleError(QString name, QString message)
{
    QString text;
    QDebug(&text).nospace() << "[SERIAL] op=error port=" << name << " msg=" << message;
    writeLog(text, QStringLiteral("nativeserialport"), QStringLiteral("NativeSerialPort::handleError"), 73,
             LogLevel::Warning);
    QMutexLocker locker(&mutex);
    if (ISerialPortListener *listener = listeners.value(name))
        listener->onError(message);
}

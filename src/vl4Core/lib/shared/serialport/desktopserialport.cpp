#include "shared/serialport/desktopserialport.h"

#include "services/logs/writelog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QSerialPortInfo>
#include <QThread>

DesktopSerialPort::DesktopSerialPort(QObject *parent) : ISerialPort(parent) {}

bool DesktopSerialPort::onOwnThread() const
{
    return thread() == QThread::currentThread();
}

QStringList DesktopSerialPort::availablePorts()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

bool DesktopSerialPort::open(const QString &portName, int baudRate)
{
    if (onOwnThread())
        return openInternal(portName, baudRate);
    bool opened = false;
    QMetaObject::invokeMethod(
        this, [&] { return openInternal(portName, baudRate); }, Qt::BlockingQueuedConnection, &opened);
    return opened;
}

void DesktopSerialPort::close(const QString &portName)
{
    if (onOwnThread())
        return closeInternal(portName);
    QMetaObject::invokeMethod(this, [&] { closeInternal(portName); }, Qt::BlockingQueuedConnection);
}

bool DesktopSerialPort::isOpen(const QString &portName)
{
    if (onOwnThread())
        return isOpenInternal(portName);
    bool open = false;
    QMetaObject::invokeMethod(
        this, [&] { return isOpenInternal(portName); }, Qt::BlockingQueuedConnection, &open);
    return open;
}

void DesktopSerialPort::write(const QString &portName, const QByteArray &data)
{
    if (onOwnThread())
        return writeInternal(portName, data);
    QMetaObject::invokeMethod(this, [&] { writeInternal(portName, data); }, Qt::BlockingQueuedConnection);
}

QByteArray DesktopSerialPort::readAll(const QString &portName)
{
    QMutexLocker locker(&mutex);
    return lastRead.value(portName);
}

void DesktopSerialPort::setControlLines(const QString &portName, bool dtr, bool rts)
{
    if (onOwnThread())
        return setControlLinesInternal(portName, dtr, rts);
    QMetaObject::invokeMethod(
        this, [&] { setControlLinesInternal(portName, dtr, rts); }, Qt::BlockingQueuedConnection);
}

QString DesktopSerialPort::errorText(int code)
{
    switch (code) {
    case QSerialPort::NoError:
        return QCoreApplication::translate("DesktopSerialPort", "Нет ошибок");
    case QSerialPort::DeviceNotFoundError:
        return QCoreApplication::translate("DesktopSerialPort", "Устройство не найдено");
    case QSerialPort::PermissionError:
        return QCoreApplication::translate("DesktopSerialPort", "Нет прав");
    case QSerialPort::OpenError:
        return QCoreApplication::translate("DesktopSerialPort", "Ошибка при открытии порта");
    case QSerialPort::WriteError:
        return QCoreApplication::translate("DesktopSerialPort", "Ошибка записи");
    case QSerialPort::ReadError:
        return QCoreApplication::translate("DesktopSerialPort", "Ошибка чтения");
    case QSerialPort::ResourceError:
        return QCoreApplication::translate("DesktopSerialPort", "Ресурс не найден");
    case QSerialPort::UnsupportedOperationError:
        return QCoreApplication::translate("DesktopSerialPort", "Неподдерживаемая операция");
    case QSerialPort::TimeoutError:
        return QCoreApplication::translate("DesktopSerialPort", "Время вышло");
    case QSerialPort::NotOpenError:
        return QCoreApplication::translate("DesktopSerialPort", "Неудалось открыть порт");
    default:
        return QCoreApplication::translate("DesktopSerialPort", "Неизвестная ошибка");
    }
}

bool DesktopSerialPort::openInternal(const QString &portName, int baudRate)
{
    if (ports.contains(portName))
        return true;
    auto *port = new QSerialPort(this);
    port->setPortName(portName);
    port->setBaudRate(baudRate, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    if (!port->open(QIODevice::ReadWrite)) {
        QString text;
        QDebug(&text).nospace() << "[SERIAL] op=open port=" << portName
                                << " status=failed msg=" << errorText(port->error())
                                << " detail=" << port->errorString();
        writeLog(text, QStringLiteral("desktopserialport"), QStringLiteral("DesktopSerialPort::openInternal"), 127,
                 LogLevel::Debug);
        delete port;
        return false;
    }
    connect(port, &QSerialPort::readyRead, this, [this, port, portName] { onReadyRead(port, portName); });
    connect(port, &QSerialPort::errorOccurred, this,
            [this, port, portName](QSerialPort::SerialPortError code) { onError(port, portName, code); });
    ports.insert(portName, port);
    return true;
}

void DesktopSerialPort::onReadyRead(QSerialPort *port, const QString &portName)
{
    const QByteArray bytes = port->readAll();
    {
        QMutexLocker locker(&mutex);
        lastRead.insert(portName, bytes);
    }
    emit newReadData(portName, bytes);
}

void DesktopSerialPort::onError(QSerialPort *port, const QString &portName, QSerialPort::SerialPortError code)
{
    if (code == QSerialPort::NoError)
        return;
    emit error(portName, errorText(code));
    if (code != QSerialPort::ResourceError)
        return;
    // The device is gone: close on the next turn, unless the name was reopened meanwhile.
    QPointer<QSerialPort> guarded(port);
    QMetaObject::invokeMethod(
        this,
        [this, guarded, portName] {
            if (guarded && ports.value(portName) == guarded.data())
                closeInternal(portName);
        },
        Qt::QueuedConnection);
}

void DesktopSerialPort::closeInternal(const QString &portName)
{
    QSerialPort *port = ports.value(portName);
    if (!port)
        return;
    {
        QMutexLocker locker(&mutex);
        lastRead.remove(portName);
    }
    port->close();
    port->disconnect();
    ports.remove(portName);
    delete port;
}

bool DesktopSerialPort::isOpenInternal(const QString &portName) const
{
    QSerialPort *port = ports.value(portName);
    return port && port->isOpen();
}

void DesktopSerialPort::writeInternal(const QString &portName, const QByteArray &data)
{
    if (QSerialPort *port = ports.value(portName))
        port->write(data);
}

void DesktopSerialPort::setControlLinesInternal(const QString &portName, bool dtr, bool rts)
{
    QSerialPort *port = ports.value(portName);
    if (!port || !port->isOpen())
        return;
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setDataTerminalReady(dtr);
    port->setRequestToSend(rts);
}

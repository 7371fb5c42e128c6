#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Access to any number of serial ports at once, each addressed by the name the platform lists it
// under. Received chunks and port errors leave through the two signals. Every operation may be called
// from any thread; the implementation does the port work on the thread that owns it.
class ISerialPort : public QObject
{
    Q_OBJECT
public:
    explicit ISerialPort(QObject *parent = nullptr) : QObject(parent) {}

    // The serial ports present now, in the platform's order, open here or not.
    virtual QStringList availablePorts() = 0;
    // True when the port is open after the call. An open port keeps its present settings;
    // a new one is opened at the rate given, 8 data bits, no parity, one stop bit.
    virtual bool open(const QString &portName, int baudRate) = 0;
    // Closes the port and forgets its last chunk; nothing for a port that is not open.
    virtual void close(const QString &portName) = 0;
    virtual bool isOpen(const QString &portName) = 0;
    // Hands the bytes to the port without waiting for them to leave.
    virtual void write(const QString &portName, const QByteArray &data) = 0;
    // The last chunk received on the port (each chunk replaces the one before); reading keeps it.
    virtual QByteArray readAll(const QString &portName) = 0;
    // Flow control off, then DTR, then RTS, on an open port. Here: nothing.
    virtual void setControlLines(const QString &portName, bool dtr, bool rts)
    {
        Q_UNUSED(portName)
        Q_UNUSED(dtr)
        Q_UNUSED(rts)
    }

signals:
    void newReadData(QString name, QByteArray data);
    void error(QString name, QString message);
};

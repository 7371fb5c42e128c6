#include "shared/serialport/desktopserialport.h"
#include "shared/serialport/nativeserialport.h"
#include "services/logs/writelog.h"

#include "recordedlog.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the port opens the slave, the test plays the device on the master.
class Pty
{
public:
    Pty()
    {
        char name[128] = {};
        int slave = -1;
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // The port opens the slave by name; the spare descriptor would keep the line up after
        // the master closes, so it goes.
        ::close(slave);
        m_name = QString::fromLocal8Bit(name);
    }
    ~Pty() { closeDevice(); }

    bool isValid() const { return m_master >= 0 && !m_name.isEmpty(); }
    QString name() const { return m_name; }

    void send(const QByteArray &bytes) { QCOMPARE(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

    // What the port has written so far, without waiting.
    QByteArray receiveNow()
    {
        QByteArray bytes;
        pollfd fd{m_master, POLLIN, 0};
        while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

    termios settings() const
    {
        termios t{};
        ::tcgetattr(m_master, &t);
        return t;
    }

    // The device is pulled out.
    void closeDevice()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_name;
};

class Listener : public ISerialPortListener
{
public:
    Listener(quintptr handle, QList<QByteArray> *data, bool *destroyed = nullptr)
        : m_handle(handle), m_data(data), m_destroyed(destroyed)
    {
    }
    ~Listener() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void onReadData(const QByteArray &data) override
    {
        m_data->append(data);
        if (onData)
            onData();
    }
    void onError(const QString &message) override { errors.append(message); }
    bool matches(quintptr handle) const override { return handle == m_handle; }

    std::function<void()> onData;
    QStringList errors;

private:
    quintptr m_handle;
    QList<QByteArray> *m_data;
    bool *m_destroyed;
};

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT

private slots:
    void openSetsTheLineAndKeepsAnOpenPortAsItIs()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QSignalSpy errors(&ports, &ISerialPort::error);

        QVERIFY(ports.open(device.name(), 9600));
        QVERIFY(ports.isOpen(device.name()));
        termios line = device.settings();
        QCOMPARE(cfgetospeed(&line), speed_t(B9600));
        QCOMPARE(cfgetispeed(&line), speed_t(B9600));
        QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(line.c_cflag & (PARENB | CSTOPB), tcflag_t(0));

        // A second open at another rate neither reopens nor changes the line.
        QVERIFY(ports.open(device.name(), 115200));
        line = device.settings();
        QCOMPARE(cfgetospeed(&line), speed_t(B9600));
        QCOMPARE(ports.findChildren<QSerialPort *>().size(), 1);
        QCOMPARE(errors.count(), 0);
    }

    void readsKeepTheLastChunkUntilClose()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QSignalSpy chunks(&ports, &ISerialPort::newReadData);
        QVERIFY(ports.open(device.name(), 9600));
        QVERIFY(ports.readAll(device.name()).isEmpty());

        // A receiver that reads at once gets the chunk just announced.
        QByteArray readInSlot;
        connect(&ports, &ISerialPort::newReadData, this,
                [&](const QString &name) { readInSlot = ports.readAll(name); });
        device.send("first");
        QTRY_COMPARE(chunks.count(), 1);
        QCOMPARE(chunks.at(0).at(0).toString(), device.name());
        QCOMPARE(chunks.at(0).at(1).toByteArray(), QByteArray("first"));
        QCOMPARE(readInSlot, QByteArray("first"));

        device.send("second");
        QTRY_COMPARE(chunks.count(), 2);
        QCOMPARE(ports.readAll(device.name()), QByteArray("second"));
        QCOMPARE(ports.readAll(device.name()), QByteArray("second"));

        ports.close(device.name());
        QVERIFY(!ports.isOpen(device.name()));
        QVERIFY(ports.readAll(device.name()).isEmpty());
        QVERIFY(ports.findChildren<QSerialPort *>().isEmpty());
        // The name can be opened again.
        QVERIFY(ports.open(device.name(), 9600));
    }

    void writesReachTheDevice()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QVERIFY(ports.open(device.name(), 19200));
        const QByteArray command("\x02PING\x03\x00\xff", 8);
        ports.write(device.name(), command);
        // The write is handed over without a flush; the event loop sends it.
        QByteArray received;
        QTRY_COMPARE((received += device.receiveNow(), received), command);
    }

    void unknownNamesAreIgnored()
    {
        DesktopSerialPort ports;
        QSignalSpy errors(&ports, &ISerialPort::error);
        const QString name = QStringLiteral("ttyNOPE");
        ports.close(name);
        ports.write(name, "x");
        ports.setControlLines(name, true, true);
        QVERIFY(!ports.isOpen(name));
        QVERIFY(ports.readAll(name).isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    void missingDeviceFailsWithOneDebugRecord()
    {
        RecordedLog log;
        DesktopSerialPort ports;
        QSignalSpy errors(&ports, &ISerialPort::error);
        const QString name = QDir::temp().filePath(QStringLiteral("no-such-serial-\"port\""));
        QVERIFY(!ports.open(name, 9600));
        QVERIFY(!ports.isOpen(name));
        QCOMPARE(errors.count(), 0);
        QVERIFY(ports.findChildren<QSerialPort *>().isEmpty());

        const QString expected = QStringLiteral("[SERIAL] op=open port=\"%1\" status=failed msg=\"Устройство не найдено\" detail=\"")
                                     .arg(QString(name).replace(QLatin1String("\""), QLatin1String("\\\"")));
        QCOMPARE(log.count(expected, LogLevel::Debug), 1);
        // A later open tries again.
        QVERIFY(!ports.open(name, 9600));
        QCOMPARE(log.count(expected, LogLevel::Debug), 2);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QStringList texts = {"Нет ошибок", "Устройство не найдено", "Нет прав", "Ошибка при открытии порта",
                                   "Ошибка записи", "Ошибка чтения", "Ресурс не найден", "Неподдерживаемая операция",
                                   "Неизвестная ошибка", "Время вышло", "Неудалось открыть порт"};
        for (int code = 0; code < texts.size(); ++code)
            QTest::addRow("code %d", code) << code << texts.at(code);
        QTest::newRow("beyond the list") << 11 << QStringLiteral("Неизвестная ошибка");
        QTest::newRow("negative") << -1 << QStringLiteral("Неизвестная ошибка");
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(DesktopSerialPort::errorText(code), text);
    }

    void callsFromAWorkerWaitForTheOwningThread()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        bool opened = false;
        bool openAfter = false;
        QThread *worker = QThread::create([&] {
            opened = ports.open(device.name(), 9600);
            openAfter = ports.isOpen(device.name());
            ports.write(device.name(), "from worker");
        });
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QVERIFY(opened);
        QVERIFY(openAfter);
        const QList<QSerialPort *> objects = ports.findChildren<QSerialPort *>();
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first()->thread(), QThread::currentThread());
        QByteArray received;
        QTRY_COMPARE((received += device.receiveNow(), received), QByteArray("from worker"));

        QThread *closer = QThread::create([&] { ports.close(device.name()); });
        closer->start();
        QTRY_VERIFY(closer->isFinished());
        delete closer;
        QVERIFY(!ports.isOpen(device.name()));
    }

    void aPulledDeviceIsReported()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QSignalSpy errors(&ports, &ISerialPort::error);
        QVERIFY(ports.open(device.name(), 9600));
        device.send("last words");
        QTRY_COMPARE(ports.readAll(device.name()), QByteArray("last words"));

        // A terminal whose far end hangs up reads as a failed read; the client then closes it.
        device.closeDevice();
        QTRY_VERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().at(0).toString(), device.name());
        QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Ошибка чтения"));
        ports.close(device.name());
        QVERIFY(!ports.isOpen(device.name()));
        QVERIFY(ports.findChildren<QSerialPort *>().isEmpty());
    }

    void aLostResourceClosesThePortOnTheNextTurn()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QSignalSpy errors(&ports, &ISerialPort::error);
        QVERIFY(ports.open(device.name(), 9600));
        device.send("data");
        QTRY_VERIFY(!ports.readAll(device.name()).isEmpty());
        QSerialPort *port = ports.findChildren<QSerialPort *>().value(0);
        QVERIFY(port);

        emit port->errorOccurred(QSerialPort::NoError);
        QCOMPARE(errors.count(), 0);

        emit port->errorOccurred(QSerialPort::ResourceError);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Ресурс не найден"));
        // Still registered inside the call; gone on the next turn of the loop.
        QVERIFY(ports.isOpen(device.name()));
        QTRY_VERIFY(!ports.isOpen(device.name()));
        QVERIFY(ports.findChildren<QSerialPort *>().isEmpty());
        QVERIFY(ports.readAll(device.name()).isEmpty());
    }

    void aLateCloseLeavesAReopenedPortAlone()
    {
        Pty device;
        QVERIFY(device.isValid());
        DesktopSerialPort ports;
        QVERIFY(ports.open(device.name(), 9600));
        QSerialPort *lost = ports.findChildren<QSerialPort *>().value(0);
        emit lost->errorOccurred(QSerialPort::ResourceError);
        // The client closes and reopens before the deferred close runs.
        ports.close(device.name());
        QVERIFY(ports.open(device.name(), 9600));
        QSerialPort *reopened = ports.findChildren<QSerialPort *>().value(0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(ports.isOpen(device.name()));
        QCOMPARE(ports.findChildren<QSerialPort *>(), QList<QSerialPort *>{reopened});
    }

    void facadeRelaysEachPortToItsListener()
    {
        Pty first;
        Pty second;
        QVERIFY(first.isValid() && second.isValid());
        NativeSerialPort facade;
        QList<QByteArray> firstData;
        QList<QByteArray> secondData;
        QVERIFY(facade.open(first.name(), 9600));
        QVERIFY(facade.open(second.name(), 9600));
        QVERIFY(facade.addListener(first.name(), new Listener(1, &firstData)));
        QVERIFY(facade.addListener(second.name(), new Listener(2, &secondData)));
        QList<QByteArray> spare;
        auto *refused = new Listener(3, &spare);
        QVERIFY(!facade.addListener(first.name(), refused));
        delete refused;

        first.send("to first");
        QTRY_COMPARE(firstData, QList<QByteArray>{"to first"});
        second.send("to second");
        QTRY_COMPARE(secondData, QList<QByteArray>{"to second"});
        QCOMPARE(firstData.size(), 1);

        // A wrong handle, or a name without a listener, closes nothing.
        facade.close(first.name(), 99);
        QVERIFY(facade.isOpen(first.name()));
        QVERIFY(!facade.removeListener(QStringLiteral("ttyNOPE"), 1));
        first.send("still here");
        QTRY_COMPARE(firstData.size(), 2);

        facade.close(second.name(), 2);
        QVERIFY(!facade.isOpen(second.name()));
        QVERIFY(facade.isOpen(first.name()));
    }

    void facadeLogsErrorsWithOrWithoutAListener()
    {
        RecordedLog log;
        Pty withListener;
        Pty without;
        QVERIFY(withListener.isValid() && without.isValid());
        NativeSerialPort facade;
        QList<QByteArray> data;
        auto *listener = new Listener(1, &data);
        QVERIFY(facade.open(withListener.name(), 9600));
        QVERIFY(facade.open(without.name(), 9600));
        QVERIFY(facade.addListener(withListener.name(), listener));

        without.closeDevice();
        const QString failed = QStringLiteral("[SERIAL] op=error port=\"%1\" msg=\"Ошибка чтения\"");
        QTRY_VERIFY(log.count(failed.arg(without.name()), LogLevel::Warning) > 0);
        QVERIFY(listener->errors.isEmpty());

        withListener.closeDevice();
        QTRY_VERIFY(!listener->errors.isEmpty());
        QCOMPARE(listener->errors.first(), QStringLiteral("Ошибка чтения"));
        QVERIFY(log.count(failed.arg(withListener.name()), LogLevel::Warning) > 0);
        facade.close(withListener.name(), 1);
        facade.close(without.name(), 1);
    }

    void aListenerMayReleaseItselfInItsCallback()
    {
        Pty device;
        QVERIFY(device.isValid());
        NativeSerialPort facade;
        QList<QByteArray> data;
        bool destroyed = false;
        bool released = false;
        bool aliveAfterRelease = false;
        auto *listener = new Listener(7, &data, &destroyed);
        listener->onData = [&] {
            released = facade.removeListener(device.name(), 7);
            aliveAfterRelease = !destroyed;
        };
        QVERIFY(facade.open(device.name(), 9600));
        QVERIFY(facade.addListener(device.name(), listener));

        device.send("bye");
        QTRY_VERIFY(destroyed);
        QVERIFY(released);
        QVERIFY(aliveAfterRelease);
        QCOMPARE(data.size(), 1);
        // Releasing the listener leaves the port open.
        QVERIFY(facade.isOpen(device.name()));
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"

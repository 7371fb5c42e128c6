#include "mosquittobroker.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace {

const QString BROKER = QStringLiteral("/usr/sbin/mosquitto");
constexpr int START_TIMEOUT_MS = 5000;
constexpr int LAUNCH_ATTEMPTS = 3;

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool accepts(const QString &host, quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool connected = socket.waitForConnected(200);
    socket.abort();
    return connected;
}

} // namespace

MosquittoBroker::MosquittoBroker()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

MosquittoBroker::~MosquittoBroker()
{
    stop();
}

void MosquittoBroker::useTls(const QString &certificateFile, const QString &keyFile)
{
    // Started as root, the broker reads its key only after it has dropped to its own user: the files
    // are copied where that user can read them.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
    QFile::setPermissions(m_dir.path(), readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    m_certificateFile = m_dir.filePath(QStringLiteral("broker.pem"));
    m_keyFile = m_dir.filePath(QStringLiteral("broker.key"));
    QFile::remove(m_certificateFile);
    QFile::remove(m_keyFile);
    QFile::copy(certificateFile, m_certificateFile);
    QFile::copy(keyFile, m_keyFile);
    QFile::setPermissions(m_certificateFile, readable);
    QFile::setPermissions(m_keyFile, readable);
}

bool MosquittoBroker::start()
{
    if (m_process.state() != QProcess::NotRunning)
        return true;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const bool keepPort = m_port != 0;
    for (int attempt = 0; attempt < LAUNCH_ATTEMPTS; ++attempt) {
        if (!keepPort)
            m_port = freeLoopbackPort();
        if (launch())
            return true;
        if (keepPort) // the port may still be held for a moment after a restart
            QThread::msleep(200);
    }
    return false;
}

bool MosquittoBroker::launch()
{
    const QString configPath = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = config.errorString();
        return false;
    }
    config.write(QStringLiteral("listener %1 127.0.0.1\n"
                                "allow_anonymous true\n"
                                "persistence false\n")
                     .arg(m_port)
                     .toUtf8());
    if (!m_certificateFile.isEmpty())
        config.write(QStringLiteral("certfile %1\nkeyfile %2\n").arg(m_certificateFile, m_keyFile).toUtf8());
    config.close();

    m_process.start(BROKER, {QStringLiteral("-c"), configPath});
    if (!m_process.waitForStarted(START_TIMEOUT_MS)) {
        m_error = m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(START_TIMEOUT_MS);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        if (accepts(host(), m_port))
            return true;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("the broker did not open its port");
    stop();
    return false;
}

void MosquittoBroker::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume();
    m_process.kill();
    m_process.waitForFinished(START_TIMEOUT_MS);
}

bool MosquittoBroker::restart()
{
    stop();
    return start();
}

void MosquittoBroker::pause()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void MosquittoBroker::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

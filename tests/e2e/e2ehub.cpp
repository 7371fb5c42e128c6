#include "e2ehub.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

// What a loaded machine may take for the cash desk to migrate its database and start, or to answer.
constexpr int kStartMs = 60000;
constexpr int kAnswerMs = 20000;

} // namespace

E2eHub::E2eHub(QObject *parent)
    : QObject(parent)
{
    connect(&m_process, &QProcess::readyReadStandardError, this, [this] { m_errors += m_process.readAllStandardError(); });
}

E2eHub::~E2eHub()
{
    if (m_process.state() != QProcess::NotRunning && !quit()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool E2eHub::start()
{
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return false;
    // The cash desk's homes are its own folder, so nothing of it lands in the terminal's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder->path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(VL4_LAN_HUB_PROGRAM), {m_folder->path() + QStringLiteral("/point")});
    if (!m_process.waitForStarted(kStartMs))
        return false;
    const QJsonObject ready = QJsonDocument::fromJson(readLine(kStartMs)).object();
    m_host = ready.value(QStringLiteral("host")).toString();
    m_port = ready.value(QStringLiteral("port")).toInt();
    m_databasePath = ready.value(QStringLiteral("db")).toString();
    emit started();
    return !m_host.isEmpty() && m_port > 0 && !m_databasePath.isEmpty();
}

QByteArray E2eHub::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
    return m_process.canReadLine() ? m_process.readLine() : QByteArray();
}

QVariantMap E2eHub::ask(const QByteArray &command)
{
    if (m_process.state() != QProcess::Running)
        return {};
    m_process.write(command + '\n');
    return QJsonDocument::fromJson(readLine(kAnswerMs)).object().toVariantMap();
}

QString E2eHub::pairingCode()
{
    return ask("code").value(QStringLiteral("code")).toString();
}

QVariantList E2eHub::orders()
{
    return ask("orders").value(QStringLiteral("orders")).toList();
}

QStringList E2eHub::changeFromCloud(const QString &table, const QVariantMap &row)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact);
    return ask("cloud " + table.toUtf8() + ' ' + text).value(QStringLiteral("tables")).toStringList();
}

QString E2eHub::openOrder(const QString &tableUuid)
{
    return ask("order " + tableUuid.toUtf8()).value(QStringLiteral("order")).toString();
}

QVariantList E2eHub::rows(const QString &databasePath, const QString &statement) const
{
    const QString name = QUuid::createUuid().toString();
    QVariantList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QSqlQuery query(db.open() ? db : QSqlDatabase());
        if (!db.isOpen() || !query.exec(statement)) {
            result.append(QVariantMap{{QStringLiteral("error"), (db.isOpen() ? query.lastError() : db.lastError()).text()}});
        } else {
            while (query.next()) {
                QVariantMap row;
                for (int i = 0; i < query.record().count(); ++i)
                    row.insert(query.record().fieldName(i), query.value(i));
                result.append(row);
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString E2eHub::findDatabase(const QString &folder) const
{
    QDirIterator found(folder, {QStringLiteral("point.db")}, QDir::Files, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

bool E2eHub::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    const bool ended = m_process.waitForFinished(30000);
    m_errors += m_process.readAllStandardError();
    return ended && m_process.exitStatus() == QProcess::NormalExit;
}

static void registerE2eHub()
{
    qmlRegisterSingletonType<E2eHub>("vl4E2E", 1, 0, "Hub", [](QQmlEngine *engine, QJSEngine *) -> QObject * {
        return new E2eHub(engine);
    });
}
Q_COREAPP_STARTUP_FUNCTION(registerE2eHub)

#include "services/env/envservice.h"

#include "shared/alivecontinuation.h"
#include "shared/failurebox.h"

#include "services/env/appenv.h"
#include "services/env/entityqueries.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace {

const QString kSourceFile = QStringLiteral("envservice");

void showCriticalMessage(const QString& title, const QString& text)
{
    // Only where someone can answer a message box; elsewhere the log record stands alone.
    FailureBox::show(title, text);
}

QJsonObject jsonObjectOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QJsonArray jsonArrayOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// "last_update" is ISO-8601 text in current rows and a number of seconds in old ones.
qint64 lastUpdateSeconds(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment.toSecsSinceEpoch();
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    return ok ? qint64(seconds) : 0;
}

template<typename Record>
bool applyObjectRecord(EnvVariable<Record>& variable, const QString& key, const QString& value)
{
    if (key != variable.get().key())
        return false;
    variable.set(Record(jsonObjectOf(value)));
    return true;
}

template<typename Record>
bool applyArrayRecord(EnvVariable<Record>& variable, const QString& key, const QString& value)
{
    if (key != variable.get().key())
        return false;
    variable.set(Record(jsonArrayOf(value)));
    return true;
}

void logInsecureTransport(const QString& source, const QString& setting)
{
    writeLog(QStringLiteral("[ENV] op=tls status=insecure setting=%1 source=%2").arg(setting, source), kSourceFile,
             QStringLiteral("ENVService::applyTls"), __LINE__, LogLevel::Warning);
}

} // namespace

ENVService::ENVService(AppEnv* env, QObject* parent)
    : IService(parent), m_env(env), m_reporter(showCriticalMessage)
{
}

void ENVService::setFailureReporter(FailureReporter reporter)
{
    m_reporter = reporter ? std::move(reporter) : FailureReporter(showCriticalMessage);
}

void ENVService::setArguments(const QStringList& arguments)
{
    m_arguments = arguments;
    m_argumentsSet = true;
}

void ENVService::run()
{
    try {
        m_env->syncModel.update(QString()).waitForFinished();

        QSqlQuery rows = AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM config")).result();
        while (rows.next())
            applyConfigRow(rows.value(QStringLiteral("key")).toString(), rows.value(QStringLiteral("value")).toString());

        if (firstRun) {
            applyCommandLine();
            applyMachineUuid();
            firstRun = false;
        }
    } catch (const AppException& error) {
        writeLog(QStringLiteral("[ENV] op=run status=error msg=%1 desc=%2").arg(error.message(), error.description()),
                 kSourceFile, QStringLiteral("ENVService::run"), __LINE__, LogLevel::Critical);
        m_reporter(tr("Ошибка"),
                   tr("Неудалось обратиться к базе данных. Возможно нужно запустить программу от имени Администратора"));
    }
}

void ENVService::stop() {}

void ENVService::applyConfigRow(const QString& key, const QString& value)
{
    if (key == QLatin1String("domain")) {
        m_env->domain.set(value);
        return;
    }
    if (applyObjectRecord(m_env->waiterConfig, key, value))
        return;
    if (key == QLatin1String("currency")) {
        m_env->currency.set(value);
        return;
    }
    if (key == QLatin1String("last_update")) {
        m_env->lastUpdate.set(lastUpdateSeconds(value));
        return;
    }
    if (key == QLatin1String("markirovka-cdns")) {
        m_env->markirovkaCdns.set(value);
        return;
    }
    applyObjectRecord(m_env->pointConfig, key, value) || applyObjectRecord(m_env->terminalConfig, key, value)
        || applyObjectRecord(m_env->commonConfig, key, value) || applyObjectRecord(m_env->logConfig, key, value)
        || applyObjectRecord(m_env->syncConfig, key, value) || applyObjectRecord(m_env->mqttConfig, key, value)
        || applyObjectRecord(m_env->maxConfig, key, value) || applyArrayRecord(m_env->deliveryConfig, key, value)
        || applyArrayRecord(m_env->pointTerminalConfig, key, value)
        || applyObjectRecord(m_env->guestScreenConfig, key, value);
}

void ENVService::applyCommandLine()
{
    const QStringList args = m_argumentsSet ? m_arguments : QCoreApplication::arguments();
    const qsizetype n = args.size();
    qsizetype i = 1;
    while (i < n) {
        const QString& option = args.at(i);
        if (option == QLatin1String("--use-http")) {
            m_env->useHttps.set(false);
            logInsecureTransport(QStringLiteral("command-line"), QStringLiteral("useHttps=false"));
            i += 1;
        } else if (option == QLatin1String("--ignore-ssl-error")) {
            m_env->ignoreSslError.set(true);
            logInsecureTransport(QStringLiteral("command-line"), QStringLiteral("ignoreSslError=true"));
            i += 1;
        } else if ((option == QLatin1String("--host") || option == QLatin1String("-h")) && i + 1 < n) {
            m_env->host.set(args.at(i + 1));
            i += 2;
        } else if (option == QLatin1String("--mqtt") && i + 4 < n) {
            MqttConfig mqtt = m_env->mqttConfig.get();
            mqtt.enabled = true;
            mqtt.host = args.at(i + 1);
            bool ok = false;
            const int port = args.at(i + 2).toInt(&ok, 10);
            mqtt.port = ok ? port : 0;
            mqtt.login = args.at(i + 3);
            mqtt.password = args.at(i + 4);
            m_env->mqttConfig.set(mqtt);
            i += 5;
        } else if (option == QLatin1String("--uuid") && i + 1 < n) {
            m_env->terminalUuid.set(args.at(i + 1));
            i += 2;
        } else {
            i += 1;
        }
    }
}

void ENVService::applyMachineUuid()
{
    if (!m_env->terminalUuid.get().isEmpty())
        return;
    QString uuid = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (uuid.isEmpty()) {
        // Containers have no machine id: keep one of our own in the data folder.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QFile stored(QDir(folder).filePath(QStringLiteral("terminal-uuid")));
        if (stored.open(QIODevice::ReadOnly))
            uuid = QString::fromLatin1(stored.readAll()).trimmed();
        if (uuid.isEmpty()) {
            uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QDir().mkpath(folder);
            QSaveFile out(stored.fileName());
            if (out.open(QIODevice::WriteOnly)) {
                out.write(uuid.toLatin1());
                out.commit();
            }
        }
    }
    m_env->terminalUuid.set(uuid);
}

void ENVService::updateEnvEntities(const QString& table)
{
    if (table == QLatin1String("shift"))
        reloadGeneralShift();
    else if (table == QLatin1String("order"))
        reloadOrder();
}

void ENVService::reloadGeneralShift()
{
    const Shift captured = m_env->generalShift.get();
    onFailedWhileAlive(thenWhileAlive(EntityQueries::lastGeneralShift(), this,
              [this, captured](const Shift& loaded) {
                  if (!loaded.isValid())
                      return;
                  // Another step may have set the shift while the query ran; its value wins.
                  const Shift current = m_env->generalShift.get();
                  if (current.updated_at() == captured.updated_at() && current == captured)
                      m_env->generalShift.set(loaded);
              }), this, [](const AppException& error) {
            writeLog(QStringLiteral("[ENV] op=updateEnvEntities status=error msg=%1 desc=%2")
                         .arg(error.message(), error.description()),
                     kSourceFile, QStringLiteral("ENVService::updateEnvEntities(shift)"), __LINE__,
                     LogLevel::Critical);
        });
}

void ENVService::reloadOrder()
{
    const Order captured = m_env->order.get();
    if (captured.uuid().isEmpty())
        return;
    onFailedWhileAlive(thenWhileAlive(EntityQueries::orderByUuid(captured.uuid()), this,
              [this, captured](const Order& loaded) {
                  const Order current = m_env->order.get();
                  if (loaded.isValid() && current.updated_at() == captured.updated_at() && current == captured)
                      m_env->order.set(loaded);
              }), this, [](const AppException& error) {
            writeLog(QStringLiteral("[ENV] op=updateEnvEntities status=error msg=%1 desc=%2")
                         .arg(error.message(), error.description()),
                     kSourceFile, QStringLiteral("ENVService::updateEnvEntities(order)"), __LINE__,
                     LogLevel::Critical);
        });
}

void ENVService::applySecretMenuSettings(const QJsonObject& args)
{
    if (args.contains(QStringLiteral("ignoreSslError"))) {
        const bool ignore = args.value(QStringLiteral("ignoreSslError")).toBool(false);
        m_env->ignoreSslError.set(ignore);
        if (ignore)
            logInsecureTransport(QStringLiteral("service-menu"), QStringLiteral("ignoreSslError=true"));
    }
    if (args.contains(QStringLiteral("useHttps"))) {
        const bool https = args.value(QStringLiteral("useHttps")).toBool(false);
        m_env->useHttps.set(https);
        if (!https)
            logInsecureTransport(QStringLiteral("service-menu"), QStringLiteral("useHttps=false"));
    }
    if (args.contains(QStringLiteral("lvlPushLog"))) {
        LogConfig log = m_env->logConfig.get();
        log.pushLevel = args.value(QStringLiteral("lvlPushLog")).toInt(0);
        m_env->logConfig.set(log);
    }
    if (args.contains(QStringLiteral("useMockMode")))
        m_env->useMockMode.set(args.value(QStringLiteral("useMockMode")).toBool(false));
}

void ENVService::resetLastUpdate()
{
    m_env->lastUpdate.set(0);
}

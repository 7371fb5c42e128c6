#include "services/logs/logservice.h"

#include "services/env/appenv.h"
#include "services/logs/logwriter.h"
#include "services/logs/writelog.h"
#include "services/vlapi/vlapi.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonObject>
#include <QSqlRecord>

namespace {

// Records of writeLog() are no longer stored from this level down.
constexpr int storeNothing = 100;
constexpr int pushRowsLimit = 100;
constexpr int tracePushRowsLimit = 1000;
// A push failure is shown to the user once per this many failures in a row.
constexpr int failuresBeforeNotice = 5;

void log(const QString &text, const char *function, int line, int level)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

} // namespace

LogService::LogService(VLAPI *api, AppEnv *env, QObject *parent) : ILogService(env, parent), api(api)
{
    connect(&env->isOnline, &PrivateEnvVariable::changed, this, &LogService::run);
    connect(&timer, &QTimer::timeout, this, &LogService::update);
}

void LogService::run()
{
    if (!env->isOnline.get()) {
        timer.stop();
        return;
    }
    update();
    const int period = env->logConfig.get().pushPeriodMs;
    // A period of 0 would make the timer fire on every turn of the event loop.
    timer.start(period < 1 ? defaultPushPeriodMs : period);
}

void LogService::stop()
{
    timer.stop();
}

void LogService::update()
{
    if (env->supportMode.get())
        return;
    const LogConfig config = env->logConfig.get();
    if (!config.enabled) {
        setMinStoredLevel(storeNothing);
        return;
    }
    setMinStoredLevel(LogLevel::Debug);
    if (m_pushing)
        return;
    m_pushing = true;
    // Rows that cannot be read are not sent: no push failure, nothing to tell the user.
    QFuture<QSqlQuery> rows = onFailedOnce(writer->read(config.hasTrace() ? tracePushRowsLimit : pushRowsLimit, config.pushLevel),
                                           [] { return QSqlQuery(); });
    QFuture<void> sent = unwrapOnce(thenWhileAlive(rows, this, [this](QSqlQuery read) { return send(batchOf(read)); }));
    sent = onFailedWhileAlive(sent, this, [this](const AppException &failure) { pushFailed(failure.message(), failure.description()); });
    sent = onFailedWhileAlive(sent, this, [] {});
    thenWhileAlive(sent, this, [this] { m_pushing = false; });
}

LogService::Batch LogService::batchOf(QSqlQuery rows)
{
    Batch batch;
    while (rows.next()) {
        const QSqlRecord row = rows.record();
        QJsonObject record{{QStringLiteral("timestamp"), row.value(QStringLiteral("timestamp")).toLongLong()},
                           {QStringLiteral("level"), row.value(QStringLiteral("level")).toInt()},
                           {QStringLiteral("message"), row.value(QStringLiteral("message")).toString()},
                           {QStringLiteral("file"), row.value(QStringLiteral("file")).toString()},
                           {QStringLiteral("line"), row.value(QStringLiteral("line")).toInt()},
                           {QStringLiteral("function"), row.value(QStringLiteral("function")).toString()}};
        const QString category = row.value(QStringLiteral("category")).toString();
        if (!category.isEmpty())
            record.insert(QStringLiteral("category"), category);
        batch.records.append(record);
        batch.ids.append(row.value(QStringLiteral("id")).toInt());
    }
    return batch;
}

QFuture<void> LogService::send(const Batch &batch)
{
    if (batch.records.isEmpty())
        return QtFuture::makeReadyFuture();
    const QList<int> ids = batch.ids;
    return thenWhileAlive(api->requestSendLogs(batch.records), this, [this, ids](const QJsonObject &) {
        failureCount = 0;
        writer->synced(ids);
        log(QStringLiteral("[LOGS] op=sent status=ok"), "LogService::update::<lambda_1>::operator ()", __LINE__,
            LogLevel::Debug);
    });
}

void LogService::pushFailed(const QString &message, const QString &description)
{
    QString text;
    QDebug(&text).nospace() << "[LOGS] op=sent status=error msg=" << message << " desc=" << description;
    log(text, "LogService::update::<lambda_1>::operator ()", __LINE__, LogLevel::Warning);
    if (++failureCount >= failuresBeforeNotice) {
        failureCount = 0;
        emit push(PushError, QCoreApplication::translate("LogService", "Не удалось отправить логи: %1").arg(message),
                  false);
    }
}

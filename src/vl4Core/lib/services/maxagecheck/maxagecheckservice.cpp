#include "services/maxagecheck/maxagecheckservice.h"

#include "models/entity/sync.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/vlapi/httprunners.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QThreadPool>
#include <QUrlQuery>
#include <QUuid>
#include <QtConcurrent>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MaxAgeCheckService", text);
}

void logCheck(const char *status, const QString &value)
{
    QString text;
    QDebug(&text).nospace() << "[MAXCHECKAGESERVICE][CHECKAGETASK] op=check status=" << status << " msg=" << value;
    writeLog(text, QStringLiteral("maxagecheckservice"), QStringLiteral("MaxAgeCheckService::getMaxApiResponse"),
             __LINE__, LogLevel::Debug);
}

QJsonObject member(const QJsonObject &object, const QString &key)
{
    return object.value(key).toObject();
}

} // namespace

MaxAgeCheckService::MaxAgeCheckService(AppEnv *env, QObject *parent) : IService(parent), env(env)
{
    if (env)
        connect(&env->maxConfig, &PrivateEnvVariable::changed, &env->maxConfig, [this] { run(); },
                Qt::DirectConnection);
}

void MaxAgeCheckService::run()
{
    if (!env)
        return;
    const MaxConfig config = env->maxConfig.get();
    QHash<QString, QString> table;
    for (auto it = config.legal_entities.constBegin(); it != config.legal_entities.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        if (entry.value(QStringLiteral("is_active")).toBool())
            table.insert(it.key(), entry.value(QStringLiteral("token")).toString());
    }
    QMutexLocker locker(&mutex);
    tokens.swap(table);
}

QFuture<MaxLog> MaxAgeCheckService::check(const QByteArray &data)
{
    bool empty = false;
    {
        QMutexLocker locker(&mutex);
        empty = tokens.isEmpty();
    }
    if (empty) {
        emit push(PushInfo, tr("Не задан ни один токен интеграции с MAX ID"), true);
        return QtFuture::makeReadyFuture(MaxLog());
    }
    return QtConcurrent::run(QThreadPool::globalInstance(), [this, data] { return checkTask(data); });
}

MaxLog MaxAgeCheckService::checkTask(const QByteArray &data)
{
    MaxLog result;
    QHash<QString, QString> table;
    {
        QMutexLocker locker(&mutex);
        table = tokens;
    }
    try {
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            const ApiRequestResult answer = getMaxApiResponse(it.value(), data).result();
            result = answer.log;
            if (answer.ok && answer.error.isEmpty() && answer.log.is_adult())
                break;
            if (!answer.ok) {
                const LegalEntity entity = env->legalEntityModel.legalEntityByUuid(it.key());
                emit push(PushError, tr("Не удалась проверить MAX ID у юр.лица: %1. Ошибка: %2").arg(entity.name, answer.error),
                          true);
            }
        }
        EntityRepo::insert(result).waitForFinished();

        Sync row;
        row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        row.entity_uuid = result.uuid();
        row.name = QStringLiteral("max_logs");
        row.body = result.toJson();
        row.updated_by = env->user.get().id;
        row.updated_at = QDateTime::currentDateTimeUtc();
        env->syncModel.insert(QList<Sync>{row});
    } catch (const AppException &exception) {
        QString text;
        QDebug(&text).nospace() << "[MAXAGECHECKSERVICE] op=check status=error msg=" << exception.message()
                                << " descr=" << exception.description();
        writeLog(text, QStringLiteral("maxagecheckservice"), QStringLiteral("MaxAgeCheckService::check"), __LINE__,
                 LogLevel::Warning);
    }
    return result;
}

QFuture<MaxAgeCheckService::ApiRequestResult> MaxAgeCheckService::getMaxApiResponse(const QString &token,
                                                                                      const QByteArray &data)
{
    const MaxConfig config = env->maxConfig.get();
    QUrl url(config.url, QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("session_id"), QString::fromUtf8(data));
    query.addQueryItem(QStringLiteral("verification_details"), QStringLiteral("true"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", token.toLocal8Bit());

    AppEnv *environment = env;
    return thenOnce(httpGet(request, false), [environment, data](QNetworkReply *reply) {
        MaxLog log;
        log.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        log.setOrderUuid(environment->order.get().uuid());
        log.setSessionId(QString::fromUtf8(data));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        log.setCreatedAt(now);
        log.setUpdatedAt(now);

        const QByteArray body = reply->readAll();
        const bool failed = reply->error() != QNetworkReply::NoError;
        reply->deleteLater();
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        log.setResponseBody(QString::fromUtf8(body));

        ApiRequestResult result;
        if (failed) {
            log.setIsAdult(false);
            log.setResponseIsOk(false);
            result.error = member(answer, QStringLiteral("error")).value(QStringLiteral("details")).toString();
            logCheck("err", result.error);
        } else {
            // Only an answer that carries the signed verification details confirms the buyer.
            const QJsonObject details = member(answer, QStringLiteral("data"))
                                            .value(QStringLiteral("verification_details")).toObject();
            const QString sign = member(details, QStringLiteral("raw_data")).value(QStringLiteral("sign")).toString();
            log.setIsAdult(!sign.isEmpty());
            log.setResponseIsOk(true);
            log.setSign(sign);
        }
        result.ok = !failed;
        log.setRequestId(member(answer, QStringLiteral("metadata")).value(QStringLiteral("request_id")).toString());
        if (!failed)
            logCheck("success", log.request_id());
        result.log = log;
        return result;
    });
}

bool MaxAgeCheckService::containsGovernmentServicesHost(const QByteArray &data) const
{
    return data.contains(QByteArrayLiteral("gosuslugi.ru"));
}

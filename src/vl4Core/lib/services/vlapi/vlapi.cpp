#include "services/vlapi/vlapi.h"

#include "services/vlapi/httprunners.h"
#include "services/vlapi/networkclock.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/networkexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/kktlogsarchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QSysInfo>
#include <QThread>
#include <QUrlQuery>

#include <utility>

namespace {

constexpr int defaultTimeoutMs = 30000;
constexpr int tokenTimeoutMs = 10000;
constexpr int uploadTimeoutMs = 900000;
constexpr qsizetype compressFromBytes = 1024;
constexpr int requestGzipLevel = 9;
// The token counts as expired this long before the lifetime the back end gave ends.
constexpr qint64 expiryMarginSeconds = 60;

const QByteArray gzipEncoding = QByteArrayLiteral("gzip");
// The back end's base domain as the build sets it; every point is a sub-domain of it.
const QString defaultHost = QStringLiteral(VL4_CLOUD_HOST);

const QString clientOrdersPath = QStringLiteral(
    "/orders?sort=-created_at&is_deleted=false&expand=table.hall,createdBy.userGeneral,shift,table, "
    "table.hall,discount,typePayment,receipts,receipts.receiptItems,receipts.receiptPayments,receipts.recipeItems,"
    "receipts.discount,receipts.receiptPayments.paymentType,receipts.legalEntity,receipts.receiptItems.menu,"
    "receipts.receiptItems.menu.nomenclature.measurementUnit&page=%1&client_uuid=%2");

// Set on the application object's thread while a request is made again after its refresh: that call
// goes with the new token even when the new expiry has already passed, so one request never asks for
// more than one refresh.
thread_local bool t_tokenJustRefreshed = false;

class RefreshedTokenScope
{
public:
    RefreshedTokenScope() { t_tokenJustRefreshed = true; }
    ~RefreshedTokenScope() { t_tokenJustRefreshed = false; }
    RefreshedTokenScope(const RefreshedTokenScope &) = delete;
    RefreshedTokenScope &operator=(const RefreshedTokenScope &) = delete;
};

// What an answer step needs of a finished reply; the reply is released as soon as it is read.
struct ReplyData
{
    QByteArray body;
    int error = 0;
    int httpStatus = 0;
    QByteArray encoding;
};

ReplyData takeReply(QNetworkReply *reply)
{
    ReplyData data;
    data.body = reply->readAll();
    data.error = reply->error();
    data.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    data.encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding"));
    reply->deleteLater();
    return data;
}

QJsonObject objectOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QString utcIsoWithMs(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray headerNumber(double value)
{
    return QByteArray::number(value, 'g', 6);
}

} // namespace

// The requests that found the access token expired while its refresh is on its way. A back end that
// rotates refresh tokens honours each of them once and refuses it when it comes again, so one refresh
// is made at a time: every request that needs it waits for its outcome and then goes with the token
// it brought, and a refused refresh fails them all and is counted once. Held in shared ownership by
// the refresh's last step, so it also settles the waiting requests of a client that is gone.
struct VLAPI::RefreshWaiters
{
    QMutex lock;
    QList<std::shared_ptr<QPromise<QJsonObject>>> waiting;

    void settle(const APIFuture &refresh)
    {
        QJsonObject answer;
        std::exception_ptr failure;
        try {
            answer = refresh.result();
        } catch (...) {
            failure = std::current_exception();
        }
        for (const auto &request : takeWaiting()) {
            if (failure)
                request->setException(failure);
            else
                request->addResult(answer);
            request->finish();
        }
    }

    void settleCancelled()
    {
        const NetworkException cancelled(QNetworkReply::OperationCanceledError, 1, QJsonObject());
        for (const auto &request : takeWaiting()) {
            request->setException(cancelled);
            request->finish();
        }
    }

    QList<std::shared_ptr<QPromise<QJsonObject>>> takeWaiting()
    {
        QMutexLocker locker(&lock);
        return std::exchange(waiting, {});
    }
};

VLAPI::VLAPI(QObject *parent) : QObject(parent), m_refreshWaiters(std::make_shared<RefreshWaiters>())
{
    m_settings.host = defaultHost;
}

VLAPI::~VLAPI() = default;

void VLAPI::setUseHttps(bool useHttps)
{
    QMutexLocker locker(&m_lock);
    m_settings.scheme = useHttps ? QStringLiteral("https") : QStringLiteral("http");
}

void VLAPI::setIgnoreSslErrors(bool ignore)
{
    QMutexLocker locker(&m_lock);
    m_settings.ignoreSslErrors = ignore;
}

void VLAPI::setHost(const QString &host)
{
    QMutexLocker locker(&m_lock);
    // No host given is the back end's own base domain, never an address without one.
    m_settings.host = host.isEmpty() ? defaultHost : host;
}

void VLAPI::setDomain(const QString &domain)
{
    storeDomain(domain);
}

void VLAPI::setVersion(const QString &versionName, const QString &versionCode)
{
    QMutexLocker locker(&m_lock);
    m_settings.versionName = versionName;
    m_settings.versionCode = versionCode;
}

void VLAPI::setAppName(const QString &appName)
{
    QMutexLocker locker(&m_lock);
    m_settings.appName = appName;
}

void VLAPI::setScreen(double width, double height, double dpi, int orientation)
{
    QMutexLocker locker(&m_lock);
    m_settings.screenWidth = width;
    m_settings.screenHeight = height;
    m_settings.screenDpi = dpi;
    m_settings.screenOrientation = orientation;
}

void VLAPI::setPosition(double latitude, double longitude)
{
    QMutexLocker locker(&m_lock);
    m_settings.latitude = latitude;
    m_settings.longitude = longitude;
}

void VLAPI::setSupportMode()
{
    QMutexLocker locker(&m_lock);
    m_settings.supportMode = true;
}

VLAPI::Settings VLAPI::settings() const
{
    QMutexLocker locker(&m_lock);
    return m_settings;
}

void VLAPI::storeDomain(const QString &domain)
{
    QMutexLocker locker(&m_lock);
    m_settings.domain = domain;
}

QUrl VLAPI::buildUrl(const QString &path) const
{
    return buildUrl(settings(), path);
}

QUrl VLAPI::buildUrl(const Settings &settings, const QString &path)
{
    QUrl url(settings.scheme + QStringLiteral("://") + settings.domain + QLatin1Char('.') + settings.host
                 + QStringLiteral("/terminal") + path,
             QUrl::TolerantMode);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("dateTimeResponseFormat"), QStringLiteral("Y-m-d\\TH:i:s.v\\Z"));
    query.addQueryItem(QStringLiteral("dateTimeResponseTimeZone"), QStringLiteral("UTC"));
    url.setQuery(query);
    return url;
}

QNetworkRequest VLAPI::baseRequest(const Settings &settings, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("X-Version-Name"), settings.versionName.toLocal8Bit());
    request.setRawHeader(QByteArrayLiteral("X-Version-Code"), settings.versionCode.toLocal8Bit());
    request.setRawHeader(QByteArrayLiteral("X-App"), settings.appName.toLocal8Bit());
    if (settings.supportMode)
        request.setRawHeader(QByteArrayLiteral("X-Support-Mode"), QByteArrayLiteral("1"));
    return request;
}

void VLAPI::addJsonHeaders(QNetworkRequest &request, bool acceptGzip)
{
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (acceptGzip)
        request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), gzipEncoding);
}

void VLAPI::addDeviceHeaders(QNetworkRequest &request, const Settings &settings, DeviceHeaders which)
{
    if (which == DeviceHeaders::None)
        return;
    request.setRawHeader(QByteArrayLiteral("X-Os-Version"), QSysInfo::kernelVersion().toLocal8Bit());
    request.setRawHeader(QByteArrayLiteral("X-Os-Model"), QSysInfo::productType().toLocal8Bit());
    request.setRawHeader(QByteArrayLiteral("X-Architecture"), QSysInfo::currentCpuArchitecture().toLocal8Bit());
    if (which == DeviceHeaders::Os)
        return;
    request.setRawHeader(QByteArrayLiteral("X-Screen-Width"), headerNumber(settings.screenWidth));
    request.setRawHeader(QByteArrayLiteral("X-Screen-Height"), headerNumber(settings.screenHeight));
    request.setRawHeader(QByteArrayLiteral("X-Screen-Dpi"), headerNumber(settings.screenDpi));
    request.setRawHeader(QByteArrayLiteral("X-Screen-Orientation"), QByteArray::number(settings.screenOrientation));
    request.setRawHeader(QByteArrayLiteral("X-Longitude"), headerNumber(settings.longitude));
    request.setRawHeader(QByteArrayLiteral("X-Latitude"), headerNumber(settings.latitude));
    request.setRawHeader(QByteArrayLiteral("X-Thread-Pool"), QByteArray::number(QThread::idealThreadCount()));
}

void VLAPI::addAuthorization(QNetworkRequest &request, const Settings &settings)
{
    request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + settings.accessToken.toLocal8Bit());
}

void VLAPI::gzipRequestBody(QNetworkRequest &request, QByteArray &body)
{
    PackedBody packed = packBody(body);
    if (!packed.gzipped)
        return;
    request.setRawHeader(QByteArrayLiteral("Content-Encoding"), gzipEncoding);
    body = std::move(packed.bytes);
}

VLAPI::PackedBody VLAPI::packBody(const QByteArray &body)
{
    if (body.size() < compressFromBytes)
        return {body, false};
    QByteArray packed = gzip(body, requestGzipLevel);
    if (packed.isEmpty() || packed.size() >= body.size())
        return {body, false};
    return {std::move(packed), true};
}

std::optional<APIFuture> VLAPI::refreshFirst(Repeat repeat)
{
    if (std::exchange(t_tokenJustRefreshed, false))
        return std::nullopt;
    if (!tokenExpired())
        return std::nullopt;
    std::optional<APIFuture> refreshed = awaitRefresh();
    if (!refreshed)
        return std::nullopt;
    return unwrapOnce(refreshed
        ->then(QtFuture::Launch::Sync,
               [self = QPointer<VLAPI>(this), repeat = std::move(repeat)](const QJsonObject &) {
                   // The repeated request belongs to the client; gone meanwhile (a quit), the request ends here.
                   if (!self)
                       throw NetworkException(QNetworkReply::OperationCanceledError, 1, QJsonObject());
                   const RefreshedTokenScope refreshed;
                   return repeat();
               }));
}

std::optional<APIFuture> VLAPI::awaitRefresh()
{
    auto request = std::make_shared<QPromise<QJsonObject>>();
    const APIFuture refreshed = request->future();
    {
        QMutexLocker locker(&m_refreshWaiters->lock);
        // Read again under the lock: a refresh that ended meanwhile stored its token before it let
        // its waiting requests go.
        if (!tokenExpired())
            return std::nullopt;
        request->start();
        m_refreshWaiters->waiting.append(request);
        if (m_refreshWaiters->waiting.size() > 1)
            return refreshed;
    }
    const std::shared_ptr<RefreshWaiters> waiters = m_refreshWaiters;
    onCanceledOnce(thenOnce(requestRefresh(), [waiters](const APIFuture &ended) { waiters->settle(ended); }), [waiters] { waiters->settleCancelled(); });
    return refreshed;
}

bool VLAPI::tokenExpired() const
{
    QMutexLocker locker(&m_lock);
    return m_settings.expiresAt < NetworkClock::instance().currentSecsSinceEpoch();
}

APIFuture VLAPI::chain(QFuture<QNetworkReply *> reply, AnswerStep answer, FailureNotice notice,
                       std::function<void()> beforeNotice)
{
    // A reply may end after the client is gone (a request still on its way at quit): its steps read and
    // write the client, so the request then ends as a cancelled one, without them.
    const QPointer<VLAPI> self(this);
    APIFuture answered = thenOnce(reply, [self, answer = std::move(answer)](QNetworkReply *ended) {
        if (!self) {
            if (ended)
                ended->deleteLater();
            throw NetworkException(QNetworkReply::OperationCanceledError, 1, QJsonObject());
        }
        return answer(ended);
    });
    if (notice == FailureNotice::None && !beforeNotice)
        return answered;
    return onFailedOnce(answered, [self, notice, beforeNotice = std::move(beforeNotice)](
                                 const NetworkException &failure) -> QJsonObject {
        if (!self)
            failure.raise();
        if (beforeNotice)
            beforeNotice();
        const bool unprocessable = failure.httpStatus() == 422;
        if (notice == FailureNotice::Always || (notice == FailureNotice::UnlessUnprocessable && !unprocessable))
            self->notifyRequestFailure(failure);
        failure.raise();
        return {};
    });
}

void VLAPI::notifyRequestFailure(const NetworkException &)
{
    emit errorRequest();
}

QJsonObject VLAPI::tokenAnswer(QNetworkReply *reply, bool withHttpStatus)
{
    const ReplyData data = takeReply(reply);
    const QJsonObject body = objectOf(data.body);
    if (data.error != 0)
        throw VLAPIException(data.error, body, withHttpStatus ? data.httpStatus : 1);
    const qint64 now = NetworkClock::instance().currentSecsSinceEpoch();
    QMutexLocker locker(&m_lock);
    m_settings.accessToken = body.value(QLatin1String("access_token")).toString();
    m_settings.refreshToken = body.value(QLatin1String("refresh_token")).toString();
    m_settings.expiresAt = now + body.value(QLatin1String("expires_in")).toInt(0) - expiryMarginSeconds;
    return body;
}

QJsonObject VLAPI::plainAnswer(QNetworkReply *reply)
{
    const ReplyData data = takeReply(reply);
    const QJsonObject body = objectOf(data.body);
    if (data.error != 0)
        throw VLAPIException(data.error, body, 1);
    return body;
}

QJsonObject VLAPI::inflatedAnswer(QNetworkReply *reply)
{
    const ReplyData data = takeReply(reply);
    // These requests ask for gzip, so their answers are inflated whatever the headers say.
    const QJsonObject body = objectOf(gunzip(data.body));
    if (data.error != 0)
        throw VLAPIException(data.error, body, 1);
    return body;
}

QJsonObject VLAPI::decodeAnswer(int error, int httpStatus, const QByteArray &encoding, const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(encoding == gzipEncoding ? gunzip(body) : body);
    if (error != 0)
        throw VLAPIException(error, answerErrorBody(document), httpStatus);
    return document.object();
}

QJsonObject VLAPI::answerErrorBody(const QJsonDocument &document)
{
    if (!document.isArray())
        return document.object();
    QStringList messages;
    for (const QJsonValue &item : document.array()) {
        const QString message = item.toObject().value(QLatin1String("message")).toString();
        if (!message.isEmpty())
            messages << message;
    }
    if (messages.isEmpty())
        return {};
    return {{QStringLiteral("message"), messages.join(QStringLiteral("; "))}};
}

QJsonObject VLAPI::decodeSyncAnswer(QNetworkReply *reply)
{
    const ReplyData data = takeReply(reply);
    const QJsonObject answer = decodeSyncBody(data.error, data.httpStatus, data.encoding, data.body);
    emit successRequest();
    return answer;
}

QJsonObject VLAPI::decodeSyncBody(int error, int httpStatus, const QByteArray &encoding, const QByteArray &body)
{
    QJsonParseError parsed{};
    QJsonDocument document;
    if (encoding == gzipEncoding)
        document = QJsonDocument::fromJson(gunzip(body), &parsed);
    else if (!encoding.isEmpty())
        throw NetworkException(5001, 1, QJsonObject());
    else
        document = QJsonDocument::fromJson(body, &parsed);
    if (error != 0)
        throw VLAPIException(error, document.object(), httpStatus);
    if (parsed.error != QJsonParseError::NoError)
        throw NetworkException(5002, 1, QJsonObject());
    return document.object();
}

void VLAPI::appendUploadFile(QHttpMultiPart *form, const QString &name, const QString &path)
{
    auto *file = new QFile(path, form);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        throw TextException(tr("Не удалось открыть файл для отправки: %1").arg(path), QString());
    }
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, QFileInfo(path).fileName()));
    part.setBodyDevice(file);
    form->append(part);
}

void VLAPI::releaseUploadForm(QHttpMultiPart *form, const std::shared_ptr<bool> &released)
{
    if (std::exchange(*released, true))
        return;
    for (QFile *file : form->findChildren<QFile *>(Qt::FindDirectChildrenOnly))
        file->close();
    form->deleteLater();
}

APIFuture VLAPI::requestRegistration(const QString &domain, const QString &fingerprint)
{
    storeDomain(domain);
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/registration")));
    addJsonHeaders(request, false);
    addDeviceHeaders(request, s, DeviceHeaders::All);
    const QByteArray body = compact(QJsonObject{{QStringLiteral("uuid"), fingerprint}});
    return chain(httpPost(request, body, s.ignoreSslErrors, defaultTimeoutMs), &VLAPI::plainAnswer,
                 FailureNotice::None);
}

APIFuture VLAPI::requestToken(const QString &domain, const QString &fingerprint)
{
    storeDomain(domain);
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/oauth/token")));
    addJsonHeaders(request, false);
    addDeviceHeaders(request, s, DeviceHeaders::All);
    const QByteArray body =
        compact(QJsonObject{{QStringLiteral("grant_type"), QStringLiteral("uuid")}, {QStringLiteral("uuid"), fingerprint}});
    return chain(httpPost(request, body, s.ignoreSslErrors, tokenTimeoutMs),
                 [this](QNetworkReply *reply) { return tokenAnswer(reply, true); }, FailureNotice::None);
}

APIFuture VLAPI::requestRefresh()
{
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/oauth/token")));
    addJsonHeaders(request, false);
    addDeviceHeaders(request, s, DeviceHeaders::Os);
    const QByteArray body = compact(QJsonObject{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                                {QStringLiteral("refresh_token"), s.refreshToken}});
    return chain(httpPost(request, body, s.ignoreSslErrors, defaultTimeoutMs),
                 [this](QNetworkReply *reply) { return tokenAnswer(reply, false); }, FailureNotice::Always);
}

APIFuture VLAPI::requestSyncDB(const QJsonArray &body, qint64 update_at, const QStringList &tables, int timeout)
{
    return requestSyncDBText(compact(body), update_at, tables, timeout);
}

APIFuture VLAPI::requestSyncDBText(const QByteArray &changes, qint64 update_at, const QStringList &tables,
                                   int timeout)
{
    return requestSyncDBPacked(packBody(changes), update_at, tables, timeout);
}

APIFuture VLAPI::requestSyncDBPacked(const VLAPI::PackedBody &changes, qint64 update_at, const QStringList &tables,
                                     int timeout)
{
    if (auto repeated = refreshFirst([this, changes, update_at, tables, timeout] {
            return requestSyncDBPacked(changes, update_at, tables, timeout);
        }))
        return *repeated;
    const Settings s = settings();
    const QNetworkRequest request = syncDbRequest(s, syncDbUrl(s, tables, update_at), changes.gzipped);
    return chain(httpPost(request, changes.bytes, s.ignoreSslErrors, timeout),
                 [this](QNetworkReply *reply) { return decodeSyncAnswer(reply); }, FailureNotice::UnlessUnprocessable);
}

QUrl VLAPI::syncDbUrl(const Settings &settings, const QStringList &tables, qint64 updatedAfter)
{
    QMutexLocker locker(&m_syncDbUrlLock);
    if (m_syncDbUrl && m_syncDbUrl->updatedAfter == updatedAfter && m_syncDbUrl->scheme == settings.scheme
        && m_syncDbUrl->domain == settings.domain && m_syncDbUrl->host == settings.host
        && m_syncDbUrl->tables == tables)
        return m_syncDbUrl->url;
    QUrl url = buildUrl(settings, QStringLiteral("/v2/sync-db"));
    QUrlQuery query(url);
    for (const QString &table : tables)
        query.addQueryItem(QStringLiteral("return_only[]"), table);
    query.addQueryItem(QStringLiteral("updated_after"),
                       utcIsoWithMs(QDateTime::fromSecsSinceEpoch(updatedAfter, Qt::UTC)));
    url.setQuery(query);
    m_syncDbUrl = SyncDbUrl{settings.scheme, settings.domain, settings.host, tables, updatedAfter, url};
    return url;
}

QNetworkRequest VLAPI::syncDbRequest(const Settings &settings, const QUrl &url, bool gzipped)
{
    QMutexLocker locker(&m_syncDbUrlLock);
    if (m_syncDbRequest && m_syncDbRequest->gzipped == gzipped && m_syncDbRequest->supportMode == settings.supportMode
        && m_syncDbRequest->accessToken == settings.accessToken && m_syncDbRequest->versionName == settings.versionName
        && m_syncDbRequest->versionCode == settings.versionCode && m_syncDbRequest->appName == settings.appName
        && m_syncDbRequest->url == url)
        return m_syncDbRequest->request;
    QNetworkRequest request = baseRequest(settings, url);
    addJsonHeaders(request, true);
    addAuthorization(request, settings);
    if (gzipped)
        request.setRawHeader(QByteArrayLiteral("Content-Encoding"), gzipEncoding);
    m_syncDbRequest = SyncDbRequest{url,     settings.versionName, settings.versionCode, settings.appName,
                                    settings.supportMode, settings.accessToken, gzipped, request};
    return request;
}

APIFuture VLAPI::requestSyncDB(const QJsonArray &body, qint64 update_at, const QStringList &tables)
{
    return requestSyncDB(body, update_at, tables, defaultTimeoutMs);
}

APIFuture VLAPI::requestSyncDB(const QJsonArray &body, qint64 update_at)
{
    return requestSyncDB(body, update_at, QStringList(), defaultTimeoutMs);
}

APIFuture VLAPI::requestSendLogs(const QJsonArray &logs)
{
    if (auto repeated = refreshFirst([this, logs] { return requestSendLogs(logs); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/logs")));
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    QByteArray payload = compact(logs);
    gzipRequestBody(request, payload);
    return chain(httpPost(request, payload, s.ignoreSslErrors, defaultTimeoutMs), &VLAPI::inflatedAnswer,
                 FailureNotice::None);
}

APIFuture VLAPI::requestSyncOff()
{
    if (auto repeated = refreshFirst([this] { return requestSyncOff(); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/sync-off")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    addAuthorization(request, s);
    return chain(httpPost(request, QByteArray(), s.ignoreSslErrors, defaultTimeoutMs), &VLAPI::plainAnswer,
                 FailureNotice::Always);
}

APIFuture VLAPI::requestUpload(const QString &type, const QMap<QString, QString> &paths)
{
    if (auto repeated = refreshFirst([this, type, paths] { return requestUpload(type, paths); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/uploads/") + type));
    addAuthorization(request, s);

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    try {
        for (auto it = paths.cbegin(); it != paths.cend(); ++it)
            appendUploadFile(form, it.key(), it.value());
    } catch (...) {
        delete form;
        throw;
    }
    // The form is read, closed and released where the request runs.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        form->moveToThread(QCoreApplication::instance()->thread());
    auto released = std::make_shared<bool>(false);
    return chain(
        httpPostMultipart(request, form, s.ignoreSslErrors, uploadTimeoutMs),
        [form, released](QNetworkReply *reply) {
            const ReplyData data = takeReply(reply);
            releaseUploadForm(form, released);
            const QJsonObject body = objectOf(data.body);
            if (data.error != 0)
                throw VLAPIException(data.error, body, 1);
            return body;
        },
        FailureNotice::Always, [form, released] { releaseUploadForm(form, released); });
}

APIFuture VLAPI::requestPing()
{
    const Settings s = settings();
    const QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1/ping")));
    auto stopwatch = std::make_shared<QElapsedTimer>();
    stopwatch->start();
    // A reply that ended with an error fails the ping like any plain answer: a refused connection is no
    // measure of the way to the back end.
    return thenOnce(httpPost(request, QByteArray(), s.ignoreSslErrors, defaultTimeoutMs), [stopwatch](QNetworkReply *reply) {
            const qint64 elapsed = stopwatch->elapsed();
            const ReplyData data = takeReply(reply);
            if (data.error != 0)
                throw VLAPIException(data.error, objectOf(data.body), 1);
            return QJsonObject{{QStringLiteral("ping"), static_cast<double>(elapsed)}};
        });
}

APIFuture VLAPI::requestGet(const QString &endPoint)
{
    if (auto repeated = refreshFirst([this, endPoint] { return requestGet(endPoint); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1") + endPoint));
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    return chain(httpGet(request, false), &VLAPI::inflatedAnswer, FailureNotice::Always);
}

APIFuture VLAPI::requestCreate(const QJsonObject &body, const QString &endPoint)
{
    if (auto repeated = refreshFirst([this, body, endPoint] { return requestCreate(body, endPoint); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1") + endPoint));
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    return chain(httpPost(request, compact(body), s.ignoreSslErrors, defaultTimeoutMs),
                 [](QNetworkReply *reply) {
                     const ReplyData data = takeReply(reply);
                     return decodeAnswer(data.error, data.httpStatus, data.encoding, data.body);
                 },
                 FailureNotice::Always);
}

APIFuture VLAPI::requestPatch(const QJsonObject &body, const QString &endPoint)
{
    if (auto repeated = refreshFirst([this, body, endPoint] { return requestPatch(body, endPoint); }))
        return *repeated;
    const Settings s = settings();
    QNetworkRequest request = baseRequest(s, buildUrl(s, QStringLiteral("/v1") + endPoint));
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    return chain(httpPatch(request, compact(body), s.ignoreSslErrors, defaultTimeoutMs),
                 [](QNetworkReply *reply) {
                     const ReplyData data = takeReply(reply);
                     return decodeAnswer(data.error, data.httpStatus, data.encoding, data.body);
                 },
                 FailureNotice::Always);
}

APIFuture VLAPI::requestDelete(const QString &endPoint, const QDateTime &deletedAt)
{
    if (auto repeated = refreshFirst([this, endPoint, deletedAt] { return requestDelete(endPoint, deletedAt); }))
        return *repeated;
    const Settings s = settings();
    QUrl url = buildUrl(s, QStringLiteral("/v1") + endPoint);
    if (deletedAt.isValid()) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("deleted_at"), utcIsoWithMs(deletedAt));
        url.setQuery(query);
    }
    QNetworkRequest request = baseRequest(s, url);
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    return chain(httpDelete(request, s.ignoreSslErrors, defaultTimeoutMs),
                 [](QNetworkReply *reply) {
                     const ReplyData data = takeReply(reply);
                     return decodeAnswer(data.error, data.httpStatus, data.encoding, data.body);
                 },
                 FailureNotice::Always);
}

APIFuture VLAPI::requestDelete(const QString &endPoint)
{
    return requestDelete(endPoint, QDateTime());
}

APIFuture VLAPI::requestClientOrders(int page, const QString &clientUuid)
{
    if (auto repeated = refreshFirst([this, page, clientUuid] { return requestClientOrders(page, clientUuid); }))
        return *repeated;
    const Settings s = settings();
    // The uuid comes from outside: encoded, it stays one query value whatever characters it holds.
    const QString path = QStringLiteral("/v1")
        + clientOrdersPath.arg(QString::number(page), QString::fromLatin1(QUrl::toPercentEncoding(clientUuid)));
    QNetworkRequest request = baseRequest(s, buildUrl(s, path));
    addJsonHeaders(request, true);
    addAuthorization(request, s);
    return chain(httpGet(request, false),
                 [](QNetworkReply *reply) {
                     const QJsonObject body = inflatedAnswer(reply);
                     return QJsonObject{
                         {QStringLiteral("orders"), body.value(QLatin1String("items")).toArray()},
                         {QStringLiteral("pagesCount"),
                          body.value(QLatin1String("_meta")).toObject().value(QLatin1String("pageCount")).toInt()},
                     };
                 },
                 FailureNotice::Always);
}

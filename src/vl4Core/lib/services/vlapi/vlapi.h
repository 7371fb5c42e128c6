#pragma once

#include <QDateTime>
#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <limits>
#include <optional>
#include <memory>

class NetworkException;
class QHttpMultiPart;
class QJsonDocument;
class QNetworkReply;

// The answer of one cloud request: one JSON object, or one exception (NetworkException,
// VLAPIException, or TextException for a file the upload cannot open).
using APIFuture = QFuture<QJsonObject>;

// The terminal's client of the cloud back end. It keeps the connection settings, the tokens and the
// identification that every request carries, builds each request, refreshes an expired token first,
// and turns each answer into a JSON object or a typed failure. The request methods may be called from
// any thread; every answer is read on the application object's thread. The client writes no log: its
// callers do.
class VLAPI : public QObject
{
    Q_OBJECT
public:
    explicit VLAPI(QObject *parent = nullptr);
    ~VLAPI() override;

    void setUseHttps(bool useHttps);
    void setIgnoreSslErrors(bool ignore);
    void setHost(const QString &host);
    // The point whose sub-domain of the host every later request goes to.
    void setDomain(const QString &domain);
    void setVersion(const QString &versionName, const QString &versionCode);
    void setAppName(const QString &appName);
    void setScreen(double width, double height, double dpi, int orientation);
    void setPosition(double latitude, double longitude);
    // Every later request says that support staff act for this terminal; nothing switches it off.
    void setSupportMode();

    // scheme://domain.host/terminal<path>, the path's own query items first, then the two items that
    // ask the back end for UTC dates with milliseconds.
    QUrl buildUrl(const QString &path) const;

    // A request body as the client sends it: packed with gzip when it is long enough and packing makes
    // it shorter, the same bytes whenever it is packed. It may be packed on any thread, ahead of its
    // request.
    struct PackedBody
    {
        QByteArray bytes;
        bool gzipped = false;
    };
    static PackedBody packBody(const QByteArray &body);

    // What the body of an answer reads as, from its transport error (0 for none), HTTP status and
    // Content-Encoding: the answer's object, or for a failed request a VLAPIException carrying the
    // body (an array of errors joined into one message).
    static QJsonObject decodeAnswer(int error, int httpStatus, const QByteArray &encoding, const QByteArray &body);
    // The same for a database sync answer, which must be JSON, plain or gzip-compressed: a body in
    // another encoding or one that does not parse fails with a NetworkException.
    static QJsonObject decodeSyncBody(int error, int httpStatus, const QByteArray &encoding, const QByteArray &body);

signals:
    // A counted request failed (its failure follows to the caller).
    void errorRequest();
    // A database sync answer was read and parsed.
    void successRequest();

public slots:
    APIFuture requestRegistration(const QString &domain, const QString &fingerprint);
    virtual APIFuture requestToken(const QString &domain, const QString &fingerprint);
    APIFuture requestRefresh();
    virtual APIFuture requestSyncDB(const QJsonArray &body, qint64 update_at, const QStringList &tables,
                                    int timeout);
    APIFuture requestSyncDB(const QJsonArray &body, qint64 update_at, const QStringList &tables);
    APIFuture requestSyncDB(const QJsonArray &body, qint64 update_at);
    // The same with the changes already written as the compact JSON array the back end receives.
    virtual APIFuture requestSyncDBText(const QByteArray &changes, qint64 update_at, const QStringList &tables,
                                        int timeout);
    // The same with the changes already packed by packBody().
    virtual APIFuture requestSyncDBPacked(const VLAPI::PackedBody &changes, qint64 update_at,
                                          const QStringList &tables, int timeout);
    APIFuture requestSendLogs(const QJsonArray &logs);
    APIFuture requestSyncOff();
    // One form part per entry (field name to file path), in ascending order of the field names.
    virtual APIFuture requestUpload(const QString &type, const QMap<QString, QString> &paths);
    APIFuture requestPing();
    APIFuture requestGet(const QString &endPoint);
    virtual APIFuture requestCreate(const QJsonObject &body, const QString &endPoint);
    virtual APIFuture requestPatch(const QJsonObject &body, const QString &endPoint);
    virtual APIFuture requestDelete(const QString &endPoint, const QDateTime &deletedAt);
    APIFuture requestDelete(const QString &endPoint);
    APIFuture requestClientOrders(int page, const QString &clientUuid);

private:
    // A copy of the settings and tokens, taken under the lock when a request is built.
    struct Settings
    {
        bool ignoreSslErrors = false;
        QString scheme = QStringLiteral("https");
        QString host;
        QString domain;
        QString accessToken;
        QString refreshToken;
        // No expiry before the first token answer: a request made earlier goes with the empty token and
        // is refused by the back end, instead of asking for a refresh with an empty refresh token.
        qint64 expiresAt = std::numeric_limits<qint64>::max();
        QString versionName = QStringLiteral("0.0.1");
        QString versionCode = QStringLiteral("1");
        QString appName = QStringLiteral("terminal");
        double screenWidth = 0;
        double screenHeight = 0;
        double screenDpi = 0;
        int screenOrientation = 0;
        double latitude = 0;
        double longitude = 0;
        bool supportMode = false;
    };

    enum class DeviceHeaders { None, Os, All };
    enum class FailureNotice { None, Always, UnlessUnprocessable };
    using AnswerStep = std::function<QJsonObject(QNetworkReply *)>;
    using Repeat = std::function<APIFuture()>;

    Settings settings() const;
    void storeDomain(const QString &domain);
    static QUrl buildUrl(const Settings &settings, const QString &path);
    static QNetworkRequest baseRequest(const Settings &settings, const QUrl &url);
    static void addJsonHeaders(QNetworkRequest &request, bool acceptGzip);
    static void addDeviceHeaders(QNetworkRequest &request, const Settings &settings, DeviceHeaders which);
    static void addAuthorization(QNetworkRequest &request, const Settings &settings);
    static void gzipRequestBody(QNetworkRequest &request, QByteArray &body);

    // The token step: when the access token has expired, the refresh goes first and the request is
    // made again once it has succeeded. Returns the chain of that repetition, or nothing when the
    // request may be built now.
    std::optional<APIFuture> refreshFirst(Repeat repeat);
    // The outcome of the one refresh in flight, started by the first request that needs it; nothing
    // when the token is valid (a refresh that ended meanwhile has stored its token).
    std::optional<APIFuture> awaitRefresh();
    bool tokenExpired() const;

    APIFuture chain(QFuture<QNetworkReply *> reply, AnswerStep answer, FailureNotice notice,
                    std::function<void()> beforeNotice = {});
    void notifyRequestFailure(const NetworkException &failure);

    QJsonObject tokenAnswer(QNetworkReply *reply, bool withHttpStatus);
    static QJsonObject plainAnswer(QNetworkReply *reply);
    static QJsonObject inflatedAnswer(QNetworkReply *reply);
    static QJsonObject answerErrorBody(const QJsonDocument &document);
    QJsonObject decodeSyncAnswer(QNetworkReply *reply);

    static void appendUploadFile(QHttpMultiPart *form, const QString &name, const QString &path);
    static void releaseUploadForm(QHttpMultiPart *form, const std::shared_ptr<bool> &released);

    struct RefreshWaiters;

    // The sync-db address as last built: a backlog's batches go to the same one, second after second.
    struct SyncDbUrl
    {
        QString scheme;
        QString domain;
        QString host;
        QStringList tables;
        qint64 updatedAfter = 0;
        QUrl url;
    };
    QUrl syncDbUrl(const Settings &settings, const QStringList &tables, qint64 updatedAfter);
    // The sync-db request as last built, headers and all: built again only when its address, the
    // client's identification, the token or the body's packing change.
    struct SyncDbRequest
    {
        QUrl url;
        QString versionName;
        QString versionCode;
        QString appName;
        bool supportMode = false;
        QString accessToken;
        bool gzipped = false;
        QNetworkRequest request;
    };
    QNetworkRequest syncDbRequest(const Settings &settings, const QUrl &url, bool gzipped);

    mutable QMutex m_lock;
    Settings m_settings;
    const std::shared_ptr<RefreshWaiters> m_refreshWaiters;
    QMutex m_syncDbUrlLock;
    std::optional<SyncDbUrl> m_syncDbUrl;
    std::optional<SyncDbRequest> m_syncDbRequest;
};

#pragma once

#include "services/vlapi/ipointservice.h"

#include <QJSValue>
#include <QMap>
#include <QTimer>

#include <functional>

class AppEnv;
class QGeoPositionInfoSource;
class QSqlDatabase;
class VLAPI;

// The terminal's dealings with the cloud back end as a whole: signing in (online, or offline when the
// back end cannot be reached), counting failed requests and going offline after too many until a check
// succeeds, forwarding the connection settings to the client, reporting the device's position and
// screen, and sending copies of the databases for support.
class VLApiService : public IPointService
{
    Q_OBJECT
public:
    // Makes the platform's position source, parented to the given object; nullptr when there is none.
    using PositionSourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    VLApiService(AppEnv *env, VLAPI *api, QObject *parent = nullptr);

    // What a typed domain names. A text with a slash is the support form "domain/terminal uuid": it is
    // split at every slash with empty parts dropped, the first part is the point's domain, the second
    // the terminal that support staff act for, and further parts are ignored; fewer than two parts
    // make it invalid. A text without a slash is the domain itself.
    struct DomainForm
    {
        QString domain;
        QString terminalUuid; // empty unless the support form
        bool valid = true;
    };
    static DomainForm readDomain(const QString &text);

    // Signs in with the domain; "domain/terminal uuid" signs in for that terminal in support mode.
    // A back end that cannot be reached signs in offline and answers an empty object.
    virtual QFuture<QJsonObject> requestToken(const QString &domain);
    virtual QFuture<QJsonObject> requestRegistration(const QString &domain);
    QFuture<QJsonObject> requestSyncOff() override;
    // Uploads consistent copies of the point and log databases in one form.
    virtual QFuture<QJsonObject> requestSendDb();
    virtual QFuture<QJsonObject> requestPing();
    virtual bool isLoggedIn() const;
    virtual void setUseHttps(bool value);
    virtual void setIgnoreSslErrors(bool value);

    // Asks the platform once for the device's position and hands it to the client.
    void setCoordinates();
    // Hands the primary screen's size, density and orientation to the client.
    void setWindowSize();
    // The first page of one kind of warehouse documents ("writeoff", "invoice", "inventory",
    // "produce", "moving").
    QFuture<QJsonObject> requestWarehouseDocuments(const QString &kind);
    QFuture<QJsonObject> requestClientOrders(int page, const QString &clientUuid);

    // Replaces the platform's default position source (a machine without one, or a test).
    void setPositionSourceFactory(PositionSourceFactory factory);
    // The online check that runs while the terminal is offline.
    const QTimer &onlineCheck() const { return onlineCheckTimer; }

public slots:
    void checkOnline();
    void increaseApiError();
    void run() override;
    void stop() override;
    void sendDb(QJSValue cb);
    void pingCluster(QJSValue cb);

private:
    enum class SupportForm { None, Applied, Invalid };
    SupportForm applySupportDomain(QString &domain);
    void forwardDomain();
    void signedIn(const QJsonObject &answer);
    void signInOffline();
    static QMap<QString, QString> collectSendDbFiles(const QString &folder, const QString &archive);
    static void addDatabaseCopy(QMap<QString, QString> &files, const QString &key, const QSqlDatabase &db,
                                const QString &folder);

    AppEnv *env;
    VLAPI *api;
    bool loggedIn = false;
    QTimer onlineCheckTimer;
    int apiErrorCount = 0;
    PositionSourceFactory positionSourceFactory;
};

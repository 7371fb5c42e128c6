#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkProxy>
#include <QPair>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>

class QSslSocket;

// The cloud back end on loopback, for the tests of the cloud client. One port serves as the process's
// HTTP proxy: an HTTPS request arrives as CONNECT and continues as TLS with a certificate that openssl
// makes for the test, signed by a test authority that the process trusts while the server lives; a
// plain HTTP request arrives in absolute form. No name is ever looked up in DNS, so any point domain
// under cloudHost() reaches this server.
class FakeCloudServer : public QTcpServer
{
    Q_OBJECT
public:
    // The base domain the test client is given; the certificate covers every sub-domain of it.
    static QString cloudHost() { return QStringLiteral("cloud.test"); }

    struct Request
    {
        QByteArray method;
        QString host;               // the point's host name, from CONNECT or the absolute URL
        bool tls = false;
        QString path;               // without the query
        QList<QPair<QString, QString>> query; // decoded items in order
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
        QString queryValue(const QString &key) const;
    };

    struct Answer
    {
        enum class Delivery {
            Whole,    // status, headers and body
            Never,    // nothing is ever written back
            CutShort, // the announced length is never reached: the connection closes inside the body
            Stalls,   // part of the body is sent, then nothing more while the connection stays open
        };
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body = QByteArrayLiteral("{}");
        Delivery delivery = Delivery::Whole;

        static Answer json(int status, const QByteArray &body) { return Answer{status, {}, body}; }
        // The body gzip-compressed, with "Content-Encoding: gzip".
        static Answer gzipped(int status, const QByteArray &body);
    };
    using Handler = std::function<Answer(const Request &)>;

    enum class Certificate {
        Valid,            // for *.cloud.test, signed by the trusted test authority
        OtherName,        // signed by the trusted authority, for another name
        UnknownAuthority, // for *.cloud.test, self-signed
    };

    explicit FakeCloudServer(QObject *parent = nullptr);
    ~FakeCloudServer() override;

    // Listens on loopback, becomes the process's proxy and adds the test authority to the trusted ones.
    bool start();
    void setHandler(Handler handler);
    // Also drops open connections, so the next request shakes hands with the new certificate.
    void setCertificate(Certificate certificate);

    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    Request lastRequest() const { return m_requests.isEmpty() ? Request() : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection;
    void readFrom(QSslSocket *socket);
    bool handleProxyLine(Connection &connection, QSslSocket *socket);
    bool handleRequest(Connection &connection, QSslSocket *socket);
    void answer(QSslSocket *socket, const Answer &answer);
    void dropConnections();

    Handler m_handler;
    Certificate m_certificate = Certificate::Valid;
    QList<Request> m_requests;
    QMap<QSslSocket *, Connection *> m_connections;
    QNetworkProxy m_previousProxy;
    QSslConfiguration m_previousTls;
    bool m_started = false;
};

// The token end point of a strict back end, for a test's handler to answer token requests with. A
// sign-in ("grant_type" uuid) and every granted refresh issue a new access and refresh token pair;
// a refresh token is good for one refresh only: a refresh with one that was used already, or never
// issued, is refused with 401. It counts the refreshes it was asked for.
class RotatingTokens
{
public:
    // Each token's life as the answers give it; padding lengthens every token by that many characters.
    explicit RotatingTokens(int expiresIn = 3600, int padding = 0) : m_expiresIn(expiresIn), m_padding(padding) {}

    static bool isTokenRequest(const FakeCloudServer::Request &request);
    FakeCloudServer::Answer answer(const FakeCloudServer::Request &request);

    // From now on every refresh is refused, as for a terminal whose tokens the back end revoked.
    void refuseRefreshes() { m_refuseAll = true; }

    int refreshes() const { return m_refreshes; }
    int refusedRefreshes() const { return m_refused; }
    // "Bearer " and the access token issued last; every one issued so far.
    QByteArray bearer() const { return "Bearer " + m_access.toLatin1(); }
    QSet<QByteArray> issuedBearers() const { return m_issuedBearers; }

private:
    FakeCloudServer::Answer issue();

    int m_expiresIn;
    int m_padding;
    int m_issued = 0;
    QString m_access;
    QString m_refresh;
    QSet<QString> m_usedRefreshTokens;
    QSet<QByteArray> m_issuedBearers;
    int m_refreshes = 0;
    int m_refused = 0;
    bool m_refuseAll = false;
};

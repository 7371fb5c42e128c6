/*
 * Plays the HTTP proxy and the servers behind it in one process, so a client under test goes
 * through real proxy, TLS and HTTP steps and gets answers the test chooses. Each socket's bytes
 * collect in a Connection; readFrom() passes them first to handleProxyLine(), which settles
 * whether the socket carries TLS, then to handleRequest(), which records a complete request, calls
 * the handler and replies through answer(). start() replaces the process-wide proxy and TLS
 * defaults, which the destructor puts back. RotatingTokens supplies answers for token requests and
 * keeps its own state.
 */
#include "fakecloudserver.h"

#include "shared/kktlogsarchive.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslSocket>

namespace {

struct Identity
{
    QSslCertificate certificate;
    QSslKey key;
};

// The certificates of one test process: a test authority; a server certificate for every sub-domain
// of the cloud host signed by it, one signed by it for another name, and a self-signed one.
struct TestCertificates
{
    QSslCertificate authority;
    Identity valid;
    Identity otherName;
    Identity selfSigned;
    bool ok = false;
};

// A program that cannot start, a run over 60 seconds, a crash and a nonzero exit code all fail
// alike; merging the channels puts openssl's error text into the warning.
bool runOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        qWarning("openssl %s failed: %s", qPrintable(arguments.join(' ')), openssl.readAll().constData());
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A certificate with a key of its own; signed by the test authority unless selfSigned.
Identity makeIdentity(const QString &folder, const QString &stem, const QString &name, bool selfSigned)
{
    // -nodes leaves the key unencrypted, so QSslKey reads it without a passphrase; clients match
    // the host name against subjectAltName.
    QStringList arguments{QStringLiteral("req"),     QStringLiteral("-x509"),   QStringLiteral("-newkey"),
                          QStringLiteral("ec"),      QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                          QStringLiteral("-nodes"),  QStringLiteral("-keyout"),  stem + QStringLiteral(".key"),
                          QStringLiteral("-out"),    stem + QStringLiteral(".pem"), QStringLiteral("-days"),
                          QStringLiteral("2"),       QStringLiteral("-subj"),    QStringLiteral("/CN=") + name,
                          QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + name};
    // ca.pem and ca.key are found through openssl's working folder, so the authority must have
    // been made there first.
    if (!selfSigned)
        arguments << QStringLiteral("-CA") << QStringLiteral("ca.pem") << QStringLiteral("-CAkey") << QStringLiteral("ca.key")
                  << QStringLiteral("-addext") << QStringLiteral("basicConstraints=critical,CA:FALSE") << QStringLiteral("-addext")
                  << QStringLiteral("extendedKeyUsage=serverAuth");
    Identity identity;
    if (!runOpenssl(folder, arguments))
        return identity;
    identity.certificate = QSslCertificate(readFile(folder + QLatin1Char('/') + stem + QStringLiteral(".pem")), QSsl::Pem);
    identity.key = QSslKey(readFile(folder + QLatin1Char('/') + stem + QStringLiteral(".key")), QSsl::Ec, QSsl::Pem);
    return identity;
}

TestCertificates makeCertificates()
{
    TestCertificates made;
    QTemporaryDir dir;
    if (!dir.isValid())
        return made;
    const QString folder = dir.path();
    const QStringList authority{
        QStringLiteral("req"),     QStringLiteral("-x509"),   QStringLiteral("-newkey"),
        QStringLiteral("ec"),      QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
        QStringLiteral("-nodes"),  QStringLiteral("-keyout"),  QStringLiteral("ca.key"),
        QStringLiteral("-out"),    QStringLiteral("ca.pem"),   QStringLiteral("-days"),
        QStringLiteral("2"),       QStringLiteral("-subj"),    QStringLiteral("/CN=Terminal Test Authority"),
        QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
        QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")};
    if (!runOpenssl(folder, authority))
        return made;
    made.authority = QSslCertificate(readFile(dir.filePath(QStringLiteral("ca.pem"))), QSsl::Pem);
    const QString cloudName = QStringLiteral("*.") + FakeCloudServer::cloudHost();
    made.valid = makeIdentity(folder, QStringLiteral("valid"), cloudName, false);
    made.otherName = makeIdentity(folder, QStringLiteral("other"), QStringLiteral("*.other.test"), false);
    made.selfSigned = makeIdentity(folder, QStringLiteral("self"), cloudName, true);
    made.ok = !made.authority.isNull() && !made.valid.key.isNull() && !made.otherName.key.isNull()
        && !made.selfSigned.key.isNull();
    return made;
}

// Made at the first call and shared by every server in the process; a failed attempt is kept too
// and not repeated.
const TestCertificates &certificates()
{
    static const TestCertificates made = makeCertificates();
    return made;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QList<QPair<QString, QString>> decodedQuery(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> items;
    if (encoded.isEmpty())
        return items;
    // Splitting before decoding keeps an encoded separator inside its value: "a=1%262&b" gives (a,
    // 1&2) and (b, empty).
    for (const QByteArray &item : encoded.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray key = equals < 0 ? item : item.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

} // namespace

// State of one client socket, owned by m_connections. The stage changes once, also for plain HTTP,
// where Tunnel only means that requests follow. The buffer holds bytes not yet consumed, decrypted
// when they came through TLS.
struct FakeCloudServer::Connection
{
    enum class Stage { Proxy, Tunnel };
    Stage stage = Stage::Proxy;
    QString host;
    bool tls = false;
    QByteArray buffer;
};

QString FakeCloudServer::Request::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query) {
        if (name == key)
            return value;
    }
    return {};
}

FakeCloudServer::Answer FakeCloudServer::Answer::gzipped(int status, const QByteArray &body)
{
    return Answer{status, {{QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")}}, gzip(body, 9)};
}

FakeCloudServer::FakeCloudServer(QObject *parent) : QTcpServer(parent)
{
    m_handler = [](const Request &) { return Answer(); };
}

FakeCloudServer::~FakeCloudServer()
{
    dropConnections();
    close();
    // Only a successful start() has saved anything to restore. Servers that overlap must be
    // destroyed in the reverse order of their starts, as each puts back what it found.
    if (m_started) {
        QNetworkProxy::setApplicationProxy(m_previousProxy);
        QSslConfiguration::setDefaultConfiguration(m_previousTls);
    }
}

bool FakeCloudServer::start()
{
    // Port 0 lets the system pick a free port. Nothing process-wide is touched until listening
    // succeeds, and a second call fails here because the server already listens, so the saved
    // defaults are not overwritten.
    if (!certificates().ok || !listen(QHostAddress::LocalHost, 0))
        return false;
    m_started = true;
    m_previousProxy = QNetworkProxy::applicationProxy();
    m_previousTls = QSslConfiguration::defaultConfiguration();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort()));
    QSslConfiguration trusted = m_previousTls;
    trusted.addCaCertificate(certificates().authority);
    QSslConfiguration::setDefaultConfiguration(trusted);
    return true;
}

void FakeCloudServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void FakeCloudServer::setCertificate(Certificate certificate)
{
    m_certificate = certificate;
    dropConnections();
}

void FakeCloudServer::dropConnections()
{
    // Keys are copied because the map shrinks in the loop. Each entry is taken before abort(),
    // which can emit disconnected at once; the slot then takes a null pointer, and deleting that
    // does nothing. deleteLater() keeps the socket alive for a caller still using it, as when a
    // handler calls setCertificate().
    const auto sockets = m_connections.keys();
    for (QSslSocket *socket : sockets) {
        delete m_connections.take(socket);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeCloudServer::incomingConnection(qintptr descriptor)
{
    // A QSslSocket instead of QTcpServer's plain socket, so that it can switch to TLS after
    // CONNECT. It is not queued as a pending connection; its signals drive it.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_connections.insert(socket, new Connection);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        delete m_connections.take(socket);
        socket->deleteLater();
    });
    // A client that refuses the certificate just goes away.
    connect(socket, &QSslSocket::sslErrors, socket, [](const QList<QSslError> &) {});
}

void FakeCloudServer::readFrom(QSslSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->buffer.append(socket->readAll());
    // One read may bring several requests or half of one, so steps repeat until one lacks data. A
    // step can also end the connection, through the handler or a cut-short answer; its Connection
    // is then deleted, so the map is asked before going on.
    for (;;) {
        const bool progressed = connection->stage == Connection::Stage::Proxy ? handleProxyLine(*connection, socket)
                                                                              : handleRequest(*connection, socket);
        if (!progressed || !m_connections.contains(socket))
            return;
    }
}

bool FakeCloudServer::handleProxyLine(Connection &connection, QSslSocket *socket)
{
    const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QByteArray firstLine = connection.buffer.left(connection.buffer.indexOf("\r\n"));
    const QList<QByteArray> words = firstLine.split(' ');
    // Without CONNECT nothing is removed from the buffer: handleRequest() parses the same bytes as
    // the first request.
    if (words.value(0) != "CONNECT") {
        // Plain HTTP through a proxy: the request itself, with an absolute address.
        connection.stage = Connection::Stage::Tunnel;
        return true;
    }
    const QByteArray target = words.value(1);
    connection.host = QString::fromLatin1(target.left(target.lastIndexOf(':')));
    connection.buffer.remove(0, end + 4);
    connection.stage = Connection::Stage::Tunnel;
    connection.tls = true;
    // Must be written before encryption starts: the client reads it as plain text and begins its
    // handshake only afterwards.
    socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
    const TestCertificates &made = certificates();
    const Identity &identity = m_certificate == Certificate::Valid       ? made.valid
                               : m_certificate == Certificate::OtherName ? made.otherName
                                                                          : made.selfSigned;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    socket->startServerEncryption();
    // Usually empty, as the client waits for the 200; readFrom() then returns until decrypted data
    // arrives.
    return !connection.buffer.isEmpty();
}

bool FakeCloudServer::handleRequest(Connection &connection, QSslSocket *socket)
{
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
    Request request;
    QMap<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // trimmed() removes the carriage return left by the split. Only the first colon divides,
        // and a repeated header keeps its last value.
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing or unreadable length counts as 0. With headEnd 100 and length 20, 124 bytes are
    // needed; until then nothing is consumed and the head is parsed again on the next read.
    const qsizetype length = headers.value("content-length", "0").toLongLong();
    if (connection.buffer.size() < headEnd + 4 + length)
        return false;
    const QList<QByteArray> words = lines.first().trimmed().split(' ');
    request.method = words.value(0);
    QByteArray target = words.value(1);
    request.tls = connection.tls;
    request.host = connection.host;
    if (target.startsWith("http://")) {
        const QUrl absolute(QString::fromLatin1(target));
        request.host = absolute.host();
        target = absolute.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    request.query = decodedQuery(question < 0 ? QByteArray() : target.mid(question + 1));
    request.headers = headers;
    request.body = connection.buffer.mid(headEnd + 4, length);
    // What remains is the start of the next request. This comes before the handler runs, because
    // the handler may drop the connection; nothing after that call may use the Connection.
    connection.buffer.remove(0, headEnd + 4 + length);

    // The handler already finds this request in requests(). The signal comes after the handler but
    // before the reply is written, so a directly connected slot runs while the client still waits.
    m_requests.append(request);
    const Answer reply = m_handler(request);
    emit requestReceived();
    answer(socket, reply);
    return true;
}

void FakeCloudServer::answer(QSslSocket *socket, const Answer &answer)
{
    if (answer.delivery == Answer::Delivery::Never)
        return;
    // Both kinds promise 100 bytes more than they send: for "{}" the client is told 102 and gets
    // 2, then sees the connection close or goes on waiting.
    const bool unfinished = answer.delivery == Answer::Delivery::CutShort || answer.delivery == Answer::Delivery::Stalls;
    const qsizetype announced = answer.body.size() + (unfinished ? 100 : 0);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    bool typed = false;
    for (const auto &[name, value] : answer.headers) {
        head += name + ": " + value + "\r\n";
        typed = typed || name.toLower() == "content-type";
    }
    if (!typed)
        head += "Content-Type: application/json\r\n";
    head += "\r\n";
    socket->write(head + answer.body);
    if (answer.delivery == Answer::Delivery::CutShort) {
        socket->flush();
        socket->disconnectFromHost();
    }
}

bool RotatingTokens::isTokenRequest(const FakeCloudServer::Request &request)
{
    return request.path == QLatin1String("/terminal/v1/oauth/token");
}

FakeCloudServer::Answer RotatingTokens::answer(const FakeCloudServer::Request &request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Any other grant counts as a sign-in, also a body that is no JSON object, whose grant_type
    // reads as empty.
    if (body.value(QLatin1String("grant_type")).toString() != QLatin1String("refresh_token"))
        return issue();
    ++m_refreshes;
    const QString presented = body.value(QLatin1String("refresh_token")).toString();
    const bool reused = m_usedRefreshTokens.contains(presented);
    // The empty check matters before the first issue, when m_refresh is empty too. Only the latest
    // token is good: once refresh-1- was traded for refresh-2-, the first is refused as reused,
    // while one replaced by a new sign-in is refused as unknown. A refusal leaves the current pair
    // as it is.
    if (m_refuseAll || reused || presented.isEmpty() || presented != m_refresh) {
        ++m_refused;
        return FakeCloudServer::Answer::json(
            401, reused ? R"({"message":"refresh token reused"})" : R"({"message":"refresh token unknown"})");
    }
    m_usedRefreshTokens.insert(presented);
    return issue();
}

FakeCloudServer::Answer RotatingTokens::issue()
{
    // One counter serves sign-ins and refreshes, so no token repeats. With a padding of 3 the
    // first pair is access-1-xxx and refresh-1-xxx.
    ++m_issued;
    const QString padding(m_padding, QLatin1Char('x'));
    m_access = QStringLiteral("access-%1-").arg(m_issued) + padding;
    m_refresh = QStringLiteral("refresh-%1-").arg(m_issued) + padding;
    m_issuedBearers.insert(bearer());
    const QJsonObject body{{QStringLiteral("access_token"), m_access},
                           {QStringLiteral("refresh_token"), m_refresh},
                           {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                           {QStringLiteral("expires_in"), m_expiresIn}};
    return FakeCloudServer::Answer::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A hub's snapshot of 100,000 journal rows to a new terminal, in rows per second, beside inserting the same
// rows straight into SQLite in one transaction; and the time one change takes from a terminal through the
// hub to another terminal (p50, p99 over 1,000 changes). The hub and the terminals run as processes of their
// own over loopback WebSocket, as the sync tests run them. Beside the hop, in the same run, the bare work a
// hop cannot do without: a WebSocket echo over loopback of a message of the size the hub sends for one
// change (a feed of one order), and three durable commits in a row (the writing terminal's, the hub's and
// the receiving terminal's), each a one-row write transaction with the program's own pragmas on the disk
// the nodes write to. Last, the least a hop can be here: the same message passed along a chain of three
// processes of this benchmark over loopback WebSocket, each committing one such row before passing it on,
// with nothing else on the way (no journal, no parsing, one thread each).

#include "services/syncdb/local/syncmessages.h"
#include "shared/sql/dbtuning.h"

#include "benchfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kChanges = 1000;

class Node
{
public:
    Node(const QString &role, const QString &dir, const QString &uuid, const QString &presence = QString())
    {
        QStringList args{role, dir, uuid, QStringLiteral("0")};
        if (!presence.isEmpty())
            args << presence;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../tests/core/lansync/lansync_node"), args);
    }
    ~Node()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    void send(const QString &line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(5000);
    }
    QString waitLine(const QString &prefix)
    {
        for (;;) {
            while (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(120000)) {
                    std::fprintf(stderr, "node gave no answer for %s\n", qPrintable(prefix));
                    std::exit(1);
                }
            }
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        }
    }

private:
    QProcess m_process;
};

double directInsertRowsPerSecond(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE `order` (id INTEGER, uuid TEXT NOT NULL UNIQUE, shift_uuid TEXT, comment TEXT)"));
    QElapsedTimer timer;
    timer.start();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, 'shift-1', ?)"));
    for (int i = 0; i < kRows; ++i) {
        insert.addBindValue(QStringLiteral("seed-%1").arg(i));
        insert.addBindValue(QStringLiteral("Seed %1").arg(i));
        insert.exec();
    }
    db.commit();
    return kRows / (timer.nsecsElapsed() / 1e9);
}

// A new database of one table of orders, with the program's own pragmas, for the bare commits.
QSqlDatabase openCommitsDb(const QString &connection, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        std::exit(1);
    DbTuning::applyPragmas(db);
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE `order` (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE, comment TEXT)"));
    return db;
}

// Three one-row write transactions in a row, each committed to disk as the journal commits (write-ahead
// log, full sync), in milliseconds per three, over count rounds.
QList<double> threeCommitsMs(const QString &path, int count)
{
    QList<double> rounds;
    {
        QSqlDatabase db = openCommitsDb(QStringLiteral("commits"), path);
        QSqlQuery query(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO `order` (uuid, comment) VALUES (?, 'Hop')"));
        for (int i = 0; i < count; ++i) {
            QElapsedTimer round;
            round.start();
            for (int commit = 0; commit < 3; ++commit) {
                if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
                    std::exit(1);
                insert.addBindValue(QStringLiteral("commit-%1-%2").arg(i).arg(commit));
                insert.exec();
                if (!query.exec(QStringLiteral("COMMIT")))
                    std::exit(1);
            }
            rounds.append(round.nsecsElapsed() / 1e6);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("commits"));
    return rounds;
}

// The feed the hub sends a terminal for one order written elsewhere, built as the hub builds it.
QString oneChangeFeed(const QString &orderUuid)
{
    Sync row;
    row.id = 100000;
    row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.entity_uuid = orderUuid;
    row.name = QStringLiteral("order");
    row.body = QJsonObject{{QStringLiteral("uuid"), orderUuid}, {QStringLiteral("shift_uuid"), QStringLiteral("shift-1")},
                           {QStringLiteral("comment"), QStringLiteral("Hop")}};
    row.updated_at = QDateTime::currentDateTimeUtc();
    QJsonObject feed = LocalSync::makeEnvelope(LocalSync::MessageType::Feed, QStringLiteral("hub-0001"),
                                               QStringLiteral("term-000b"));
    feed.insert(QStringLiteral("epoch"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    feed.insert(QStringLiteral("from_seq"), row.id);
    feed.insert(QStringLiteral("to_seq"), row.id);
    feed.insert(QStringLiteral("entries"), QJsonArray{LocalSync::changeToJson(row, QStringLiteral("term-000a"))});
    return QString::fromUtf8(QJsonDocument(feed).toJson(QJsonDocument::Compact));
}

// Opens the socket to the port on loopback, then sends the message count times, each time once the
// loop has quit (at whatever says the message came round), in milliseconds per trip.
QList<double> timedTrips(QWebSocket &socket, QEventLoop &loop, quint16 port, const QString &message, int count)
{
    const QMetaObject::Connection opened = QObject::connect(&socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    loop.exec();
    QObject::disconnect(opened);
    QList<double> trips;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer trip;
        trip.start();
        socket.sendTextMessage(message);
        loop.exec();
        trips.append(trip.nsecsElapsed() / 1e6);
    }
    socket.close();
    return trips;
}

// Round trips of a text message through a WebSocket server that sends each one back, both ends on
// loopback: two crossings, as a change makes from a terminal through the hub to another terminal.
QList<double> bareEchoMs(const QString &message, int count)
{
    QWebSocketServer server(QStringLiteral("echo"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&server] {
        QWebSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                         [peer](const QString &text) { peer->sendTextMessage(text); });
    });
    QWebSocket client;
    QEventLoop loop;
    QObject::connect(&client, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    return timedTrips(client, loop, server.serverPort(), message, count);
}

// One link of the bare chain, run as a process of its own: commits one row to its database for every
// message it receives, then sends the message on to the next link. Says "PORT <port>" once it
// listens and is connected to the next link.
int runRelay(const QString &path, const QString &nextUrl)
{
    QSqlDatabase db = openCommitsDb(QStringLiteral("relay"), path);
    QSqlQuery query(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO `order` (uuid, comment) VALUES (?, 'Hop')"));
    int received = 0;

    QWebSocket next;
    QEventLoop connecting;
    QObject::connect(&next, &QWebSocket::connected, &connecting, &QEventLoop::quit);
    next.open(QUrl(nextUrl));
    connecting.exec();

    QWebSocketServer server(QStringLiteral("relay"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [&](const QString &text) {
            if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
                std::exit(1);
            insert.addBindValue(QStringLiteral("relay-%1").arg(++received));
            insert.exec();
            if (!query.exec(QStringLiteral("COMMIT")))
                std::exit(1);
            next.sendTextMessage(text);
        });
    });
    std::printf("PORT %d\n", server.serverPort());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Trips of the message from this process through three links of the bare chain and back, in
// milliseconds, over count trips.
QList<double> bareChainMs(const QString &dirPath, const QString &message, int count)
{
    QWebSocketServer sink(QStringLiteral("sink"), QWebSocketServer::NonSecureMode);
    sink.listen(QHostAddress::LocalHost, 0);
    QEventLoop loop;
    QObject::connect(&sink, &QWebSocketServer::newConnection, &sink, [&] {
        QWebSocket *peer = sink.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    });
    // Started from the last link on, so that each knows the port of the one after it.
    std::vector<std::unique_ptr<QProcess>> links;
    quint16 nextPort = sink.serverPort();
    for (const QString &name : {QStringLiteral("b"), QStringLiteral("hub"), QStringLiteral("a")}) {
        auto link = std::make_unique<QProcess>();
        link->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        link->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("relay"), dirPath + QStringLiteral("/relay-") + name + QStringLiteral(".db"),
                     QStringLiteral("ws://127.0.0.1:%1").arg(nextPort)});
        // Waited for in the event loop: the link connects to the one after it (or to the sink here) first.
        QString line;
        QEventLoop starting;
        QObject::connect(link.get(), &QProcess::readyRead, &starting, [&] {
            while (link->canReadLine() && !line.startsWith(QLatin1String("PORT ")))
                line = QString::fromUtf8(link->readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                starting.quit();
        });
        QObject::connect(link.get(), &QProcess::finished, &starting, &QEventLoop::quit);
        QTimer::singleShot(30000, &starting, &QEventLoop::quit);
        starting.exec();
        if (!line.startsWith(QLatin1String("PORT "))) {
            std::fprintf(stderr, "relay %s did not start\n", qPrintable(name));
            for (const auto &started : links)
                started->kill();
            link->kill();
            std::exit(1);
        }
        nextPort = line.mid(5).toUShort();
        links.push_back(std::move(link));
    }
    QWebSocket first;
    const QList<double> trips = timedTrips(first, loop, nextPort, message, count);
    for (const auto &link : links) {
        link->kill();
        link->waitForFinished(5000);
    }
    return trips;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "relay")
        return runRelay(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;

    const double direct = directInsertRowsPerSecond(dir.filePath(QStringLiteral("direct.db")));

    auto hub = std::make_unique<Node>(QStringLiteral("hub"), dir.filePath(QStringLiteral("hub")), QStringLiteral("hub-0001"));
    const QString presence = hub->waitLine(QStringLiteral("READY "));
    hub->send(QStringLiteral("seed %1").arg(kRows));
    hub->waitLine(QStringLiteral("SEEDED"));

    // Measured twice: from the terminal's process start (its start and database migration included), and
    // from the moment it is up and says hello (the snapshot alone).
    QElapsedTimer snapshotTimer;
    snapshotTimer.start();
    Node a(QStringLiteral("terminal"), dir.filePath(QStringLiteral("a")), QStringLiteral("term-000a"), presence);
    a.waitLine(QStringLiteral("READY "));
    const qint64 startNs = snapshotTimer.nsecsElapsed();
    a.waitLine(QStringLiteral("SYNCED"));
    const qint64 totalNs = snapshotTimer.nsecsElapsed();
    const double withStart = kRows / (totalNs / 1e9);
    const double snapshot = kRows / ((totalNs - startNs) / 1e9);
    std::printf("same rows inserted straight into SQLite in one transaction: %.0f rows/s\n", direct);
    std::printf("snapshot of %d journal rows hub -> new terminal, terminal start included: %.0f rows/s (%.2f s), "
                "ratio to direct insert %.3f\n",
                kRows, withStart, totalNs / 1e9, withStart / direct);
    std::printf("the same from the terminal being up (start %.2f s excluded): %.0f rows/s, ratio to direct insert %.3f\n",
                startNs / 1e9, snapshot, snapshot / direct);
    printRatio(QStringLiteral("lansync: new terminal snapshot of %1 rows / direct insert").arg(kRows), snapshot / direct,
               QStringLiteral(">= 0.2"));

    Node b(QStringLiteral("terminal"), dir.filePath(QStringLiteral("b")), QStringLiteral("term-000b"), presence);
    b.waitLine(QStringLiteral("SYNCED"));
    QList<double> latencies;
    for (int i = 0; i < kChanges; ++i) {
        const QString uuid = QStringLiteral("hop-%1").arg(i);
        b.send(QStringLiteral("watch ") + uuid);
        QElapsedTimer hop;
        hop.start();
        a.send(QStringLiteral("write %1 Hop").arg(uuid));
        b.waitLine(QStringLiteral("SEEN ") + uuid);
        latencies.append(hop.nsecsElapsed() / 1e6);
        a.waitLine(QStringLiteral("WROTE"));
    }
    std::sort(latencies.begin(), latencies.end());
    const double p50 = latencies.at(latencies.size() / 2);
    const double p99 = latencies.at(latencies.size() * 99 / 100);

    std::printf("one change terminal -> hub -> other terminal over %d changes: p50 %.2f ms, p99 %.2f ms, p99/p50 %.2f\n",
                kChanges, p50, p99, p99 / p50);

    const QString message = oneChangeFeed(QStringLiteral("hop-0"));
    const QList<double> echo = bareEchoMs(message, kChanges);
    const double echoP50 = percentile(echo, 0.5);
    const double echoP99 = percentile(echo, 0.99);
    std::printf("bare WebSocket echo over loopback of a %lld-byte message, %d round trips: p50 %.3f ms, p99 %.3f ms\n",
                qint64(message.toUtf8().size()), kChanges, echoP50, echoP99);
    std::printf("change hop to bare echo: p50 ratio %.1f, p99 ratio %.1f\n", p50 / echoP50, p99 / echoP99);

    const QList<double> commits = threeCommitsMs(dir.filePath(QStringLiteral("commits.db")), kChanges);
    const double commitsP50 = percentile(commits, 0.5);
    const double commitsP99 = percentile(commits, 0.99);
    std::printf("three durable one-row commits in a row on the nodes' disk, %d rounds: p50 %.3f ms, p99 %.3f ms\n",
                kChanges, commitsP50, commitsP99);
    std::printf("change hop p99 to bare echo p99 + three commits p99 (%.3f ms): %.2f\n", echoP99 + commitsP99,
                p99 / (echoP99 + commitsP99));
    printRatio(QStringLiteral("lansync: change hop p99 / (echo p99 + three durable commits p99)"),
               p99 / (echoP99 + commitsP99), QStringLiteral("<= 2"));

    const QList<double> chain = bareChainMs(dir.path(), message, kChanges);
    const double chainP50 = percentile(chain, 0.5);
    const double chainP99 = percentile(chain, 0.99);
    std::printf("bare chain of three processes over loopback WebSocket, each committing one row as above before "
                "passing the %lld-byte message on, %d trips: p50 %.3f ms, p99 %.3f ms\n",
                qint64(message.toUtf8().size()), kChanges, chainP50, chainP99);
    std::printf("bare chain p99 to bare echo p99 + three commits p99: %.2f; change hop to bare chain: p50 %.2f, "
                "p99 %.2f\n",
                chainP99 / (echoP99 + commitsP99), p50 / chainP50, p99 / chainP99);
    printRatio(QStringLiteral("lansync: bare three-process chain p99 / (echo p99 + three commits p99)"),
               chainP99 / (echoP99 + commitsP99), QStringLiteral("-"));
    printRatio(QStringLiteral("lansync: change hop p99 / bare three-process chain p99"), p99 / chainP99,
               QStringLiteral("-"));
    return 0;
}

// A hub's snapshot of 100,000 journal rows to a new terminal, in rows per second, beside inserting the same
// rows straight into SQLite in one transaction; and the time one change takes from a terminal through the
// hub to another terminal (p50, p99 over 1,000 changes). The hub and the terminals run as processes of their
// own over loopback WebSocket, as the sync tests run them. Beside the hop, in the same run, the bare work a
// hop cannot do without: a WebSocket echo over loopback of a message of the size the hub sends for one
// change (a feed of one order), and three durable commits in a row (the writing terminal's, the hub's and
// the receiving terminal's), each a one-row write transaction with the program's own pragmas on the disk
// the nodes write to. Last, the least a hop can be here: the same message passed along a chain of three
// processes of this benchmark over loopback WebSocket, each committing one such row before passing it on,
// with nothing else on the way (no journal, no parsing, one thread each). And the least a hop with its
// journal can be: the same chain, each link parsing what it receives and writing the rows a change writes
// there (the order and its journal row on the writing terminal and on the hub, the order and the position
// in the hub's journal on the receiving terminal) into the program's own tables, one thread each, with
// the hub's answer to the writing terminal and that terminal's confirmation of its journal row.

#include "services/syncdb/local/change.h"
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
#include <functional>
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

// A database at the path, opened with the program's own pragmas.
QSqlDatabase openTunedDb(const QString &connection, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        std::exit(1);
    DbTuning::applyPragmas(db);
    return db;
}

// A new database of one table of orders, with the program's own pragmas, for the bare commits.
QSqlDatabase openCommitsDb(const QString &connection, const QString &path)
{
    QSqlDatabase db = openTunedDb(connection, path);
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

// Opens the socket to the next link and waits until it is connected.
void connectTo(QWebSocket &next, const QString &url)
{
    QEventLoop connecting;
    QObject::connect(&next, &QWebSocket::connected, &connecting, &QEventLoop::quit);
    next.open(QUrl(url));
    connecting.exec();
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
    connectTo(next, nextUrl);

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

// The tables a change writes on its way, as the program's migrations make them: the orders, the journal
// with its indexes, and the settings, where a terminal keeps its position in the hub's journal.
QSqlDatabase openJournalDb(const QString &connection, const QString &path)
{
    QSqlDatabase db = openTunedDb(connection, path);
    for (const char *ddl : {
             "CREATE TABLE `order` (id INTEGER,uuid TEXT NOT NULL,shift_uuid TEXT,table_uuid TEXT,number TEXT,"
             "status TEXT DEFAULT 'created',source TEXT DEFAULT 'local',source_type TEXT DEFAULT 'self',"
             "is_closed INTEGER DEFAULT 0,is_shipped INTEGER DEFAULT 0,is_printed_predcheck INTEGER DEFAULT 0,"
             "is_delivery INTEGER DEFAULT 0,is_paid INTEGER DEFAULT 0,comment TEXT,client_uuid TEXT,"
             "number_guests INTEGER,discount_id INTEGER,discount_base_percent INTEGER,discount_base_sum INTEGER,"
             "created_by INTEGER,created_at INTEGER,closed_at INTEGER,updated_at INTEGER,deleted_at INTEGER,"
             "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)",
             "CREATE TABLE sync (id INTEGER PRIMARY KEY AUTOINCREMENT,uuid TEXT NOT NULL,entity_uuid TEXT NOT NULL,"
             "name TEXT NOT NULL,body TEXT NOT NULL,is_sync NUMERIC NOT NULL,updated_by INTEGER,updated_at INTEGER,"
             "origin TEXT,master_seq INTEGER,upload_error TEXT)",
             "CREATE UNIQUE INDEX sync_uuid ON sync (uuid)",
             "CREATE INDEX sync_unsent ON sync (id) WHERE is_sync = 0",
             "CREATE INDEX sync_entity_uuid ON sync (entity_uuid)",
             "CREATE TABLE config (key TEXT PRIMARY KEY,value TEXT NOT NULL,updated_at INTEGER,"
             "UNIQUE (\"key\" ASC) ON CONFLICT REPLACE)",
         }) {
        if (!QSqlQuery(db).exec(QString::fromLatin1(ddl)))
            std::exit(1);
    }
    return db;
}

// One link of the journaled chain, run as a process of its own, in the role of the writing terminal
// ("a"), the hub ("hub") or the receiving terminal ("b"):
// - a: for every message, writes a new order and its journal row in one transaction, then pushes the
//   change to the next link; when the next link answers, marks the row confirmed in a transaction of its own.
// - hub: reads the push, writes the order and its own journal row in one transaction, then sends the change
//   on in a feed and answers the link it came from.
// - b: reads the feed, writes the order and its position in the hub's journal in one transaction, then
//   passes the order's uuid on.
// Says "PORT <port>" once it listens and is connected to the next link.
int runJournalRelay(const QString &role, const QString &path, const QString &nextUrl)
{
    QSqlDatabase db = openJournalDb(QStringLiteral("journal"), path);
    QSqlQuery query(db);
    QSqlQuery order(db);
    order.prepare(QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, ?, ?)"));
    QSqlQuery journal(db);
    journal.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin)"
                                   " VALUES (?, ?, ?, ?, 0, ?, ?, ?)"));
    QSqlQuery confirm(db);
    confirm.prepare(QStringLiteral("UPDATE sync SET is_sync = 1 WHERE id = ?"));
    QSqlQuery position(db);
    position.prepare(QStringLiteral("INSERT INTO config (key, value) VALUES ('local-sync-position', ?)"));
    const auto transaction = [&query](const std::function<void()> &work) {
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            std::exit(1);
        work();
        if (!query.exec(QStringLiteral("COMMIT")))
            std::exit(1);
    };
    const auto compact = [](const QJsonObject &object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    };
    const auto writeOrder = [&order](const QJsonObject &body) {
        order.addBindValue(body.value(QStringLiteral("uuid")).toString());
        order.addBindValue(body.value(QStringLiteral("shift_uuid")).toString());
        order.addBindValue(body.value(QStringLiteral("comment")).toString());
        if (!order.exec())
            std::exit(1);
    };
    const auto writeJournal = [&journal](Sync &row, const QString &origin) {
        journal.addBindValue(row.uuid);
        journal.addBindValue(row.entity_uuid);
        journal.addBindValue(row.name);
        journal.addBindValue(row.bodyText());
        journal.addBindValue(row.updated_by);
        journal.addBindValue(row.updated_at.toUTC().toString(Qt::ISODateWithMs));
        journal.addBindValue(origin);
        if (!journal.exec())
            std::exit(1);
        row.id = journal.lastInsertId().toLongLong();
    };
    const QString epoch = QUuid::createUuid().toString(QUuid::WithoutBraces);
    int written = 0;

    QWebSocket next;
    connectTo(next, nextUrl);
    if (role == QLatin1String("a")) {
        QObject::connect(&next, &QWebSocket::textMessageReceived, &next, [&](const QString &text) {
            const QJsonObject answer = QJsonDocument::fromJson(text.toUtf8()).object();
            transaction([&] {
                for (const QJsonValue &result : answer.value(QStringLiteral("results")).toArray()) {
                    confirm.addBindValue(result.toObject().value(QStringLiteral("seq")).toInteger());
                    if (!confirm.exec())
                        std::exit(1);
                }
            });
        });
    }

    QWebSocketServer server(QStringLiteral("journal"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [&, peer](const QString &text) {
            if (role == QLatin1String("a")) {
                Sync row;
                row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
                row.entity_uuid = QStringLiteral("jhop-%1").arg(++written);
                row.name = QStringLiteral("order");
                row.body = QJsonObject{{QStringLiteral("uuid"), row.entity_uuid},
                                       {QStringLiteral("shift_uuid"), QStringLiteral("shift-1")},
                                       {QStringLiteral("comment"), QStringLiteral("Hop")}};
                row.updated_by = 2;
                row.updated_at = QDateTime::currentDateTimeUtc();
                transaction([&] {
                    writeOrder(row.body);
                    writeJournal(row, QStringLiteral("term-000a"));
                });
                QJsonObject push = LocalSync::makeEnvelope(LocalSync::MessageType::Push, QStringLiteral("term-000a"),
                                                           QStringLiteral("hub-0001"));
                push.insert(QStringLiteral("entries"), QJsonArray{LocalSync::changeToJson(row, QStringLiteral("term-000a"))});
                next.sendTextMessage(compact(push));
            } else if (role == QLatin1String("hub")) {
                const QJsonObject push = QJsonDocument::fromJson(text.toUtf8()).object();
                QJsonArray entries;
                QJsonArray results;
                transaction([&] {
                    for (const QJsonValue &value : push.value(QStringLiteral("entries")).toArray()) {
                        const LocalSync::Change change = LocalSync::Change::fromJson(value.toObject());
                        Sync row;
                        row.uuid = change.uuid;
                        row.entity_uuid = change.entity_uuid;
                        row.name = change.table;
                        row.body = change.body;
                        row.updated_by = change.updated_by;
                        row.updated_at = QDateTime::fromSecsSinceEpoch(change.updated_at, Qt::UTC);
                        writeOrder(row.body);
                        writeJournal(row, change.origin);
                        entries.append(LocalSync::changeToJson(row, change.origin));
                        results.append(QJsonObject{{QStringLiteral("uuid"), row.uuid}, {QStringLiteral("seq"), change.seq}});
                    }
                });
                QJsonObject feed = LocalSync::makeEnvelope(LocalSync::MessageType::Feed, QStringLiteral("hub-0001"),
                                                           QStringLiteral("term-000b"));
                feed.insert(QStringLiteral("epoch"), epoch);
                feed.insert(QStringLiteral("from_seq"), entries.first().toObject().value(QStringLiteral("seq")));
                feed.insert(QStringLiteral("to_seq"), entries.last().toObject().value(QStringLiteral("seq")));
                feed.insert(QStringLiteral("entries"), entries);
                next.sendTextMessage(compact(feed));
                QJsonObject answer = LocalSync::makeEnvelope(LocalSync::MessageType::PushResult,
                                                             QStringLiteral("hub-0001"), QStringLiteral("term-000a"));
                answer.insert(QStringLiteral("results"), results);
                peer->sendTextMessage(compact(answer));
            } else {
                const QJsonObject feed = QJsonDocument::fromJson(text.toUtf8()).object();
                QString seen;
                transaction([&] {
                    for (const QJsonValue &value : feed.value(QStringLiteral("entries")).toArray()) {
                        const LocalSync::Change change = LocalSync::Change::fromJson(value.toObject());
                        writeOrder(change.body);
                        seen = change.entity_uuid;
                    }
                    position.addBindValue(compact(QJsonObject{{QStringLiteral("epoch"), feed.value(QStringLiteral("epoch"))},
                                                              {QStringLiteral("seq"), feed.value(QStringLiteral("to_seq"))}}));
                    if (!position.exec())
                        std::exit(1);
                });
                next.sendTextMessage(seen);
            }
        });
    });
    std::printf("PORT %d\n", server.serverPort());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Trips of the message from this process through three links of a chain of the kind ("relay" or
// "journal") and back, in milliseconds, over count trips.
QList<double> chainMs(const QString &kind, const QString &dirPath, const QString &message, int count)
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
                    {kind, dirPath + QLatin1Char('/') + kind + QLatin1Char('-') + name + QStringLiteral(".db"),
                     QStringLiteral("ws://127.0.0.1:%1").arg(nextPort), name});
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
    if (argc == 5 && QByteArray(argv[1]) == "relay")
        return runRelay(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && QByteArray(argv[1]) == "journal")
        return runJournalRelay(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[2]),
                               QString::fromLocal8Bit(argv[3]));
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

    const QList<double> chain = chainMs(QStringLiteral("relay"), dir.path(), message, kChanges);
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

    const QList<double> journaled = chainMs(QStringLiteral("journal"), dir.path(), message, kChanges);
    const double journaledP50 = percentile(journaled, 0.5);
    const double journaledP99 = percentile(journaled, 0.99);
    std::printf("chain of three processes writing a change's rows into the program's tables, %d trips: p50 %.3f ms, "
                "p99 %.3f ms; its p99 to bare echo p99 + three commits p99: %.2f; change hop to it: p50 %.2f, p99 %.2f\n",
                kChanges, journaledP50, journaledP99, journaledP99 / (echoP99 + commitsP99), p50 / journaledP50,
                p99 / journaledP99);
    printRatio(QStringLiteral("lansync: journaled chain p99 / (echo p99 + three commits p99)"),
               journaledP99 / (echoP99 + commitsP99), QStringLiteral("-"));
    printRatio(QStringLiteral("lansync: change hop p99 / journaled chain p99"), p99 / journaledP99,
               QStringLiteral("-"));
    return 0;
}

// One node of a point for the multi-process LAN sync tests: the point's hub or a waiter terminal, each
// over its own point database, driven line by line on standard input and answering on standard output.
//
//   lansync_node hub      <data dir> <uuid> <mqtt port or 0>
//   lansync_node terminal <data dir> <uuid> <mqtt port or 0> [<hub presence json>]
//
// Commands: "write <order uuid> <comment>" journals a new order as a flow does; "burst <prefix> <count>" writes
// many at once; "number <order uuid> <shift uuid>" asks for an order number; "flow <name>" runs a flow on
// the hub; "rows" prints the orders; "journal" prints the journal's row and distinct uuid counts; "seed <n>"
// writes n orders with their journal rows in one transaction; "watch <order uuid>" reports its arrival.
// Events: "READY <presence json>", "SYNCED ok", "WRITING <orders so far>", "WROTE ok", "NUMBER <order> <number>", "RESPONSE <ok>",
// "FLOW <name>", "ROWS <uuid>,...", "JOURNAL <rows> <distinct>", "SEEDED ok", "SEEN <order uuid>".
// A terminal also plays a hostile peer: "hostile" journals as its own changes what no terminal may
// push (a journal row, the hub's own config keys, a local and an unknown table) and pushes them
// ("HOSTILE <count>"); "rejected" counts its changes the hub refused ("REJECTED <n>"); "config" prints
// the node's own config keys ("CONFIG key=value;..."). With LANSYNC_NODE_STEPPED_CLOCK set, a terminal's
// channel clock goes with the wall clock and "skip <ms>" moves it ahead second by second, stopping after
// a second in which the terminal dialled ("SKIPPED <ms> dialled" or "SKIPPED <ms> idle"). With
// LANSYNC_NODE_FIRST_PORT set, the point's ports begin there: a hub asked for the n-th port from 3000 on
// listens on the n-th from that one, and a terminal dials it there.

#include "logic/logicservice.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/iwsserver.h"
#include "services/syncdb/local/iwssocket.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/systemnetwork.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/transactionguard.h"

#include "manualclock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// An order opened on this node, journalled as the flows journal their records.
struct OrderChange
{
    QString orderUuid;
    QString comment;
    QString tableName() const { return QStringLiteral("order"); }
    QString uuid() const { return orderUuid; }
    QJsonObject toChangedJson() const { return {{"uuid", orderUuid}, {"shift_uuid", "shift-1"}, {"comment", comment}}; }
};

// Where a hub looks for its port first.
constexpr int kPointFirstPort = 3000;

// A hub's server on the point's own ports (see LoopbackNetwork).
class ShiftedServer final : public LocalSync::IWsServer
{
public:
    ShiftedServer(int shift, QObject *parent) : IWsServer(parent), m_shift(shift) {}

    void serve(LocalSync::IWsServer *server)
    {
        m_server = server;
        QObject::connect(m_server, &IWsServer::newConnection, this, &IWsServer::newConnection);
    }
    bool listen(quint16 port) override { return port + m_shift <= 65535 && m_server->listen(quint16(port + m_shift)); }
    void close() override { m_server->close(); }

private:
    LocalSync::IWsServer *m_server = nullptr;
    int m_shift = 0;
};

// The machine as the tests let the nodes see it: the hub announces and listens on loopback only. The
// terminal's dials are counted. Every point under test on this machine shares its loopback ports with
// the others, where each would have its own machine: a hub killed for a while would find its port
// taken by another point's hub when it comes back, and its terminals, which know it by that port,
// would dial a stranger. Given a first port of its own, the point's ports are moved there.
class LoopbackNetwork : public LocalSync::SystemNetwork
{
public:
    LoopbackNetwork() : SystemNetwork(QHostAddress::LocalHost)
    {
        if (const int first = qEnvironmentVariableIntValue("LANSYNC_NODE_FIRST_PORT"); first > 0)
            m_shift = first - kPointFirstPort;
    }
    QList<LocalSync::LanAddress> lanAddresses() const override { return {{QStringLiteral("127.0.0.1"), 8}}; }
    LocalSync::IWsServer *createServer(QObject *parent) override
    {
        if (m_shift == 0)
            return SystemNetwork::createServer(parent);
        auto *server = new ShiftedServer(m_shift, parent);
        server->serve(SystemNetwork::createServer(server));
        return server;
    }
    LocalSync::IWsSocket *openSocket(const QString &host, quint16 port, QObject *parent) override
    {
        ++dials;
        return SystemNetwork::openSocket(host, quint16(port + m_shift), parent);
    }

    int dials = 0;

private:
    int m_shift = 0;
};

// A terminal's channel clock: it goes with the wall clock, and the test moves it ahead on top of that,
// so that an outage of minutes passes in a moment while the sockets still take their real time.
class SteppedClock final : public ManualClock
{
public:
    SteppedClock() : ManualClock(QDateTime::currentMSecsSinceEpoch())
    {
        m_wall.start();
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            moveOnce([this] {
                const qint64 now = m_wall.elapsed();
                advance(now - m_followed);
                m_followed = now;
            });
        });
        m_ticker.start(10);
    }

    // Moves the clock ms ahead of the wall clock's own time, firing what falls due on the way.
    void skip(qint64 ms)
    {
        moveOnce([this, ms] { advance(ms); });
    }

private:
    // What a timer starts may run the event loop, and the ticker with it: the clock moves one way at a time.
    template<typename Move>
    void moveOnce(Move move)
    {
        if (m_moving)
            return;
        m_moving = true;
        move();
        m_moving = false;
    }

    QElapsedTimer m_wall;
    QTimer m_ticker;
    qint64 m_followed = 0;
    bool m_moving = false;
};

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void writeOrder(AppEnv *env, const QString &uuid, const QString &comment)
{
    TransactionGuard tx;
    // Through the statements kept prepared, as the flows' repositories write their records.
    AsyncSQLQuery::exec(QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, 'shift-1', ?)"),
                        {uuid, comment})
        .waitForFinished();
    env->syncModel.insert(OrderChange{uuid, comment}).waitForFinished();
    tx.commit();
}

QString scalarRow(const QString &sql)
{
    QSqlQuery query(DbConnections::database());
    if (!query.exec(sql))
        return {};
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values.join(QLatin1Char(','));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const bool hubRole = args.at(1) == QLatin1String("hub");
    app.setProperty("SHORT_APP_NAME", hubRole ? "tr" : "wt");
    app.setProperty("LONG_APP_NAME", hubRole ? "cashier" : "waiter");
    app.setProperty("VERSION_CODE", "144");
    const QString dataDir = args.at(2);
    const QString uuid = args.at(3);
    const int mqttPort = args.at(4).toInt();

    DBService::setFailureReporter([](const QString &text) { say(QStringLiteral("DBFAIL ") + text); });
    DBService db(dataDir);
    db.run();

    AppEnv env;
    env.terminalUuid.set(uuid);
    TermianlConfig terminal = env.terminalConfig.get();
    terminal.user_id = hubRole ? 1 : 2;
    terminal.is_master = hubRole;
    terminal.name = uuid;
    terminal.point_uuid = QStringLiteral("point");
    env.terminalConfig.set(terminal);
    if (mqttPort > 0) {
        MqttConfig mqtt = env.mqttConfig.get();
        mqtt.enabled = true;
        mqtt.host = QStringLiteral("127.0.0.1");
        mqtt.port = mqttPort;
        env.mqttConfig.set(mqtt);
        PointConfig point = env.pointConfig.get();
        point.id = 7;
        env.pointConfig.set(point);
        env.domain.set(QStringLiteral("lansync"));
    }
    if (!hubRole) {
        WaiterConfig waiter;
        waiter.user_id = 2;
        if (args.size() > 5)
            waiter.hub = QJsonDocument::fromJson(args.at(5).toUtf8()).object();
        env.waiterConfig.set(waiter);
    }

    LocalSync::SyncJournal journal(&env);
    LogicService logic(&env);
    OrderNumberService numbers(&env, &logic);
    auto *network = new LoopbackNetwork;
    std::unique_ptr<SteppedClock> clock;
    if (!hubRole && qEnvironmentVariableIsSet("LANSYNC_NODE_STEPPED_CLOCK"))
        clock = std::make_unique<SteppedClock>();
    LocalSyncDBService service(&env, &journal, &numbers, network, nullptr, nullptr, clock.get());
    QObject::connect(&service, &LocalSyncDBService::firstSyncFinished, [] { say(QStringLiteral("SYNCED ok")); });
    QObject::connect(&service, &LocalSyncDBService::runFlow,
                     [](const QString &name, const QJsonObject &, QSharedPointer<QPromise<FlowResult>> promise) {
                         say(QStringLiteral("FLOW ") + name);
                         promise->addResult(FlowResult());
                         promise->finish();
                     });
    service.run();

    say(QStringLiteral("READY ") + QString::fromUtf8(QJsonDocument(service.ownPresence().toJson()).toJson(QJsonDocument::Compact)));

    // Prepared once: a watch checks for its order with every change applied, inside the time a hop is
    // measured by.
    QSqlQuery arrivalQuery(DbConnections::database());
    arrivalQuery.prepare(QStringLiteral("SELECT COUNT(*) FROM `order` WHERE uuid = ?"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = in.readLine();
        if (line.isNull()) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString command = words.value(0);
        if (command == QLatin1String("write") || command == QLatin1String("burst")) {
            QList<QPair<QString, QString>> orders;
            if (command == QLatin1String("write"))
                orders.append({words.value(1), words.value(2)});
            for (int i = 0; command == QLatin1String("burst") && i < words.value(2).toInt(); ++i)
                orders.append({QStringLiteral("%1-%2").arg(words.value(1)).arg(i), words.value(1)});
            QtConcurrent::run([&env, orders] {
                int written = 0;
                for (const auto &[order, comment] : orders) {
                    writeOrder(&env, order, comment);
                    // A burst reports how far it has come, so that a test waits on its progress.
                    if (++written % 50 == 0)
                        say(QStringLiteral("WRITING %1").arg(written));
                }
            }).then(&service, [] { say(QStringLiteral("WROTE ok")); });
        } else if (command == QLatin1String("number")) {
            const QString order = words.value(1);
            const QString shift = words.value(2);
            QtConcurrent::run([&numbers, order, shift] { return numbers.orderNumber(order, shift); })
                .then(&service, [order](const QString &number) { say(QStringLiteral("NUMBER %1 %2").arg(order, number)); })
                .onFailed(&service, [order](const AppException &e) { say(QStringLiteral("NUMBER %1 ! %2").arg(order, e.message())); });
        } else if (command == QLatin1String("flow")) {
            service.request(QStringLiteral("runFlow"), {{"flow_name", words.value(1)}, {"args", QJsonObject()}})
                .then(&service, [](const QJsonObject &answer) {
                    say(QStringLiteral("RESPONSE ") + (answer.value("ok").toBool() ? "true" : "false"));
                })
                .onFailed(&service, [](const AppException &e) { say(QStringLiteral("RESPONSE ! ") + e.message()); });
        } else if (command == QLatin1String("seed")) {
            // Many orders with their journal rows in one transaction, for measuring snapshots.
            const int count = words.value(1).toInt();
            QtConcurrent::run([count] {
                TransactionGuard tx;
                QSqlQuery order(DbConnections::database());
                QSqlQuery change(DbConnections::database());
                order.prepare(QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, 'shift-1', ?)"));
                change.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at)"
                                              " VALUES (?, ?, 'order', ?, 0, 1, '2026-01-01T00:00:00.000Z')"));
                for (int i = 0; i < count; ++i) {
                    const QString uuid = QStringLiteral("seed-%1").arg(i);
                    order.addBindValue(uuid);
                    order.addBindValue(QStringLiteral("Seed %1").arg(i));
                    order.exec();
                    change.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
                    change.addBindValue(uuid);
                    change.addBindValue(QStringLiteral("{\"uuid\":\"%1\",\"shift_uuid\":\"shift-1\",\"comment\":\"Seed %2\"}").arg(uuid).arg(i));
                    change.exec();
                }
                tx.commit();
            }).then(&service, [] { say(QStringLiteral("SEEDED ok")); });
        } else if (command == QLatin1String("watch")) {
            // Reports the moment an order arrives: checked whenever the journal has applied orders, and
            // every 50 ms for orders that arrive another way.
            const QString uuid = words.value(1);
            auto *watcher = new QTimer(&service);
            const auto check = [watcher, uuid, &arrivalQuery] {
                QSqlQuery &query = arrivalQuery;
                query.addBindValue(uuid);
                const bool arrived = query.exec() && query.next() && query.value(0).toInt() == 1;
                query.finish();
                if (arrived && watcher->isActive()) {
                    watcher->stop();
                    say(QStringLiteral("SEEN ") + uuid);
                    watcher->deleteLater();
                }
            };
            QObject::connect(watcher, &QTimer::timeout, check);
            QObject::connect(&journal, &LocalSync::SyncJournal::updateEnvEntity, watcher,
                             [check](const QString &table) {
                                 if (table == QLatin1String("order"))
                                     check();
                             });
            watcher->start(50);
            check();
        } else if (command == QLatin1String("hostile")) {
            const QString forgedOrder = QStringLiteral("{\"uuid\":\"o-forged\",\"shift_uuid\":\"shift-1\",\"comment\":\"Forged\"}");
            const QList<QPair<QString, QJsonObject>> changes{
                {QStringLiteral("sync"), {{"id", 999999}, {"uuid", "forged"}, {"entity_uuid", "o-forged"}, {"name", "order"},
                                          {"body", forgedOrder}, {"is_sync", 0}}},
                {QStringLiteral("config"), {{"key", "local-sync-watermark"}, {"value", "999999"}}},
                {QStringLiteral("config"), {{"key", "local-sync-ws-token"}, {"value", "stolen"}}},
                {QStringLiteral("config"), {{"key", "terminal"}, {"value", "{}"}}},
                {QStringLiteral("http_sync"), {{"id", 77}, {"uuid", "d-forged"}, {"name", "orders"}, {"body", "{}"}}},
                {QStringLiteral("no_such_table"), {{"uuid", "x-forged"}}},
            };
            QSqlQuery insert(DbConnections::database());
            insert.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at)"
                                          " VALUES (?, ?, ?, ?, 0, 2, '2026-01-01T00:00:00.000Z')"));
            for (const auto &[table, body] : changes) {
                insert.addBindValue(QStringLiteral("hostile-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
                insert.addBindValue(body.value("uuid").toString(body.value("key").toString()));
                insert.addBindValue(table);
                insert.addBindValue(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
                insert.exec();
            }
            service.forceSync();
            say(QStringLiteral("HOSTILE %1").arg(changes.size()));
        } else if (command == QLatin1String("rejected")) {
            say(QStringLiteral("REJECTED ")
                + scalarRow(QStringLiteral("SELECT COUNT(*) FROM sync WHERE upload_error = 'rejected'")));
        } else if (command == QLatin1String("config")) {
            say(QStringLiteral("CONFIG ")
                + scalarRow(QStringLiteral("SELECT group_concat(key || '=' || value, ';') FROM (SELECT * FROM config "
                                           "WHERE key IN ('local-sync-watermark', 'local-sync-ws-token', 'terminal', "
                                           "'local-sync-epoch') ORDER BY key)")));
        } else if (command == QLatin1String("skip") && clock) {
            // Second by second, as the time would pass, until the terminal dials: the dial then takes
            // its real time.
            const qint64 wanted = words.value(1).toLongLong();
            const int dials = network->dials;
            qint64 skipped = 0;
            while (skipped < wanted && network->dials == dials) {
                const qint64 step = qMin<qint64>(1000, wanted - skipped);
                clock->skip(step);
                skipped += step;
            }
            say(QStringLiteral("SKIPPED %1 %2").arg(skipped).arg(network->dials == dials ? "idle" : "dialled"));
        } else if (command == QLatin1String("rows")) {
            say(QStringLiteral("ROWS ") + scalarRow(QStringLiteral("SELECT uuid FROM `order` ORDER BY uuid")));
        } else if (command == QLatin1String("journal")) {
            say(QStringLiteral("JOURNAL ") + scalarRow(QStringLiteral("SELECT COUNT(*) || ' ' || COUNT(DISTINCT uuid) FROM sync")));
        }
    });
    const int code = app.exec();
    service.stop();
    QThreadPool::globalInstance()->waitForDone();
    return code;
}

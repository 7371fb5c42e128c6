// The point's main cash desk for the LAN road, in a process of its own: the test hub (LanHub) over
// a data folder of its own that holds the demonstration point, listening on its own loopback address.
//
//   e2e_lanhub <data folder>
//
// Once it answers it writes one line {"host": <its address>, "port": <WebSocket port>, "db": <its
// point.db>} to its standard output, then reads one command a line from its standard input and
// answers each with one line:
//   code    {"code": a fresh pairing code for the demonstration's waiter}
//   orders  {"orders": [...]} the cash desk's order list as it holds it now, one object a row
//           (the list's role names as keys)
//   cloud <table> <row as JSON on one line>
//           {"tables": [the tables it changed]} the row changed as a change from the cloud reaches the
//           cash desk: written to its point database and to its journal, which hands it to the
//           terminals with the cash desk's next change of its own
//   order <table uuid>
//           {"order": its uuid} the cash desk's waiter opens an order on the table; its feed hands it
//           to the terminals
//   quit    ends it (so does the end of its input, when the test that started it has gone).
#include "flows/authqrflow.h"
#include "appcore/appservices.h"
#include "models/entity/order.h"
#include "pages/order/models/orderviewmodel.h"
#include "repos/entityrepo.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/env/entityqueries.h"
#include "services/syncdb/local/syncjournal.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The demonstration's waiter, the one the terminal is paired for.
constexpr int kWaiterId = 1;

void answer(const QJsonObject &line)
{
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QObject *testHub()
{
    // The hub registers itself as a child of the application when the application starts.
    for (QObject *child : qApp->children()) {
        if (QByteArray(child->metaObject()->className()).endsWith("LanHub"))
            return child;
    }
    return nullptr;
}

QObject *environmentOf(QObject *hub)
{
    QObject *env = nullptr;
    QMetaObject::invokeMethod(hub, "environment", Qt::DirectConnection, Q_RETURN_ARG(QObject *, env));
    return env;
}

bool start(QObject *hub)
{
    bool started = false;
    QMetaObject::invokeMethod(hub, "start", Qt::DirectConnection, Q_RETURN_ARG(bool, started));
    return started;
}

int portOf(QObject *hub)
{
    int port = 0;
    QMetaObject::invokeMethod(hub, "port", Qt::DirectConnection, Q_RETURN_ARG(int, port));
    return port;
}

QString hostOf(QObject *hub)
{
    QString host;
    QMetaObject::invokeMethod(hub, "host", Qt::DirectConnection, Q_RETURN_ARG(QString, host));
    return host;
}

QString pairingCode(QObject *hub)
{
    QVariantMap pairing;
    QMetaObject::invokeMethod(hub, "pairingFor", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, pairing),
                              Q_ARG(int, kWaiterId));
    return pairing.value(QStringLiteral("code")).toString();
}

QJsonArray rowsOf(const QAbstractItemModel &model)
{
    QJsonArray rows;
    const QHash<int, QByteArray> roles = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row) {
        QJsonObject fields;
        for (auto role = roles.cbegin(); role != roles.cend(); ++role)
            fields.insert(QString::fromLatin1(role.value()), QJsonValue::fromVariant(model.data(model.index(row, 0), role.key())));
        rows.append(fields);
    }
    return rows;
}

QJsonObject changeFromCloud(LocalSync::SyncJournal &cloud, const QString &table, const QJsonObject &row)
{
    LocalSync::Change change;
    change.table = table;
    change.entity_uuid = row.value(QStringLiteral("uuid")).toString();
    change.body = row;
    const LocalSync::ApplyResult applied = cloud.applyAndWait({change}, LocalSync::Source::CloudUpdate);
    QJsonArray tables;
    for (const QString &name : applied.changedTables)
        tables.append(name);
    return {{QStringLiteral("tables"), tables}};
}

// The order as the order-opening flow writes it, on a thread of the pool: the record and its journal
// row in one transaction; the journal's notice feeds the terminals.
QJsonObject openOrder(AppEnv *env, const QString &tableUuid)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    startOnPool(QThreadPool::globalInstance(), [env, uuid, tableUuid] {
        TransactionGuard transaction;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Order order;
        order.setUuid(uuid);
        order.setShiftUuid(env->generalShift.get().uuid());
        order.setStatus(QStringLiteral("new"));
        order.setTableUuid(tableUuid);
        order.setSource(QStringLiteral("local"));
        order.setSourceType(QStringLiteral("self"));
        order.setCreatedAt(now);
        order.setUpdatedAt(now);
        order.setCreatedBy(kWaiterId);
        EntityRepo::insert(order).waitForFinished();
        env->syncModel.insert(order).waitForFinished();
        transaction.commit();
        AppEnv::postTablesChanged(env, {QStringLiteral("order")});
    }).waitForFinished();
    return {{QStringLiteral("order"), uuid}};
}

// "cloud <table> <row>" or "order <table uuid>"; a failure is answered {"error": its texts}.
QJsonObject pointChange(const QByteArray &command, AppEnv *env, LocalSync::SyncJournal &cloud)
{
    try {
        if (command.startsWith("order "))
            return openOrder(env, QString::fromUtf8(command.mid(6)));
        const qsizetype rowAt = command.indexOf(' ', 6);
        return changeFromCloud(cloud, QString::fromUtf8(command.mid(6, rowAt - 6)),
                               QJsonDocument::fromJson(command.mid(rowAt + 1)).object());
    } catch (const AppException &failure) {
        return {{QStringLiteral("error"), failure.message() + QLatin1Char(' ') + failure.description()}};
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    if (folder.isEmpty()) {
        std::fputs("usage: e2e_lanhub <data folder>\n", stderr);
        return 2;
    }

    DBService::setFailureReporter([](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    DBService database{QDir(folder)};
    QObject *hub = testHub();
    try {
        database.run();
        if (!hub || !start(hub))
            throw TextException(QStringLiteral("the hub did not start"), QString());
        auto *env = qobject_cast<AppEnv *>(environmentOf(hub));
        // The demonstration point, written by the program's own sign-in to it, and its open general
        // shift, which the cash desk's order list shows.
        AuthQRFlow seed(env, AppServices{}, QJsonObject{{QStringLiteral("host_ip"), QStringLiteral("demodata")}});
        const QList<QJSValue> seeded = seed.run().result();
        if (!seeded.isEmpty() && !seeded.first().isBool())
            throw TextException(seeded.first().toString(), seeded.value(1).toString());
        env->generalShift.set(EntityQueries::lastGeneralShift().result());
    } catch (const AppException &failure) {
        std::fprintf(stderr, "e2e_lanhub: %s %s\n", qPrintable(failure.message()), qPrintable(failure.description()));
        return 1;
    }
    auto *env = qobject_cast<AppEnv *>(environmentOf(hub));
    LocalSync::SyncJournal cloud(env);
    OrderViewModel orders(env);
    orders.setActive(true);
    orders.update();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (size <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, size);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "code")
                answer({{QStringLiteral("code"), pairingCode(hub)}});
            else if (command == "orders")
                answer({{QStringLiteral("orders"), rowsOf(orders)}});
            else if (command.startsWith("cloud ") || command.startsWith("order "))
                answer(pointChange(command, env, cloud));
            else if (command == "quit")
                app.quit();
            else
                answer({{QStringLiteral("error"), QString::fromUtf8(command)}});
        }
    });

    answer({{QStringLiteral("host"), hostOf(hub)}, {QStringLiteral("port"), portOf(hub)},
            {QStringLiteral("db"), database.path()}});
    const int code = app.exec();
    QMetaObject::invokeMethod(hub, "stop", Qt::DirectConnection);
    return code;
}

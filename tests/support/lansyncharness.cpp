#include "lansyncharness.h"

#include "models/entity/sync.h"
#include "services/env/appenv.h"
#include "services/syncdb/local/synclink.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/syncmessages.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThreadPool>
#include <QUuid>

namespace TestSupport {

bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// InProcessChannel

InProcessChannel::InProcessChannel(const QString &node, QObject *parent)
    : LocalSync::ILocalChannel(parent)
    , m_node(node)
{
}

void InProcessChannel::join(InProcessChannel *a, InProcessChannel *b)
{
    a->m_other = b;
    b->m_other = a;
}

void InProcessChannel::setConnected(bool connected)
{
    if (!m_other || m_connected == connected)
        return;
    m_connected = connected;
    m_other->m_connected = connected;
    if (connected) {
        emit peerUp(m_other->m_node);
        emit m_other->peerUp(m_node);
    } else {
        emit peerDown(m_other->m_node);
        emit m_other->peerDown(m_node);
    }
}

bool InProcessChannel::hasPeer(const QString &peerUuid) const
{
    return m_connected && m_other && m_other->m_node == peerUuid;
}

bool InProcessChannel::send(const QString &peerUuid, const QJsonObject &envelope)
{
    if (!hasPeer(peerUuid))
        return false;
    QPointer<InProcessChannel> other = m_other;
    // Written and read as the channels carry it: one compact JSON text.
    const QByteArray text = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    QMetaObject::invokeMethod(
        other.data(),
        [other, text] {
            if (!other || !other->m_connected)
                return;
            if (other->m_snapshotRowsAsText) {
                const auto part = LocalSync::readSnapshotPart(text);
                if (part) {
                    emit other->snapshotPartReceived(*part);
                    return;
                }
            }
            emit other->envelopeReceived(QJsonDocument::fromJson(text).object());
        },
        Qt::QueuedConnection);
    return true;
}

void InProcessChannel::connectToPeer(const LocalSync::PeerPresence &)
{
    ++m_dials;
}

// ScriptedHub

ScriptedHub::ScriptedHub(const QString &node, const QString &dbPath, QObject *parent)
    : QObject(parent)
    , m_node(node)
    , m_epoch(QStringLiteral("hub-epoch"))
    , m_connection(QStringLiteral("scripted-hub-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_lan(node)
    , m_mqtt(node)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(dbPath);
    db.open();
    for (InProcessChannel *channel : {&m_lan, &m_mqtt}) {
        connect(channel, &LocalSync::ILocalChannel::envelopeReceived, this, [this, channel](const QJsonObject &envelope) {
            if (envelope.value(QStringLiteral("type")).toString() == LocalSync::MessageType::Hello) {
                m_linkNode = envelope.value(QStringLiteral("from")).toString();
                m_linkChannel = channel;
            }
            onEnvelope(envelope);
        });
    }
}

ScriptedHub::~ScriptedHub()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ScriptedHub::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

LocalSync::PeerPresence ScriptedHub::presence() const
{
    LocalSync::PeerPresence presence;
    presence.uuid = m_node;
    presence.instance = QStringLiteral("hub-instance");
    presence.terminal_user_id = 1;
    presence.is_master = true;
    presence.name = QStringLiteral("Main desk");
    return presence;
}

void ScriptedHub::onEnvelope(const QJsonObject &envelope)
{
    if (envelope.value(QStringLiteral("to")).toString() == m_node)
        m_received.append(envelope);
}

QList<QJsonObject> ScriptedHub::received(const QString &type) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &envelope : m_received) {
        if (envelope.value(QStringLiteral("type")).toString() == type)
            found.append(envelope);
    }
    return found;
}

QJsonObject ScriptedHub::last(const QString &type) const
{
    const QList<QJsonObject> found = received(type);
    return found.isEmpty() ? QJsonObject() : found.last();
}

bool ScriptedHub::waitFor(const QString &type, int count)
{
    return waitUntil([&] { return received(type).size() >= count; });
}

qint64 ScriptedHub::recordChange(const QString &table, const QString &entityUuid, const QJsonObject &body,
                                 const QString &origin)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin)"
                                 " VALUES (?, ?, ?, ?, 0, 1, '2026-12-16T10:00:00.000Z', ?)"));
    query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    query.addBindValue(entityUuid);
    query.addBindValue(table);
    query.addBindValue(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    query.addBindValue(origin.isEmpty() ? QVariant() : QVariant(origin));
    if (!query.exec())
        qWarning("hub journal: %s", qPrintable(query.lastError().text()));
    return query.lastInsertId().toLongLong();
}

void ScriptedHub::recordPush(const QJsonObject &push)
{
    const QString from = push.value(QStringLiteral("from")).toString();
    for (const QJsonValue &value : push.value(QStringLiteral("changes")).toArray()) {
        const LocalSync::Change change = LocalSync::Change::fromJson(value.toObject());
        QSqlQuery query(database());
        query.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin)"
                                     " VALUES (?, ?, ?, ?, 0, ?, '2026-12-16T10:00:00.000Z', ?)"));
        query.addBindValue(change.uuid);
        query.addBindValue(change.entity_uuid);
        query.addBindValue(change.table);
        query.addBindValue(QString::fromUtf8(QJsonDocument(change.body).toJson(QJsonDocument::Compact)));
        query.addBindValue(change.updated_by);
        query.addBindValue(from);
        query.exec();
    }
}

QJsonArray ScriptedHub::entries(qint64 fromSeq, qint64 toSeq) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT * FROM sync WHERE id >= ? AND id <= ? ORDER BY id"));
    query.addBindValue(fromSeq);
    query.addBindValue(toSeq);
    query.exec();
    QJsonArray entries;
    while (query.next()) {
        Sync row;
        row.fromSqlQuery(query);
        entries.append(LocalSync::changeToJson(row, row.origin.isEmpty() ? m_node : row.origin));
    }
    return entries;
}

QJsonArray ScriptedHub::rows(const QString &table) const
{
    QSqlQuery query(database());
    query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    QJsonArray rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QJsonObject row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), QJsonValue::fromVariant(query.value(i)));
        rows.append(row);
    }
    return rows;
}

qint64 ScriptedHub::maxSeq() const
{
    QSqlQuery query(database());
    query.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync"));
    return query.next() ? query.value(0).toLongLong() : 0;
}

void ScriptedHub::send(QJsonObject envelope)
{
    if (m_linkChannel)
        m_linkChannel->send(m_linkNode, envelope);
}

void ScriptedHub::sendWelcome(const QString &mode, int helloSeq)
{
    QJsonObject welcome = LocalSync::makeEnvelope(LocalSync::MessageType::Welcome, m_node, m_linkNode);
    welcome.insert(QStringLiteral("hello_seq"),
                   helloSeq >= 0 ? helloSeq : last(LocalSync::MessageType::Hello).value(QStringLiteral("hello_seq")).toInt());
    welcome.insert(QStringLiteral("instance"), QStringLiteral("hub-instance"));
    welcome.insert(QStringLiteral("epoch"), m_epoch);
    welcome.insert(QStringLiteral("mode"), mode);
    welcome.insert(QStringLiteral("uploaded"), QJsonObject{{QStringLiteral("up_to_seq"), 0}, {QStringLiteral("parked"), QJsonArray()}});
    send(welcome);
}

void ScriptedHub::sendSnapshotPart(const QString &snapshotId, qint64 seq, int part, int total, const QJsonObject &tables)
{
    QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::Snapshot, m_node, m_linkNode);
    message.insert(QStringLiteral("epoch"), m_epoch);
    message.insert(QStringLiteral("snapshot_id"), snapshotId);
    message.insert(QStringLiteral("seq"), seq);
    message.insert(QStringLiteral("part"), part);
    message.insert(QStringLiteral("total"), total);
    message.insert(QStringLiteral("tables"), tables);
    send(message);
}

void ScriptedHub::sendFeed(qint64 fromSeq, qint64 toSeq, const QJsonArray &entries)
{
    QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::Feed, m_node, m_linkNode);
    message.insert(QStringLiteral("epoch"), m_epoch);
    message.insert(QStringLiteral("from_seq"), fromSeq);
    message.insert(QStringLiteral("to_seq"), toSeq);
    message.insert(QStringLiteral("entries"), entries);
    send(message);
}

void ScriptedHub::sendPushResult(const QStringList &rejected)
{
    QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::PushResult, m_node, m_linkNode);
    message.insert(QStringLiteral("rejected"), QJsonArray::fromStringList(rejected));
    send(message);
}

void ScriptedHub::respond(const QJsonObject &request, const QJsonObject &result)
{
    QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::Response, m_node,
                                                  request.value(QStringLiteral("from")).toString());
    message.insert(QStringLiteral("request_id"), request.value(QStringLiteral("request_id")));
    for (auto it = result.constBegin(); it != result.constEnd(); ++it)
        message.insert(it.key(), it.value());
    send(message);
}

void ScriptedHub::sendRoster(const QJsonArray &devices)
{
    QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::Roster, m_node, m_linkNode);
    message.insert(QStringLiteral("devices"), devices);
    send(message);
}

// LanSyncHarness

LanSyncHarness::LanSyncHarness()
{
    if (!db.isValid() || !m_hubDir.isValid())
        return;
    const QString hubPath = m_hubDir.filePath(QStringLiteral("hub.db"));
    QSqlQuery copy(db.database());
    if (!copy.exec(QStringLiteral("VACUUM INTO '%1'").arg(QString(hubPath).replace(QLatin1Char('\''), QLatin1String("''")))))
        return;
    hub = std::make_unique<ScriptedHub>(HubNode, hubPath);
    InProcessChannel::join(&lan, hub->lan());
    lan.setSnapshotRowsAsText(true);
    InProcessChannel::join(&mqtt, hub->mqtt());
    env = std::make_unique<AppEnv>();
    journal = std::make_unique<LocalSync::SyncJournal>(env.get());
    link = std::make_unique<LocalSync::SyncLink>(env.get(), journal.get());
    link->setClock(&clock);
    m_valid = hub->database().isOpen();
}

LanSyncHarness::~LanSyncHarness()
{
    if (link)
        link->stop();
    link.reset();
    journal.reset();
    QThreadPool::globalInstance()->waitForDone();
    hub.reset();
    env.reset();
}

void LanSyncHarness::startLink()
{
    lan.setConnected(true);
    mqtt.setConnected(true);
    link->start(LinkNode, {QStringLiteral("hall"), QStringLiteral("order")}, &lan, &mqtt);
    lan.reportPresence(hub->presence());
}

void LanSyncHarness::ownChange(const QString &uuid, const QString &table, const QString &entity, const QJsonObject &body)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin)"
                                 " VALUES (?, ?, ?, ?, 0, 1, '2026-12-16T09:00:00.000Z', NULL)"));
    query.addBindValue(uuid);
    query.addBindValue(entity);
    query.addBindValue(table);
    query.addBindValue(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    query.exec();
}

} // namespace TestSupport

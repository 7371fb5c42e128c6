#pragma once

#include "models/entity/sync.h"
#include "services/syncdb/local/snapshotpart.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The wire form of the messages between a link and the hub: one JSON object per message, the envelope
// keys ("v", "type", "from", "to", "id") next to the keys of its type.
namespace LocalSync {

namespace MessageType {
inline const QString Hello = QStringLiteral("hello");
inline const QString Welcome = QStringLiteral("welcome");
inline const QString Snapshot = QStringLiteral("snapshot");
inline const QString Feed = QStringLiteral("feed");
inline const QString Push = QStringLiteral("push");
inline const QString PushResult = QStringLiteral("push_result");
inline const QString Request = QStringLiteral("request");
inline const QString Response = QStringLiteral("response");
inline const QString Roster = QStringLiteral("roster");
inline const QString Uploaded = QStringLiteral("uploaded");
} // namespace MessageType

constexpr int ProtocolVersion = 2;
// Rows or change entries of one message add up to at most this many bytes of compact JSON.
constexpr qsizetype MessageByteBudget = 262144;
// Journal rows read per push, snapshot slice and feed read.
constexpr int JournalBatchRows = 500;

// A new envelope with a fresh message id; the caller adds the keys of the type.
QJsonObject makeEnvelope(const QString &type, const QString &from, const QString &to);

// The change entry of one journal row, carrying the origin the writer gives.
QJsonObject changeToJson(const Sync &row, const QString &origin);

// A hub's snapshot message with its rows left as text, each checked to read as QJsonDocument reads it;
// empty for any other message, and for a snapshot written in a way only QJsonDocument reads, which the
// caller then reads whole as before.
std::optional<SnapshotPart> readSnapshotPart(const QByteArray &message);

// The hub's answer to a terminal's pairing request, as the terminal reads it.
struct PairingAnswer
{
    // The answer is one to "pair": a hub answered, whether it granted the pairing or not.
    bool fromHub = false;
    // What the hub grants ({"user_id", "hub"}); empty when it refused.
    QJsonObject pairing;
    // Why it refused ("proto", "code"), as the hub gives it.
    QString reason;
};
PairingAnswer readPairingAnswer(const QByteArray &message);

// Consecutive chunks of at most MessageByteBudget bytes each; an element larger than that travels alone.
QList<QJsonArray> splitBySize(const QJsonArray &items);

} // namespace LocalSync

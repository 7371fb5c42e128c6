#pragma once

#include "models/entity/sync.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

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

// Consecutive chunks of at most MessageByteBudget bytes each; an element larger than that travels alone.
QList<QJsonArray> splitBySize(const QJsonArray &items);

} // namespace LocalSync

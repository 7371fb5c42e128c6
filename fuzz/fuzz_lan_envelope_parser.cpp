// One LAN message read alone, as both channels read what arrives (a WebSocket text message, an MQTT
// payload): a hub's snapshot part with its rows left as text, each row read by the reader of row
// texts as the journal reads it; else the envelope as JSON, its change entries (a push's "changes",
// a feed's "entries") read as the link and the hub read them, and a presence record as the broker's
// presences are read. The channels, the link and the hub over the messages are driven by
// fuzz_lan_ws and fuzz_lan_mqtt.

#include "support/fuzzsupport.h"

#include "services/syncdb/local/change.h"
#include "services/syncdb/local/jsontext.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/syncmessages.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

size_t readRow(QByteArrayView row)
{
    size_t seen = 0;
    QByteArray unescaped;
    LocalSync::JsonText::readFlatObject(row, [&](QByteArrayView key, const LocalSync::JsonText::Scalar &value) {
        seen += size_t(key.size());
        if (value.escaped)
            LocalSync::JsonText::unescape(value.text, unescaped);
        else if (value.kind == LocalSync::JsonText::Scalar::Kind::Number)
            seen += size_t(LocalSync::JsonText::numberValue(value.text) > 0);
        return true;
    });
    return seen + size_t(unescaped.size());
}

size_t readChanges(const QJsonArray &entries)
{
    size_t seen = 0;
    for (const QJsonValue &entry : entries) {
        const LocalSync::Change change = LocalSync::Change::fromJson(entry.toObject());
        seen += size_t(change.uuid.size()) + size_t(change.table.size()) + size_t(change.body.size())
                + size_t(change.bodyText.size()) + size_t(change.seq) + size_t(change.age_ms);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    size_t seen = 0;
    if (const std::optional<LocalSync::SnapshotPart> part = LocalSync::readSnapshotPart(message)) {
        for (const LocalSync::SnapshotPart::Table &table : part->tables) {
            for (qsizetype i = 0; i < table.rows.size(); ++i)
                seen += readRow(part->row(table, i));
        }
        seen += size_t(part->envelope.size()) + size_t(part->rowCount());
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(message);
        const QJsonObject envelope = document.isObject() ? document.object() : QJsonObject();
        seen += readChanges(envelope.value(QStringLiteral("changes")).toArray());
        seen += readChanges(envelope.value(QStringLiteral("entries")).toArray());
        const LocalSync::PeerPresence presence = LocalSync::PeerPresence::fromJson(envelope);
        seen += size_t(presence.uuid.size()) + size_t(presence.lan.size());
        // A snapshot read whole, as a link reads one that the text reader leaves alone.
        const QJsonObject tables = envelope.value(QStringLiteral("tables")).toObject();
        if (!tables.isEmpty()) {
            const LocalSync::SnapshotPart whole = LocalSync::SnapshotPart::fromObjects(envelope, tables);
            for (const LocalSync::SnapshotPart::Table &table : whole.tables) {
                for (qsizetype i = 0; i < table.rows.size(); ++i)
                    seen += readRow(whole.row(table, i));
            }
        }
    }
    volatile size_t kept = seen;
    (void)kept;
    return 0;
}

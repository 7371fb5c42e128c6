/*
 * Turns a snapshot part that was read into objects back into row texts laid end to end in one
 * buffer, so rows are addressed by start and size.
 */
#include "services/syncdb/local/snapshotpart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace LocalSync {

SnapshotPart SnapshotPart::fromObjects(const QJsonObject &envelope, const QJsonObject &tables)
{
    SnapshotPart part;
    part.envelope = envelope;
    part.envelope.remove(QStringLiteral("tables"));
    QStringList names = tables.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        Table table{name, {}};
        const QJsonArray rows = tables.value(name).toArray();
        for (const QJsonValue &row : rows) {
            // The start is taken before the append: rows of 20 and 35 bytes get {0, 20} and {20,
            // 35}, which row() later slices.
            const qsizetype at = part.text.size();
            part.text += QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact);
            table.rows.append({at, part.text.size() - at});
        }
        part.tables.append(table);
    }
    return part;
}

} // namespace LocalSync

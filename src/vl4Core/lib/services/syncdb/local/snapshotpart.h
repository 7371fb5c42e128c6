#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace LocalSync {

// One part of a hub's snapshot as a terminal receives it, its rows left in the text they travelled in:
// the journal reads them from there when it applies them.
struct SnapshotPart
{
    // One table of the part: its name and where each of its rows lies in the text (start and size).
    struct Table
    {
        QString name;
        QList<QPair<qsizetype, qsizetype>> rows;
    };

    // The message's keys other than "tables".
    QJsonObject envelope;
    // The JSON text the rows lie in.
    QByteArray text;
    // In the order of the table names.
    QList<Table> tables;

    QByteArrayView row(const Table &table, qsizetype i) const
    {
        return QByteArrayView(text).sliced(table.rows.at(i).first, table.rows.at(i).second);
    }
    qsizetype rowCount() const
    {
        qsizetype count = 0;
        for (const Table &table : tables)
            count += table.rows.size();
        return count;
    }

    // A part read whole into objects (the rows of its "tables"), its rows written as compact text again:
    // QJsonDocument reads that text back to the same objects.
    static SnapshotPart fromObjects(const QJsonObject &envelope, const QJsonObject &tables);
};

} // namespace LocalSync

Q_DECLARE_METATYPE(LocalSync::SnapshotPart)

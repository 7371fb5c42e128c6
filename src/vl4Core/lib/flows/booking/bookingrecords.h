#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaObject>
#include <QString>
#include <QUuid>

class IService;

// What the booking flows share about the records they make and the documents they send.
namespace BookingRecords {

inline QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A moment as the back end's documents carry it: UTC, ISO-8601 with milliseconds.
inline QString isoUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

// A copy of a new record with every property marked, so that its journal row holds all of it.
template<typename T>
T withEveryPropertyChanged(const T &record)
{
    struct Marked : T
    {
        explicit Marked(const T &source) : T(source)
        {
            const QMetaObject *meta = this->entityMetaObject();
            for (int bit = 0; bit < meta->propertyCount() - meta->propertyOffset(); ++bit)
                this->markChanged(bit);
        }
    };
    return Marked(record);
}

// Sends one document of the "orders" resource ({"type_operation": "post", "patch" or "delete", ...}) to
// the back end through the cloud sync service and waits for its answer. Blocks: call it from the
// flow's worker, before the write transaction. A refusal or a lost connection throws.
void sendOrdersDocument(IService *backSyncDbService, const QJsonObject &document);

} // namespace BookingRecords

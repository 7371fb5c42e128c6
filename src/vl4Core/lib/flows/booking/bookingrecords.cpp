/*
 * Delivers a booking flow's order document to the back end, holding the calling thread until the
 * request finishes.
 */
#include "flows/booking/bookingrecords.h"

#include "services/syncdb/isyncdbservice.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>

namespace BookingRecords {

void sendOrdersDocument(IService *backSyncDbService, const QJsonObject &document)
{
    // The cast gives null for a missing service and for one of another type.
    auto *cloud = qobject_cast<ISyncDBService *>(backSyncDbService);
    if (!cloud)
        throw TextException(QCoreApplication::translate("BookingRecords", "Нет связи с сервером"), QString());
    cloud->httpRequestFuture(QJsonObject{{QStringLiteral("orders"), document}}).waitForFinished();
}

} // namespace BookingRecords

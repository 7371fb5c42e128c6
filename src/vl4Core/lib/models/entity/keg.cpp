#include "models/entity/keg.h"

QString Keg::tableName() const
{
    return QStringLiteral("keg");
}

void Keg::setOpenedAt(const QDateTime &openedAt, const QDateTime &expiredAt, int rottedDays)
{
    setOpenedAt(openedAt);

    QDateTime endOfExpiryDay;
    if (expiredAt.isValid()) {
        const QDate localDay = expiredAt.toLocalTime().date();
        endOfExpiryDay = QDateTime(localDay, QTime(23, 59, 59, 999), Qt::LocalTime).toUTC();
    }
    setExpiredAt(endOfExpiryDay);

    QDateTime spoilsAt;
    if (openedAt.isValid() && rottedDays > 0)
        spoilsAt = openedAt.addSecs(qint64(rottedDays) * 86400);
    setRottedAt(spoilsAt);
}

#include "models/entity/promoimage.h"

#include "models/entity/sqlrowreader.h"

#include <QJsonDocument>

namespace {

QDateTime isoDateTime(const QString &text)
{
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString isoText(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toString(Qt::ISODate) : QString();
}

} // namespace

QString PromoImage::tableName() const
{
    return QStringLiteral("promo_image");
}

void PromoImage::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    uuid = row.toText(QStringLiteral("uuid"));
    name = row.toText(QStringLiteral("name"));
    is_active = row.toBool(QStringLiteral("is_active"));
    image = row.toText(QStringLiteral("image"));
    is_order_screen = row.toBool(QStringLiteral("is_order_screen"));
    is_queue = row.toBool(QStringLiteral("is_queue"));
    start_at = isoDateTime(row.toText(QStringLiteral("start_at")));
    end_at = isoDateTime(row.toText(QStringLiteral("end_at")));
    // Anything but a JSON object (nothing, bad text, an array) is no schedule.
    schedule = QJsonDocument::fromJson(row.toUtf8(QStringLiteral("schedule"))).object();
    created_by = row.toInt(QStringLiteral("created_by"));
    created_at = isoDateTime(row.toText(QStringLiteral("created_at")));
    updated_at = isoDateTime(row.toText(QStringLiteral("updated_at")));
    deleted_at = isoDateTime(row.toText(QStringLiteral("deleted_at")));
    timeout = row.toInt(QStringLiteral("timeout"));
}

bool PromoImage::isValid() const
{
    return !uuid.isEmpty();
}

QJsonObject PromoImage::toJson() const
{
    return {
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("is_active"), is_active},
        {QStringLiteral("image"), image},
        {QStringLiteral("is_order_screen"), is_order_screen},
        {QStringLiteral("is_queue"), is_queue},
        {QStringLiteral("start_at"), isoText(start_at)},
        {QStringLiteral("end_at"), isoText(end_at)},
        {QStringLiteral("schedule"), schedule},
        {QStringLiteral("created_by"), created_by},
        {QStringLiteral("created_at"), isoText(created_at)},
        {QStringLiteral("updated_at"), isoText(updated_at)},
        {QStringLiteral("deleted_at"), isoText(deleted_at)},
        {QStringLiteral("timeout"), timeout},
    };
}

/*
 * Builds the table of delivery sources from a JSON array and writes it out as an object keyed by
 * source. The constructor fills sources and sets anyActive in the same pass. The two JSON forms
 * differ, so the output of toJson is not input for the constructor.
 */
#include "services/env/config/deliveryconfig.h"

#include "services/env/config/configfields.h"

using namespace ConfigFields;

DeliveryConfig::DeliveryConfig(const QJsonArray& json)
{
    for (const QJsonValue& element : json) {
        const QJsonObject object = element.toObject();
        Source source{readString(object, QStringLiteral("title")), readString(object, QStringLiteral("image")),
                      readString(object, QStringLiteral("source")),
                      readBool(object, QStringLiteral("is_active"), false)};
        // A source listed again replaces the earlier entry, but its activity still counts.
        anyActive = anyActive || source.is_active;
        sources.insert(source.source, source);
    }
}

QString DeliveryConfig::key() const
{
    return QStringLiteral("delivery-config");
}

QJsonObject DeliveryConfig::toJson() const
{
    QJsonObject json;
    // QHash iterates in no fixed order, but QJsonObject sorts its keys, so records with equal
    // sources give equal JSON.
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        json.insert(it.key(), QJsonObject{{QStringLiteral("title"), it->title},
                                          {QStringLiteral("image"), it->image},
                                          {QStringLiteral("source"), it->source},
                                          {QStringLiteral("is_active"), it->is_active}});
    return json;
}

/*
 * Declares the record of delivery sources, filled from a JSON array and looked up by the source
 * text of each entry.
 */
#pragma once

#include "services/env/config/iconfig.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The delivery sources the point takes orders from.
class DeliveryConfig : public IConfig
{
public:
    struct Source
    {
        QString title;
        QString image;
        QString source;
        bool is_active = false;
    };

    DeliveryConfig() = default;
    explicit DeliveryConfig(const QJsonArray& json);
    DeliveryConfig(const DeliveryConfig&) = default;
    DeliveryConfig& operator=(const DeliveryConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    QHash<QString, Source> sources;
    // Set while the array is read; a later change to sources does not update it, and toJson leaves
    // it out.
    bool anyActive = false;
};

/*
 * Declares the guest form settings as an ordered list of fields, each with its own flags.
 */
#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Which client fields the guest form shows and which it requires.
class GuestScreenConfig : public IConfig
{
public:
    struct Field
    {
        QString name;
        bool is_visible = true;
        bool is_required = false;
    };

    // Not defaulted, because it fills the list; an empty list would mean a form without client
    // fields.
    GuestScreenConfig();
    explicit GuestScreenConfig(const QJsonObject& json);
    GuestScreenConfig(const GuestScreenConfig&) = default;
    GuestScreenConfig& operator=(const GuestScreenConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    QList<Field> fields;
};

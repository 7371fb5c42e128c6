#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The terminals of the point.
class PointTerminalConfig : public IConfig
{
public:
    struct Entry
    {
        int terminal_user_id = -1;
        QString type;
        QString name;
    };

    PointTerminalConfig() = default;
    explicit PointTerminalConfig(const QJsonArray& json);
    PointTerminalConfig(const PointTerminalConfig&) = default;
    PointTerminalConfig& operator=(const PointTerminalConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    QList<Entry> entries;
};

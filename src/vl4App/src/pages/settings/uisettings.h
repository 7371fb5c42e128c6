#pragma once

#include "models/settings/vlrecursivesettingsmodel.h"

#include <QHash>
#include <QJsonObject>
#include <QQmlEngine>
#include <QVariant>

// The preferences of the user interface as the settings form shows them: effects, modifiers in an
// item, the neon look, interface and font scale, and the menu grid. Loaded from and saved as one
// flat JSON object; a value a choice does not offer falls back to its default.
class UiSettings : public VLRecursiveSettingsModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit UiSettings(QObject *parent = nullptr);

    Q_INVOKABLE QJsonObject toJson() const;
    Q_INVOKABLE void load(const QJsonObject &json);

private:
    QHash<QString, QVariant> m_defaults;
};

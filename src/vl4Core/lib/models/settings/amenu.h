#pragma once

#include "models/settings/settingsnode.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QVariant>

// A group of settings: the root of a settings tree, or the group a variant of a
// setting opens.
class AMenu : public QList<SettingsNode>
{
public:
    AMenu() = default;

    SettingsNode* addItem(const QString& name, const QVariant& value = QVariant(), const QString& realName = QString(),
                          const QVariant& realValue = QVariant(), EUsefulTypes usefulLevel = Basic,
                          bool isRequired = true, const QString& comment = QString(),
                          WidgetType widgetType = WidgetType::None);
    void addTitle(const QString& name, EUsefulTypes usefulLevel = Basic);

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    QVariant realValue() const { return m_realValue; }
    void setRealValue(const QVariant& realValue) { m_realValue = realValue; }

    // Searches the whole tree, the groups of variants not chosen included.
    SettingsNode* find(const QString& realName);
    QList<SettingsNode*> findAll(const QString& realName);
    // The nodes of the open branches, in display order.
    QList<SettingsNode*> visibleNodes();
    QVariantMap realValues() const;
    QVariantMap values() const;

    bool fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // Gives this tree storage of its own all the way down, so that pointers
    // into it stay valid while copies of it are changed.
    void detachTree();

    bool operator==(const AMenu& other) const
    {
        return static_cast<const QList<SettingsNode>&>(*this) == static_cast<const QList<SettingsNode>&>(other);
    }

    friend QDataStream& operator<<(QDataStream& stream, const AMenu& menu);
    friend QDataStream& operator>>(QDataStream& stream, AMenu& menu);

private:
    int m_level = 0;
    QVariant m_realValue;
};

Q_DECLARE_METATYPE(AMenu)

#pragma once

#include "models/settings/settingsenums.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class AMenu;
class QDataStream;

// One setting of a settings tree, or a heading. A setting may offer variants:
// named choices, each with a group of further settings shown under it while
// that variant is chosen.
class SettingsNode
{
public:
    SettingsNode(const QString& name = QString(), const QVariant& value = QVariant(),
                 const QString& realName = QString(), const QVariant& realValue = QVariant(),
                 EUsefulTypes usefulLevel = Basic, bool isRequired = true, const QString& comment = QString(),
                 WidgetType widgetType = WidgetType::None);
    SettingsNode(const SettingsNode& other);
    SettingsNode(SettingsNode&& other) noexcept;
    SettingsNode& operator=(const SettingsNode& other);
    SettingsNode& operator=(SettingsNode&& other) noexcept;
    ~SettingsNode();

    // Nodes are the same setting when their captions are.
    bool operator==(const SettingsNode& other) const { return m_name == other.m_name; }

    void setValue(const QVariant& value);
    AMenu* addChild(const QString& name, const QVariant& realValue);
    void setVariants(const QStringList& names);
    void clearVariants();
    QVariant variantForRealValue(const QVariant& realValue) const;
    AMenu variant(const QString& name) const;
    AMenu& variant(const QString& name);
    void setFilePicker(const QJsonArray& filters);
    QString widgetTypeName() const { return widgetTypeText(m_widgetType); }
    bool hasVariants() const;

    bool fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    QString realName() const { return m_realName; }
    QVariant realValue() const { return m_realValue; }
    WidgetType widgetType() const { return m_widgetType; }
    const QMap<QString, AMenu>& variants() const;
    QMap<QString, AMenu>& variants();
    QStringList menuNames() const { return m_menuNames; }
    EUsefulTypes usefulLevel() const { return m_usefulLevel; }
    bool isTitle() const { return m_isTitle; }
    bool isRequired() const { return m_isRequired; }
    QString comment() const { return m_comment; }
    QString errorText() const { return m_errorText; }
    bool isLoading() const { return m_isLoading; }
    bool onlyVariants() const { return m_onlyVariants; }
    int level() const { return m_level; }

    void setName(const QString& name) { m_name = name; }
    void setRealName(const QString& realName) { m_realName = realName; }
    void setRealValue(const QVariant& realValue) { m_realValue = realValue; }
    void setWidgetType(WidgetType type) { m_widgetType = type; }
    void setUsefulLevel(EUsefulTypes level) { m_usefulLevel = level; }
    void setIsTitle(bool isTitle) { m_isTitle = isTitle; }
    void setIsRequired(bool isRequired) { m_isRequired = isRequired; }
    void setComment(const QString& comment) { m_comment = comment; }
    void setErrorText(const QString& errorText) { m_errorText = errorText; }
    void setIsLoading(bool isLoading) { m_isLoading = isLoading; }
    void setOnlyVariants(bool onlyVariants) { m_onlyVariants = onlyVariants; }
    void setLevel(int level) { m_level = level; }

    friend QDataStream& operator<<(QDataStream& stream, const SettingsNode& node);
    friend QDataStream& operator>>(QDataStream& stream, SettingsNode& node);

private:
    QString m_name;
    QVariant m_value;
    QString m_realName;
    QVariant m_realValue;
    WidgetType m_widgetType = WidgetType::None;
    QMap<QString, AMenu>* m_variants; // owned; behind a pointer because the group holds nodes
    QStringList m_menuNames;
    EUsefulTypes m_usefulLevel = Basic;
    bool m_isTitle = false;
    bool m_isRequired = true;
    QString m_comment;
    QString m_errorText;
    bool m_isLoading = false;
    bool m_onlyVariants = false;
    int m_level = 0;
};

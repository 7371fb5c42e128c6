#include "models/settings/settingsnode.h"

#include "models/settings/amenu.h"

#include <QDataStream>

QString widgetTypeText(WidgetType type)
{
    switch (type) {
    case WidgetType::Switch: return QStringLiteral("switch");
    case WidgetType::FilePicker: return QStringLiteral("filePicker");
    case WidgetType::CameraPicker: return QStringLiteral("cameraPicker");
    default: return QString();
    }
}

SettingsNode::SettingsNode(const QString& name, const QVariant& value, const QString& realName,
                           const QVariant& realValue, EUsefulTypes usefulLevel, bool isRequired,
                           const QString& comment, WidgetType widgetType)
    : m_name(name),
      m_value(value),
      m_realName(realName.isEmpty() ? name : realName),
      m_realValue(realValue == QVariant() ? value : realValue),
      m_widgetType(widgetType),
      m_variants(new QMap<QString, AMenu>()),
      m_usefulLevel(usefulLevel),
      m_isRequired(isRequired),
      m_comment(comment)
{
}

SettingsNode::SettingsNode(const SettingsNode& other)
    : m_name(other.m_name),
      m_value(other.m_value),
      m_realName(other.m_realName),
      m_realValue(other.m_realValue),
      m_widgetType(other.m_widgetType),
      m_variants(new QMap<QString, AMenu>(*other.m_variants)),
      m_menuNames(other.m_menuNames),
      m_usefulLevel(other.m_usefulLevel),
      m_isTitle(other.m_isTitle),
      m_isRequired(other.m_isRequired),
      m_comment(other.m_comment),
      m_errorText(other.m_errorText),
      m_isLoading(other.m_isLoading),
      m_onlyVariants(other.m_onlyVariants),
      m_level(other.m_level)
{
}

SettingsNode::SettingsNode(SettingsNode&& other) noexcept : SettingsNode(static_cast<const SettingsNode&>(other)) {}

SettingsNode& SettingsNode::operator=(const SettingsNode& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_value = other.m_value;
    m_realName = other.m_realName;
    m_realValue = other.m_realValue;
    m_widgetType = other.m_widgetType;
    *m_variants = *other.m_variants;
    m_menuNames = other.m_menuNames;
    m_usefulLevel = other.m_usefulLevel;
    m_isTitle = other.m_isTitle;
    m_isRequired = other.m_isRequired;
    m_comment = other.m_comment;
    m_errorText = other.m_errorText;
    m_isLoading = other.m_isLoading;
    m_onlyVariants = other.m_onlyVariants;
    m_level = other.m_level;
    return *this;
}

SettingsNode& SettingsNode::operator=(SettingsNode&& other) noexcept
{
    return *this = static_cast<const SettingsNode&>(other);
}

SettingsNode::~SettingsNode()
{
    delete m_variants;
}

const QMap<QString, AMenu>& SettingsNode::variants() const
{
    return *m_variants;
}

QMap<QString, AMenu>& SettingsNode::variants()
{
    return *m_variants;
}

bool SettingsNode::hasVariants() const
{
    return !m_variants->isEmpty();
}

void SettingsNode::setValue(const QVariant& value)
{
    m_value = value;
    const QString text = value.toString();
    m_realValue = m_menuNames.contains(text) ? std::as_const(*this).variant(text).realValue() : value;
}

AMenu* SettingsNode::addChild(const QString& name, const QVariant& realValue)
{
    m_menuNames.append(name);
    AMenu group;
    group.setRealValue(realValue);
    group.setLevel(m_level + 1);
    return &(*m_variants->insert(name, group));
}

void SettingsNode::setVariants(const QStringList& names)
{
    const QString current = m_value.toString();
    clearVariants();
    for (const QString& name : names)
        addChild(name, name);
    setValue(!current.isEmpty() ? current : (names.isEmpty() ? QString() : names.first()));
}

void SettingsNode::clearVariants()
{
    m_menuNames.clear();
    m_variants->clear();
}

QVariant SettingsNode::variantForRealValue(const QVariant& realValue) const
{
    for (const QString& name : m_menuNames)
        if (m_variants->value(name).realValue() == realValue)
            return name;
    return QVariant();
}

AMenu SettingsNode::variant(const QString& name) const
{
    return m_variants->value(name);
}

AMenu& SettingsNode::variant(const QString& name)
{
    return (*m_variants)[name];
}

void SettingsNode::setFilePicker(const QJsonArray& filters)
{
    m_widgetType = WidgetType::FilePicker;
    m_realValue = filters;
}

QJsonObject SettingsNode::toJson() const
{
    QJsonObject options;
    for (auto it = m_variants->cbegin(); it != m_variants->cend(); ++it)
        options.insert(it.key(), it.value().toJson());
    return QJsonObject{{QStringLiteral("name"), m_name},
                       {QStringLiteral("value"), QJsonValue::fromVariant(m_value)},
                       {QStringLiteral("real_name"), m_realName},
                       {QStringLiteral("real_value"), QJsonValue::fromVariant(m_realValue)},
                       {QStringLiteral("level"), m_level},
                       {QStringLiteral("usefulLevel"), int(m_usefulLevel)},
                       {QStringLiteral("isTitle"), m_isTitle},
                       {QStringLiteral("isRequired"), m_isRequired},
                       {QStringLiteral("comment"), m_comment},
                       {QStringLiteral("m_menu_names"), QJsonArray::fromStringList(m_menuNames)},
                       {QStringLiteral("options"), options}};
}

bool SettingsNode::fromJson(const QJsonObject& json)
{
    m_name = json.value(QStringLiteral("name")).toString();
    m_value = json.value(QStringLiteral("value")).toVariant();
    m_realName = json.value(QStringLiteral("real_name")).toString();
    m_realValue = json.value(QStringLiteral("real_value")).toVariant();
    m_level = json.value(QStringLiteral("level")).toInt();
    m_usefulLevel = EUsefulTypes(json.value(QStringLiteral("usefulLevel")).toInt());
    m_isTitle = json.value(QStringLiteral("isTitle")).toBool();
    m_isRequired = json.value(QStringLiteral("isRequired")).toBool();
    m_comment = json.value(QStringLiteral("comment")).toString();
    m_menuNames.clear();
    for (const QJsonValue& name : json.value(QStringLiteral("m_menu_names")).toArray())
        m_menuNames.append(name.toString());
    const QJsonObject options = json.value(QStringLiteral("options")).toObject();
    for (const QString& name : std::as_const(m_menuNames))
        (*m_variants)[name].fromJson(options.value(name).toObject());
    return true;
}

QDataStream& operator<<(QDataStream& stream, const SettingsNode& node)
{
    return stream << node.m_name << node.m_value << node.m_realName << node.m_realValue << *node.m_variants
                  << node.m_menuNames << qint32(node.m_level) << qint32(node.m_usefulLevel) << node.m_isTitle
                  << node.m_isRequired << node.m_comment;
}

QDataStream& operator>>(QDataStream& stream, SettingsNode& node)
{
    qint32 level = 0;
    qint32 usefulLevel = 0;
    stream >> node.m_name >> node.m_value >> node.m_realName >> node.m_realValue >> *node.m_variants
        >> node.m_menuNames >> level >> usefulLevel >> node.m_isTitle >> node.m_isRequired >> node.m_comment;
    node.m_level = level;
    node.m_usefulLevel = EUsefulTypes(usefulLevel);
    return stream;
}

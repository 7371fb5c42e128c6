#include "models/settings/amenu.h"

#include "models/settings/settingstreeiterator.h"

#include <QDataStream>

SettingsNode* AMenu::addItem(const QString& name, const QVariant& value, const QString& realName,
                             const QVariant& realValue, EUsefulTypes usefulLevel, bool isRequired,
                             const QString& comment, WidgetType widgetType)
{
    SettingsNode node(name, value, realName, realValue, usefulLevel, isRequired, comment, widgetType);
    node.setLevel(m_level);
    append(node);
    return &last();
}

void AMenu::addTitle(const QString& name, EUsefulTypes usefulLevel)
{
    SettingsNode node(name, QVariant(), QString(), QVariant(), usefulLevel, false);
    node.setIsTitle(true);
    node.setLevel(m_level);
    append(node);
}

SettingsNode* AMenu::find(const QString& realName)
{
    SettingsTreeIterator walk(*this);
    while (walk.hasNext())
        if (SettingsNode* node = walk.next(); node->realName() == realName)
            return node;
    return nullptr;
}

QList<SettingsNode*> AMenu::findAll(const QString& realName)
{
    QList<SettingsNode*> found;
    SettingsTreeIterator walk(*this);
    while (walk.hasNext())
        if (SettingsNode* node = walk.next(); node->realName() == realName)
            found.append(node);
    return found;
}

QList<SettingsNode*> AMenu::visibleNodes()
{
    QList<SettingsNode*> nodes;
    for (SettingsNode& node : *this) {
        nodes.append(&node);
        if (!node.hasVariants())
            continue;
        for (const QString& name : node.menuNames()) {
            if (QVariant(name) != node.value())
                continue;
            auto group = node.variants().find(name);
            if (group != node.variants().end())
                nodes.append(group->visibleNodes());
            break;
        }
    }
    return nodes;
}

QVariantMap AMenu::realValues() const
{
    QVariantMap map;
    AMenu copy = *this;
    for (const SettingsNode* node : copy.visibleNodes())
        if (!node->isTitle())
            map.insert(node->realName(), node->realValue());
    return map;
}

QVariantMap AMenu::values() const
{
    QVariantMap map;
    AMenu copy = *this;
    for (const SettingsNode* node : copy.visibleNodes())
        map.insert(node->name(), node->value());
    return map;
}

void AMenu::detachTree()
{
    detach();
    for (SettingsNode& node : *this) {
        node.variants().detach();
        for (AMenu& group : node.variants())
            group.detachTree();
    }
}

QJsonObject AMenu::toJson() const
{
    QJsonArray items;
    for (const SettingsNode& node : *this)
        items.append(node.toJson());
    return QJsonObject{{QStringLiteral("items"), items},
                       {QStringLiteral("level"), m_level},
                       {QStringLiteral("real_value"), QJsonValue::fromVariant(m_realValue)}};
}

bool AMenu::fromJson(const QJsonObject& json)
{
    const QJsonArray items = json.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& item : items) {
        SettingsNode node;
        node.fromJson(item.toObject());
        append(node);
    }
    m_level = json.value(QStringLiteral("level")).toInt();
    m_realValue = json.value(QStringLiteral("real_value")).toVariant();
    return !items.isEmpty();
}

QDataStream& operator<<(QDataStream& stream, const AMenu& menu)
{
    stream << qint64(menu.size());
    for (const SettingsNode& node : menu)
        stream << node;
    return stream << qint32(menu.m_level) << menu.m_realValue;
}

QDataStream& operator>>(QDataStream& stream, AMenu& menu)
{
    qint64 count = 0;
    stream >> count;
    for (qint64 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        SettingsNode node;
        stream >> node;
        menu.append(node);
    }
    qint32 level = 0;
    stream >> level >> menu.m_realValue;
    menu.m_level = level;
    return stream;
}

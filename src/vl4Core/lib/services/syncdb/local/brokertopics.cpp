#include "services/syncdb/local/brokertopics.h"

namespace LocalSync {

bool isTopicLevel(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (c == u'/' || c == u'+' || c == u'#')
            return false;
    }
    return true;
}

QString pointTopic(const QString &account, int pointId)
{
    if (!isTopicLevel(account))
        return {};
    return QStringLiteral("%1/point/%2").arg(account, QString::number(pointId));
}

QString presenceTopic(const QString &pointPrefix, const QString &nodeId)
{
    if (!isTopicLevel(nodeId))
        return {};
    return QStringLiteral("%1/presence/%2").arg(pointPrefix, nodeId);
}

QString presenceFilter(const QString &pointPrefix)
{
    return QStringLiteral("%1/presence/+").arg(pointPrefix);
}

QString directTopic(const QString &pointPrefix, const QString &nodeId)
{
    if (!isTopicLevel(nodeId))
        return {};
    return QStringLiteral("%1/to/%2").arg(pointPrefix, nodeId);
}

QString presenceUuidFromTopic(const QString &pointPrefix, const QString &topic)
{
    const QString root = pointPrefix + QStringLiteral("/presence/");
    if (!topic.startsWith(root))
        return {};
    const QString rest = topic.mid(root.size());
    return rest.contains(u'/') ? QString() : rest;
}

} // namespace LocalSync

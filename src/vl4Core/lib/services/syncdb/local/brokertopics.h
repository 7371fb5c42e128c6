#pragma once

#include <QString>

// The topics of a point on the MQTT broker, all under one point prefix "<account>/point/<point id>".
namespace LocalSync {

// Whether an account or a node id may stand as one level of a topic: not empty and free of
// the level separator and the wildcards, which would widen a subscription to other topics.
bool isTopicLevel(const QString &id);

// "<account>/point/<pointId>"; empty when the account cannot stand in a topic.
QString pointTopic(const QString &account, int pointId);
// "<prefix>/presence/<node>": the node's retained presence record; empty for an unfit node id.
QString presenceTopic(const QString &pointPrefix, const QString &nodeId);
// "<prefix>/presence/+": every node's presence.
QString presenceFilter(const QString &pointPrefix);
// "<prefix>/to/<node>": envelopes addressed to the node; empty for an unfit node id.
QString directTopic(const QString &pointPrefix, const QString &nodeId);
// The node id of a presence topic under the prefix, or empty.
QString presenceUuidFromTopic(const QString &pointPrefix, const QString &topic);

} // namespace LocalSync

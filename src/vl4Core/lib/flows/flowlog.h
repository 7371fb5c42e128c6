#pragma once

#include <QJsonObject>
#include <QString>

// The texts of the records that tell which flow was asked for, shared by every dispatcher.
namespace FlowLog {

// "[FLOW] name=<key> args=<masked compact JSON, at most 1024 bytes>", values quoted.
QString request(const QString &key, const QJsonObject &args);

} // namespace FlowLog

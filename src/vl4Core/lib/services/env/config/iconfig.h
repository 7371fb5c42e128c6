#pragma once

#include <QJsonObject>
#include <QString>

// A configuration record kept as one JSON object under its key in table `config`.
// Records are plain values held and copied by the environment, never deleted
// through this interface, hence the protected non-virtual destructor.
class IConfig
{
public:
    virtual QString key() const = 0;
    virtual QJsonObject toJson() const = 0;

protected:
    IConfig() = default;
    IConfig(const IConfig &) = default;
    IConfig &operator=(const IConfig &) = default;
    ~IConfig() = default;
};

#pragma once

#include "appcore/iservice.h"
#include "models/entity/maxlog.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QString>

class AppEnv;

// Confirms a buyer's age through the outside identity service, trying the integration token of
// each active legal entity in turn. Every completed check is stored in max_logs and journalled.
class MaxAgeCheckService : public IService
{
    Q_OBJECT
public:
    struct ApiRequestResult
    {
        MaxLog log;
        bool ok = false;
        QString error;
    };

    explicit MaxAgeCheckService(AppEnv *env, QObject *parent = nullptr);

    // Starts a check of the scanned data and answers with its record; a default record, at once,
    // when no token is configured.
    QFuture<MaxLog> check(const QByteArray &data);
    // The scanned bytes name the government-services portal.
    bool containsGovernmentServicesHost(const QByteArray &data) const;

public slots:
    // Rebuilds the token table from the age-check configuration.
    void run() override;
    void stop() override {}

private:
    MaxLog checkTask(const QByteArray &data);
    QFuture<ApiRequestResult> getMaxApiResponse(const QString &token, const QByteArray &data);

    AppEnv *env;
    QHash<QString, QString> tokens;
    QMutex mutex;
};

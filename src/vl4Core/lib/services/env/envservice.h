#pragma once

#include "appcore/iservice.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>

class AppEnv;

// Fills the environment from the `config` table and, once per process, from the
// command line; reloads the general shift and the selected order when their
// tables change.
class ENVService : public IService
{
    Q_OBJECT
public:
    // Shows a failure to the user; the default is a modal critical message box.
    using FailureReporter = std::function<void(const QString& title, const QString& text)>;

    explicit ENVService(AppEnv* env, QObject* parent = nullptr);

    void setFailureReporter(FailureReporter reporter);
    // The program's arguments; the application's own unless set.
    void setArguments(const QStringList& arguments);

public slots:
    void run() override;
    void stop() override;
    void updateEnvEntities(const QString& table);
    void applySecretMenuSettings(const QJsonObject& args);
    void resetLastUpdate();

private:
    void applyConfigRow(const QString& key, const QString& value);
    void applyCommandLine();
    void applyMachineUuid();
    void reloadGeneralShift();
    void reloadOrder();

    AppEnv* m_env;
    bool firstRun = true;
    FailureReporter m_reporter;
    QStringList m_arguments;
    bool m_argumentsSet = false;
};

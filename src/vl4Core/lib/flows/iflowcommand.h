#pragma once

#include "appcore/appservices.h"

#include <QCoreApplication>
#include <QFuture>
#include <QJSValue>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class AppEnv;

// One step of a flow that can be carried out (up) and undone (down). The outcome of the up
// step is kept in the command's row of flow_commands_hash, found by the command's name, its
// flow's name and the uuid of the entity the flow works on. The command must outlive the
// futures of up() and down(), which call back into it.
class IFlowCommand
{
    Q_DECLARE_TR_FUNCTIONS(IFlowCommand)
public:
    IFlowCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                 const QString &flowName, const QString &entityUuid);
    virtual ~IFlowCommand();

    IFlowCommand(const IFlowCommand &) = delete;
    IFlowCommand &operator=(const IFlowCommand &) = delete;

    virtual QString name() const = 0;

    // Never fail: a failure of the step is answered as [message, description].
    QFuture<QList<QJSValue>> up();
    QFuture<QList<QJSValue>> down();

    // Creates the command's row unless one with its key is there already.
    void initializeRecord();
    // Sets one argument and stores all of them in the row; a database failure is thrown.
    void updateFlowArg(const QString &key, const QJsonValue &value);
    QList<QJSValue> failed(const QString &message, const QString &description);
    void writeStatusRecord(const QList<QJSValue> &result, bool finished);

protected:
    AppEnv *appEnv;
    IService *userAccessService;
    IService *businessAccessService;
    IService *kktService;
    IService *printService;
    IService *acquiringService;
    QJsonObject args;
    QString entityUuid;
    QString flowName;

private:
    virtual QFuture<QList<QJSValue>> templateRun() = 0;
    virtual QFuture<QList<QJSValue>> templateDown() = 0;

    QString keyCondition() const;
};

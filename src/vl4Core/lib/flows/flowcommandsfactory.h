#pragma once

#include "flows/iflowcommand.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

class AppEnv;
struct AppServices;

// Makes a new flow command of one class; the caller owns it.
using FlowCommandCreator = std::function<IFlowCommand *(AppEnv *, const AppServices &, const QJsonObject &args,
                                                        const QString &flowName, const QString &entityUuid)>;

// Binds command type names to command classes. Filled by the registrars before main runs
// and only read afterwards, so it needs no lock.
class FlowCommandsFactory
{
public:
    static QHash<QString, FlowCommandCreator> &registry();

    // Never null: a type that nothing registered yields an UnknownFlowCommand.
    static IFlowCommand *create(const QString &type, AppEnv *env, const AppServices &services,
                                const QJsonObject &args, const QString &flowName,
                                const QString &entityUuid);
};

// Registers Class under its own class name, which is also what its name() answers: a
// registrar type _Reg_<Class> and its one static instance, run before main.
#define VL4_REGISTER_FLOW_COMMAND(Class)                                                           \
    namespace {                                                                                    \
    struct _Reg_##Class                                                                            \
    {                                                                                              \
        _Reg_##Class()                                                                             \
        {                                                                                          \
            FlowCommandsFactory::registry().emplace(                                               \
                QStringLiteral(#Class),                                                            \
                [](AppEnv *env, const AppServices &services, const QJsonObject &args,              \
                   const QString &flowName, const QString &entityUuid) -> IFlowCommand * {         \
                    return new Class(env, services, args, flowName, entityUuid);                   \
                });                                                                                \
        }                                                                                          \
    };                                                                                             \
    const _Reg_##Class registrar_##Class;                                                          \
    }

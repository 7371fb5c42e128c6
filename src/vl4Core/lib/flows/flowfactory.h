#pragma once

#include "flows/iflow.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

class AppEnv;
struct AppServices;

// Makes a new flow of one class; the caller owns it.
using FlowCreator = std::function<IFlow *(AppEnv *, const AppServices &, QJsonObject)>;

// Binds flow keys to flow classes. The registry is filled by the registrars before main
// runs and only read afterwards, so it needs no lock.
class FlowFactory
{
public:
    static QHash<QString, FlowCreator> &registry();

    // Never null: a key that nothing registered yields an UnknownFlow.
    static IFlow *create(QString key, AppEnv *env, const AppServices &services, QJsonObject args);
};

// Registers Class under Key from the class's own source file: a registrar type
// _Reg_<Class> and its one static instance, run before main.
#define VL4_REGISTER_FLOW(Key, Class)                                                              \
    namespace {                                                                                    \
    struct _Reg_##Class                                                                            \
    {                                                                                              \
        _Reg_##Class()                                                                             \
        {                                                                                          \
            FlowFactory::registry().insert(                                                        \
                QStringLiteral(Key),                                                               \
                [](AppEnv *env, const AppServices &services, QJsonObject args) -> IFlow * {        \
                    return new Class(env, services, args);                                         \
                });                                                                                \
        }                                                                                          \
    };                                                                                             \
    const _Reg_##Class registrar_##Class;                                                          \
    }

#pragma once

// The program's own core for benchmarks of its pages, made as the program makes it over a data
// home of its own and signed in on the demonstration point. Header only: it is compiled into the
// benchmarks that link the application library, not into the shared support library.

#include "appdatahome.h"
#include "qmlappcore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

// Lets events run until done() holds; false after timeoutMs.
inline bool benchWaitUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs a flow through the core and waits for its answer; a failure is printed.
inline bool benchDispatched(QmlAppCore &core, const QString &name, const QJsonObject &args)
{
    QFuture<FlowResult> future = core.dispatch(name, args);
    if (!benchWaitUntil([&future] { return future.isFinished(); }) || future.resultCount() == 0
        || future.result().isFailure()) {
        std::fprintf(stderr, "%s failed\n", qPrintable(name));
        return false;
    }
    return true;
}

// The core over a data home in the given folder, the QML singleton AppCore, signed in on the
// demonstration point as its waiter with an open order on the first table and the lists read as
// after the first synchronisation. Null on a failure, which is printed. Made after the application
// object; the folder outlives it.
inline std::unique_ptr<QmlAppCore> benchDemoCore(QObject *app, const QTemporaryDir &home)
{
    TestSupport::useDataHome(home.path());
    auto core = std::make_unique<QmlAppCore>(app);
    QmlAppCore::setInstance(core.get());
    if (core->startFailed()) {
        std::fprintf(stderr, "the core did not start\n");
        return nullptr;
    }
    if (!benchDispatched(*core, QStringLiteral("auth_qr"), {{"host_ip", "demodata"}})
        || !benchDispatched(*core, QStringLiteral("init_user_flow"), {{"code", "3582"}})
        || !benchDispatched(*core, QStringLiteral("create_order"), {{"tableUuid", "demo-table-uuid-1"}}))
        return nullptr;
    core->appEnv()->updateAllModels();
    return core;
}

#include "viewmodelbase.h"

#include "services/env/appenv.h"
#include "services/env/privateenvvariable.h"
#include "shared/alivecontinuation.h"
#include "shared/voidfuture.h"

#include <QMetaObject>

ViewModelBase::ViewModelBase(Start start, QObject *parent)
    : QAbstractListModel(parent), m_active(start == Start::Active), m_lastLoad(finishedVoidFuture()),
      m_loadContext(new QObject)
{
}

ViewModelBase::~ViewModelBase()
{
    m_active = false;
    // After this no load can reach the model; a hand-over already posted dies unrun with the context.
    m_receiver->release();
    delete m_loadContext;
}

void ViewModelBase::setActive(bool active)
{
    m_active = active;
    if (active && m_dirty) {
        m_dirty = false;
        update();
    }
}

VoidFuture ViewModelBase::update()
{
    if (!m_active) {
        m_dirty = true;
        return m_lastLoad;
    }
    if (m_loading) {
        auto waiter = std::make_shared<QPromise<void>>();
        waiter->start();
        m_pendingLoads.append(waiter);
        return waiter->future();
    }
    return load({});
}

void ViewModelBase::reloadOnTables(AppEnv *env, const TableSet &watched)
{
    connect(env, &AppEnv::tablesChanged, this, [this, watched](const TableSet &tables) {
        if (tables.intersects(watched))
            update();
    });
}

void ViewModelBase::reloadOnChange(PrivateEnvVariable *variable, std::function<bool()> valueMoved)
{
    // The model is the receiver: values are stored on pool threads, the model is only touched on its own.
    connect(variable, &PrivateEnvVariable::changed, this, [this, valueMoved = std::move(valueMoved)] {
        if (valueMoved())
            update();
    });
}

QFuture<void> ViewModelBase::load(const Waiters &waiters)
{
    m_loading = true;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // A load that ends at once may start the next one before this returns, so keep this load's own future.
    const QFuture<void> thisLoad = done->future();
    m_lastLoad = thisLoad;

    const std::shared_ptr<Receiver> receiver = m_receiver;
    onCanceledOnce(thenOnce(templateUpdate(), [receiver, waiters, done](QFuture<void> finished) { handOver(receiver, finished, waiters, done); }), [receiver, waiters, done] { handOver(receiver, finishedVoidFuture(), waiters, done); });
    return thisLoad;
}

void ViewModelBase::handOver(const std::shared_ptr<Receiver> &receiver, QFuture<void> finished, Waiters waiters,
                             std::shared_ptr<QPromise<void>> done)
{
    receiver->withModel([&](ViewModelBase *model) {
        QMetaObject::invokeMethod(model->m_loadContext, [model, finished, waiters, done]() {
            model->finishLoad(finished, waiters);
            try {
                QFuture<void>(finished).waitForFinished();
            } catch (...) {
                done->setException(std::current_exception());
            }
            done->finish();
        });
    });
}

void ViewModelBase::finishLoad(QFuture<void> finished, const Waiters &waiters)
{
    m_loading = false;
    std::exception_ptr error;
    try {
        finished.waitForFinished();
    } catch (...) {
        error = std::current_exception();
    }
    for (const auto &waiter : waiters) {
        if (error)
            waiter->setException(error);
        waiter->finish();
    }
    if (m_pendingLoads.isEmpty())
        return;
    const Waiters queued = std::exchange(m_pendingLoads, {});
    if (m_active) {
        load(queued);
        return;
    }
    m_dirty = true;
    for (const auto &waiter : queued)
        waiter->finish();
}

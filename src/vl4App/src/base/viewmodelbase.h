#pragma once

#include "models/loadreceiver.h"
#include "services/env/tableset.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QList>
#include <QPromise>
#include <QQmlEngine>

#include <functional>
#include <memory>

class AppEnv;
class PrivateEnvVariable;

using VoidFuture = QFuture<void>;

// The base of the pages' list models that load from the point database. A model loads only while
// its page shows it (active); a reload asked for while it is hidden is owed (dirty) and run once
// when the page shows it again. Reloads asked for during a load never run beside it: they wait and
// are all served by one further load. Each caller of update() gets a future that ends with the load
// that serves it and carries that load's failure.
//
// A load's end is handed to the model's thread through the model's load context; a load that ends
// after the model is gone finds no model, and its waiters' futures end as canceled.
class ViewModelBase : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum class Start { Inactive, Active };

    explicit ViewModelBase(Start start, QObject *parent = nullptr);
    ~ViewModelBase() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isDirty() const { return m_dirty; }
    bool isLoading() const { return m_loading; }

public slots:
    VoidFuture update();

protected:
    using Receiver = LoadReceiver<ViewModelBase>;
    using Waiters = QList<std::shared_ptr<QPromise<void>>>;

    // What a load's steps on a pool thread may hold of the model instead of the model itself.
    std::shared_ptr<Receiver> receiver() const { return m_receiver; }

    // Reloads when an announced set of changed tables names one of the watched tables.
    void reloadOnTables(AppEnv *env, const TableSet &watched);
    // Reloads when an environment value changes in a way the model's query notices: valueMoved
    // re-reads the value and says whether the one the query uses differs from the last one used.
    // Runs on the model's thread, whichever thread stored the value.
    void reloadOnChange(PrivateEnvVariable *variable, std::function<bool()> valueMoved);

private:
    // Starts the model's query; the future ends after the new rows were handed over, or fails
    // with an AppException.
    virtual QFuture<void> templateUpdate() = 0;

    QFuture<void> load(const Waiters &waiters);
    void finishLoad(QFuture<void> finished, const Waiters &waiters);
    static void handOver(const std::shared_ptr<Receiver> &receiver, QFuture<void> finished, Waiters waiters,
                         std::shared_ptr<QPromise<void>> done);

    bool m_active;
    bool m_dirty = false;
    bool m_loading = false;
    Waiters m_pendingLoads;
    QFuture<void> m_lastLoad;
    QObject *m_loadContext;
    const std::shared_ptr<Receiver> m_receiver = std::make_shared<Receiver>(this);
};

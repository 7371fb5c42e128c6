#include "actions/dialogclaim.h"

#include <QHash>

namespace {

struct Holder
{
    QPointer<QObject> action;
    std::function<void()> overtaken;
};

QHash<const QObject *, Holder> &holders()
{
    static QHash<const QObject *, Holder> claims;
    return claims;
}

struct Waiter
{
    QPointer<QObject> action;
    std::function<void()> turn;
};

QMultiHash<const QObject *, Waiter> &waiters()
{
    static QMultiHash<const QObject *, Waiter> waiting;
    return waiting;
}

// Hands the binding, let go, to those waiting for it, each on a later turn, so that the one who let it go is done
// with what goes with it first.
void wakeWaiters(const QObject *binding)
{
    if (DialogClaim::isClaimed(binding))
        return;
    // The hash gives the latest wait first; the first to wait goes first.
    const QList<Waiter> woken = waiters().values(binding);
    waiters().remove(binding);
    for (auto waiter = woken.crbegin(); waiter != woken.crend(); ++waiter) {
        if (waiter->action)
            QMetaObject::invokeMethod(waiter->action, waiter->turn, Qt::QueuedConnection);
    }
}

} // namespace

void DialogClaim::claim(const QObject *binding, QObject *action, std::function<void()> overtaken)
{
    Holder before = holders().take(binding);
    holders().insert(binding, Holder{QPointer<QObject>(action), std::move(overtaken)});
    // The new holder is in place before the one it overtakes ends, so that nothing that ending does (a close,
    // a release) reaches the dialog as the new holder's.
    if (before.action && before.action != action && before.overtaken)
        before.overtaken();
}

bool DialogClaim::holds(const QObject *binding, const QObject *action)
{
    const auto found = holders().constFind(binding);
    return found != holders().cend() && found->action && found->action == action;
}

bool DialogClaim::isClaimed(const QObject *binding)
{
    const auto found = holders().constFind(binding);
    return found != holders().cend() && found->action;
}

void DialogClaim::release(const QObject *binding, const QObject *action)
{
    if (!holds(binding, action))
        return;
    holders().remove(binding);
    wakeWaiters(binding);
}

void DialogClaim::releaseAll(const QObject *action)
{
    for (auto it = waiters().begin(); it != waiters().end();) {
        if (!it->action || it->action == action)
            it = waiters().erase(it);
        else
            ++it;
    }
    QList<const QObject *> freed;
    for (auto it = holders().begin(); it != holders().end();) {
        if (!it->action || it->action == action) {
            freed << it.key();
            it = holders().erase(it);
        } else {
            ++it;
        }
    }
    for (const QObject *binding : freed)
        wakeWaiters(binding);
}

void DialogClaim::whenFree(const QObject *binding, QObject *action, std::function<void()> turn)
{
    waiters().insert(binding, Waiter{QPointer<QObject>(action), std::move(turn)});
    wakeWaiters(binding);
}

void SharedDialog::claim(std::function<void()> overtaken)
{
    if (m_binding)
        DialogClaim::claim(m_binding, m_action, std::move(overtaken));
}

void SharedDialog::claimWhenFree(std::function<void()> taken, std::function<void()> overtaken)
{
    if (m_binding && DialogClaim::isClaimed(m_binding) && !isHeld()) {
        DialogClaim::whenFree(m_binding, m_action, [this, taken = std::move(taken), overtaken = std::move(overtaken)]() {
            claimWhenFree(taken, overtaken);
        });
        return;
    }
    claim(std::move(overtaken));
    taken();
}

bool SharedDialog::isHeld() const
{
    return m_binding && DialogClaim::holds(m_binding, m_action);
}

void SharedDialog::release()
{
    if (m_binding)
        DialogClaim::release(m_binding, m_action);
}

void SharedDialog::open()
{
    if (isHeld())
        m_binding->open();
}

void SharedDialog::close()
{
    if (!isHeld())
        return;
    release();
    m_binding->close();
}

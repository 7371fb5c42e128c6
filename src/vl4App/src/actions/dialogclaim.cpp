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
    if (holds(binding, action))
        holders().remove(binding);
}

void DialogClaim::releaseAll(const QObject *action)
{
    for (auto it = holders().begin(); it != holders().end();) {
        if (!it->action || it->action == action)
            it = holders().erase(it);
        else
            ++it;
    }
}

void SharedDialog::claim(std::function<void()> overtaken)
{
    if (m_binding)
        DialogClaim::claim(m_binding, m_action, std::move(overtaken));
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

#include "pages/menu/editorderaccess.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/alivecontinuation.h"

#include <QtConcurrent>

namespace {

constexpr int kEditOrderRule = 6;

} // namespace

EditOrderAccess::EditOrderAccess(AppEnv *env, BusinessAccessService *rules,
                                 std::shared_ptr<ServiceLifetime> lifetime, QObject *parent)
    : QObject(parent), m_env(env), m_rules(rules), m_lifetime(std::move(lifetime))
{
    if (!m_env || !m_rules)
        return;
    // Flows and the feed store these values on other threads: the receiver's thread judges again.
    connect(&m_env->order, &PrivateEnvVariable::changed, this, &EditOrderAccess::refresh);
    connect(&m_env->generalShift, &PrivateEnvVariable::changed, this, &EditOrderAccess::refresh);
    connect(&m_env->personalShift, &PrivateEnvVariable::changed, this, &EditOrderAccess::refresh);
    connect(m_env, &AppEnv::tablesChanged, this, &EditOrderAccess::tablesChanged);
}

void EditOrderAccess::setActive(bool active)
{
    m_active = active;
    if (active)
        refresh();
}

void EditOrderAccess::tablesChanged(const TableSet &tables)
{
    // A payment on another terminal reaches this one as its receipts; a shift closed there as its row.
    for (const char *table : {"order", "receipt", "shift"}) {
        if (tables.contains(QLatin1String(table))) {
            refresh();
            return;
        }
    }
}

void EditOrderAccess::refresh()
{
    if (!m_rules || !m_active)
        return;
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    BusinessAccessService *rules = m_rules;
    const std::shared_ptr<ServiceLifetime> lifetime = m_lifetime;
    const QString orderUuid = m_env->order.get().uuid();
    QFuture<bool> judgement = QtConcurrent::run([rules, lifetime, orderUuid]() {
        // Once the core is going the judgement has nobody to go to.
        const ServiceLifetime::Use use = lifetime->use();
        if (!use)
            return false;
        try {
            return rules->check(kEditOrderRule, orderUuid).allowed;
        } catch (const AppException &error) {
            writeLog(FailureRecord::labelled("[PAGE][MENU] op=accessEditOrder status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("EditOrderAccess::refresh"), __LINE__, LogLevel::Warning);
        } catch (...) {
            writeLog(QStringLiteral("[PAGE][MENU] op=accessEditOrder status=error msg=unknown-exception"),
                     QStringLiteral(__FILE__), QStringLiteral("EditOrderAccess::refresh"), __LINE__, LogLevel::Warning);
        }
        return false;
    });
    thenWhileAlive(judgement, this, [this](bool allowed) { judged(allowed); });
}

void EditOrderAccess::judged(bool allowed)
{
    m_running = false;
    // Something changed while the rule was judged: only a judgement made after it counts.
    if (std::exchange(m_again, false)) {
        refresh();
        return;
    }
    if (allowed == m_allowed)
        return;
    m_allowed = allowed;
    emit changed();
}

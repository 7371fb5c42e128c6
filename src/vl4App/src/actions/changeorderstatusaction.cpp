#include "actions/changeorderstatusaction.h"

#include "appcore/iappcore.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"

ChangeOrderStatusAction::ChangeOrderStatusAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                 const Pages &pages, const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_orderUuid(args.value(QStringLiteral("order_uuid")).toString()),
      m_orderStatus(args.value(QStringLiteral("order_status")).toString()), m_orderPage(pages.orderPage)
{
}

void ChangeOrderStatusAction::setPageEnabled(bool enabled)
{
    holdPage(m_orderPage ? m_orderPage->pageLock() : nullptr, !enabled);
}

QFuture<void> ChangeOrderStatusAction::run()
{
    m_result.start();
    setPageEnabled(false);
    const QJsonObject parameters{{QStringLiteral("order_uuid"), m_orderUuid},
                                 {QStringLiteral("order_status"), m_orderStatus}};
    whenSettled(
        core->dispatch(QStringLiteral("change_parameters_order_flow"), parameters), this,
        [this](const FlowResult &) {
            setPageEnabled(true);
            m_result.finish();
        },
        [this](const ActionFailure &failure) {
            setPageEnabled(true);
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            m_result.finish();
        });
    return m_result.future();
}

#include "actions/openorderaction.h"

#include "appcore/iappcore.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"

OpenOrderAction::OpenOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                 const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_orderUuid(args.value(QStringLiteral("order_uuid")).toString()),
      m_orderPage(pages.orderPage)
{
}

void OpenOrderAction::setPageEnabled(bool enabled)
{
    holdPage(m_orderPage ? m_orderPage->pageLock() : nullptr, !enabled);
}

QFuture<void> OpenOrderAction::run()
{
    m_result.start();
    setPageEnabled(false);
    whenSettled(
        core->dispatch(QStringLiteral("select_order"), QJsonObject{{QStringLiteral("uuid"), m_orderUuid}}), this,
        [this](const FlowResult &) {
            setPageEnabled(true);
            if (m_orderPage)
                emit m_orderPage->orderClicked();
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

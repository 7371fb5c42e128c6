/*
 * Ties the order list screen's models to the page lock and the point's configuration. The
 * constructor feeds the environment's order list into the page's own filter and forwards model
 * changes as property signals. enabled() releases the lock and wakes the models; disabled() puts
 * the page's own two back to rest.
 */
#include "orderpage.h"

#include "pages/order/models/orderviewmodel.h"
#include "qmlappenv.h"
#include "services/env/appenv.h"

OrderPage::OrderPage(QmlAppEnv *qmlEnv, AppEnv *env, const PageServices &services, QObject *parent)
    : IPage(env, services, parent), m_services(services), m_orderViewModel(qmlEnv->orderViewModel()),
      m_orderStatusView(env), m_tableViewModel(env)
{
    connect(pageLock(), &PageLock::heldChanged, this, &OrderPage::pageEnabledChanged);
    m_filterOrderViewModel.setSourceModel(m_orderViewModel);
    // Both properties are computed from the status view, so its one signal has to announce the two
    // of them.
    connect(&m_orderStatusView, &OrderStatusView::allOrderCountChanged, this, [this] {
        emit allLocalOrdersCountChanged();
        emit hasActiveStatusesChanged();
    });
    connect(&env->pointConfig, &PrivateEnvVariable::changed, this, &OrderPage::viewTablesChanged);
}

OrderPage::~OrderPage() = default;

int OrderPage::viewTables() const
{
    return env->pointConfig.get().is_module_tables ? 1 : 0;
}

void OrderPage::setPageEnabled(bool enabled)
{
    pageLock()->setHeld(!enabled);
}

void OrderPage::enabled()
{
    setPageEnabled(true);
    m_orderStatusView.setActive(true);
    m_orderViewModel->setActive(true);
    m_tableViewModel.setShownOnPage(true);
}

void OrderPage::disabled()
{
    pageLock()->leave();
    m_orderStatusView.setActive(false);
    m_tableViewModel.setShownOnPage(false);
}

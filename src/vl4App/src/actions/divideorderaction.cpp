#include "actions/divideorderaction.h"

#include "actions/actionending.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/exceptions/textexception.h"

#include <QtConcurrent>

namespace {

constexpr int kDivideOrderRule = 18;

} // namespace

DivideOrderAction::DivideOrderAction(const QJsonObject &, IAppCore *core, const AppEnv *env, const Pages &pages,
                                     const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage)
{
}

void DivideOrderAction::enableMenuPage()
{
    setPageEnabled(m_menuPage, true);
    setPanelEnabled(m_menuPage, true);
}

QFuture<void> DivideOrderAction::run()
{
    promise.start();
    setPageEnabled(m_menuPage, false);
    setPanelEnabled(m_menuPage, false);
    BusinessAccessService *rules = businessAccessService;
    const QString uuid = orderUuid;
    // Whether the order can be divided at all comes before whose rights are asked for; both are asked in one
    // task on the check's pool.
    const std::function<void()> editable =
        editOrderCheck(uuid, {QStringLiteral("create_order"), QStringLiteral("edit_order")});
    QFuture<void> checked = QtConcurrent::run(checkThreads(), [rules, uuid, editable]() {
        const BusinessRuleResult rule = rules->check(kDivideOrderRule, QVariant(uuid));
        if (!rule.allowed)
            throw TextException(tr("Невозможно разделить заказ"), rule.message);
        editable();
    });
    whenSettled(
        checked, this,
        [this]() {
            enableMenuPage();
            // The division screen opens from the menu page, for its order: not once the waiter has left it or
            // opened another order.
            if (m_menuPage && mayAskOnMenuPage())
                emit m_menuPage->divideOrderClicked();
            finishAction();
        },
        [this](const ActionFailure &failure) {
            enableMenuPage();
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            finishAction();
        });
    return promise.future();
}

/*
 * Carries one order from the rights check to the flow, with m_result standing for the whole
 * asynchronous path. run() asks for the create_order right, chooseTable() claims and opens the
 * order page's table list, and the list's signals come back to comboBoxClicked() or reject(). Both
 * go through takeAnswer(), since the list is shared and its signals also reach actions that do not
 * hold it. A pick leads to createOrder(), which holds the page while the flow runs.
 */
#include "actions/createorderaction.h"

#include "appcore/iappcore.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/exceptions/appexception.h"

CreateOrderAction::CreateOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                     const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_orderPage(pages.orderPage),
      m_tableUuid(args.value(QStringLiteral("table_uuid")).toString())
{
    // With no order page m_binding stays null, and chooseTable() then finishes the action without
    // an order.
    if (m_orderPage) {
        m_binding = m_orderPage->comboBoxDialogBinding();
        connect(m_binding, &ComboBoxDialogBinding::acceptClicked, this, &CreateOrderAction::comboBoxClicked);
        connect(m_binding, &IDialogBinding::rejected, this, &CreateOrderAction::reject);
    }
}

CreateOrderAction::~CreateOrderAction()
{
    // The claim's callback captures this, so the claim must not outlive the action.
    if (m_binding)
        DialogClaim::release(m_binding, this);
}

void CreateOrderAction::setPageEnabled(bool enabled)
{
    holdPage(m_orderPage ? m_orderPage->pageLock() : nullptr, !enabled);
}

QFuture<void> CreateOrderAction::run()
{
    m_result.start();
    // With no access service the future has already failed, so the action takes the refusal branch
    // and the table list never opens.
    QFuture<void> granted = userAccessService ? userAccessService->can(QStringLiteral("create_order"))
                                              : QtFuture::makeExceptionalFuture(AppException());
    whenSettled(
        granted, this, [this]() { chooseTable(); },
        [this](const ActionFailure &failure) {
            // A refusal is shown as missing rights whatever the check said; a dismissed PIN request
            // shows nothing.
            if (!failure.backedOut)
                showStatus(tr("Недостаточно прав"), QString());
            m_result.finish();
        });
    return m_result.future();
}

void CreateOrderAction::chooseTable()
{
    if (!m_binding) {
        m_result.finish();
        return;
    }
    // A later tap that reaches the list first takes it over; this order is then not made, as on the list's cancel.
    DialogClaim::claim(m_binding, this, [this]() {
        setPageEnabled(true);
        m_result.finish();
    });
    m_binding->open();
}

bool CreateOrderAction::takeAnswer()
{
    if (!m_binding || m_result.isEnded() || !DialogClaim::holds(m_binding, this))
        return false;
    // Released before the callers close the list: should closing it emit rejected, reject() finds
    // no claim and does not finish the result while the flow still runs.
    DialogClaim::release(m_binding, this);
    return true;
}

void CreateOrderAction::comboBoxClicked(QString uuidRole)
{
    if (!takeAnswer())
        return;
    m_tableUuid = uuidRole;
    m_binding->close();
    createOrder();
}

void CreateOrderAction::createOrder()
{
    setPageEnabled(false);
    whenSettled(
        core->dispatch(QStringLiteral("create_order"), QJsonObject{{QStringLiteral("tableUuid"), m_tableUuid}}), this,
        [this](const FlowResult &) {
            setPageEnabled(true);
            if (m_orderPage)
                emit m_orderPage->orderClicked();
            m_result.finish();
        },
        [this](const ActionFailure &failure) {
            setPageEnabled(true);
            m_result.finish();
            // A failure marked backedOut ends the action without a message.
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
        });
}

void CreateOrderAction::reject()
{
    if (!takeAnswer())
        return;
    setPageEnabled(true);
    m_binding->close();
    m_result.finish();
}

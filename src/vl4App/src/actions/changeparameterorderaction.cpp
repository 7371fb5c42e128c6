#include "actions/changeparameterorderaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "shared/alivecontinuation.h"

namespace {

// Only the table and the comment change here: the order, its status, author and client have
// actions of their own.
QJsonObject parameters(const QJsonObject &args)
{
    QJsonObject out;
    for (const char *key : {"table_uuid", "comment", "clear_comment"}) {
        const QString name = QString::fromLatin1(key);
        if (args.contains(name))
            out.insert(name, args.value(name));
    }
    return out;
}

} // namespace

ChangeParameterOrderAction::ChangeParameterOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_args(parameters(args)), m_menuPage(pages.menuPage)
{
}

void ChangeParameterOrderAction::setPanelEnabled(bool enabled)
{
    OrderItemWidgetBinding *panel = m_menuPage->orderItemWidgetBinding();
    QMetaObject::invokeMethod(panel, [panel, enabled]() {
        if (enabled)
            emit panel->enabledWidget();
        else
            emit panel->disabledWidget();
    });
}

QFuture<void> ChangeParameterOrderAction::run()
{
    promise.start();
    QFuture<FlowResult> flow = thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this]() {
                                   setPanelEnabled(false);
                                   return core->dispatch(QStringLiteral("change_parameters_order_flow"), m_args);
                               }).unwrap();
    QFuture<void> chain = thenWhileAlive(flow, this, [this](FlowResult) {
        setPanelEnabled(true);
        finishAction();
    });
    endOnFailure(chain, [this]() { setPanelEnabled(true); });
    return promise.future();
}

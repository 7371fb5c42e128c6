#include "actions/actionfactory.h"

#include "actions/canceldiscountreceiptaction.h"
#include "actions/changeclientaction.h"
#include "actions/changeparameterorderaction.h"
#include "actions/clearorderaction.h"
#include "actions/freediscountreceiptaction.h"
#include "actions/readydiscountreceiptaction.h"
#include "actions/removeordermenuaction.h"
#include "actions/unknownaction.h"

namespace {

// The actions of the application under their event names.
QHash<QString, ActionCreator> builtInActions()
{
    QHash<QString, ActionCreator> creators;
    creators.insert(QStringLiteral("remove_order_menu_clicked"), ActionFactory::creator<RemoveOrderMenuAction>());
    creators.insert(QStringLiteral("clear_order_clicked"), ActionFactory::creator<ClearOrderAction>());
    creators.insert(QStringLiteral("change_parameter_order_clicked"), ActionFactory::creator<ChangeParameterOrderAction>());
    creators.insert(QStringLiteral("cancel_discount_receipt_clicked"), ActionFactory::creator<CancelDiscountReceiptAction>());
    creators.insert(QStringLiteral("free_discount_receipt_clicked"), ActionFactory::creator<FreeDiscountReceiptAction>());
    creators.insert(QStringLiteral("ready_discount_receipt_clicked"), ActionFactory::creator<ReadyDiscountReceiptAction>());
    creators.insert(QStringLiteral("change_client_action"), ActionFactory::creator<ChangeClientAction>());
    return creators;
}

} // namespace

QHash<QString, ActionCreator> &ActionFactory::registry()
{
    static QHash<QString, ActionCreator> creators = builtInActions();
    return creators;
}

IAction *ActionFactory::create(const QString &name, const QJsonObject &args, IAppCore *core, const AppEnv *env,
                               const Pages &pages, const PageServices &services, QObject *root)
{
    const auto creator = registry().constFind(name);
    if (creator != registry().constEnd() && *creator) {
        if (IAction *action = (*creator)(args, core, env, pages, services, root))
            return action;
    }
    return new UnknownAction(core, env, pages, services, root);
}

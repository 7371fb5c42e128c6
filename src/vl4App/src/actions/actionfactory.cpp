/*
 * Builds the action that belongs to an event name. The names live in one table, which registry()
 * fills with the built-in entries on first use and hands out by reference, so it can be extended
 * later. create() looks the name up, passes the caller's arguments to the creator it finds, and
 * falls back to UnknownAction when that yields nothing.
 */
#include "actions/actionfactory.h"

#include "actions/canceldiscountreceiptaction.h"
#include "actions/changeclientaction.h"
#include "actions/changefavoritemenuaction.h"
#include "actions/changeorderstatusaction.h"
#include "actions/changeparameterorderaction.h"
#include "actions/clearorderaction.h"
#include "actions/createreceiptitemaction.h"
#include "actions/createorderaction.h"
#include "actions/freediscountitemaction.h"
#include "actions/freediscountreceiptaction.h"
#include "actions/openorderaction.h"
#include "actions/readydiscountitemaction.h"
#include "actions/readydiscountreceiptaction.h"
#include "actions/divideorderaction.h"
#include "actions/divideorderconfirmaction.h"
#include "actions/freepriceitemaction.h"
#include "actions/removeorderaction.h"
#include "actions/removeordermenuaction.h"
#include "actions/changestoplistaction.h"
#include "actions/scanclientcardaction.h"
#include "actions/changequantityaction.h"
#include "actions/changerecipechangeaction.h"
#include "actions/commentreceiptitemaction.h"
#include "actions/downreceiptitemaction.h"
#include "actions/repeatitemaction.h"
#include "actions/togglereceiptitemtagaction.h"
#include "actions/unknownaction.h"

namespace {

// The actions of the application under their event names.
QHash<QString, ActionCreator> builtInActions()
{
    // Keys are compared as whole strings, case included, so each must match the event name
    // exactly. Inserting the same key twice silently keeps only the later creator.
    QHash<QString, ActionCreator> creators;
    // What is stored is a creator, not an action: the arguments, core, environment and pages
    // arrive only when create() calls it, so one entry serves any number of requests.
    creators.insert(QStringLiteral("remove_order_menu_clicked"), ActionFactory::creator<RemoveOrderMenuAction>());
    creators.insert(QStringLiteral("clear_order_clicked"), ActionFactory::creator<ClearOrderAction>());
    creators.insert(QStringLiteral("change_parameter_order_clicked"), ActionFactory::creator<ChangeParameterOrderAction>());
    creators.insert(QStringLiteral("cancel_discount_receipt_clicked"), ActionFactory::creator<CancelDiscountReceiptAction>());
    creators.insert(QStringLiteral("free_discount_receipt_clicked"), ActionFactory::creator<FreeDiscountReceiptAction>());
    creators.insert(QStringLiteral("ready_discount_receipt_clicked"), ActionFactory::creator<ReadyDiscountReceiptAction>());
    // This key ends in "_action" where its neighbours end in "_clicked"; the ending is part of the
    // name, and changing it here alone would send the event to UnknownAction.
    creators.insert(QStringLiteral("change_client_action"), ActionFactory::creator<ChangeClientAction>());
    creators.insert(QStringLiteral("create_receipt_item_clicked"), ActionFactory::creator<CreateReceiptItemAction>());
    creators.insert(QStringLiteral("toggle_receipt_item_tag_clicked"), ActionFactory::creator<ToggleReceiptItemTagAction>());
    creators.insert(QStringLiteral("comment_receipt_item_clicked"), ActionFactory::creator<CommentReceiptItemAction>());
    creators.insert(QStringLiteral("down_receipt_item_clicked"), ActionFactory::creator<DownReceiptItemAction>());
    creators.insert(QStringLiteral("repeat_item_clicked"), ActionFactory::creator<RepeatItemAction>());
    creators.insert(QStringLiteral("change_quantity_clicked"), ActionFactory::creator<ChangeQuantityAction>());
    creators.insert(QStringLiteral("change_recipe_change_clicked"), ActionFactory::creator<ChangeRecipeChangeAction>());
    creators.insert(QStringLiteral("free_discount_item_clicked"), ActionFactory::creator<FreeDiscountItemAction>());
    creators.insert(QStringLiteral("ready_discount_item_clicked"), ActionFactory::creator<ReadyDiscountItemAction>());
    creators.insert(QStringLiteral("remove_order_clicked"), ActionFactory::creator<RemoveOrderAction>());
    return creators;
}

// The actions of the order list, the guests screen, the menu's marks and the order division. They
// stand here rather than in their own sources: a static library leaves out an object file that no
// symbol reaches, and its registrar with it.
const ActionRegistrar orderListActions[] = {
    ActionRegistrar::of<OpenOrderAction>("open_order_clicked"),
    ActionRegistrar::of<CreateOrderAction>("create_order_clicked"),
    ActionRegistrar::of<ChangeOrderStatusAction>("change_order_status_clicked"),
    ActionRegistrar::of<ScanClientCardAction>("scan_client_card_action"),
    ActionRegistrar::of<ChangeFavoriteMenuAction>("change_favorite_menu_action"),
    ActionRegistrar::of<ChangeStopListAction>("change_stop_list_action"),
    ActionRegistrar::of<FreePriceItemAction>("free_price_item_clicked"),
    ActionRegistrar::of<DivideOrderAction>("divide_order_clicked"),
    ActionRegistrar::of<DivideOrderConfirmAction>("divide_order_confirm_clicked"),
};

} // namespace

// Returns a reference because additions must reach the same table that create() reads; an
// insertion into a copy would be lost.
QHash<QString, ActionCreator> &ActionFactory::registry()
{
    // Being local to the function, the table is built on the first call, even if that call comes
    // from the constructor of another static object before main(). At namespace scope it could be
    // used before it was constructed. The language guards only this first construction against
    // concurrent calls, not later insertions.
    static QHash<QString, ActionCreator> creators = builtInActions();
    return creators;
}

// Gives an action for every name, so the caller needs no null check. For example,
// "remove_order_clicked" leads to RemoveOrderAction, while "remove_order" matches no built-in key
// and, unless it was added to the table, ends in UnknownAction.
IAction *ActionFactory::create(const QString &name, const QJsonObject &args, IAppCore *core, const AppEnv *env,
                               const Pages &pages, const PageServices &services, QObject *root)
{
    // constFind() leaves the table as it is, whereas operator[] would add an empty entry for each
    // unknown name.
    const auto creator = registry().constFind(name);
    // An entry holding an empty creator is treated as a missing name instead of being called.
    if (creator != registry().constEnd() && *creator) {
        // A creator may return null; control then drops to the fallback below rather than passing
        // the null on.
        if (IAction *action = (*creator)(args, core, env, pages, services, root))
            return action;
    }
    // The fallback gets the same surroundings as a real action but not args, which are dropped for
    // a name that could not be served.
    return new UnknownAction(core, env, pages, services, root);
}

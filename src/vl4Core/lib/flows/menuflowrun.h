#pragma once

#include "flows/order/orderflowrun.h"
#include "models/entity/menu.h"

#include <functional>

class AppEnv;
class LogicService;
class MenuModel;

// What the stop-list and favourite flows share around their bodies: one write transaction for the
// run, one announcement of "menu" after its commit, and a menu list that never shows what the table
// does not hold.
namespace MenuFlowRun {

// Runs the body on the global pool inside the transaction. The body writes through save() and
// answers whether it wrote anything; only then is "menu" announced. When the run fails after an item
// reached the list, the list is loaded again from the table the rollback left.
QFuture<QList<QJSValue>> start(const OrderFlowRun::LogSite &site, AppEnv *env, MenuModel *menuModel,
                               std::function<bool()> body);

// The stored item; TextException "Позиция меню не найдена" when no row has the id.
Menu storedMenu(LogicService *logicService, int id);

// Writes the item's changed properties through the menu list (which shows it at once) and journals them.
void save(AppEnv *env, MenuModel *menuModel, const Menu &menu);

} // namespace MenuFlowRun

#include "flows/menuflowrun.h"

#include "logic/logicservice.h"
#include "logic/menulogic.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"


namespace MenuFlowRun {

namespace {

// Set once a run has changed the list: a failure after that must bring it back to the table.
thread_local bool t_listChanged = false;

} // namespace

QFuture<QList<QJSValue>> start(const OrderFlowRun::LogSite &site, AppEnv *env, MenuModel *menuModel,
                               std::function<bool()> body)
{
    return OrderFlowRun::start(site, [env, menuModel, body = std::move(body)]() -> QList<QJSValue> {
        t_listChanged = false;
        try {
            bool written = false;
            {
                TransactionGuard transaction;
                written = body();
                transaction.commit();
            }
            if (written)
                AppEnv::postTablesChanged(env, {QStringLiteral("menu")});
            return {};
        } catch (...) {
            // The rollback has run by now, so the load reads what the table holds again.
            if (t_listChanged)
                menuModel->update();
            throw;
        }
    });
}

Menu storedMenu(LogicService *logicService, int id)
{
    const Menu menu = logicService->menuLogic(id).menu().result();
    if (id == 0 || menu.id() != id)
        throw TextException(OrderFlowRun::text("Позиция меню не найдена"), QString());
    return menu;
}

void save(AppEnv *env, MenuModel *menuModel, const Menu &menu)
{
    t_listChanged = true;
    menuModel->storeChanges(menu).waitForFinished();
    env->syncModel.insert(menu).waitForFinished();
}

} // namespace MenuFlowRun

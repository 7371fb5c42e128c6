#include "actions/changerecipechangeaction.h"

#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "logic/lineprice.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"

ChangeRecipeChangeAction::ChangeRecipeChangeAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                   const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_itemUuid(args.value(QStringLiteral("uuid")).toString()),
      m_menuId(args.value(QStringLiteral("menu_id")).toInt()), m_recipeId(args.value(QStringLiteral("recipe_id")).toInt()),
      m_menuPage(pages.menuPage), m_modifiers(m_menuPage->modDialogBinding(), this)
{
    ModDialogBinding *mods = m_menuPage->modDialogBinding();
    connect(mods, &IDialogBinding::accepted, this, &ChangeRecipeChangeAction::modifClicked);
    connect(mods, &IDialogBinding::rejected, this, &ChangeRecipeChangeAction::reject);
}

QFuture<void> ChangeRecipeChangeAction::run()
{
    promise.start();
    RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
    const auto none = []() { return TextException(tr("Для позиции нет доступных модификаторов"), QString()); };
    // The item is read off the GUI thread; its price then sets up the choices.
    QFuture<ReceiptItem> loaded = unwrapOnce(thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this,
                                                 [this]() { return logicService->receiptItemLogic(m_itemUuid).item(); }));
    // The choices and the dialog are the menu page's: with the page left or the order changed before they are set
    // up, or while they are, the change ends as on the dialog's cancel, and the choices are left to the page's
    // next visit. They are this line's from the claim on, which another action's claim ends.
    QFuture<void> filtered = unwrapOnce(thenWhileAlive(loaded, this,
                                            [this, choices, none](const ReceiptItem &item) {
                                                if (!mayAskOnMenuPage())
                                                    return QtFuture::makeReadyFuture();
                                                if (item.uuid().isEmpty() || m_recipeId == 0)
                                                    throw none();
                                                m_modifiers.claim([this]() { cancelled(); });
                                                // The line's own modifications, as stored: saved untouched,
                                                // they leave it as it is.
                                                return choices->filterByMenuId(m_menuId, m_recipeId, m_itemUuid,
                                                                               LinePrice::fromItem(item), true);
                                            }));
    QFuture<void> chain = thenWhileAlive(filtered, this, [this, choices, none]() {
                if (promise.future().isFinished())
                    return;
                if (!mayAskOnMenuPage() || !m_modifiers.isHeld()) {
                    finishAction();
                    return;
                }
                if (choices->rowCount() == 0)
                    throw none();
                ModDialogBinding *mods = m_menuPage->modDialogBinding();
                mods->setIsCreateItem(false);
                m_asking = true;
                m_modifiers.open();
            });
    endOnFailure(chain, []() {});
    return promise.future();
}

void ChangeRecipeChangeAction::modifClicked()
{
    if (!m_asking || !m_modifiers.isHeld())
        return;
    m_asking = false;
    m_modifiers.release();
    RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
    const QString missing = choices->missingRequiredGroup();
    if (!missing.isEmpty()) {
        showStatus(tr("Выберите модификатор"), tr("Модификатор «%1» обязателен для этой позиции").arg(missing));
        finishAction();
        return;
    }
    QFuture<void> chain = thenWhileAlive(dispatchOnOrder(QStringLiteral("change_receipt_item_recipe"),
                                                        onThisOrder({{QStringLiteral("receipt_item_uuid"), m_itemUuid},
                                                                     {QStringLiteral("mod_items"), choices->modItems()}})),
                                         this, [this](FlowResult) { finishAction(); });
    endOnFailure(chain, []() {});
}

void ChangeRecipeChangeAction::reject()
{
    if (m_asking && m_modifiers.isHeld())
        cancelled();
}

void ChangeRecipeChangeAction::cancelled()
{
    m_asking = false;
    m_modifiers.close();
    finishAction();
}

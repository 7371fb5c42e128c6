#include "actions/repeatitemaction.h"

#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

RepeatItemAction::RepeatItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                   const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_itemUuid(args.value(QStringLiteral("item_uuid")).toString()),
      m_quantity(args.value(QStringLiteral("quantity")).toDouble()),
      m_recipeId(args.value(QStringLiteral("recipe_id")).toInt()), m_menuId(args.value(QStringLiteral("menu_id")).toInt()),
      m_isMod(args.value(QStringLiteral("is_mod")).toBool()), m_isKeg(args.value(QStringLiteral("is_keg")).toBool()),
      m_isBulk(args.value(QStringLiteral("is_bulk")).toBool()),
      m_menuHaveDiscount(args.value(QStringLiteral("menu_have_discount")).toBool()),
      m_choices(m_menuPage->modDialogBinding(), this)
{
}

void RepeatItemAction::setInfoEnabled(bool enabled)
{
    m_menuPage->receiptItemInfoDialogBinding()->setEnabled(enabled);
}

QFuture<void> RepeatItemAction::run()
{
    promise.start();
    const QJsonValue quantity = m_isBulk ? QJsonValue(m_quantity) : QJsonValue(1);
    // The keg the line was poured from is read off the GUI thread.
    QFuture<KegAction> keg = m_isKeg ? logicService->receiptItemLogic(m_itemUuid).kegAction()
                                     : QtFuture::makeReadyFuture(KegAction());
    QFuture<void> modifiers = unwrapOnce(thenWhileAlive(keg, this, [this](const KegAction &action) {
                                  m_kegUuid = action.keg_uuid();
                                  return m_isMod ? readModifiers() : QtFuture::makeReadyFuture();
                              }));

    QFuture<void> checked = unwrapOnce(thenWhileAlive(modifiers, this, [this]() {
        return checkEditOrder(QString(), {QStringLiteral("edit_order")});
    }));
    QFuture<FlowResult> created =
        unwrapOnce(thenWhileAlive(checked, this,
                  [this, quantity]() {
                setInfoEnabled(false);
                const QJsonObject args{{QStringLiteral("id"), m_menuId},
                                       {QStringLiteral("is_mod"), m_isMod},
                                       {QStringLiteral("qty"), quantity},
                                       {QStringLiteral("recipe_id"), m_recipeId},
                                       {QStringLiteral("mod_items"), m_modItems},
                                       {QStringLiteral("keg_uuid"), m_kegUuid}};
                return dispatchOnOrder(QStringLiteral("create_receipt_item"), onThisOrder(args));
            }));
    QFuture<void> chain = thenWhileAlive(created, this, [this](FlowResult) {
        if (m_menuHaveDiscount)
            m_menuPage->rewardsMenuViewModel()->updateEnabled();
        setInfoEnabled(true);
        finishAction();
    });
    endOnFailure(chain, [this]() { setInfoEnabled(true); });
    return promise.future();
}

QFuture<void> RepeatItemAction::readModifiers()
{
    m_modifiersRead.start();
    askForChoices();
    return m_modifiersRead.future();
}

void RepeatItemAction::askForChoices()
{
    // An action that takes the choices over while they are set up for this line sets them up for its own: the
    // repeat waits for them again.
    m_choices.claimWhenFree([this]() { readChoices(); }, [this]() { askForChoices(); });
}

void RepeatItemAction::readChoices()
{
    if (endedWithThePage())
        return;
    const int reading = ++m_readings;
    RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
    thenWhileAlive(choices->filterByMenuId(m_menuId, m_recipeId, m_itemUuid), this,
                   [this, reading, choices](QFuture<void> filtered) {
                       // Taken over meanwhile, the choices are another action's; a later reading is this line's.
                       if (reading != m_readings || !m_choices.isHeld() || endedWithThePage())
                           return;
                       if (!QFutureInterfaceBase::get(filtered).hasException() && !filtered.isCanceled())
                           m_modItems = choices->modItems();
                       m_choices.release();
                       alivecontinuation::passOn(m_modifiersRead, filtered);
                   });
}

bool RepeatItemAction::endedWithThePage()
{
    // The page's choices are read afresh only while the page is shown: once it is gone they keep the rows it showed
    // last, as like as not another line's, and this line's are not set up for a page left or an order no longer
    // open. The repeat ends there, as an action that would ask on the page does, with nothing sent or shown.
    if (mayAskOnMenuPage())
        return false;
    m_choices.release();
    m_modifiersRead.future().cancel();
    m_modifiersRead.finish();
    return true;
}

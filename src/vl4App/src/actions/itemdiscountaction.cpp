/*
 * Runs a discount on order items from opening its dialog to the end of the action. openWithBase()
 * runs the edit check and looks up the discount base on the check's pool, then fills and opens the
 * dialog on the GUI thread. The promise stays unfinished while the dialog is up, which keeps the
 * action alive until applyDiscount() succeeds or the waiter cancels. m_busy and m_closedWhileBusy
 * settle the case where the dialog goes while a discount is still being applied.
 */
#include "actions/itemdiscountaction.h"

#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "dialogs/idialogbinding.h"
#include "logic/mathcoreservice.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>

void showAccessFailure(IAction *action, const AppException &failure, const QString &rightTitle)
{
    const QString message = failure.message();
    // A failure without a text of its own counts as a refused right: an empty message, the default
    // AppException text, or the bare refusal with no description. A refusal such as "Невозможно
    // изменить заказ!" with its reason keeps its own texts.
    const bool refusedRight = message.isEmpty() || message == AppException().message()
                              || (message == QObject::tr("Недостаточно прав") && failure.description().isEmpty());
    if (refusedRight)
        action->showStatus(QObject::tr("Недостаточно прав"),
                           QObject::tr("Требуется разрешение «%1». Обратитесь к администратору.").arg(rightTitle));
    else
        action->showStatus(message, failure.description());
}

ItemDiscountAction::ItemDiscountAction(const QJsonObject &args, IDialogBinding *dialog, IAppCore *core,
                                       const AppEnv *env, const Pages &pages, const PageServices &services,
                                       QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_mathCore(services.mathCoreService), m_uuids(args.value(QStringLiteral("uuids_array")).toArray()),
      m_dialog(dialog, this)
{
    // The signal may come while this action does not hold the dialog, so reject() checks that
    // first.
    connect(dialog, &IDialogBinding::rejected, this, &ItemDiscountAction::reject);
}

QString ItemDiscountAction::editOrderTitle() const
{
    // metaObject() gives the class of the running object, so the text is looked up in the derived
    // action's translation context.
    return QCoreApplication::translate(metaObject()->className(), "Редактировать заказ");
}

QFuture<void> ItemDiscountAction::openWithBase(const QStringList &rights, std::function<void(int)> prepare,
                                               std::function<QString()> missingRight)
{
    promise.start();
    MathCoreService *math = m_mathCore;
    // Copied out beforehand so that the pool task touches no member of an action that may be gone
    // by then. With no items the uuid is empty and the base is still asked for.
    const QString firstUuid = m_uuids.isEmpty() ? QString() : m_uuids.first().toString();
    QFuture<int> discountBase = checkEditOrderThen(QString(), rights, [math, firstUuid]() {
        // result() blocks, which is why it runs on the check's pool and not on the GUI thread.
        return math->itemDiscountBase(firstUuid).result();
    });
    QFuture<void> chain = thenWhileAlive(discountBase, this, [this, prepare = std::move(prepare)](int base) {
        // The dialogs are the menu page's: with the page left or the order changed during the check, the action
        // ends as on a cancel, before the dialog is filled.
        if (!mayAskOnMenuPage()) {
            finishAction();
            return;
        }
        m_dialog.claim([this]() { cancelled(); });
        prepare(base);
        m_opened = true;
        m_dialog.open();
    });
    // The check's own texts, with the refused right named.
    onCanceledWhileAlive(thenWhileAlive(chain, this,
                   [this, missingRight = std::move(missingRight)](QFuture<void> ended) {
                       try {
                           // Rethrows a failure of the check, the lookup or the opening. After a
                           // normal end nothing is finished here, since the open dialog now
                           // decides how the action ends.
                           ended.waitForFinished();
                       } catch (const OrderDangerousOperationException &) {
                           finishAction();
                       } catch (const AppException &e) {
                           showAccessFailure(this, e, missingRight());
                           finishAction();
                       } catch (...) {
                           showAccessFailure(this, AppException(), missingRight());
                           finishAction();
                       }
                   }), this, [this]() { finishAction(); });
    return promise.future();
}

void ItemDiscountAction::applyDiscount(const QString &flow, const QJsonObject &args)
{
    m_busy = true;
    const auto failed = [this](const AppException &e) {
        // Cleared before the failure is shown, so that a cancel from now on ends the action at
        // once.
        m_busy = false;
        showAccessFailure(this, e, editOrderTitle());
        // The dialog stays for another try, unless the waiter closed it meanwhile or another action took it.
        if (m_closedWhileBusy)
            finishAction();
    };
    // The steps take their futures whole, so that a dismissed PIN request stays a cancellation.
    QFuture<FlowResult> applied =
        unwrapOnce(thenWhileAlive(userAccessService->can(QStringLiteral("edit_order")), this,
                       [this, flow, args](QFuture<void> granted) {
                           // A refusal is rethrown here, so the flow is not sent and the failure
                           // reaches the handler below.
                           granted.waitForFinished();
                           return dispatchOnOrder(flow, onThisOrder(args));
                       }));
    onCanceledWhileAlive(thenWhileAlive(applied, this,
                   [this, failed](QFuture<FlowResult> done) {
                       try {
                           done.waitForFinished();
                       } catch (const AppException &e) {
                           failed(e);
                           return;
                       } catch (...) {
                           failed(AppException());
                           return;
                       }
                       m_dialog.close();
                       finishAction();
                   }), this, [this]() {
            // Unlike a failure, a cancellation closes the dialog and ends the action without a
            // message.
            m_dialog.close();
            finishAction();
        });
}

void ItemDiscountAction::reject()
{
    if (!m_dialog.isHeld())
        return;
    cancelled();
}

void ItemDiscountAction::cancelled()
{
    if (promise.future().isFinished())
        return;
    // Finishing now would let the core delete the action before the flow's outcome arrives, and a
    // failure would go unshown. The close is only noted, and the handlers in applyDiscount() end
    // the action.
    if (m_busy) {
        m_closedWhileBusy = true;
        return;
    }
    finishAction();
}

#include "actions/readydiscountitemaction.h"

#include "actions/freediscountitemaction.h"
#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "logic/mathcoreservice.h"
#include "models/discountdialogmodel.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

ReadyDiscountItemAction::ReadyDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                 const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_mathCore(services.mathCoreService),
      m_discounts(services.mathCoreService ? services.mathCoreService->discountReceiptItemViewModel() : nullptr),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray())
{
    DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
    connect(ready, &DiscountReadyDialogBinding::applyDiscount, this, &ReadyDiscountItemAction::discountAccepted);
    connect(ready, &IDialogBinding::rejected, this, &ReadyDiscountItemAction::reject);
}

ReadyDiscountItemAction::~ReadyDiscountItemAction()
{
    if (m_discounts && m_opened)
        m_discounts->stopMinuteTimer();
}

QFuture<void> ReadyDiscountItemAction::run()
{
    promise.start();
    MathCoreService *math = m_mathCore;
    const QString firstUuid = m_uuids.isEmpty() ? QString() : m_uuids.first().toString();
    QFuture<int> discountBase = checkEditOrder(QString(), {QStringLiteral("edit_order")})
                            .then([math, firstUuid]() { return math->itemDiscountBase(firstUuid); })
                            .unwrap();
    QFuture<void> chain = thenWhileAlive(discountBase, this, [this](int base) {
                                  DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
                                  // The list offers what the schedules allow now, and again at every minute.
                                  if (m_discounts) {
                                      m_discounts->invalidate();
                                      m_discounts->startMinuteTimer();
                                      ready->setModel(m_discounts);
                                  }
                                  ready->setDiscount(0);
                                  ready->setCurrentPrice(base);
                                  ready->setPriceContext(DiscountPriceContext());
                                  m_opened = true;
                                  ready->open();
                              });
    thenWhileAlive(chain, this,
              [this](QFuture<void> ended) {
                  try {
                      ended.waitForFinished();
                  } catch (const OrderDangerousOperationException &) {
                      finishAction();
                  } catch (const AppException &e) {
                      showAccessFailure(this, e, tr("Редактировать заказ"));
                      finishAction();
                  } catch (...) {
                      showAccessFailure(this, AppException(), tr("Редактировать заказ"));
                      finishAction();
                  }
              })
        .onCanceled(this, [this]() { finishAction(); });
    return promise.future();
}

bool ReadyDiscountItemAction::isOffered(int discountId) const
{
    if (!m_discounts || discountId == 0)
        return false;
    m_discounts->invalidate();
    const int idRole = m_discounts->roleNames().key(QByteArrayLiteral("id"), Qt::UserRole + 1);
    for (int row = 0; row < m_discounts->rowCount(); ++row) {
        if (m_discounts->index(row, 0).data(idRole).toInt() == discountId)
            return true;
    }
    return false;
}

void ReadyDiscountItemAction::discountAccepted(int discountId)
{
    if (!m_opened || m_busy || promise.future().isFinished())
        return;
    if (!isOffered(discountId)) {
        showStatus(tr("Выберите доступную скидку"), QString());
        return;
    }
    m_busy = true;
    DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
    const QJsonObject args{{QStringLiteral("id"), discountId}, {QStringLiteral("uuids_array"), m_uuids}};
    const auto failed = [this](const AppException &e) {
        m_busy = false;
        showAccessFailure(this, e, tr("Редактировать заказ"));
        // The dialog stays for another choice, unless the waiter closed it meanwhile.
        if (m_closedWhileBusy)
            finishAction();
    };
    // The steps take their futures whole, so that a dismissed PIN request stays a cancellation.
    QFuture<FlowResult> applied =
        thenWhileAlive(userAccessService->can(QStringLiteral("edit_order")), this,
              [this, args](QFuture<void> granted) {
                  granted.waitForFinished();
                  return core->dispatch(QStringLiteral("change_discount_receipt_item"), args);
              })
            .unwrap();
    thenWhileAlive(applied, this,
              [this, ready, failed](QFuture<FlowResult> done) {
                  try {
                      done.waitForFinished();
                  } catch (const AppException &e) {
                      failed(e);
                      return;
                  } catch (...) {
                      failed(AppException());
                      return;
                  }
                  ready->close();
                  finishAction();
              })
        .onCanceled(this, [this, ready]() {
            ready->close();
            finishAction();
        });
}

void ReadyDiscountItemAction::reject()
{
    if (!m_opened || promise.future().isFinished())
        return;
    // While a discount is being applied, its outcome ends the action and is shown.
    if (m_busy) {
        m_closedWhileBusy = true;
        return;
    }
    finishAction();
}

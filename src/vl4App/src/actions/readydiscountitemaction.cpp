#include "actions/readydiscountitemaction.h"

#include "logic/mathcoreservice.h"
#include "models/discountdialogmodel.h"
#include "pages/menu/menupage.h"
#include "pages/pageservices.h"

ReadyDiscountItemAction::ReadyDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                 const Pages &pages, const PageServices &services, QObject *root)
    : ItemDiscountAction(args, pages.menuPage->discountReadyDialogBinding(), core, env, pages, services, root),
      m_discounts(services.mathCoreService ? services.mathCoreService->discountReceiptItemViewModel() : nullptr)
{
    connect(m_menuPage->discountReadyDialogBinding(), &DiscountReadyDialogBinding::applyDiscount, this,
            &ReadyDiscountItemAction::discountAccepted);
}

ReadyDiscountItemAction::~ReadyDiscountItemAction()
{
    // The list is kept up to the minute while its dialog shows it, also for the action that took the dialog over.
    const DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
    if (m_discounts && m_opened && !(DialogClaim::isClaimed(ready) && ready->model() == m_discounts))
        m_discounts->stopMinuteTimer();
}

QFuture<void> ReadyDiscountItemAction::run()
{
    return openWithBase(
        {QStringLiteral("edit_order")},
        [this](int base) {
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
        },
        [this]() { return editOrderTitle(); });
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
    if (!canAccept())
        return;
    if (!isOffered(discountId)) {
        showStatus(tr("Выберите доступную скидку"), QString());
        return;
    }
    applyDiscount(QStringLiteral("change_discount_receipt_item"),
                  {{QStringLiteral("id"), discountId}, {QStringLiteral("uuids_array"), m_uuids}});
}

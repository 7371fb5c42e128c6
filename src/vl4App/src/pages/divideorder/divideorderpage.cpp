/*
 * Controls the screen that moves part of an open order to a new one. enabled() clears the previous
 * state and starts load(), which reads the order on a pool thread; apply() then builds the
 * selection from the result. Clicks and entered quantities change that selection, and recompute()
 * follows each change to refresh the money, the rows and the properties QML reads. The load
 * generation ties a result to the visit and the request that asked for it, so a late one is
 * dropped.
 */
#include "divideorderpage.h"

#include "base/failurerecord.h"
#include "logic/findsplitpromotionitem.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/orderlogic.h"
#include "logic/receiptitemviewlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/voidfuture.h"

#include <QDebug>
#include <QSet>
#include <QtConcurrent>

namespace {

// The function-local static is initialised once even with concurrent callers, which matters
// because read() uses it on pool threads.
const QStringList &receiptTypes()
{
    static const QStringList types{QStringLiteral("full"), QStringLiteral("advance"), QStringLiteral("pre_payment")};
    return types;
}

QSet<QString> uuidSet(const QJsonArray &uuids)
{
    QSet<QString> set;
    for (const QJsonValue &uuid : uuids)
        set.insert(uuid.toString());
    return set;
}

} // namespace

DivideOrderPage::DivideOrderPage(AppEnv *env, const PageServices &services, QObject *parent)
    : IPage(env, services, parent), m_mathCoreService(services.mathCoreService)
{
    // The enabled state lives in the page lock, so its signal is forwarded; QML then also learns
    // of changes not made through setPageEnabled().
    connect(pageLock(), &PageLock::heldChanged, this, &DivideOrderPage::pageEnabledChanged);
}

DivideOrderPage::~DivideOrderPage() = default;

void DivideOrderPage::setPageEnabled(bool enabled)
{
    pageLock()->setHeld(!enabled);
}

void DivideOrderPage::setBusy(bool busy)
{
    m_busy = busy;
    emit busyChanged();
}

// Sums the items as loaded, not the copies in the selection, so the figure stays put while
// recompute() writes recalculated totals into the selection.
int DivideOrderPage::orderTotal() const
{
    int total = 0;
    for (const ReceiptItem &item : m_loaded.items)
        total += item.total();
    return total;
}

int DivideOrderPage::targetTotal() const
{
    return m_selection.total(true);
}

bool DivideOrderPage::canDivide() const
{
    return m_selection.canDivide();
}

QJsonArray DivideOrderPage::selectedUuids() const
{
    return m_selection.selectedUuids();
}

// The check yields the uuid of an item whose promotion the choice would split, or an empty string.
// The item's menu name then goes into the message.
QString DivideOrderPage::validationMessage() const
{
    const QString split = findSplitPromotionItem(m_loaded.items, uuidSet(selectedUuids()));
    if (split.isEmpty())
        return {};
    for (const ReceiptItem &item : m_loaded.items)
        if (item.uuid() == split)
            return promotionSplitMessage(env ? env->menuModel.menuById(item.menu_id()).name() : QString());
    // Reached when the uuid is not among the loaded items: the choice is still refused, only
    // without a name.
    return promotionSplitMessage(QString());
}

// Both are dropped together, since the selection refers to the loaded items by uuid.
void DivideOrderPage::forget()
{
    m_loaded = Loaded();
    m_selection = DivideSelection();
}

void DivideOrderPage::enabled()
{
    m_orderUuid = env ? env->order.get().uuid() : QString();
    newOrderUuid.clear();
    forget();
    m_quantityDialogBinding.setErrorText(QString());
    setPageEnabled(true);
    setBusy(false);
    // With nothing loaded this publishes an empty list and zero totals, so the previous order's
    // rows are gone while the new one is being read.
    recompute();
    load();
}

void DivideOrderPage::disabled()
{
    pageLock()->leave();
    // Makes a read still running outdated: its continuation compares generations and drops the
    // result instead of filling a screen already left.
    ++m_loadGeneration;
    m_quantityDialogBinding.close();
    setBusy(false);
    m_orderUuid.clear();
    newOrderUuid.clear();
    forget();
    recompute();
}

// Each result() blocks until its query ends, so this must stay off the GUI thread. A failure in
// one of them is thrown out of here and reaches the handler in load().
DivideOrderPage::Loaded DivideOrderPage::read(const ReceiptItemViewLogic &bill, OrderLogic order,
                                              const PointConfig &config)
{
    Loaded loaded;
    loaded.rows = bill.receiptItemView(order.uuid(), [config] { return config; }).result();
    loaded.items = order.itemsToDivide().result();
    loaded.recipeChanges = order.receiptItemRecipeChange().result();
    loaded.receipts = order.receipts(receiptTypes()).result();
    loaded.order = order.order().result();
    return loaded;
}

QFuture<void> DivideOrderPage::load()
{
    // Also guards the use of env below: the uuid is taken from env in enabled() and stays empty
    // without one.
    if (m_orderUuid.isEmpty())
        return finishedVoidFuture();
    const int generation = ++m_loadGeneration;
    const QString orderUuid = m_orderUuid;
    const ReceiptItemViewLogic bill = logicService->receiptItemViewLogic();
    const OrderLogic order = logicService->orderLogic(orderUuid);
    const PointConfig config = env->pointConfig.get();
    return onFailedWhileAlive(thenWhileAlive(QtConcurrent::run([bill, order, config]() { return read(bill, order, config); }), this,
              [this, generation](Loaded loaded) {
                  // The screen was left, or a newer load started, meanwhile.
                  if (generation != m_loadGeneration)
                      return;
                  apply(loaded);
              }), this, [orderUuid](const AppException &error) {
            // The failure ends here and is not raised again, so the returned future finishes
            // normally and the data loaded before stays in place.
            QString text;
            QDebug(&text).nospace() << "[PAGE][DIVIDEORDER] op=load status=error order=" << orderUuid
                                    << " msg=" << error.message() << " desc=" << error.description();
            writeLog(text, QStringLiteral(__FILE__), QStringLiteral("DivideOrderPage::load"), __LINE__,
                     LogLevel::Warning);
        });
}

// The selection is built anew, so a repeated load discards what the waiter had chosen.
void DivideOrderPage::apply(const Loaded &loaded)
{
    m_loaded = loaded;
    const bool isHoreca = env && env->pointConfig.get().is_horeca;
    m_selection = DivideSelection::build(m_loaded.rows, m_loaded.items, isHoreca);
    recompute();
}

// Recalculates the order as if the current choice were already divided and publishes the result.
// Without the core service or loaded items the recalculation is skipped and the totals held stay.
void DivideOrderPage::recompute()
{
    const QSet<QString> chosen = uuidSet(selectedUuids());
    if (m_mathCoreService && !m_loaded.items.isEmpty()) {
        // The same computation the division checks its expected total against.
        const OrderBundle bundle = m_mathCoreService->recalculateOrder(SplitRequest{
            OrderContent{m_loaded.order, m_loaded.receipts, m_loaded.items, m_loaded.recipeChanges}, chosen});
        // An item's total may depend on the side it lands on, so the totals of both sides are
        // gathered by uuid and written back over the selection.
        QHash<QString, int> totals;
        for (const ReceiptItem &item : bundle.selectedItems)
            totals.insert(item.uuid(), item.total());
        for (const ReceiptItem &item : bundle.remainingItems)
            totals.insert(item.uuid(), item.total());
        m_selection.applyTotals(totals);
    }
    // Must follow applyTotals(), because the rows carry copies of the amounts.
    m_orderViewModel.setRows(m_selection.rows());
    emit orderTotalChanged();
    emit targetTotalChanged();
    emit canDivideChanged();
}

// A chosen row is released whole. An unchosen row of several single units asks for a count: three
// units open the dialog with 3 filled in. Anything else, such as one unit or a weighed item, moves
// whole at once.
void DivideOrderPage::orderRowClicked(int row)
{
    const QString key = m_orderViewModel.keyAt(row);
    if (key.isEmpty())
        return;
    if (m_selection.isSelected(key)) {
        m_selection.clear(key);
        recompute();
        return;
    }
    const int units = m_selection.count(false, key);
    if (units > 1 && m_selection.isCountable(key)) {
        // The key is kept rather than the position, because the rows may be rebuilt while the
        // dialog is open; a key that no longer exists is ignored by setPending().
        m_pendingKey = key;
        const QString measurement = m_selection.unit(key);
        m_quantityDialogBinding.setTitle(m_selection.displayName(key));
        m_quantityDialogBinding.setMeasurement(measurement);
        m_quantityDialogBinding.setCash(QString::number(units));
        m_quantityDialogBinding.setErrorText(QString());
        m_quantityDialogBinding.setFooterText(tr("В заказе %1 %2").arg(QString::number(units), measurement));
        m_quantityDialogBinding.open();
        return;
    }
    m_selection.setPending(false, key, units);
    m_selection.applyPendingRest();
    recompute();
}

// Text that is not a whole positive number, such as an empty one, "0" or "2,5", sets the error and
// leaves the dialog open. A count above what is left is cut down by setPending(): 7 out of 3 moves
// 3.
void DivideOrderPage::quantityApplied(QString text)
{
    bool read = false;
    const int count = text.toInt(&read, 10);
    if (!read || count <= 0) {
        m_quantityDialogBinding.setErrorText(tr("Введите количество"));
        return;
    }
    m_selection.setPending(false, m_pendingKey, count);
    m_selection.applyPendingRest();
    recompute();
    m_quantityDialogBinding.close();
}

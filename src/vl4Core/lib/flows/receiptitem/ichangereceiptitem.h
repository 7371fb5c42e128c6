#pragma once

#include "flows/iflow.h"
#include "flows/receiptitem/repricedrecipechanges.h"
#include "logic/discountspec.h"
#include "logic/ordercontent.h"
#include "models/entity/keg.h"
#include "models/entity/kegaction.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

class AppException;
class DiscountModel;
class MathCoreService;
class SyncModel;

// The base of the flows that change the items of the current order: they lay their changed
// records over the order's stored content, let the money service spread the item group's and the
// receipt's discounts and the service fee again, and write back only the records that differ, each
// journalled. The subclass owns the write transaction and the answer.

// Rows of one order a flow read inside its write transaction, kept for the save that follows.
template<typename T>
struct HeldStoredRows
{
    QString orderUuid;
    QList<T> rows;
    bool complete = false;
};

class IChangeReceiptItem : public IFlow
{
public:
    IChangeReceiptItem(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

    // The sale receipt types whose items make up an order's content.
    static const QStringList &saleReceiptTypes();
    // The most items a flow may name at once: more than any order holds.
    static constexpr qsizetype maxOrderItems = 10000;

protected:
    struct LogSite
    {
        QString tag;      // "[FLOW][CREATERECEIPTITEM]"
        QString file;     // "createreceiptitemflow"
        QString function; // "CreateReceiptItemFlow::run::<lambda_1>::operator ()"
    };

    // Runs the body on the global pool (never on a thread that may wait for it); a handled failure,
    // after the body's transaction guard rolled everything back, is logged and answered as
    // [message, description].
    QFuture<QList<QJSValue>> start(const LogSite &site, std::function<QList<QJSValue>()> body) const;
    static QString text(const char *source);

    // Business rule 6 (edit_order) over the current order, then the order's stored row, read under
    // the write lock: the environment's copy may be stale, so an order another terminal has paid or
    // removed meanwhile is refused as well. From here on the flow works on that row.
    // An edit made on an order that is no longer the selected one ("order_uuid" of the arguments) is
    // refused first, with (message, "Открыт другой заказ").
    void requireEditableOrder(const QString &message) const;
    // Only that refusal, for the flows that judge the order otherwise; from here on such a flow works
    // on the order selected now, whatever is selected later.
    void requireSelectedOrder(const QString &message) const;
    // The stored items of the given uuids, each live and on a sale receipt of the current order;
    // anything else throws (message, "Позиция не найдена"), so that no flow changes another order
    // by naming its items.
    QList<ReceiptItem> ownItems(const QStringList &uuids, const QString &message) const;
    ReceiptItem ownItem(const QString &uuid, const QString &message) const;

    // What a change answers when it would carry a line, a receipt or the order past the kopeck
    // range; a flow whose input is a price answers with the price.
    virtual QString amountRefusalMessage() const;
    virtual QString amountRefusalDescription() const;
    // Refuses, with the texts above, an order whose live lines with the service fee on top would
    // total more than the kopeck range holds.
    void requireBoundedOrder(const QList<ReceiptItem> &items) const;

    MathCoreService *math() const;
    Order currentOrder() const;
    // Works on this row of the order from here on, as a step of a larger change that has written
    // the order already inside the same transaction.
    void workOn(const Order &order) const { m_order = order; }

    OrderContent recalculate(const QList<ReceiptItem> &changedItems,
                             const QList<ReceiptItemRecipeChange> &changedRecipeChanges, int menuId, int recipeId) const;
    // The same over the order's sale content the flow has just read with storedSaleContent(), for a
    // flow that works on those rows before it spreads the money again.
    OrderContent recalculate(OrderContent stored, const QList<ReceiptItem> &changedItems,
                             const QList<ReceiptItemRecipeChange> &changedRecipeChanges, int menuId, int recipeId) const;
    // The order as worked on, its live sale receipts, their live lines and the lines' live recipe
    // changes as stored, read inside the write transaction (and held for the saves, see
    // holdStoredRows()).
    OrderContent storedSaleContent() const;
    DiscountSpec itemGroupDiscount(const QList<ReceiptItem> &items, int menuId, int recipeId) const;
    DiscountSpec receiptDiscount(const QList<Receipt> &receipts) const;

    // Answers whether the order differed from the current one and was written.
    bool saveOrder(const Order &order, bool publish) const;
    void saveReceipts(const QList<Receipt> &receipts) const;
    void saveReceiptItems(const QList<ReceiptItem> &items) const;
    void saveRecipeChanges(const QList<ReceiptItemRecipeChange> &changes) const;
    void saveKeg(const Keg &keg, bool skipJournal) const;
    void saveKegActions(const QList<KegAction> &actions, bool skipJournal) const;
    static bool skipKegJournal(const Keg &keg);

    bool removeReceiptIfEmpty(const QString &receiptUuid, const QDateTime &now, const QList<ReceiptItem> &items,
                              QList<Receipt> &receipts) const;

    // The given records that have no stored form of their uuid or differ from it in anything but
    // updated_at: what a save has to write.
    static QList<Receipt> changedReceipts(const QList<Receipt> &given, const QList<Receipt> &stored);
    static QList<ReceiptItem> changedReceiptItems(const QList<ReceiptItem> &given, const QList<ReceiptItem> &stored);
    static QList<ReceiptItemRecipeChange> changedRecipeChanges(const QList<ReceiptItemRecipeChange> &given,
                                                               const QList<ReceiptItemRecipeChange> &stored);
    static bool orderChanged(const Order &given, const Order &stored);

    // The reward item of an n+1 promotion with the promotion taken off: priced in full again, less
    // its share of the receipt discount, without service fee until it is applied again.
    static ReceiptItem withoutPromotion(ReceiptItem reward, const QDateTime &now);

    // The source item's live modifiers moved to the target item and priced for its quantity; the
    // records of left-out ingredients come back as they are stored.
    RepricedRecipeChanges repriceRecipeChanges(const ReceiptItem &target, const ReceiptItem &source) const;

    static QString newUuid();

    // From here on recalculate() hands the rows it reads to the saves that follow it.
    void holdStoredRows() { m_holdStoredRows = true; }
    // The order's rows just read inside the write transaction, kept for the next save of each table,
    // which then compares with them instead of reading them again. `complete`: they are every live
    // row of the order's sale receipts; otherwise a save given a record they lack reads as before.
    // Only for rows this flow does not write by any other road before that save.
    void holdStored(const QList<Receipt> &receipts, const QList<ReceiptItem> &items,
                    const QList<ReceiptItemRecipeChange> &changes, bool complete) const;

    SyncModel *journalModel;

private:
    // The stored forms of the records among `given` that differ from them or are new: from the held
    // rows when they answer for every given record (the held rows are used up either way), else
    // read afresh.
    template<typename T, typename Read>
    QList<T> changedSinceRead(const QList<T> &given, std::optional<HeldStoredRows<T>> &held, Read read) const;

    // The order's row as read inside the write transaction; until then the environment's copy.
    mutable std::optional<Order> m_order;
    bool m_holdStoredRows = false;
    mutable std::optional<HeldStoredRows<Receipt>> m_heldReceipts;
    mutable std::optional<HeldStoredRows<ReceiptItem>> m_heldItems;
    mutable std::optional<HeldStoredRows<ReceiptItemRecipeChange>> m_heldChanges;
};

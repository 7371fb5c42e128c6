#pragma once

#include "logic/discountspec.h"
#include "logic/lineprice.h"
#include "logic/mathcorecontext.h"
#include "logic/orderbundle.h"
#include "logic/ordercontent.h"
#include "logic/recalculationrequest.h"
#include "logic/recipechangekind.h"
#include "logic/splitrequest.h"

#include "appcore/iservice.h"
#include "models/discountdialogmodel.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// The money computations of an order: discounts spread over its items to the kopeck, the service
// fee, divided orders, n+1 promotions, client discounts and the bonus programme. It works on
// copies of an order's records and writes nothing; callers store what it returns.
class MathCoreService : public IService
{
    Q_OBJECT
    // The ready discounts the discount dialogs offer, over the point's discount list.
    Q_PROPERTY(DiscountReceiptItemViewModel *discountReceiptItemViewModel READ discountReceiptItemViewModel CONSTANT)
    Q_PROPERTY(DiscountReceiptViewModel *discountReceiptViewModel READ discountReceiptViewModel CONSTANT)
public:
    using MenuLookup = std::function<Menu(int menuId)>;

    // Trigger and reward units of one n+1 promotion.
    struct PromotionCount
    {
        double triggers = 0.0;
        double rewards = 0.0;
    };

    // Per n+1 promotion: the units of an order and the client's carried-over trigger units.
    struct PromotionUsageData
    {
        QMap<int, PromotionCount> counts;
        QMap<int, double> remaining;
    };

    struct ClientDiscountPercent
    {
        int percent = 0;
        bool found = false;
    };

    // A discount's own menu group and whole-menu flag decide which positions it covers.
    static const MenuGroupOwner &discountSlot();

    explicit MathCoreService(MathCoreContext *context, QObject *parent = nullptr);
    // The discount dialogs' lists filter the given list of the point's discounts.
    MathCoreService(MathCoreContext *context, QAbstractItemModel *discounts, QObject *parent = nullptr);

    DiscountReceiptItemViewModel *discountReceiptItemViewModel() { return &m_discountReceiptItemViewModel; }
    DiscountReceiptViewModel *discountReceiptViewModel() { return &m_discountReceiptViewModel; }

    // Discount spreading: pure, on a copy of the content.
    static OrderContent spreadDiscount(const MenuLookup &menuById, const RecalculationRequest &request);
    static void spreadRecipeChangeDiscount(QList<ReceiptItemRecipeChange> &changes, const QString &itemUuid,
                                           int itemBase, const DiscountSpec &spec, int recipeChangeBase);
    static void setReceiptDiscountBase(QList<Receipt> &receipts, const QList<ReceiptItem> &items,
                                       const DiscountSpec &spec);
    static void setOrderDiscountBase(Order &order, const QList<Receipt> &receipts, const DiscountSpec &spec);

    // Divided orders.
    static DiscountSpec receiptSumDiscount(const MathCoreContext &context, const QList<Receipt> &receipts);
    static OrderBundle recalculateOrder(const MathCoreContext &context, const SplitRequest &request);
    // The same over this service's view of the environment.
    OrderBundle recalculateOrder(const SplitRequest &request) const;
    // A menu position of the environment's menu; a default record when it is not there.
    Menu menuById(int menuId) const;

    OrderContent recalculate(const RecalculationRequest &request) const;
    OrderContent applyItemDiscount(const ReceiptItem &item, const Discount &discount,
                                   const QList<ReceiptItemRecipeChange> &changes) const;
    QSet<QString> coveredItems(int discountId, const QString &clientUuid, const QList<ReceiptItem> &items) const;
    bool discountCoversNoItem(int discountId, const QString &clientUuid, const QList<ReceiptItem> &items) const;
    QSet<QString> discountPositionKeys(int discountId, const MenuGroupOwner &slot,
                                       const QList<ReceiptItem> &items) const;
    Discount clientDiscount(const Client &client) const;
    void applyServiceFee(QList<ReceiptItem> &items, QList<ReceiptItemRecipeChange> &changes,
                         const QList<Receipt> &receipts) const;
    QFuture<int> itemDiscountBase(const QString &itemUuid) const;
    LinePrice itemPrices(const Menu &menu, const QString &nomenclatureType, int recipeId, double quantity,
                         int freePrice, bool skipRecipe) const;
    RecipeChangeKind recipeChangeKind(int recipeChangeToId) const;

    // n+1 promotions.
    static QMap<int, PromotionCount> countPromotions(const QList<ReceiptItem> &items,
                                                     const QMap<int, Discount> &discounts,
                                                     const NPlusOneTriggers &triggers);
    static bool rewardAvailable(int discountId, double n, const PromotionUsageData &usage);
    PromotionUsageData promotionUsageData(const QString &orderUuid, const QString &clientUuid) const;
    bool canApplyReward(int discountId) const;
    bool isRewardAllowed(bool isReward, int discountId) const;
    QList<NPlusOneToClient> promotionCounters(const QString &clientUuid, const QList<ReceiptItem> &items,
                                              int sign) const;
    QList<NPlusOneToClient> clientCountersForItems(const QString &clientUuid, const QList<ReceiptItem> &items) const;
    bool isNPlusOneFreeItem(const QString &receiptUuid, int menuId, int recipeId, bool enabled,
                            const QJsonArray &quantities) const;
    bool isNPlusOneFreeItemForOrder(const Order &order, const Menu &menu, int recipeId, bool enabled,
                                    const QJsonArray &quantities) const;
    // Whether the (count + 1)-th item of a position is the free one for "n" from the quantities.
    static bool completesPromotionGroup(int count, const QJsonArray &quantities);

    // Client discounts and the bonus programme.
    ClientDiscountPercent clientDiscountPercent(const Client &client) const;
    int clientDiscountPercentByUuid(const QString &clientUuid) const;
    QList<ReceiptItem> spendBonus(const QList<ReceiptItem> &items, int amount, bool add) const;
    static int netLineAmount(const ReceiptItem &item, const PointConfig &config);
    QList<QList<int>> fiscalLineGroups(const QList<ReceiptItem> &items) const;
    void fitBonusToFiscalLines(const QList<ReceiptItem> &items, const QList<int> &caps, QList<int> &shares) const;
    QList<ReceiptItem> accrueBonus(const QList<ReceiptItem> &items, const Discount &programme,
                                   const DiscountStep &step) const;
    int accrualLimit(const Discount &programme, const DiscountStep &step, const QList<ReceiptItem> &items) const;
    int maxSpendableBonus(const QList<ReceiptItem> &items, const Discount &programme) const;

public slots:
    void run() override {}
    void stop() override {}

private:
    // The positions of the given menu ids at once; an id left out has no position.
    using MenusLookup = std::function<QHash<int, Menu>(const QList<int> &menuIds)>;
    static OrderContent spread(const MenusLookup &menusByIds, const RecalculationRequest &request);
    MenusLookup menusLookup() const;

    MathCoreContext *m_context;
    DiscountReceiptItemViewModel m_discountReceiptItemViewModel;
    DiscountReceiptViewModel m_discountReceiptViewModel;
};

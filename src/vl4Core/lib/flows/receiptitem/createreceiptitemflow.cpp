#include "flows/receiptitem/createreceiptitemflow.h"

#include "flows/flowfactory.h"
#include "logic/discountlogic.h"
#include "logic/linemoney.h"
#include "logic/logicquery.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/menulogic.h"
#include "logic/moneymath.h"
#include "logic/receiptlogic.h"
#include "logic/recalculationrequest.h"
#include "models/entity/barcode.h"
#include "models/entity/recipe.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/icodecheckservice.h"
#include "shared/markirovkaparser.h"
#include "shared/sql/transactionguard.h"

#include <QtMath>

VL4_REGISTER_FLOW("create_receipt_item", CreateReceiptItemFlow)

namespace {

int intArg(const QJsonObject &args, const char *key)
{
    // A number out of the integer range names nothing; cast, it would be undefined.
    const QJsonValue value = args.value(QLatin1String(key));
    return value.toInt(0);
}

bool boolArg(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

const QString kRecipe = QStringLiteral("recipe");

Keg kegRow(const QString &uuid)
{
    return LogicQuery::first<Keg>(QStringLiteral("SELECT * FROM keg WHERE uuid = ?"), {uuid}).result();
}

template<typename Record>
Record byId(const char *table, int id)
{
    if (id == 0)
        return Record();
    return LogicQuery::first<Record>(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id})
        .result();
}

} // namespace

CreateReceiptItemFlow::CreateReceiptItemFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("create_receipt_item_flow"))
    , m_menuId(intArg(args, "id"))
    , m_isMod(boolArg(args, "is_mod"))
    , m_haveDiscount(boolArg(args, "have_discount"))
    , m_haveReward(boolArg(args, "have_reward"))
    , m_recipeId(intArg(args, "recipe_id"))
    , m_modItems(args.value(QStringLiteral("mod_items")).toObject())
    , m_kegUuid(args.value(QStringLiteral("keg_uuid")).toString())
    , m_freePriceValue(args.value(QStringLiteral("free_price")).toDouble())
    , m_nPlusOneQtys(args.value(QStringLiteral("n_plus_one_qtys")).toArray())
    , m_discountId(intArg(args, "discount_id"))
    , m_markcodeLater(boolArg(args, "markcode_later"))
    , m_codeCheckService(services.codeCheckService)
{
    // Between the spread and the saves nothing else writes the order's lines, receipts or modifiers.
    holdStoredRows();
    const QJsonValue markcode = args.value(QStringLiteral("markcode"));
    if (markcode.isString())
        m_markcode = QByteArray::fromBase64(markcode.toString().toLocal8Bit());
    const QJsonValue qty = args.value(QStringLiteral("qty"));
    if (qty.isDouble())
        m_quantity = qty.toDouble();
    if (env)
        m_isHoreca = env->pointConfig.get().is_horeca;
}

QFuture<QList<QJSValue>> CreateReceiptItemFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][CREATERECEIPTITEM]"), QStringLiteral("createreceiptitemflow"),
                              QStringLiteral("CreateReceiptItemFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        MathCoreService *money = math();

        if (!money->isRewardAllowed(m_haveReward, m_discountId))
            throw TextException(text("Не выполнено условие акции"), QString());
        requireEditableOrder(text("Невозможно изменить заказ!"));

        const MenuLookup lookup = findMenu();
        const Menu &menu = lookup.menu;
        const double quantity = lookup.quantity;
        m_quantity = quantity;
        // A line of no, a negative or an undefined quantity has no price and would corrupt the keg's count.
        if (!(quantity > 0.0) || !qIsFinite(quantity))
            throw TextException(text("Невозможно изменить заказ"), text("Неверное количество"));
        // Kopeck amounts come as JSON doubles: one out of range is refused, never cast.
        const std::optional<int> freePrice = MoneyMath::boundedAmount(m_freePriceValue);
        if (!freePrice)
            throw TextException(text("Невозможно изменить заказ"), text("Неверная цена"));
        m_freePrice = *freePrice;
        if (!MoneyMath::isSaleQuantity(quantity))
            throw TextException(text("Невозможно изменить заказ"), text("Неверное количество"));
        if (menu.is_stopped())
            throw TextException(text("Позиция меню в стоп-листе"), QString());

        const Nomenclature nomenclature = logicService->menuLogic(menu.id()).nomenclature().result();
        const bool draught = nomenclature.isValid() && nomenclature.isKeg();
        if (draught && m_kegUuid.isEmpty())
            throw TextException(text("Не указана кега"), QString());

        Keg keg;
        if (draught) {
            keg = kegRow(m_kegUuid);
            if (keg.uuid().isEmpty() || keg.deleted_at().isValid() || keg.tap_id().isEmpty())
                throw TextException(text("Кег привязанная к крану не найдена"), QString());
            if (keg.used_quantity() + quantity > keg.quantity())
                throw TextException(text("Объем больше, чем осталось в кеге"), QString());
            const QDateTime now = QDateTime::currentDateTimeUtc();
            if (!keg.expired_at().isValid() || !keg.rotted_at().isValid()
                || std::min(keg.expired_at(), keg.rotted_at()) < now)
                throw TextException(text("Истек срок годности"), QString());
            keg.setUsedQuantity(keg.used_quantity() + quantity);
            keg.setUpdatedAt(QDateTime::currentDateTimeUtc());
        }

        const Order order = currentOrder();
        Receipt receipt =
            logicService->receiptLogic(QString()).search(order.uuid(), menu.legal_entity_uuid(), menu.taxation()).result();
        if (receipt.uuid().isEmpty()) {
            receipt = createReceipt(menu.taxation(), menu.legal_entity_uuid());
        } else if (receipt.deleted_at().isValid()) {
            receipt.setUpdatedAt(QDateTime::currentDateTimeUtc());
            receipt.setDeletedAt(QDateTime());
            if (receipt.discount_id() == 0)
                receipt.setDiscountBasePercent(money->clientDiscountPercentByUuid(order.client_uuid()));
            saveReceipts({receipt});
        }

        std::optional<Order> written;
        const ReceiptItem item = createItem(receipt.uuid(), menu, nomenclature, keg, written);

        if (draught) {
            KegAction action;
            const QDateTime now = QDateTime::currentDateTimeUtc();
            action.setUuid(newUuid());
            action.setKegUuid(keg.uuid());
            action.setType(QStringLiteral("sale"));
            action.setQuantity(item.quantity());
            action.setReceiptItemUuid(item.uuid());
            action.setCreatedBy(appEnv->user.get().id);
            action.setCreatedAt(now);
            action.setUpdatedAt(now);
            const bool skip = skipKegJournal(keg);
            saveKeg(keg, skip);
            saveKegActions({action}, skip);
        }

        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (written)
            appEnv->order.set(*written);
        TableSet tables{QStringLiteral("order"), QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                                QStringLiteral("receipt_item_recipe_change")};
        if (draught) {
            tables.insert(QStringLiteral("keg"));
            tables.insert(QStringLiteral("keg_action"));
        }
        AppEnv::postTablesChanged(appEnv, tables);
        return {QJSValue(false)};
    });
}

QString CreateReceiptItemFlow::amountRefusalDescription() const
{
    return m_freePrice != 0 ? text("Неверная цена") : text("Неверное количество");
}

CreateReceiptItemFlow::MenuLookup CreateReceiptItemFlow::findMenu() const
{
    if (m_menuId != 0) {
        const Menu menu = logicService->menuLogic(m_menuId).menu().result();
        if (menu.uuid().isEmpty())
            throw TextException(text("Позиция меню не найдена"), QString());
        if (!m_markcode.isEmpty())
            requireAcceptedMarkcode(menu, MarkirovkaParser(m_markcode));
        return {menu, m_quantity};
    }
    if (m_markcode.isEmpty())
        throw TextException(text("Позиция меню не найдена и код маркировки пустой"), QString());
    return findMenuByMarkcode(m_markcode);
}

CreateReceiptItemFlow::MenuLookup CreateReceiptItemFlow::findMenuByMarkcode(const QByteArray &markcode) const
{
    const MarkirovkaParser code(markcode);
    const Barcode barcode = appEnv ? appEnv->barcodeModel.barcodeByCode(code) : Barcode();
    if (!barcode.isValid())
        throw TextException(text("Код маркировки не найден"), QString());
    const Menu menu = logicService->menuLogic(barcode.menu_id).menu().result();
    if (menu.uuid().isEmpty())
        throw TextException(text("Позиция меню с таким кодом маркировки не найдена"), QString());
    // A weight barcode carries the weighed quantity; a weight of nothing is refused with the other
    // quantities that cannot be sold.
    const double quantity = code.isWeightCode() ? code.weight() : 1.0;
    requireAcceptedMarkcode(menu, code);
    return {menu, quantity};
}

void CreateReceiptItemFlow::requireAcceptedMarkcode(const Menu &menu, const MarkirovkaParser &code) const
{
    auto *codeCheck = qobject_cast<ICodeCheckService *>(m_codeCheckService);
    // Without the checks nothing can vouch for a scanned code, so it is refused.
    if (!codeCheck)
        throw TextException(text("Невозможно изменить заказ"), text("Ошибка логики приложения"));
    const QString refusal = codeCheck->markcodeError(menu, code).result();
    if (!refusal.isEmpty())
        throw TextException(refusal, QString());
}

Receipt CreateReceiptItemFlow::createReceipt(const QString &taxation, const QString &legalEntityUuid) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Order order = currentOrder();
    const bool inShift = !order.shift_uuid().isEmpty();
    Receipt receipt;
    receipt.setUuid(newUuid());
    if (inShift)
        receipt.setShiftUuid(appEnv->generalShift.get().uuid());
    receipt.setOrderUuid(order.uuid());
    receipt.setType(inShift ? QStringLiteral("full") : QStringLiteral("pre_payment"));
    receipt.setDiscountAmount(0);
    receipt.setCreatedBy(appEnv->user.get().id);
    receipt.setLegalEntityUuid(legalEntityUuid);
    receipt.setTaxation(taxation);
    receipt.setCreatedAt(now);
    receipt.setUpdatedAt(now);
    receipt.setDeletedAt(QDateTime());
    receipt.setDiscountBasePercent(math()->clientDiscountPercentByUuid(order.client_uuid()));
    receipt.setIsPaid(false);
    receipt.setIsFiscal(false);
    receipt.setIsPrinted(false);
    receipt.setDiscountId(0);
    receipt.setTotalAmount(0);
    EntityRepo::insert(receipt).waitForFinished();
    journalModel->insert(receipt).waitForFinished();
    return receipt;
}

ReceiptItem CreateReceiptItemFlow::createItem(const QString &receiptUuid, const Menu &menu,
                                              const Nomenclature &nomenclature, const Keg &keg,
                                              std::optional<Order> &writtenOrder) const
{
    MathCoreService *money = math();
    // A negative promotion size would divide by nothing: it counts as no promotion size at all.
    QJsonArray sizes = m_nPlusOneQtys;
    if (!sizes.isEmpty() && sizes.first().toInt() < 0)
        sizes = QJsonArray();
    bool completesGroup = false;
    if (m_haveDiscount) {
        const int count = int(logicService->receiptLogic(receiptUuid).groupsItems(menu.id(), m_recipeId).result().size());
        completesGroup = MathCoreService::completesPromotionGroup(count, sizes);
    }
    const QString nomenclatureType = nomenclature.type;
    const LinePrice prices = money->itemPrices(menu, nomenclatureType, m_recipeId, m_quantity, m_freePrice, completesGroup);

    auto *codeCheck = qobject_cast<ICodeCheckService *>(m_codeCheckService);
    // Read from the database, as the add action reads it: the environment's payment objects load only
    // after sign-in, and a marked item added before then would never be asked for its code.
    const bool marked = codeCheck && menu.kkt_payment_object_id() != 0
                        && codeCheck->isMarkedGoods(logicService->menuLogic(menu.id()).kktPaymentObject().result());

    const QDateTime now = QDateTime::currentDateTimeUtc();
    ReceiptItem item;
    item.setUuid(newUuid());
    item.setReceiptUuid(receiptUuid);
    item.setQuantity(m_quantity);
    item.setMenuId(menu.id());
    item.setNomenclatureUuid(nomenclature.uuid);

    // At a HoReCa point only the product is kept, not the unit's own code.
    const MarkirovkaParser code(m_markcode);
    const QString markcode = QString::fromLatin1(m_isHoreca ? code.gtinWithoutZeros().toBase64() : code.toBase64());
    if (!keg.uuid().isEmpty()) {
        item.setMarkcode(keg.markcode());
        item.setRrStatus(keg.rr_status());
        item.setRrDescription(keg.rr_description());
        item.setLmchzStatus(QStringLiteral("cancel"));
        item.setOismStatus(QStringLiteral("cancel"));
        item.setTspiotStatus(keg.rr_status());
        item.setTspiotDescription(keg.rr_description());
    } else {
        const QString status = !marked ? QString()
                               : (m_markcodeLater && m_markcode.isEmpty()) ? QStringLiteral("pending_scan")
                                                                           : QStringLiteral("pending");
        item.setMarkcode(markcode);
        item.setRrStatus(status);
        item.setLmchzStatus(status);
        item.setOismStatus(status);
        item.setTspiotStatus(status);
    }

    item.setCreatedAt(now);
    item.setUpdatedAt(now);
    item.setCreatedBy(appEnv->user.get().id);
    item.setMenuPrice(prices.menu_price);
    item.setIsRecipeChange(m_isMod);
    item.setPrice(int(std::min<qint64>(qint64(prices.menu_price) + prices.recipe_price, MoneyMath::kMaxAmount)));
    item.setRecipePrice(prices.recipe_price);
    if (nomenclatureType == kRecipe)
        item.setRecipeId(m_recipeId);
    item.setStatus(QStringLiteral("pending"));
    // A line that would leave the kopeck range, or that a priced position would sell for nothing,
    // is refused: with an entered price the price is at fault, otherwise the quantity.
    const qint64 unitPrice = qint64(prices.menu_price) + prices.recipe_price;
    const std::optional<int> lineTotal = MoneyMath::lineAmount(unitPrice, m_quantity);
    if (!lineTotal || (unitPrice > 0 && *lineTotal == 0))
        throw TextException(amountRefusalMessage(), amountRefusalDescription());
    item.setTotal(*lineTotal);

    if (m_haveReward && m_discountId != 0)
        applyRewardDiscount(item);
    const QList<ReceiptItemRecipeChange> modifiers = createRecipeChanges(item);

    OrderContent content = recalculate({item}, modifiers, menu.id(), m_recipeId);

    saveReceiptItems(content.items);
    if (!content.changes.isEmpty())
        saveRecipeChanges(content.changes);
    saveReceipts(content.receipts);
    if (saveOrder(content.order, false))
        writtenOrder = content.order;
    return item;
}

void CreateReceiptItemFlow::applyRewardDiscount(ReceiptItem &item) const
{
    const Discount discount = logicService->discountLogic(m_discountId).discount().result();
    item.setDiscountId(discount.id);
    item.setDiscountUuid(discount.uuid);

    RecalculationRequest request;
    request.content.items = {item};
    request.discount.calcType = discount.calc_type;
    if (discount.calc_type == QLatin1String("percent"))
        request.discount.percent = discount.percent;
    else
        request.discount.sum = discount.sum;
    request.discount.scope = 0;
    request.discount.kind = discount.type;
    const OrderContent result = math()->recalculate(request);
    if (!result.items.isEmpty())
        item = result.items.first();
}

QList<ReceiptItemRecipeChange> CreateReceiptItemFlow::createRecipeChanges(ReceiptItem &item) const
{
    MathCoreService *money = math();
    QList<ReceiptItemRecipeChange> changes;
    qint64 sum = 0;
    for (const QJsonValue &value : m_modItems.value(QStringLiteral("modItems")).toArray()) {
        const QJsonObject entry = value.toObject();
        const double qty = entry.value(QStringLiteral("qty")).toDouble();
        const double priceValue = entry.value(QStringLiteral("price")).toDouble();
        // Modifier amounts come from the caller: an undefined amount, a negative price or one past
        // the kopeck range is refused.
        if (!qIsFinite(qty) || !MoneyMath::boundedAmount(priceValue))
            throw TextException(text("Невозможно изменить заказ"), text("Неверная цена"));
        const int price = int(priceValue);
        const int recipeChangeToId = entry.value(QStringLiteral("recipeChangeToId")).toInt();
        const QDateTime now = QDateTime::currentDateTimeUtc();

        ReceiptItemRecipeChange change;
        change.setUuid(newUuid());
        change.setCreatedAt(now);
        change.setUpdatedAt(now);
        change.setReceiptItemUuid(item.uuid());
        change.setBasePrice(price);
        change.setPrice(price);
        change.setQuantity(0);
        change.setTotal(0);
        change.setDiscountAmount(0);
        change.setDiscountReceiptAmount(0);
        change.setStepQuantity(entry.value(QStringLiteral("stepQuantity")).toDouble());
        if (entry.value(QStringLiteral("isRemoved")).toBool()) {
            const Recipe recipe = byId<Recipe>("recipe", entry.value(QStringLiteral("remove_nomenclature_recipe_id")).toInt());
            const Nomenclature removed =
                byId<Nomenclature>("nomenclature", entry.value(QStringLiteral("remove_nomenclature_id")).toInt());
            change.setIsRemoved(true);
            change.setRemovedNomenclatureRecipeUuid(recipe.uuid);
            change.setRemovedNomenclatureUuid(removed.uuid);
        } else {
            const std::optional<LineMoney::LineAmounts> bounded =
                LineMoney::boundedLineTotal(money->recipeChangeKind(recipeChangeToId), price, qty, item.quantity());
            if (!bounded)
                throw TextException(text("Невозможно изменить заказ"), text("Неверная цена"));
            const LineMoney::LineAmounts &line = *bounded;
            change.setRecipeChangeToId(recipeChangeToId);
            change.setQuantity(qty);
            change.setPrice(line.unitPrice);
            change.setTotal(line.total);
            if (line.free) {
                change.setDiscountAmount(0);
                change.setDiscountReceiptAmount(0);
            }
            sum += change.total();
        }
        changes.append(change);
    }
    if (qint64(item.total()) + sum > MoneyMath::kMaxAmount || qint64(item.total()) + sum < 0)
        throw TextException(text("Невозможно изменить заказ"), text("Неверная цена"));
    if (item.discount_amount() == 0 && item.discount_receipt() == 0) {
        const auto [unit, total] = LinePrice::fromItem(item).withTotalChange(int(sum));
        item.setPrice(unit);
        item.setTotal(total);
    }
    return changes;
}

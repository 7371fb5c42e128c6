#include "pages/menu/models/receiptitemviewmodel.h"

#include "base/failurerecord.h"
#include "logic/logicservice.h"
#include "logic/receiptitemviewlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/voidfuture.h"

namespace {

// toJson's keys with the roles they take their values from.
const QList<QPair<const char *, int>> &jsonKeys()
{
    using R = ReceiptItemViewModel;
    static const QList<QPair<const char *, int>> keys{
        {"name", R::NameRole},
        {"menuId", R::MenuIdRole},
        {"uuid", R::UuidRole},
        {"legalEntityUuid", R::LegalEntityUuidRole},
        {"menuPrice", R::MenuPriceRole},
        {"price", R::PriceRole},
        {"minimumPrice", R::MinimumPriceRole},
        {"quantity", R::QuantityRole},
        {"totalItems", R::TotalItemsRole},
        {"total", R::TotalRole},
        {"createdAt", R::CreatedAtRole},
        {"discountReceipt", R::DiscountReceiptRole},
        {"discount", R::DiscountRole},
        {"discountBaseSum", R::DiscountBaseSumRole},
        {"discountBasePercent", R::DiscountBasePercentRole},
        {"comment", R::CommentRole},
        {"image", R::ImageRole},
        {"iconName", R::IconNameRole},
        {"iconColor", R::IconColorRole},
        {"isFreePrice", R::IsFreePriceRole},
        {"isBulk", R::IsBulkRole},
        {"inWork", R::InWorkRole},
        {"measurement", R::MeasurementRole},
        {"markcode", R::MarkcodeRole},
        {"rrStatus", R::RrStatusRole},
        {"rrDescription", R::RrDescriptionRole},
        {"lmchzStatus", R::LmchzStatusRole},
        {"lmchzDescription", R::LmchzDescriptionRole},
        {"oismStatus", R::OismStatusRole},
        {"oismDescription", R::OismDescriptionRole},
        {"tspiotStatus", R::TspiotStatusRole},
        {"receiptUuidRole", R::ReceiptUuidRole},
        {"description", R::DescriptionRole},
        {"allergens", R::AllergensRole},
        {"fat", R::FatRole},
        {"composition", R::CompositionRole},
        {"protein", R::ProteinRole},
        {"carbohydrate", R::CarbohydrateRole},
        {"kilocalories", R::KilocaloriesRole},
        {"count", R::CountRole},
        {"isMod", R::IsModRole},
        {"isHaveMod", R::IsHaveModRole},
        {"recipeName", R::RecipeNameRole},
        {"recipePrice", R::RecipePriceRole},
        {"recipeId", R::RecipeIdRole},
        {"countReadyItems", R::CountReadyItemsRole},
        {"countPreparingItems", R::CountPreparingItemsRole},
        {"isMark", R::IsMarkRole},
        {"isKeg", R::IsKegRole},
        {"isStrongAlcohol", R::IsStrongAlcoholRole},
        {"isLightAlcohol", R::IsLightAlcoholRole},
        {"egaisStatus", R::EgaisStatusRole},
        {"egaisDescription", R::EgaisDescriptionRole},
        {"isHoreca", R::IsHorecaRole},
        {"uuidsArray", R::UuidsArrayRole},
        {"receiptItemRecipeChangeArray", R::RecipeChangeArrayRole},
        {"tags", R::TagsRole},
        {"maxDiscountPercent", R::MaxDiscountPercentRole},
        {"isPromo", R::IsPromoRole},
        {"menuHaveDiscount", R::MenuHaveDiscountRole}};
    return keys;
}

} // namespace

ReceiptItemViewModel::ReceiptItemViewModel(const AppEnv *env, LogicService *logic, QObject *parent)
    : AbstractViewModelV2<ReceiptItemRow>(Start::Inactive, parent), m_env(env), m_logic(logic)
{
    static const TableSet watched{QStringLiteral("receipt_item"), QStringLiteral("receipt_item_recipe_change"),
                                  QStringLiteral("receipt_item_tag"), QStringLiteral("menu")};
    AppEnv *environment = const_cast<AppEnv *>(env);
    reloadOnTables(environment, watched);
    // Flows store the order on pool threads; the order uuid is only read and written on the model's thread.
    reloadOnChange(&environment->order, [this] {
        const QString uuid = m_env->order.get().uuid();
        if (uuid == m_orderUuid)
            return false;
        m_orderUuid = uuid;
        return true;
    });
}

bool ReceiptItemViewModel::grouped() const
{
    return m_env->pointConfig.get().is_group_receipt_item;
}

QFuture<void> ReceiptItemViewModel::templateUpdate()
{
    if (m_orderUuid.isEmpty())
        return finishedVoidFuture();
    // The rows are completed on a pool thread, which is handed the settings rather than the
    // environment: the core may be going by then.
    const PointConfig config = m_env->pointConfig.get();
    return onFailedOnce(thenWhileAlive(m_logic->receiptItemViewLogic()
        .receiptItemView(m_orderUuid, [config] { return config; }), this,
              [this](QList<ReceiptItemRow> rows) {
                  setRows(std::move(rows));
                  emit updateInfo();
              }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][RECEIPTITEM] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("ReceiptItemViewModel::templateUpdate"), __LINE__,
                     LogLevel::Warning);
            error.raise();
        });
}

QVariant ReceiptItemViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    return value(m_rows.at(index.row()), role, role == QuantityRole && grouped());
}

QVariant ReceiptItemViewModel::value(const ReceiptItemRow &row, int role, bool grouped) const
{
    const bool isKeg = row.sale_specification == QLatin1String("keg_alcohol")
        || row.sale_specification == QLatin1String("keg_non_alcohol");
    const bool isMark = row.kpo_system_code == 31 || row.kpo_system_code == 33;
    switch (role) {
    case IdRole: return row.id;
    case UuidRole: return row.uuid;
    case UuidsArrayRole: return row.uuids_array;
    case MenuIdRole: return row.menu_id;
    case ReceiptUuidRole: return row.receipt_uuid;
    case RecipeIdRole: return row.recipe_id;
    case RecipePriceRole: return row.recipe_price;
    case MenuPriceRole: return row.menu_price;
    case MinimumPriceRole: return row.min_price;
    case PriceRole: return row.price;
    case QuantityRole: return grouped ? row.group_quantity : row.quantity;
    case TotalRole: return row.total_price;
    case TotalItemsRole: return double(row.price) * row.quantity;
    case DiscountReceiptRole: return row.group_discount_receipt;
    case DiscountRole: return row.discount_amount;
    case DiscountBaseSumRole: return row.discount_base_sum;
    case DiscountBasePercentRole: return row.discount_base_percent;
    // The item's id, as the views have always read it; not a discount.
    case TotalDiscountReceiptRole: return row.id;
    case CommentRole: return row.comment;
    case MarkcodeRole: return row.markcode;
    case RrStatusRole: return row.rr_status;
    case RrDescriptionRole: return row.rr_description;
    case LmchzStatusRole: return row.lmchz_status;
    case LmchzDescriptionRole: return row.lmchz_description;
    case OismStatusRole: return row.oism_status;
    case OismDescriptionRole: return row.oism_description;
    case InWorkRole: return row.in_work;
    case CreatedAtRole: return row.created_at;
    case CountReadyItemsRole: return row.count_ready_items;
    case CountPreparingItemsRole: return row.count_preparing_items;
    case CountPendingItemsRole: return row.count_pending_items;
    case IsFreePriceRole: return row.is_free_price;
    case NameRole: return row.name;
    case ImageRole: return row.image;
    case IconNameRole: return row.icon;
    case IconColorRole: return row.icon_color;
    case IsBulkRole: return row.is_bulk;
    case MeasurementRole: return row.measurement;
    case DescriptionRole: return row.description;
    case AllergensRole: return row.allergens;
    case FatRole: return row.fat;
    case CompositionRole: return row.compound;
    case ProteinRole: return row.protein;
    case CarbohydrateRole: return row.carbohydrate;
    case KilocaloriesRole: return row.kilocalories;
    case LegalEntityUuidRole: return row.legal_entity_uuid;
    case MaxDiscountPercentRole: return row.max_discount_percent;
    case CountRole: return row.group_quantity;
    case IsModRole: return row.is_recipe_change;
    case IsHaveModRole: return row.is_have_mod;
    case RecipeChangeArrayRole: return row.is_have_mod ? row.recipe_change_array : QJsonArray();
    case RecipeNameRole: return row.recipe_name;
    case SaleSpecificationRole: return row.sale_specification;
    case IsIndividualItemRole:
        return row.sale_specification != QLatin1String("simple") || row.is_bulk || isMark || row.is_recipe_change
            || isKeg;
    case IsMarkRole: return isMark;
    case IsKegRole: return isKeg;
    case IsStrongAlcoholRole: return row.sale_specification == QLatin1String("strong_alcohol");
    case IsLightAlcoholRole: return row.sale_specification == QLatin1String("light_alcohol");
    case EgaisStatusRole: return row.egais_status;
    case EgaisDescriptionRole: return row.egais_description;
    case TspiotStatusRole: return row.tspiot_status;
    case StatusRole: return row.status;
    case IsHorecaRole: return row.is_horeca;
    case IsStoppedRole: return row.is_stopped;
    case IsPromoRole: return row.is_promo;
    case MenuHaveDiscountRole: return row.menu_have_discount;
    case TagsRole: return row.tags;
    default: return {};
    }
}

QHash<int, QByteArray> ReceiptItemViewModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (const auto &[key, role] : jsonKeys())
        names.insert(role, key);
    names.insert(IdRole, "idRole");
    names.insert(TotalDiscountReceiptRole, "totalDiscountReceipt");
    names.insert(CountPendingItemsRole, "countPendingItems");
    names.insert(SaleSpecificationRole, "saleSpecification");
    names.insert(IsIndividualItemRole, "isIndividualItem");
    names.insert(StatusRole, "status");
    names.insert(IsStoppedRole, "isStopped");
    return names;
}

QJsonObject ReceiptItemViewModel::toJson(const QString &uuid) const
{
    if (uuid.isEmpty())
        return {};
    // A stack's row carries the uuid of whichever of its items the load read last, so a repeat can
    // hand the row another one: an item of the stack still finds its line.
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                    [&uuid](const ReceiptItemRow &row) { return row.uuid == uuid; });
    const auto line = found != m_rows.cend()
        ? found
        : std::find_if(m_rows.cbegin(), m_rows.cend(),
                       [&uuid](const ReceiptItemRow &row) { return row.uuids_array.contains(QJsonValue(uuid)); });
    if (line == m_rows.cend())
        return {};
    const bool groupedNow = grouped();
    QJsonObject json;
    for (const auto &[key, role] : jsonKeys())
        json.insert(QLatin1String(key), QJsonValue::fromVariant(value(*line, role, groupedNow)));
    return json;
}

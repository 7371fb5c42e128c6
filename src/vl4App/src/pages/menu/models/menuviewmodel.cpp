#include "pages/menu/models/menuviewmodel.h"

#include "base/failurerecord.h"
#include "logic/logicservice.h"
#include "logic/menuviewlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/heaprelease.h"

namespace {

// A catalogue this long leaves its old rows and the read's own memory spread over the heap.
constexpr qsizetype kLargeCatalogue = 2000;

} // namespace

MenuViewModel::MenuViewModel(const AppEnv *env, LogicService *logic, QObject *parent)
    : AbstractViewModelV2<MenuRow>(Start::Inactive, parent), m_env(env), m_logic(logic)
{
    AppEnv *environment = const_cast<AppEnv *>(env);
    connect(environment, &AppEnv::tablesChanged, this, [this](const TableSet &tables) {
        bool read = false;
        for (const QString &table : tables) {
            if (!MenuViewLogic::menuViewTables().contains(table))
                continue;
            read = true;
            if (!MenuViewLogic::orderLineTables().contains(table))
                m_catalogueStale = true;
        }
        if (read)
            update();
    });
    // Flows store the order on pool threads; the reload starts on the model's own thread.
    reloadOnChange(&environment->order, [] { return true; });
}

QFuture<void> MenuViewModel::templateUpdate()
{
    const QString orderUuid = m_env->order.get().uuid();
    return onFailedOnce(m_catalogueStale ? loadCatalogue(orderUuid) : loadLineCounts(orderUuid),
                        [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][MENU] op=load status=error ", error), QStringLiteral(__FILE__),
                     QStringLiteral("MenuViewModel::templateUpdate"), __LINE__, LogLevel::Warning);
            error.raise();
        });
}

QFuture<void> MenuViewModel::loadCatalogue(const QString &orderUuid)
{
    // A table that changes while this read runs marks the catalogue stale again for the next load.
    m_catalogueStale = false;
    return thenWhileAlive(m_logic->menuViewLogic().menuView(orderUuid), this,
                          [this](QFuture<QList<MenuRow>> read) {
                              try {
                                  // Taken out of the future rather than shared with it, so that
                                  // changing a count later copies no row.
                                  setRows(read.takeResult());
                              } catch (...) {
                                  m_catalogueStale = true;
                                  throw;
                              }
                              if (m_rows.size() >= kLargeCatalogue)
                                  HeapRelease::giveBackFreed();
                              emit changed();
                          });
}

QFuture<void> MenuViewModel::loadLineCounts(const QString &orderUuid)
{
    auto counts = std::make_shared<QHash<int, int>>();
    return thenWhileAlive(m_logic->menuViewLogic().orderLineCounts(orderUuid, counts), this, [this, counts] {
        setLineCounts(*counts);
        emit changed();
    });
}

void MenuViewModel::setLineCounts(const QHash<int, int> &counts)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const MenuRow &row = std::as_const(m_rows).at(i);
        const int count = row.is_bulk ? 0 : counts.value(row.id);
        if (row.count == count)
            continue;
        m_rows[i].count = count;
        const QModelIndex at = index(int(i), 0);
        emit dataChanged(at, at, {CountRole});
    }
}

QVariant MenuViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const MenuRow &row = m_rows.at(index.row());
    switch (role) {
    case MenuIdRole: return row.id;
    case UuidRole: return row.uuid;
    case LegalEntityUuidRole: return row.legal_entity_uuid;
    case CategoryIdRole: return row.category_id;
    case NameRole: return row.name;
    case VatRole: return row.vat;
    case TaxationRole: return row.taxation;
    case PriceRole: return row.price;
    case IsBulkRole: return row.is_bulk;
    case IsActiveRole: return row.is_active;
    case IsModRole: return row.is_mod;
    case DepartmentIdRole: return row.department_id;
    case SortPositionRole: return row.sort_position;
    case ImageRole: return row.image;
    case IconRole: return row.icon;
    case IconColorRole: return row.icon_color;
    case CreatedAtRole: return row.created_at;
    case UpdatedAtRole: return row.updated_at;
    case DeletedAtRole: return row.deleted_at;
    case MeasurementRole: return row.measurement;
    case DescriptionRole: return row.description;
    case CompoundRole: return row.compound;
    case AllergensRole: return row.allergens;
    case CarbohydrateRole: return row.carbohydrate;
    case FatRole: return row.fat;
    case ProteinRole: return row.protein;
    case KilocaloriesRole: return row.kilocalories;
    case CountRole: return row.count;
    case PaymentObjectCodeRole: return row.kkt_payment_object_id;
    case CountRecipeRole: return row.count_recipe;
    case SaleSpecificationRole: return row.sale_specification;
    case IsKegRole:
        return row.sale_specification == QLatin1String("keg_alcohol")
            || row.sale_specification == QLatin1String("keg_non_alcohol");
    case KegQuantityRole: return row.keg_quantity;
    case KegUsedQuantityRole: return row.keg_used_quantity;
    case IsStrongAlcoholRole: return row.sale_specification == QLatin1String("strong_alcohol");
    case IsMarkRole: return row.system_code == 33 || row.system_code == 31;
    case IsFavoriteRole: return row.is_favorite;
    case IsStoppedRole: return row.is_stopped;
    case StoppedCommentRole: return row.stopped_comment;
    case IsFreePriceRole: return row.is_free_price;
    case HaveDiscountRole: return row.have_discount;
    case HaveRewardRole: return row.have_rewards;
    case NPlusOneQuantitiesRole: return row.n_plus_one_quantities;
    default: return {};
    }
}

QHash<int, QByteArray> MenuViewModel::roleNames() const
{
    return {{MenuIdRole, "menuId"},
            {UuidRole, "uuId"},
            {LegalEntityUuidRole, "legalEntityUuid"},
            {CategoryIdRole, "categoryId"},
            {NameRole, "name"},
            {VatRole, "vat"},
            {TaxationRole, "taxatione"},
            {PriceRole, "price"},
            {IsBulkRole, "isBulk"},
            {IsActiveRole, "isActive"},
            {IsModRole, "isMod"},
            {DepartmentIdRole, "departmentId"},
            {SortPositionRole, "sortPosition"},
            {ImageRole, "image"},
            {IconRole, "icon"},
            {IconColorRole, "iconColor"},
            {CreatedAtRole, "createdAt"},
            {UpdatedAtRole, "updatedAt"},
            {DeletedAtRole, "deletedAt"},
            {MeasurementRole, "measurement"},
            {DescriptionRole, "description"},
            {CompoundRole, "compound"},
            {AllergensRole, "allergens"},
            {CarbohydrateRole, "carbohydrate"},
            {FatRole, "fat"},
            {ProteinRole, "protein"},
            {KilocaloriesRole, "kilocalories"},
            {CountRole, "count"},
            {PaymentObjectCodeRole, "paymentObjectCode"},
            {CountRecipeRole, "countRecipe"},
            {SaleSpecificationRole, "saleSpecification"},
            {IsKegRole, "isKeg"},
            {KegQuantityRole, "kegQuatity"},
            {KegUsedQuantityRole, "kegUsedQuatity"},
            {IsStrongAlcoholRole, "isStrongAlcohol"},
            {IsMarkRole, "isMark"},
            {IsFavoriteRole, "isFavorite"},
            {IsStoppedRole, "isStopped"},
            {StoppedCommentRole, "stoppedComment"},
            {IsFreePriceRole, "isFreePrice"},
            {HaveDiscountRole, "haveDiscount"},
            {HaveRewardRole, "haveReward"},
            {NPlusOneQuantitiesRole, "nPlusOneQuantitys"}};
}

void FilterMenuViewModel::filterByName(const QString &menuName)
{
    if (menuName == m_name)
        return;
    m_name = menuName.toLower();
    invalidateFilter();
}

void FilterMenuViewModel::filterByCategoryId(int categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    invalidateFilter();
}

void FilterMenuViewModel::clearFilterCategoryId()
{
    filterByCategoryId(0);
}

bool FilterMenuViewModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!m_name.isEmpty()) {
        const QString name = index.data(MenuViewModel::NameRole).toString().toLower();
        if (!name.contains(m_name))
            return false;
    }
    return m_categoryId == -1 || index.data(MenuViewModel::CategoryIdRole).toInt() == m_categoryId;
}

void FilterFavoriteMenuViewModel::filterByName(const QString &menuName)
{
    if (menuName == m_name)
        return;
    m_name = menuName.toLower();
    invalidateFilter();
}

bool FilterFavoriteMenuViewModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.data(MenuViewModel::IsFavoriteRole).toBool())
        return false;
    return m_name.isEmpty() || index.data(MenuViewModel::NameRole).toString().toLower().contains(m_name);
}

void FilterMenuCategoriesModel::filterByParentId(int parentId)
{
    if (parentId == m_parentId)
        return;
    m_parentId = parentId;
    invalidate();
}

bool FilterMenuCategoriesModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return sourceModel()->index(sourceRow, 0, sourceParent).data(ParentIdRole).toInt() == m_parentId;
}

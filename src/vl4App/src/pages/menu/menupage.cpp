/*
 * Switches the menu screen on and off, moves it through the categories and turns model changes
 * into property signals. enabled() releases the page lock, returns the category filters to the
 * root and activates the models; disabled() deactivates them and leaves both locks. A category
 * choice goes through CategoryNavigator, which filters the category list and the menu by the same
 * id, while the page keeps the bread crumbs beside it. The normal and the favorite list share one
 * menu model, attached to one of the two proxies at a time, so the slots that switch them come in
 * pairs.
 */
#include "pages/menu/menupage.h"

#include "models/menucategoriesmodel.h"
#include "models/warehousewriteoffreasonmodel.h"
#include "services/env/appenv.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/heaprelease.h"

#include <QJsonObject>

void FilterWarehouseWriteoffReasonModel::setFilterField(const QString &field)
{
    if (field == QLatin1String("for_writeoff"))
        m_role = WarehouseWriteoffReasonModel::ForWriteoffRole;
    else if (field == QLatin1String("for_receipt_item"))
        m_role = WarehouseWriteoffReasonModel::ForReceiptItemRole;
    else
        m_role = 0;
    // The proxy keeps its accepted rows until the source changes or the filter is invalidated, so
    // a new role would otherwise not show.
    invalidateFilter();
}

bool FilterWarehouseWriteoffReasonModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_role == 0)
        return true;
    // A reason with no value for the role reads as false and is hidden.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(m_role).toBool();
}

CategoryNavigator::CategoryNavigator(const MenuCategoriesModel *categories, FilterMenuCategoriesModel *categoryList,
                                     FilterMenuViewModel *menuFilter)
    : m_categories(categories), m_categoryList(categoryList), m_menuFilter(menuFilter)
{
}

QPair<int, QString> CategoryNavigator::push(int id)
{
    // Steps back are recorded like steps in: entering 5, then 8, then returning to 5 leaves 5, 8,
    // 5. Only the last entry is ever read, by restoreMenuCategory().
    m_ids.append(id);
    QPair<int, QString> found{0, QString()};
    if (m_categories) {
        const MenuCategories category = m_categories->categoryById(id);
        // The row counts only if it carries the id asked for; id 0, the root, answers 0 and an
        // empty name in any case. The lists below are filtered by the id even when nothing was
        // found.
        if (category.id == id && id != 0)
            found = {id, category.name};
    }
    m_categoryList->filterByParentId(id);
    m_menuFilter->filterByCategoryId(id);
    return found;
}

void CategoryNavigator::reset()
{
    m_ids.clear();
    m_categoryList->filterByParentId(0);
    m_menuFilter->filterByCategoryId(0);
}

void CategoryNavigator::restoreMenuCategory()
{
    m_menuFilter->filterByCategoryId(m_ids.isEmpty() ? 0 : m_ids.last());
}

MenuPage::MenuPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, ReceiptItemViewModel *receiptItems,
                   QObject *parent)
    : IPage(env, services, parent), m_qmlEnv(qmlEnv), m_userAccess(services.userAccessService),
      m_mathCore(services.mathCoreService), m_billOverview(env), m_receiptItems(receiptItems),
      m_menu(env, services.logicService), m_rewards(env, services.mathCoreService, services.logicService, services.lifetime),
      m_recipeChanges(env, services.mathCoreService), m_tapKegs(env),
      m_navigator(env ? &env->menuCategoriesModel : nullptr, &m_categoryList, &m_menuFilter),
      m_panelLock(services.core), m_editAccess(env, services.businessAccessService, services.lifetime)
{
    connect(&m_editAccess, &EditOrderAccess::changed, this, &MenuPage::accessEditOrderChanged);
    connect(pageLock(), &PageLock::heldChanged, this, &MenuPage::pageEnabledChanged);
    // The panel lock has no property of its own: its state reaches the view as one of two signals
    // of the binding, which is also the context object, so the connection ends with it.
    connect(&m_panelLock, &PageLock::heldChanged, &m_orderItemWidgetBinding, [this]() {
        if (m_panelLock.isHeld())
            emit m_orderItemWidgetBinding.disabledWidget();
        else
            emit m_orderItemWidgetBinding.enabledWidget();
    });
    // Without an env the category and reason lists stay empty, and changes of user or point
    // configuration are not relayed.
    if (env) {
        connect(&env->user, &PrivateEnvVariable::changed, this, &MenuPage::userAccessEditMenuChanged);
        m_categoryList.setSourceModel(&env->menuCategoriesModel);
        m_causeReasons.setSourceModel(&env->warehouseWriteoffReasonModel);
        connect(&env->pointConfig, &PrivateEnvVariable::changed, this, &MenuPage::isGroupedItemsChanged);
        connect(&env->pointConfig, &PrivateEnvVariable::changed, this, &MenuPage::enabledTablesChanged);
        connect(&env->pointConfig, &PrivateEnvVariable::changed, this, &MenuPage::enabledModuleScreensChanged);
    }
    m_menuFilter.setSourceModel(&m_menu);
    connect(&m_rewards, &RewardsMenuViewModel::changed, this, &MenuPage::discountMenuCountChanged);
    m_causeReasons.setFilterField(QStringLiteral("for_receipt_item"));
    // The bill reports one change for all its figures, so every property computed from it is
    // announced, including those whose value stayed the same.
    connect(&m_billOverview, &OrderBillOverview::changed, this, [this]() {
        emit showInWorkChanged();
        emit totalAmountChanged();
        emit totalDiscountChanged();
        emit discountPercentChanged();
        emit totalServiceFeeChanged();
        emit isServiceFeeChanged();
        emit subtotalAmountChanged();
        emit discountBaseAmountChanged();
    });
}

bool MenuPage::userAccessEditMenu() const
{
    return m_userAccess && m_userAccess->accessTo(QStringLiteral("edit_menu"));
}

int MenuPage::enabledTables() const
{
    return env && env->pointConfig.get().is_module_tables ? 1 : 0;
}

bool MenuPage::showInWork() const
{
    return m_billOverview.inWork() && env && env->pointConfig.get().is_send_to_work;
}

bool MenuPage::isGroupedItems() const
{
    return env && env->pointConfig.get().is_group_receipt_item;
}

bool MenuPage::enabledModuleScreens() const
{
    return env && env->pointConfig.get().is_module_screens;
}

void MenuPage::setPageEnabled(bool enabled)
{
    pageLock()->setHeld(!enabled);
}

void MenuPage::activate(ViewModelBase *model)
{
    if (!model)
        return;
    model->setActive(true);
}

void MenuPage::enabled()
{
    setPageEnabled(true);
    clearFilterCategory();
    activate(&m_menu);
    activate(&m_rewards);
    activate(&m_recipeChanges);
    // The receipt item model is handed in from outside and may be null, which activate()
    // tolerates.
    activate(m_receiptItems);
    m_billOverview.activate();
    m_editAccess.setActive(true);
}

void MenuPage::disabled()
{
    m_menu.setActive(false);
    m_rewards.setActive(false);
    m_recipeChanges.setActive(false);
    if (m_receiptItems)
        m_receiptItems->setActive(false);
    m_billOverview.deactivate();
    m_editAccess.setActive(false);
    pageLock()->leave();
    m_panelLock.leave();
    // Sent once the models are inactive and both locks are left, so a directly connected listener
    // finds the page already down.
    emit pageLeft();
    // The order's reads, its bill and its rewards were built and freed on the pool's threads while
    // the page was shown; back at the order list that heap goes back to the system instead of
    // waiting in the arenas.
    HeapRelease::giveBackFreed();
}

void MenuPage::clearFilterCategory()
{
    m_navigator.reset();
    m_breadCrumbs = QJsonArray();
    emit breadCrumbsChanged();
}

void MenuPage::filterCategory(int id)
{
    const auto [foundId, name] = m_navigator.push(id);
    // An unknown id still gets a crumb, with id 0 and an empty name, so the trail grows by one at
    // each call.
    m_breadCrumbs.append(QJsonObject{{QStringLiteral("id"), foundId}, {QStringLiteral("name"), name}});
    emit breadCrumbsChanged();
}

void MenuPage::popFilter(int id)
{
    QJsonArray crumbs;
    // Keeps the trail up to and including the first crumb with this id: with 3, 7, 9 and id 7 it
    // becomes 3, 7. If no crumb matches, the whole trail stays, yet the lists are still filtered
    // by the id.
    for (const QJsonValue &crumb : std::as_const(m_breadCrumbs)) {
        crumbs.append(crumb);
        if (crumb.toObject().value(QStringLiteral("id")).toInt() == id)
            break;
    }
    m_navigator.push(id);
    m_breadCrumbs = crumbs;
    emit breadCrumbsChanged();
}

void MenuPage::enableFavoriteModel()
{
    // Detached first, so that the hidden list does not go on filtering and sorting the menu;
    // without a source it has no rows.
    m_menuFilter.setSourceModel(nullptr);
    m_favoriteFilter.setSourceModel(&m_menu);
}

void MenuPage::disableFavoriteModel()
{
    m_favoriteFilter.setSourceModel(nullptr);
    m_menuFilter.setSourceModel(&m_menu);
}

void MenuPage::startFilterByName()
{
    // The navigator's ids are left alone, which lets stopFilterByName() bring back the category
    // that was open.
    m_menuFilter.filterByCategoryId(-1);
}

void MenuPage::stopFilterByName()
{
    m_navigator.restoreMenuCategory();
}

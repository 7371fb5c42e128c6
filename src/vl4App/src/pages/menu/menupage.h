/*
 * Declares the controller behind the order editing screen, with the small proxy and navigator it
 * relies on. The page holds most of its view models, filters and dialog bindings by value and
 * hands the view plain pointers to them, so they live exactly as long as the page. Figures and
 * switches are computed on each read from the bill, the rewards, the configuration or a lock, and
 * the page's signals tell the view when to read again. The view calls enabled() and disabled()
 * around each showing; the navigation slots in between change the filters and the bread crumbs
 * together.
 */
#pragma once

#include "base/ipage.h"
#include "dialogs/bulkdialogbinding.h"
#include "dialogs/causedialogbinding.h"
#include "dialogs/discountnumpaddialogbinding.h"
#include "dialogs/discountreadydialogbinding.h"
#include "dialogs/moddialogbinding.h"
#include "dialogs/orderitemwidgetbinding.h"
#include "dialogs/receiptiteminfodialogbinding.h"
#include "dialogs/recipedialogbinding.h"
#include "dialogs/requiredscandialogbinding.h"
#include "dialogs/selectkegdialogbinding.h"
#include "dialogs/statusdialogbinding.h"
#include "dialogs/textareadialogbinding.h"
#include "pages/menu/editorderaccess.h"
#include "pages/menu/models/menuviewmodel.h"
#include "pages/menu/models/recipechangeviewmodel.h"
#include "pages/menu/models/recipeviewmodel.h"
#include "pages/menu/models/tapkegviewmodel.h"
#include "pages/menu/models/orderbilloverview.h"
#include "pages/menu/models/receiptitemviewmodel.h"
#include "pages/menu/models/rewardsmenuviewmodel.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSortFilterProxyModel>

class AppEnv;
class MenuCategoriesModel;
class QmlAppEnv;

// The write-off reasons of one use: "for_writeoff" or "for_receipt_item"; any other text lists all.
class FilterWarehouseWriteoffReasonModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

public slots:
    // Can be called at any time; the rows are filtered again at once. Until the first call all
    // reasons are listed.
    void setFilterField(const QString &field);

protected:
    // Runs for each source row, so it only reads one boolean role of that row.
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Data role that must be true for a reason to be listed. 0 means no filter, so a role numbered
    // 0 could not be filtered on.
    int m_role = 0;
};

// The categories entered on the menu screen, the last one on screen, and the lists they steer.
class CategoryNavigator
{
public:
    // Keeps the pointers without owning them. The two filters are used without a null check and
    // must outlive the navigator; the categories may be null, and then push() finds no names.
    CategoryNavigator(const MenuCategoriesModel *categories, FilterMenuCategoriesModel *categoryList,
                      FilterMenuViewModel *menuFilter);

    // Enters the category; answers its id and name (0 and empty for an unknown id).
    QPair<int, QString> push(int id);
    // Forgets the entered categories and filters both lists by 0, the root.
    void reset();
    // Sets only the menu filter back to the last entered category, or to 0 if none was entered;
    // the category list is not touched, as a name search does not change it.
    void restoreMenuCategory();

private:
    // History of entered ids, not the path on screen: going back appends too, so it can be longer
    // than the bread crumbs. Empty means the root.
    QList<int> m_ids;
    const MenuCategoriesModel *m_categories;
    FilterMenuCategoriesModel *m_categoryList;
    FilterMenuViewModel *m_menuFilter;
};

// The order editor's controller: the screen's view models and bill figures, the category navigation
// with its bread crumbs, the dialogs through which the order actions ask the waiter, and the switch
// that locks the whole screen while an action waits for its flows.
class MenuPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool accessEditOrder READ accessEditOrder NOTIFY accessEditOrderChanged FINAL)
    Q_PROPERTY(FilterMenuCategoriesModel *menuCategoriesModel READ menuCategoriesModel CONSTANT FINAL)
    Q_PROPERTY(QJsonArray breadCrumbs READ breadCrumbs NOTIFY breadCrumbsChanged FINAL)
    Q_PROPERTY(FilterMenuViewModel *filterMenuModel READ filterMenuModel CONSTANT FINAL)
    Q_PROPERTY(FilterFavoriteMenuViewModel *filterFavoriteMenuModel READ filterFavoriteMenuModel CONSTANT FINAL)
    Q_PROPERTY(bool userAccessEditMenu READ userAccessEditMenu NOTIFY userAccessEditMenuChanged FINAL)
    Q_PROPERTY(TextAreaDialogBinding *textAreaDialogBinding READ textAreaDialogBinding CONSTANT FINAL)
    Q_PROPERTY(RewardsMenuViewModel *rewardsMenuViewModel READ rewardsMenuViewModel CONSTANT FINAL)
    Q_PROPERTY(RecipeViewModel *recipeViewModel READ recipeViewModel CONSTANT FINAL)
    Q_PROPERTY(RecipeChangeViewModel *recipeChangeViewModel READ recipeChangeViewModel CONSTANT FINAL)
    Q_PROPERTY(TapKegViewModel *tapKegViewModel READ tapKegViewModel CONSTANT FINAL)
    Q_PROPERTY(int discountMenuCount READ discountMenuCount NOTIFY discountMenuCountChanged FINAL)
    Q_PROPERTY(int enabledTables READ enabledTables NOTIFY enabledTablesChanged FINAL)
    Q_PROPERTY(int totalAmount READ totalAmount NOTIFY totalAmountChanged FINAL)
    Q_PROPERTY(int totalDiscount READ totalDiscount NOTIFY totalDiscountChanged FINAL)
    Q_PROPERTY(int discountPercent READ discountPercent NOTIFY discountPercentChanged FINAL)
    Q_PROPERTY(int totalServiceFee READ totalServiceFee NOTIFY totalServiceFeeChanged FINAL)
    Q_PROPERTY(bool isServiceFee READ isServiceFee NOTIFY isServiceFeeChanged FINAL)
    Q_PROPERTY(int subtotalAmount READ subtotalAmount NOTIFY subtotalAmountChanged FINAL)
    Q_PROPERTY(int discountBaseAmount READ discountBaseAmount NOTIFY discountBaseAmountChanged FINAL)
    Q_PROPERTY(bool showInWork READ showInWork NOTIFY showInWorkChanged FINAL)
    Q_PROPERTY(bool isGroupedItems READ isGroupedItems NOTIFY isGroupedItemsChanged FINAL)
    Q_PROPERTY(ReceiptItemViewModel *receiptItemViewModel READ receiptItemViewModel CONSTANT FINAL)
    Q_PROPERTY(bool enabledModuleScreens READ enabledModuleScreens NOTIFY enabledModuleScreensChanged FINAL)
    Q_PROPERTY(FilterWarehouseWriteoffReasonModel *causeReasonModel READ causeReasonModel CONSTANT FINAL)
    Q_PROPERTY(bool pageEnabled READ isPageEnabled WRITE setPageEnabled NOTIFY pageEnabledChanged FINAL)
    Q_PROPERTY(OrderItemWidgetBinding *orderItemWidgetBinding READ orderItemWidgetBinding CONSTANT FINAL)
    Q_PROPERTY(StatusDialogBinding *statusDialogBinding READ statusDialogBinding CONSTANT FINAL)
    Q_PROPERTY(CauseDialogBinding *causeDialogBinding READ causeDialogBinding CONSTANT FINAL)
    Q_PROPERTY(DiscountReadyDialogBinding *discountReadyDialogBinding READ discountReadyDialogBinding CONSTANT FINAL)
    Q_PROPERTY(DiscountNumpadDialogBinding *discountNumpadDialogBinding READ discountNumpadDialogBinding CONSTANT FINAL)
    Q_PROPERTY(ModDialogBinding *modDialogBinding READ modDialogBinding CONSTANT FINAL)
    Q_PROPERTY(RecipeDialogBinding *recipeDialogBinding READ recipeDialogBinding CONSTANT FINAL)
    Q_PROPERTY(BulkDialogBinding *bulkDialog READ bulkDialog CONSTANT FINAL)
    Q_PROPERTY(SelectKegDialogBinding *selectKegDialogBinding READ selectKegDialogBinding CONSTANT FINAL)
    Q_PROPERTY(RequiredScanDialogBinding *requiredScanDialogBinding READ requiredScanDialogBinding CONSTANT FINAL)
    Q_PROPERTY(ReceiptItemInfoDialogBinding *receiptItemInfoDialogBinding READ receiptItemInfoDialogBinding CONSTANT FINAL)
public:
    // Env and receipt items may be null: the page then works with empty lists, and the switches
    // read from the configuration are off. The services are passed on to the models, which are
    // built here but stay inactive until enabled().
    MenuPage(QmlAppEnv *qmlEnv, AppEnv *env, PageServices services, ReceiptItemViewModel *receiptItems,
             QObject *parent = nullptr);

    // Answers from the last finished judgement without waiting for a running one, so a read is
    // cheap and may be a moment behind; accessEditOrderChanged follows if the answer turns.
    bool accessEditOrder() const { return m_editAccess.allowed(); }
    // Points to a member, as do most getters below. The address never changes, which is why the
    // properties are CONSTANT, and the pointer must not be deleted or kept beyond the page.
    FilterMenuCategoriesModel *menuCategoriesModel() { return &m_categoryList; }
    QJsonArray breadCrumbs() const { return m_breadCrumbs; }
    FilterMenuViewModel *filterMenuModel() { return &m_menuFilter; }
    FilterFavoriteMenuViewModel *filterFavoriteMenuModel() { return &m_favoriteFilter; }
    // False without an access service; otherwise asked anew at each read, with the change of user
    // as the signal to read again.
    bool userAccessEditMenu() const;
    TextAreaDialogBinding *textAreaDialogBinding() { return &m_textAreaDialogBinding; }
    RewardsMenuViewModel *rewardsMenuViewModel() { return &m_rewards; }
    RecipeViewModel *recipeViewModel() { return &m_recipes; }
    RecipeChangeViewModel *recipeChangeViewModel() { return &m_recipeChanges; }
    TapKegViewModel *tapKegViewModel() { return &m_tapKegs; }
    int discountMenuCount() const { return m_rewards.availableCount(); }
    // A yes or no given as 1 or 0, since the property is an int; 0 without an env.
    int enabledTables() const;
    int totalAmount() const { return m_billOverview.totalSum(); }
    int totalDiscount() const { return m_billOverview.totalDiscountReceipt(); }
    int discountPercent() const { return m_billOverview.discountPercent(); }
    int totalServiceFee() const { return m_billOverview.totalServiceFee(); }
    bool isServiceFee() const { return totalServiceFee() != 0; }
    // The sum before discount and service fee: the discount is added back and the fee taken out.
    // With a total of 1100, a discount of 200 and a fee of 100 it is 1200.
    int subtotalAmount() const { return totalAmount() + totalDiscount() - totalServiceFee(); }
    // The total without the fee but with the discount still taken off: 1000 for a total of 1100
    // and a fee of 100, whatever the discount.
    int discountBaseAmount() const { return totalAmount() - totalServiceFee(); }
    // True only when the bill has something in work and the configuration turns sending to work
    // on.
    bool showInWork() const;
    bool isGroupedItems() const;
    // The one view model here that is not a member; it can be null.
    ReceiptItemViewModel *receiptItemViewModel() { return m_receiptItems; }
    bool enabledModuleScreens() const;
    FilterWarehouseWriteoffReasonModel *causeReasonModel() { return &m_causeReasons; }
    // The inverse of the page lock, which stays the only place where the state is held; there is
    // no separate flag to keep in step.
    bool isPageEnabled() const { return !pageLock()->isHeld(); }
    // Every write is announced, also one that changes nothing.
    void setPageEnabled(bool enabled);
    OrderItemWidgetBinding *orderItemWidgetBinding() { return &m_orderItemWidgetBinding; }
    StatusDialogBinding *statusDialogBinding() { return &m_statusDialogBinding; }
    CauseDialogBinding *causeDialogBinding() { return &m_causeDialogBinding; }
    DiscountReadyDialogBinding *discountReadyDialogBinding() { return &m_discountReadyDialogBinding; }
    DiscountNumpadDialogBinding *discountNumpadDialogBinding() { return &m_discountNumpadDialogBinding; }
    ModDialogBinding *modDialogBinding() { return &m_modDialogBinding; }
    RecipeDialogBinding *recipeDialogBinding() { return &m_recipeDialogBinding; }
    BulkDialogBinding *bulkDialog() { return &m_bulkDialog; }
    SelectKegDialogBinding *selectKegDialogBinding() { return &m_selectKegDialogBinding; }
    RequiredScanDialogBinding *requiredScanDialogBinding() { return &m_requiredScanDialogBinding; }
    ReceiptItemInfoDialogBinding *receiptItemInfoDialogBinding() { return &m_receiptItemInfoDialogBinding; }
    // This getter and the next two are neither properties nor invokable, so they serve C++ callers
    // and not the view.
    OrderBillOverview *billOverview() { return &m_billOverview; }
    MenuViewModel *menuViewModel() { return &m_menu; }
    // The order items panel's own lock, announced through orderItemWidgetBinding.
    PageLock *panelLock() { return &m_panelLock; }

signals:
    void accessEditOrderChanged();
    void breadCrumbsChanged();
    void userAccessEditMenuChanged();
    void discountMenuCountChanged();
    void enabledTablesChanged();
    // The eight signals from here to showInWorkChanged are emitted together on each change of the
    // bill, so a handler may run although its own figure is the same.
    void totalAmountChanged();
    void totalDiscountChanged();
    void discountPercentChanged();
    void totalServiceFeeChanged();
    void isServiceFeeChanged();
    void subtotalAmountChanged();
    void discountBaseAmountChanged();
    void showInWorkChanged();
    // Follows any change of the point configuration, as do the signals for tables and module
    // screens, whichever setting was changed.
    void isGroupedItemsChanged();
    void enabledModuleScreensChanged();
    void pageEnabledChanged();
    // The open order is gone: the view leaves it.
    void ordersEnded();
    // The open order may be divided: the view opens the divide screen.
    void divideOrderClicked();
    // The page's screen went away (disabled()): what waited on it is over.
    void pageLeft();

public slots:
    // Each showing starts at the root category with no crumbs, as the filters are cleared before
    // the models are activated.
    void enabled() override;
    void disabled() override;
    void filterCategory(int id);
    // Goes back to a category already in the trail and drops the crumbs after it; filterCategory()
    // would append it a second time.
    void popFilter(int id);
    void clearFilterCategory();
    // Moves the menu model from the normal list to the favorite one, leaving the normal list empty
    // until disableFavoriteModel() moves it back.
    void enableFavoriteModel();
    void disableFavoriteModel();
    // Takes the menu list out of its category until stopFilterByName() restores it; the crumbs
    // stay as they are throughout.
    void startFilterByName();
    void stopFilterByName();

private:
    // Accepts null and then does nothing, so enabled() can treat all view models alike.
    static void activate(ViewModelBase *model);

    QmlAppEnv *m_qmlEnv;
    UserAccessService *m_userAccess;
    MathCoreService *m_mathCore;
    DiscountReadyDialogBinding m_discountReadyDialogBinding;
    DiscountNumpadDialogBinding m_discountNumpadDialogBinding;
    // Declared before m_navigator, which is given its address in the constructor; m_menuFilter
    // stands before it for the same reason.
    FilterMenuCategoriesModel m_categoryList;
    OrderBillOverview m_billOverview;
    ReceiptItemViewModel *m_receiptItems;
    // Source of both menu proxies. Declared ahead of them, it is built first and destroyed last,
    // so neither proxy outlives its source.
    MenuViewModel m_menu;
    RewardsMenuViewModel m_rewards;
    RecipeViewModel m_recipes;
    RecipeChangeViewModel m_recipeChanges;
    TapKegViewModel m_tapKegs;
    FilterMenuViewModel m_menuFilter;
    CategoryNavigator m_navigator;
    FilterWarehouseWriteoffReasonModel m_causeReasons;
    // Has no source, and so no rows, until enableFavoriteModel() attaches the menu.
    FilterFavoriteMenuViewModel m_favoriteFilter;
    TextAreaDialogBinding m_textAreaDialogBinding;
    OrderItemWidgetBinding m_orderItemWidgetBinding;
    StatusDialogBinding m_statusDialogBinding;
    CauseDialogBinding m_causeDialogBinding;
    ModDialogBinding m_modDialogBinding;
    RecipeDialogBinding m_recipeDialogBinding;
    BulkDialogBinding m_bulkDialog;
    SelectKegDialogBinding m_selectKegDialogBinding;
    RequiredScanDialogBinding m_requiredScanDialogBinding;
    ReceiptItemInfoDialogBinding m_receiptItemInfoDialogBinding;
    // The trail the view shows: objects with "id" and "name", outermost category first. The root
    // has no crumb, so an empty array means the root. Each change must be followed by
    // breadCrumbsChanged, since the view gets a copy.
    QJsonArray m_breadCrumbs;
    // Separate from the page lock, so the order items panel can be locked while the rest of the
    // screen stays usable; disabled() leaves both.
    PageLock m_panelLock;
    // Active only between enabled() and disabled(); outside that time its last answer stands and
    // is not judged again.
    EditOrderAccess m_editAccess;
};

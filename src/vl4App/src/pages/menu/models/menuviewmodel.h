#pragma once

#include "base/abstractviewmodelv2.h"
#include "logic/menurow.h"

#include <QQmlEngine>
#include <QSortFilterProxyModel>

class AppEnv;
class LogicService;

// The menu grid's rows: every active menu item with the open order's lines of it, its kegs on taps,
// its stop-list, favourite and n+1 marks. The catalogue is read once and again only when a table it
// is made of changes, replacing its rows by key; another order, or a change of the order's lines,
// reads only the counts of the order's lines and changes them in place.
class MenuViewModel : public AbstractViewModelV2<MenuRow>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        MenuIdRole = 257,
        UuidRole,
        LegalEntityUuidRole,
        CategoryIdRole,
        NameRole,
        VatRole,
        TaxationRole,
        PriceRole,
        IsBulkRole,
        IsActiveRole,
        IsModRole,
        DepartmentIdRole,
        SortPositionRole,
        ImageRole,
        IconRole,
        IconColorRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
        MeasurementRole,
        DescriptionRole,
        CompoundRole,
        AllergensRole,
        CarbohydrateRole,
        FatRole,
        ProteinRole,
        KilocaloriesRole,
        CountRole,
        PaymentObjectCodeRole,
        CountRecipeRole,
        SaleSpecificationRole,
        IsKegRole,
        KegQuantityRole,
        KegUsedQuantityRole,
        IsStrongAlcoholRole,
        IsMarkRole,
        IsFavoriteRole,
        IsStoppedRole,
        StoppedCommentRole,
        IsFreePriceRole,
        HaveDiscountRole,
        HaveRewardRole,
        NPlusOneQuantitiesRole,
    };

    MenuViewModel(const AppEnv *env, LogicService *logic, QObject *parent = nullptr);

    QString rowKey(const MenuRow &row) const override { return row.uuid; }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void changed();

private:
    QFuture<void> templateUpdate() override;
    QFuture<void> loadCatalogue(const QString &orderUuid);
    QFuture<void> loadLineCounts(const QString &orderUuid);
    void setLineCounts(const QHash<int, int> &counts);

    const AppEnv *m_env;
    LogicService *m_logic;
    // Until the catalogue has been read, and after a table it is made of changed.
    bool m_catalogueStale = true;
};

// The items of one category (-1: every category, 0: the items without one), narrowed by a name.
class FilterMenuViewModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

public slots:
    void filterByName(const QString &menuName);
    void filterByCategoryId(int categoryId);
    void clearFilterCategoryId();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_categoryId = 0;
    QString m_name;
};

// The favourite items of every category, narrowed by a name.
class FilterFavoriteMenuViewModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

public slots:
    void filterByName(const QString &menuName);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_name;
};

// The categories under one parent category (0: the top level).
class FilterMenuCategoriesModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr int ParentIdRole = 259;

    using QSortFilterProxyModel::QSortFilterProxyModel;

public slots:
    void filterByParentId(int parentId);
    int getParentId() const { return m_parentId; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_parentId = 0;
};

#pragma once

#include "base/abstractviewmodelv2.h"
#include "logic/receiptitemrow.h"

#include <QJsonObject>
#include <QQmlEngine>

class AppEnv;
class LogicService;

// The items of the open order on the menu page's order panel: one row per item, or per group of
// like items when the point groups them. Reloads by key on changes of the items, their modifiers
// and tags, the menu, and on another order being opened.
class ReceiptItemViewModel : public AbstractViewModelV2<ReceiptItemRow>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        IdRole = 257,
        UuidRole = 258,
        UuidsArrayRole = 259,
        MenuIdRole = 260,
        ReceiptUuidRole = 261,
        RecipeIdRole = 262,
        RecipePriceRole = 263,
        MenuPriceRole = 264,
        MinimumPriceRole = 265,
        PriceRole = 266,
        QuantityRole = 267,
        TotalRole = 268,
        TotalItemsRole = 269,
        DiscountReceiptRole = 270,
        DiscountRole = 271,
        DiscountBaseSumRole = 272,
        DiscountBasePercentRole = 273,
        TotalDiscountReceiptRole = 274,
        CommentRole = 275,
        MarkcodeRole = 276,
        RrStatusRole = 277,
        RrDescriptionRole = 278,
        LmchzStatusRole = 279,
        LmchzDescriptionRole = 280,
        OismStatusRole = 281,
        OismDescriptionRole = 282,
        InWorkRole = 283,
        CreatedAtRole = 284,
        CountReadyItemsRole = 287,
        CountPreparingItemsRole = 288,
        CountPendingItemsRole = 289,
        IsFreePriceRole = 290,
        NameRole = 291,
        ImageRole = 292,
        IconNameRole = 293,
        IconColorRole = 294,
        IsBulkRole = 295,
        MeasurementRole = 296,
        DescriptionRole = 297,
        AllergensRole = 298,
        FatRole = 299,
        CompositionRole = 300,
        ProteinRole = 301,
        CarbohydrateRole = 302,
        KilocaloriesRole = 303,
        LegalEntityUuidRole = 304,
        MaxDiscountPercentRole = 305,
        CountRole = 306,
        IsModRole = 309,
        IsHaveModRole = 310,
        RecipeChangeArrayRole = 311,
        RecipeNameRole = 312,
        SaleSpecificationRole = 313,
        IsIndividualItemRole = 314,
        IsMarkRole = 315,
        IsKegRole = 316,
        IsStrongAlcoholRole = 317,
        IsLightAlcoholRole = 318,
        EgaisStatusRole = 319,
        EgaisDescriptionRole = 320,
        TspiotStatusRole = 321,
        StatusRole = 323,
        IsHorecaRole = 324,
        IsStoppedRole = 327,
        IsPromoRole = 328,
        MenuHaveDiscountRole = 329,
        TagsRole = 330,
    };

    ReceiptItemViewModel(const AppEnv *env, LogicService *logic, QObject *parent = nullptr);

    QString rowKey(const ReceiptItemRow &row) const override { return row.uuid; }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // The line of the item `uuid` in the form the item dialog reads: the row whose own uuid it is,
    // else the stack that holds it; empty when no line does.
    QJsonObject toJson(const QString &uuid) const;

signals:
    // A load's rows were applied, changed or not.
    void updateInfo();

private:
    QFuture<void> templateUpdate() override;
    QVariant value(const ReceiptItemRow &row, int role, bool grouped) const;
    bool grouped() const;

    const AppEnv *m_env;
    LogicService *m_logic;
    QString m_orderUuid;
};

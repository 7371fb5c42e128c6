#pragma once

#include "base/abstractviewmodel.h"
#include "logic/lineprice.h"
#include "models/entity/recipe.h"

#include <QJsonObject>
#include <QList>
#include <QQmlEngine>
#include <QString>

#include <utility>

class AppEnv;
class MathCoreService;

// One modifier choice of a menu item: an extra of an "add" group, a replacement (or the kept
// ingredient, is_default) of a "change" group, or a removable ingredient of the synthetic "remove"
// group (checked while the ingredient stays).
struct RecipeChangeRow
{
    int id = 0;
    int price = 0;
    bool is_default = false;
    bool isRequired = false;
    bool isMultiple = false;
    QString name;
    QString icon;
    QString image;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QString type;
    QString groupName;
    double beginQuantity = 0;
    int nomenclatureId = 0;
    int nomenclature_recipe_id = 0;
    int maxStep = 0;
    int minStep = 0;
    int step_max = 0;
    int max_steps = 0;
    double stepQuantity = 0;
    int groupNumber = 0;
    int recipe_change_to_id = 0;
    bool isChecked = false;
    double quantity = 0;
    // False for a modification the edited line keeps although the menu no longer offers its choice:
    // the waiter may take it off or step it down, never above what the line had.
    bool onOffer = true;
    // For a "change" row: the ingredient its group replaces, the group's own nomenclature and
    // semi-product, whether or not the group's row of that ingredient is shown.
    int ingredientId = 0;
    int ingredientRecipeId = 0;
};

// The modifier choices of one menu item and recipe for the modifier dialog, grouped by modifier
// group: replacement groups first, then extras, then the recipe's removable ingredients. For an item
// already in the order the choices start from what the item carries.
//
// When the waiter edits a line (editsItem), the rows show every modification stored on it, chosen with
// its stored quantity, also one whose choice the menu no longer offers or whose quantity lies below a
// least raised since, so that a save with nothing touched gives back exactly what the line holds; and no
// required group has a choice made for him. Such a kept choice stands in the live group that takes its
// place (its own group while the dialog shows it; else, for an extra, the extras group re-created under
// its group's name, of either kind, or the single-choice group that offers its product; for a
// replacement, the group that replaces the same ingredient) and obeys that group's rules with the live
// choices: choices are told apart by their own row, not by product, so a tap on a live choice takes a
// kept one of a single-choice group off, and a group's limit counts the kept quantities, which may
// still step down where they stand above a limit lowered since. A new dish and a repeat of a line
// load the live offer only.
//
// filterByMenuId stores what to load and reloads (only while the menu page shows the model); a menu
// or recipe id of 0 clears the rows. The waiter's taps arrive through setData on the roles
// "isChecked" and "quantity", under the group rules (single or multiple choice, required groups,
// step bounds, group limits, replacements). modItems() gives the chosen modifications as the item
// flows take them under "mod_items"; summaryText and totalPrice follow every change.
//
// From a filterByMenuId until the read it asks for has replaced the rows, the rows that stand are
// those of an earlier read, often the last opening of the same dish: the model is not ready then
// and refuses taps, which that read would otherwise overwrite. A read that fails leaves it not
// ready.
class RecipeChangeViewModel : public AbstractViewModel<RecipeChangeRow>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString itemName READ itemName NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY summaryChanged FINAL)
    Q_PROPERTY(int totalPrice READ totalPrice NOTIFY summaryChanged FINAL)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged FINAL)
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NomenclatureIdRole,
        PriceRole,
        NameRole,
        ImageRole,
        IconRole,
        CreatedAtRole,
        UpdatedAtRole,
        GroupNumberRole,
        TypeRole,
        GroupNameRole,
        IsCheckedRole,
        QuantityRole,
        MaxStepRole,
        MinStepRole,
        IsRequiredRole,
        IsMultipleRole,
        StepQuantityRole,
        BeginQuantityRole,
        PriceTextRole,
    };

    // A replacement already made on the edited item: the group, its own ingredient and the choice.
    struct UsedReplacement
    {
        int recipeChangeId = 0;
        int rcNomenclatureId = 0;
        int rcNomenclatureRecipeId = 0;
        int rctNomenclatureId = 0;
        int rctNomenclatureRecipeId = 0;
    };

    // A new item's price parts when the caller gives none: no price, one unit.
    static LinePrice defaultPriceInfo() { return {0, 0, 1.0}; }

    RecipeChangeViewModel(AppEnv *env, MathCoreService *math);
    ~RecipeChangeViewModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    QString itemName() const { return m_itemName; }
    QString summaryText() const;
    int totalPrice() const;
    // The rows answer the last filterByMenuId.
    bool isReady() const { return m_answered == m_asked; }

    // {"modItems": [ ... ]}: the checked extras and replacements and the removed ingredients.
    QJsonObject modItems() const;
    // The price of the chosen modifications for the whole line, kopecks.
    int modItemsTotal() const;

public slots:
    VoidFuture filterByMenuId(int id, int recipeId = 0, QString itemUuid = QString(),
                              LinePrice priceInfo = defaultPriceInfo(), bool editsItem = false);
    // The caption of the first required extras group without a choice, or an empty text.
    QString missingRequiredGroup() const;

signals:
    void summaryChanged();
    void readyChanged();

private:
    QFuture<void> templateUpdate() override;
    void applyChoices(QList<RecipeChangeRow> rows, const QString &itemName);
    void answered(quint64 request);
    QString priceText(const RecipeChangeRow &row) const;
    int lineTotal(int recipeChangeToId, int price, double quantity) const;

    // The selection rules.
    bool setQuantity(int row, double value, const QModelIndex &index);
    void setChecked(int row, bool checked);
    double groupQuantity(int row) const;
    bool hasOtherChoice(int row) const;
    void uncheckOtherChoices(int row);
    static void keepWithinTheLine(RecipeChangeRow &row);
    void updateGroupLimits(int row);
    static void selectRequiredDefaults(QList<RecipeChangeRow> &rows);
    void announceAllRows();

    AppEnv *m_env;
    MathCoreService *m_math;
    int m_menuId = 0;
    int m_recipeId = 0;
    QString m_itemUuid;
    bool m_editsItem = false;
    QString m_itemName;
    LinePrice m_priceInfo = defaultPriceInfo();
    // filterByMenuId requests made, and the last one whose read has replaced the rows.
    quint64 m_asked = 0;
    quint64 m_answered = 0;
};

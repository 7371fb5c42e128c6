#include "recipechangeviewmodel.h"

#include "base/failurerecord.h"
#include "logic/linemoney.h"
#include "logic/mathcoreservice.h"
#include "logic/menugrouprulecondition.h"
#include "moneyformatter.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString addType = QStringLiteral("add");
const QString changeType = QStringLiteral("change");
const QString removeType = QStringLiteral("remove");

// The groups of the item and recipe with their live, active choices. A "change" group yields two
// rows per choice: the group's own ingredient (is_default), put first, and the replacement; each row
// names the ingredient its group replaces. Values are bound:
// :menu_id, :recipe_id, :quantity_in (the recipe's yield, for choices priced by write-off) and
// :recipe_size_id (the recipe's size, whose own price and step win).
const QString selectChoices = QStringLiteral(R"(
SELECT DISTINCT(n.id) AS nomenclature_id,
    CASE WHEN rc.type = 'add' AND rct.nomenclature_recipe_id IS NOT NULL
            THEN n.name || ' (' || (SELECT name from recipe WHERE id = rct.nomenclature_recipe_id) || ')'
        WHEN rc.type = 'change' AND rc.nomenclature_recipe_id IS NOT NULL AND rc.nomenclature_id = n.id
            THEN n.name || ' (' || (SELECT name from recipe WHERE id = rc.nomenclature_recipe_id) || ')'
        WHEN rc.type = 'change' AND rct.nomenclature_recipe_id IS NOT NULL AND rc.nomenclature_id != n.id
            THEN n.name || ' (' || (SELECT name from recipe WHERE id = rct.nomenclature_recipe_id) || ')'
        ELSE n.name
    END AS name,
    CASE WHEN rc.type = 'add' AND rc.nomenclature_recipe_id IS NOT NULL THEN rc.nomenclature_recipe_id
        WHEN rc.type = 'change' AND rc.nomenclature_recipe_id IS NOT NULL AND rc.nomenclature_id = n.id THEN rc.nomenclature_recipe_id
        WHEN rc.type = 'change' AND rct.nomenclature_recipe_id IS NOT NULL AND rc.nomenclature_id != n.id THEN rct.nomenclature_recipe_id
        ELSE rct.nomenclature_recipe_id
    END AS nomenclature_recipe_id,
    rc.name AS group_name,
    n.image,
    rc.type,
    rc.is_required,
    rc.is_multiple,
    CASE WHEN rc.is_multiple = 1 THEN COALESCE(rc.max_steps, 0) ELSE 0 END AS max_steps,
    COALESCE(rct.step_max, 999) AS step_max,
    COALESCE(rct.step_min, 0) AS step_min,
    COALESCE(rcts.step_quantity, rct.step_quantity, 0) AS step_quantity,
    rct.id AS recipe_change_to_id,
    CASE WHEN rc.type = 'change' AND rc.nomenclature_id = n.id THEN 0
        WHEN rc.type = 'change' AND rc.nomenclature_id != n.id AND rct.by_writeoff = 1
            THEN COALESCE(ri.quantity_writeoff, 0) / cast(:quantity_in as float) * rct.price
        WHEN rc.type = 'change' AND rc.nomenclature_id != n.id AND rct.by_writeoff != 1 THEN COALESCE(rcts.price, rct.price, 0)
        WHEN rc.type = 'add' AND rct.by_writeoff != 1 THEN COALESCE(rcts.price, rct.price, 0)
        ELSE rct.price
    END AS price,
    rc.id AS recipe_change_id,
    rc.name AS recipe_change_name,
    CASE WHEN rc.nomenclature_id = n.id AND rc.type = 'change' THEN 1 ELSE 0 END AS is_default,
    rc.id AS group_number,
    COALESCE(rc.nomenclature_id, 0) AS rc_nomenclature_id,
    COALESCE(rc.nomenclature_recipe_id, 0) AS rc_nomenclature_recipe_id
FROM recipe_change rc
LEFT JOIN recipe_change_to rct ON rct.recipe_change_id = rc.id AND rct.deleted_at IS NULL AND COALESCE(rct.is_active, 1) = 1
LEFT JOIN nomenclature n ON (rct.nomenclature_id = n.id) OR (rc.type = 'change' AND rc.nomenclature_id = n.id)
LEFT JOIN recipe_item ri ON ri.nomenclature_id = n.id AND ri.recipe_id = :recipe_id AND ri.deleted_at IS NULL
LEFT JOIN recipe r ON rc.nomenclature_recipe_id = r.id AND r.is_active = 1
LEFT JOIN recipe_change_to_size rcts ON rcts.recipe_change_to_id = rct.id AND rcts.recipe_size_id = :recipe_size_id
    AND rcts.deleted_at IS NULL
WHERE %1 AND rct.id IS NOT NULL
ORDER BY CASE rc.type WHEN 'change' THEN 1 WHEN 'add' THEN 2 ELSE 3 END,
    COALESCE(rc.sort_position, 0), rc.id, COALESCE(rct.sort_position, 0), rct.id, is_default DESC
)");

// The recipe's ingredients that the guest may leave out, as the rows of one synthetic group.
const QString selectRemovable = QStringLiteral(
    "SELECT 0 AS recipe_change_id, 0 AS price, 0 AS recipe_change_to_id, 'remove' AS type, 1 AS is_default,"
    " 0 AS is_required, 1 AS is_multiple, -1 AS group_number, 0 AS step_max, 0 AS step_min, 0 AS max_steps,"
    " ri.nomenclature_id, COALESCE(ri.nomenclature_recipe_id,0) AS nomenclature_recipe_id, 0 AS step_quantity,"
    " n.image, '' as group_name,"
    " CASE WHEN ri.nomenclature_recipe_id IS NOT NULL"
    " THEN n.name || ' (' || ( SELECT name FROM recipe WHERE id = ri.nomenclature_recipe_id ) || ')'"
    " ELSE n.name END AS name"
    " FROM recipe_item ri LEFT JOIN nomenclature n ON n.id = ri.nomenclature_id"
    " WHERE ri.recipe_id = ? AND ri.deleted_at IS NULL AND ri.can_remove = 1 ORDER BY ri.id");

const QString selectUsedReplacements = QStringLiteral(
    " SELECT rc.id AS recipe_change_id, rc.nomenclature_id AS rc_nomenclature_id,"
    " COALESCE(rc.nomenclature_recipe_id, 0) AS rc_nomenclature_recipe_id,"
    " rct.nomenclature_id AS rct_nomenclature_id,"
    " COALESCE(rct.nomenclature_recipe_id, 0) AS rct_nomenclature_recipe_id"
    " FROM receipt_item_recipe_change rirc LEFT JOIN recipe_change_to rct ON rct.id = rirc.recipe_change_to_id"
    " LEFT JOIN recipe_change rc ON rc.id = rct.recipe_change_id WHERE rirc.receipt_item_uuid = ? AND rc.type = 'change'"
    " AND rirc.deleted_at IS NULL AND rc.deleted_at IS NULL AND rct.deleted_at IS NULL");

const QString selectRemovedIngredients = QStringLiteral(
    " SELECT COALESCE(r.id,0) AS recipe_id, n.id AS nomenclature_id"
    " FROM receipt_item_recipe_change rirc"
    " LEFT JOIN recipe r ON r.uuid = rirc.removed_nomenclature_recipe_uuid"
    " LEFT JOIN nomenclature n ON n.uuid = rirc.removed_nomenclature_uuid"
    " WHERE rirc.receipt_item_uuid = ? AND rirc.deleted_at IS NULL");

// The choices stored on an edited line, whether or not the menu still offers them: a deleted or
// inactive choice or group, or one that no longer applies to the dish, is still what the line holds.
// Names and the semi-product of an extra are made as the main statement makes them; a replaced
// ingredient comes along for a group the dialog no longer shows.
const QString selectStoredChoices = QStringLiteral(R"(
SELECT rirc.recipe_change_to_id, rirc.quantity, rirc.base_price, rirc.step_quantity,
    rct.recipe_change_id, rc.type, rc.name AS group_name, rc.is_multiple,
    rct.nomenclature_id,
    CASE WHEN rc.type = 'add' AND rc.nomenclature_recipe_id IS NOT NULL THEN rc.nomenclature_recipe_id
        ELSE COALESCE(rct.nomenclature_recipe_id, 0)
    END AS nomenclature_recipe_id,
    CASE WHEN rct.nomenclature_recipe_id IS NOT NULL
            THEN n.name || ' (' || (SELECT name from recipe WHERE id = rct.nomenclature_recipe_id) || ')'
        ELSE n.name
    END AS name,
    n.image,
    COALESCE(rc.nomenclature_id, 0) AS rc_nomenclature_id,
    COALESCE(rc.nomenclature_recipe_id, 0) AS rc_nomenclature_recipe_id,
    CASE WHEN rc.nomenclature_recipe_id IS NOT NULL
            THEN ingredient.name || ' (' || (SELECT name from recipe WHERE id = rc.nomenclature_recipe_id) || ')'
        ELSE ingredient.name
    END AS ingredient_name,
    ingredient.image AS ingredient_image
FROM receipt_item_recipe_change rirc
JOIN recipe_change_to rct ON rct.id = rirc.recipe_change_to_id
JOIN recipe_change rc ON rc.id = rct.recipe_change_id
LEFT JOIN nomenclature n ON n.id = rct.nomenclature_id
LEFT JOIN nomenclature ingredient ON ingredient.id = rc.nomenclature_id
WHERE rirc.receipt_item_uuid = ? AND rirc.deleted_at IS NULL AND COALESCE(rirc.is_removed, 0) = 0
ORDER BY COALESCE(rc.sort_position, 0), rc.id, COALESCE(rct.sort_position, 0), rct.id, rirc.id
)");

// The ingredients left out of an edited line, named as the removal statement names them, whether or
// not the recipe still lets them be left out.
const QString selectStoredRemovals = QStringLiteral(
    " SELECT COALESCE(n.id, 0) AS nomenclature_id, COALESCE(r.id, 0) AS nomenclature_recipe_id, n.image,"
    " CASE WHEN n.id IS NULL THEN r.name WHEN r.id IS NOT NULL THEN n.name || ' (' || r.name || ')'"
    " ELSE n.name END AS name"
    " FROM receipt_item_recipe_change rirc"
    " LEFT JOIN recipe r ON r.uuid = rirc.removed_nomenclature_recipe_uuid"
    " LEFT JOIN nomenclature n ON n.uuid = rirc.removed_nomenclature_uuid"
    " WHERE rirc.receipt_item_uuid = ? AND rirc.deleted_at IS NULL AND rirc.is_removed = 1"
    " AND (n.id IS NOT NULL OR r.id IS NOT NULL) ORDER BY rirc.id");

// The quantities of the item's choices, all at once rather than one statement per choice.
const QString selectItemQuantities = QStringLiteral(
    " SELECT rct.id AS recipe_change_to_id, rirc.quantity AS quantity FROM receipt_item_recipe_change rirc"
    " LEFT JOIN recipe_change_to rct ON rct.id = rirc.recipe_change_to_id"
    " WHERE rirc.receipt_item_uuid = ? AND rct.id IS NOT NULL AND rirc.deleted_at IS NULL AND rct.deleted_at IS NULL");

// What a load takes along to the pool thread.
struct LoadKeys
{
    int menuId = 0;
    int recipeId = 0;
    double quantityIn = 0;
    int recipeSizeId = 0;
    QString itemUuid;
    bool editsItem = false;
};

using Ingredient = std::pair<int, int>;

// Whole kopecks and counts: a fractional value (a price by write-off) to the nearest, halves away
// from zero; NULL, text and values beyond the range to 0.
int wholeNumber(const QVariant &value)
{
    const double number = std::round(value.toDouble());
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

// The query's rows, run on this thread; a failure arrives as the DBException it stored.
QSqlQuery run(const QString &sql, const QVariant &value)
{
    return AsyncSQLQuery::exec(sql, QVariantList{value}).result();
}

RecipeChangeRow readRecipeChangeRow(const QSqlQuery &query)
{
    RecipeChangeRow row;
    row.id = wholeNumber(query.value(QStringLiteral("recipe_change_id")));
    row.price = wholeNumber(query.value(QStringLiteral("price")));
    row.recipe_change_to_id = wholeNumber(query.value(QStringLiteral("recipe_change_to_id")));
    row.name = query.value(QStringLiteral("name")).toString();
    row.nomenclatureId = wholeNumber(query.value(QStringLiteral("nomenclature_id")));
    row.type = query.value(QStringLiteral("type")).toString();
    row.is_default = query.value(QStringLiteral("is_default")).toBool();
    row.isRequired = query.value(QStringLiteral("is_required")).toBool();
    row.isMultiple = query.value(QStringLiteral("is_multiple")).toBool();
    row.groupNumber = wholeNumber(query.value(QStringLiteral("group_number")));
    row.step_max = wholeNumber(query.value(QStringLiteral("step_max")));
    row.maxStep = row.step_max;
    row.minStep = wholeNumber(query.value(QStringLiteral("step_min")));
    row.max_steps = wholeNumber(query.value(QStringLiteral("max_steps")));
    row.nomenclature_recipe_id = wholeNumber(query.value(QStringLiteral("nomenclature_recipe_id")));
    row.stepQuantity = query.value(QStringLiteral("step_quantity")).toDouble();
    row.image = query.value(QStringLiteral("image")).toString();
    row.groupName = query.value(QStringLiteral("group_name")).toString();
    return row;
}

// A new item (empty uuid) carries nothing yet.
QList<RecipeChangeViewModel::UsedReplacement> usedReplacements(const QString &itemUuid)
{
    QList<RecipeChangeViewModel::UsedReplacement> used;
    if (itemUuid.isEmpty())
        return used;
    QSqlQuery query = run(selectUsedReplacements, itemUuid);
    while (query.next()) {
        used.append({query.value(QStringLiteral("recipe_change_id")).toInt(),
                     query.value(QStringLiteral("rc_nomenclature_id")).toInt(),
                     query.value(QStringLiteral("rc_nomenclature_recipe_id")).toInt(),
                     query.value(QStringLiteral("rct_nomenclature_id")).toInt(),
                     query.value(QStringLiteral("rct_nomenclature_recipe_id")).toInt()});
    }
    return used;
}

// Every live modifier of the item yields a pair; those that remove nothing give (0, 0), which
// matches no ingredient.
QSet<Ingredient> existChanges(const QString &itemUuid)
{
    QSet<Ingredient> removed;
    if (itemUuid.isEmpty())
        return removed;
    QSqlQuery query = run(selectRemovedIngredients, itemUuid);
    while (query.next()) {
        removed.insert({query.value(QStringLiteral("nomenclature_id")).toInt(),
                        query.value(QStringLiteral("recipe_id")).toInt()});
    }
    return removed;
}

// The quantity of each choice on the item, the first row of a choice counting.
QHash<int, double> quantitiesByItem(const QString &itemUuid)
{
    QHash<int, double> quantities;
    if (itemUuid.isEmpty())
        return quantities;
    QSqlQuery query = run(selectItemQuantities, itemUuid);
    while (query.next()) {
        const int choice = query.value(QStringLiteral("recipe_change_to_id")).toInt();
        if (!quantities.contains(choice))
            quantities.insert(choice, query.value(QStringLiteral("quantity")).toDouble());
    }
    return quantities;
}

bool isUsed(const QList<RecipeChangeViewModel::UsedReplacement> &used, const RecipeChangeRow &row, bool asIngredient)
{
    return std::any_of(used.cbegin(), used.cend(), [&](const RecipeChangeViewModel::UsedReplacement &replacement) {
        if (replacement.recipeChangeId != row.id)
            return false;
        return asIngredient ? replacement.rcNomenclatureId == row.nomenclatureId
                                  && replacement.rcNomenclatureRecipeId == row.nomenclature_recipe_id
                            : replacement.rctNomenclatureId == row.nomenclatureId
                                  && replacement.rctNomenclatureRecipeId == row.nomenclature_recipe_id;
    });
}

// A choice stored on the edited line, with what the catalogue holds of it and of its group.
struct StoredChoice
{
    int recipeChangeToId = 0;
    double quantity = 0;
    int basePrice = 0;
    double stepQuantity = 0;
    int groupId = 0;
    QString type;
    QString groupName;
    bool isMultiple = false;
    int nomenclatureId = 0;
    int nomenclatureRecipeId = 0;
    QString name;
    QString image;
    int ingredientId = 0;
    int ingredientRecipeId = 0;
    QString ingredientName;
    QString ingredientImage;
};

// The edited line's choices, the first record of a choice counting; none for a new line or a repeat,
// which take the live offer only.
QList<StoredChoice> storedChoices(const LoadKeys &keys)
{
    QList<StoredChoice> stored;
    if (!keys.editsItem || keys.itemUuid.isEmpty())
        return stored;
    QSet<int> seen;
    QSqlQuery query = run(selectStoredChoices, keys.itemUuid);
    while (query.next()) {
        StoredChoice choice;
        choice.recipeChangeToId = wholeNumber(query.value(QStringLiteral("recipe_change_to_id")));
        if (seen.contains(choice.recipeChangeToId))
            continue;
        seen.insert(choice.recipeChangeToId);
        choice.quantity = query.value(QStringLiteral("quantity")).toDouble();
        choice.basePrice = wholeNumber(query.value(QStringLiteral("base_price")));
        choice.stepQuantity = query.value(QStringLiteral("step_quantity")).toDouble();
        choice.groupId = wholeNumber(query.value(QStringLiteral("recipe_change_id")));
        choice.type = query.value(QStringLiteral("type")).toString();
        choice.groupName = query.value(QStringLiteral("group_name")).toString();
        choice.isMultiple = query.value(QStringLiteral("is_multiple")).toBool();
        choice.nomenclatureId = wholeNumber(query.value(QStringLiteral("nomenclature_id")));
        choice.nomenclatureRecipeId = wholeNumber(query.value(QStringLiteral("nomenclature_recipe_id")));
        choice.name = query.value(QStringLiteral("name")).toString();
        choice.image = query.value(QStringLiteral("image")).toString();
        choice.ingredientId = wholeNumber(query.value(QStringLiteral("rc_nomenclature_id")));
        choice.ingredientRecipeId = wholeNumber(query.value(QStringLiteral("rc_nomenclature_recipe_id")));
        choice.ingredientName = query.value(QStringLiteral("ingredient_name")).toString();
        choice.ingredientImage = query.value(QStringLiteral("ingredient_image")).toString();
        stored.append(choice);
    }
    return stored;
}

// The replacements an edited line carries, its deleted and inactive choices among them, so that the
// ingredient each one replaced is not shown as kept.
QList<RecipeChangeViewModel::UsedReplacement> replacementsOf(const QList<StoredChoice> &stored)
{
    QList<RecipeChangeViewModel::UsedReplacement> used;
    for (const StoredChoice &choice : stored) {
        if (choice.type == changeType)
            used.append({choice.groupId, choice.ingredientId, choice.ingredientRecipeId, choice.nomenclatureId,
                         choice.nomenclatureRecipeId});
    }
    return used;
}

QHash<int, double> quantitiesOf(const QList<StoredChoice> &stored)
{
    QHash<int, double> quantities;
    for (const StoredChoice &choice : stored)
        quantities.insert(choice.recipeChangeToId, choice.quantity);
    return quantities;
}

// The main statement's rows as the item has them: its extras' quantities, its replacement chosen in
// place of the ingredient. Of the default rows with one ingredient only the first stays, across
// all groups. An extra below its least is raised to it, unless the edited line holds it so: its
// quantity is the line's. On an edited line a replacement is the one chosen by its very choice, as
// the line's record names it.
QList<RecipeChangeRow> readGroups(QSqlQuery &query, const LoadKeys &keys, const QList<StoredChoice> &stored)
{
    const QList<RecipeChangeViewModel::UsedReplacement> used =
        keys.editsItem ? replacementsOf(stored) : usedReplacements(keys.itemUuid);
    const QHash<int, double> quantities = keys.editsItem ? quantitiesOf(stored) : quantitiesByItem(keys.itemUuid);
    QList<RecipeChangeRow> rows;
    QSet<int> defaultIngredients;
    while (query.next()) {
        RecipeChangeRow row = readRecipeChangeRow(query);
        if (row.type == changeType) {
            row.ingredientId = wholeNumber(query.value(QStringLiteral("rc_nomenclature_id")));
            row.ingredientRecipeId = wholeNumber(query.value(QStringLiteral("rc_nomenclature_recipe_id")));
        }
        const double onItem = quantities.value(row.recipe_change_to_id, 0.0);
        row.quantity = onItem;
        row.beginQuantity = onItem;
        if (onItem != 0 && row.type == addType)
            row.isChecked = true;
        const bool replacementOnItem =
            keys.editsItem ? row.type == changeType && !row.is_default && quantities.contains(row.recipe_change_to_id)
                           : isUsed(used, row, false);
        if (row.is_default || replacementOnItem)
            row.isChecked = true;
        if (!keys.itemUuid.isEmpty() && row.is_default && isUsed(used, row, true))
            row.isChecked = false;
        if (row.is_default) {
            if (defaultIngredients.contains(row.nomenclatureId))
                continue;
            defaultIngredients.insert(row.nomenclatureId);
        }
        const bool keptAsStored = keys.editsItem && onItem != 0;
        if (row.type == addType && row.quantity < row.minStep && !keptAsStored)
            row.quantity = row.minStep;
        rows.append(row);
    }
    return rows;
}

int typeRank(const QString &type)
{
    return type == changeType ? 1 : type == addType ? 2 : 3;
}

// The highest whole step of a kept choice: the line's quantity, rounded up so that the stepper can
// come back to a fractional one; its stops at the line's quantity keep it from going past that.
int ceilingOf(double quantity)
{
    return quantity > 0 ? wholeNumber(std::ceil(quantity)) : 0;
}

// The group a kept choice stands in, so that one group's rules hold over the kept choice and the live
// ones: its own while the dialog shows it; else the live group that takes its place. For an extra,
// the dish's extras group of its group's name, single or multiple choice, whatever it offers now:
// the back office re-created the group; else, for a single choice, the dish's single-choice group
// that offers its product. For a replacement, the group that replaces the same ingredient. None: it
// stands alone.
std::optional<int> placeOf(const QList<RecipeChangeRow> &rows, const StoredChoice &choice)
{
    const auto firstLive = [&rows, &choice](auto &&takesIt) -> std::optional<int> {
        for (const RecipeChangeRow &row : rows) {
            if (row.onOffer && row.type == choice.type && takesIt(row))
                return row.groupNumber;
        }
        return std::nullopt;
    };
    for (const RecipeChangeRow &row : rows) {
        if (row.type == choice.type && row.groupNumber == choice.groupId)
            return row.groupNumber;
    }
    if (choice.type == changeType) {
        return firstLive([&choice](const RecipeChangeRow &row) {
            return row.ingredientId == choice.ingredientId && row.ingredientRecipeId == choice.ingredientRecipeId;
        });
    }
    if (choice.type != addType)
        return std::nullopt;
    if (!choice.groupName.isEmpty()) {
        if (const std::optional<int> recreated =
                firstLive([&choice](const RecipeChangeRow &row) { return row.groupName == choice.groupName; }))
            return recreated;
    }
    if (choice.isMultiple)
        return std::nullopt;
    return firstLive([&choice](const RecipeChangeRow &row) {
        return !row.isMultiple && row.nomenclatureId == choice.nomenclatureId
               && row.nomenclature_recipe_id == choice.nomenclatureRecipeId;
    });
}

// Each stored choice the menu no longer offers, as the line has it: beside the rows of the group it
// stands in (placeOf), taking the group's rules, and a replacement there takes the place of the
// group's ingredient; else as a group of its own after the groups of its type, bound by nothing, a
// replacement beside the ingredient it replaced so that the waiter can choose the ingredient back.
void keepStoredChoices(QList<RecipeChangeRow> &rows, const QList<StoredChoice> &stored)
{
    for (const StoredChoice &choice : stored) {
        if (choice.type != addType && choice.type != changeType)
            continue;
        const bool offered = std::any_of(rows.cbegin(), rows.cend(), [&](const RecipeChangeRow &row) {
            return row.type == choice.type && !row.is_default && row.onOffer
                   && row.recipe_change_to_id == choice.recipeChangeToId;
        });
        if (offered)
            continue;
        RecipeChangeRow kept;
        kept.id = choice.groupId;
        kept.groupNumber = choice.groupId;
        kept.type = choice.type;
        kept.groupName = choice.groupName;
        kept.isMultiple = choice.isMultiple;
        kept.price = choice.basePrice;
        kept.recipe_change_to_id = choice.recipeChangeToId;
        kept.nomenclatureId = choice.nomenclatureId;
        kept.nomenclature_recipe_id = choice.nomenclatureRecipeId;
        kept.name = choice.name;
        kept.image = choice.image;
        kept.stepQuantity = choice.stepQuantity;
        kept.quantity = choice.quantity;
        kept.beginQuantity = choice.quantity;
        kept.isChecked = choice.type == changeType || choice.quantity != 0;
        kept.step_max = ceilingOf(choice.quantity);
        kept.maxStep = kept.step_max;
        kept.onOffer = false;
        kept.ingredientId = choice.ingredientId;
        kept.ingredientRecipeId = choice.ingredientRecipeId;

        if (const std::optional<int> place = placeOf(rows, choice)) {
            qsizetype at = -1;
            for (qsizetype row = 0; row < rows.size(); ++row) {
                RecipeChangeRow &member = rows[row];
                if (member.groupNumber != *place || member.type != kept.type)
                    continue;
                at = row;
                if (kept.type == changeType && member.is_default) {
                    member.isChecked = false;
                    member.quantity = 0;
                }
            }
            const RecipeChangeRow &group = rows.at(at);
            kept.id = group.id;
            kept.groupNumber = group.groupNumber;
            kept.groupName = group.groupName;
            kept.isRequired = group.isRequired;
            kept.isMultiple = group.isMultiple;
            kept.max_steps = group.max_steps;
            rows.insert(at + 1, kept);
            continue;
        }
        qsizetype at = rows.size();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (typeRank(rows.at(row).type) > typeRank(kept.type)) {
                at = row;
                break;
            }
        }
        if (kept.type == changeType && choice.ingredientId != 0) {
            RecipeChangeRow ingredient = kept;
            ingredient.is_default = true;
            ingredient.isChecked = false;
            ingredient.price = 0;
            ingredient.quantity = 0;
            ingredient.beginQuantity = 0;
            ingredient.nomenclatureId = choice.ingredientId;
            ingredient.nomenclature_recipe_id = choice.ingredientRecipeId;
            ingredient.name = choice.ingredientName;
            ingredient.image = choice.ingredientImage;
            rows.insert(at++, ingredient);
        }
        rows.insert(at, kept);
    }
}

// The removable ingredients, checked unless the item has them removed.
void appendRemovable(QList<RecipeChangeRow> &rows, int recipeId, const QString &itemUuid)
{
    QSqlQuery query = run(selectRemovable, recipeId);
    const QSet<Ingredient> removed = existChanges(itemUuid);
    while (query.next()) {
        RecipeChangeRow row = readRecipeChangeRow(query);
        row.isChecked = !removed.contains({row.nomenclatureId, row.nomenclature_recipe_id});
        rows.append(row);
    }
}

// An ingredient the edited line has left out that the recipe no longer lets go, among the removal
// rows, still left out.
void keepRemovedIngredients(QList<RecipeChangeRow> &rows, const LoadKeys &keys)
{
    if (!keys.editsItem || keys.itemUuid.isEmpty())
        return;
    QSet<Ingredient> listed;
    for (const RecipeChangeRow &row : std::as_const(rows)) {
        if (row.type == removeType)
            listed.insert({row.nomenclatureId, row.nomenclature_recipe_id});
    }
    QSqlQuery query = run(selectStoredRemovals, keys.itemUuid);
    while (query.next()) {
        RecipeChangeRow row;
        row.type = removeType;
        row.is_default = true;
        row.isMultiple = true;
        row.groupNumber = -1;
        row.nomenclatureId = wholeNumber(query.value(QStringLiteral("nomenclature_id")));
        row.nomenclature_recipe_id = wholeNumber(query.value(QStringLiteral("nomenclature_recipe_id")));
        row.name = query.value(QStringLiteral("name")).toString();
        row.image = query.value(QStringLiteral("image")).toString();
        row.onOffer = false;
        if (listed.contains({row.nomenclatureId, row.nomenclature_recipe_id}))
            continue;
        listed.insert({row.nomenclatureId, row.nomenclature_recipe_id});
        rows.append(row);
    }
}

} // namespace

RecipeChangeViewModel::RecipeChangeViewModel(AppEnv *env, MathCoreService *math)
    : AbstractViewModel<RecipeChangeRow>(Start::Inactive), m_env(env), m_math(math)
{
    connect(this, &QAbstractItemModel::modelReset, this, &RecipeChangeViewModel::summaryChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &RecipeChangeViewModel::summaryChanged);
}

RecipeChangeViewModel::~RecipeChangeViewModel() = default;

VoidFuture RecipeChangeViewModel::filterByMenuId(int id, int recipeId, QString itemUuid, LinePrice priceInfo,
                                                 bool editsItem)
{
    m_menuId = id;
    m_recipeId = recipeId;
    m_itemUuid = itemUuid;
    m_priceInfo = priceInfo;
    m_editsItem = editsItem;
    const bool wasReady = isReady();
    ++m_asked;
    if (wasReady)
        emit readyChanged();
    return update();
}

// A read serves every request made before it started.
void RecipeChangeViewModel::answered(quint64 request)
{
    if (request <= m_answered)
        return;
    m_answered = request;
    if (isReady())
        emit readyChanged();
}

QFuture<void> RecipeChangeViewModel::templateUpdate()
{
    const quint64 request = m_asked;
    if (m_menuId == 0 || m_recipeId == 0) {
        beginResetModel();
        m_rows.clear();
        endResetModel();
        answered(request);
        return finishedVoidFuture();
    }

    // A recipe the environment does not hold loads as recipe 0: no ingredient, no size.
    const Recipe recipe = m_env->recipeModel.recipeById(m_recipeId);
    const QString itemName = m_env->menuModel.menuById(m_menuId).name();
    const LoadKeys keys{m_menuId, recipe.id, recipe.quantity_in, recipe.recipe_size_id, m_itemUuid, m_editsItem};
    const QString statement = selectChoices.arg(recipeChangeCondition(
        QStringLiteral("rc"), QStringLiteral("(SELECT uuid FROM menu WHERE id = :menu_id)"), QStringLiteral(":recipe_id"),
        QStringLiteral("(SELECT uuid FROM recipe WHERE id = :recipe_id)")));
    const QVariantMap values{{QStringLiteral(":menu_id"), keys.menuId},
                             {QStringLiteral(":recipe_id"), keys.recipeId},
                             {QStringLiteral(":quantity_in"), keys.quantityIn},
                             {QStringLiteral(":recipe_size_id"), keys.recipeSizeId}};

    // The rows are completed on a pool thread, where the further statements run at once.
    const auto rows = std::make_shared<QList<RecipeChangeRow>>();
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(statement, values,
                                                  [keys, rows](QSqlQuery query) {
                                                      const QList<StoredChoice> stored = storedChoices(keys);
                                                      *rows = readGroups(query, keys, stored);
                                                      // A line being edited keeps what it holds, and no
                                                      // choice is made for the waiter.
                                                      if (keys.editsItem)
                                                          keepStoredChoices(*rows, stored);
                                                      else
                                                          selectRequiredDefaults(*rows);
                                                      appendRemovable(*rows, keys.recipeId, keys.itemUuid);
                                                      keepRemovedIngredients(*rows, keys);
                                                  }),
                          this,
              [this, itemName, request, rows]() {
                  applyChoices(std::move(*rows), itemName);
                  answered(request);
              }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][RECIPECHANGE] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("RecipeChangeViewModel::templateUpdate::onFailed"),
                     __LINE__, LogLevel::Warning);
            error.raise();
        });
}

void RecipeChangeViewModel::applyChoices(QList<RecipeChangeRow> rows, const QString &itemName)
{
    beginResetModel();
    m_rows = std::move(rows);
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).max_steps != 0)
            updateGroupLimits(row);
    }
    m_itemName = itemName;
    endResetModel();
}

QVariant RecipeChangeViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const RecipeChangeRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case NomenclatureIdRole:
        return row.nomenclatureId;
    case PriceRole:
        return row.price;
    case NameRole:
        return row.name;
    case ImageRole:
        return row.image;
    case IconRole:
        return row.icon;
    case CreatedAtRole:
        return row.createdAt;
    case UpdatedAtRole:
        return row.updatedAt;
    case GroupNumberRole:
        return row.groupNumber;
    case TypeRole:
        return row.type;
    case GroupNameRole:
        // The section key of the dialog, parsed there for the group's title and limit.
        return QJsonDocument(QJsonObject{{QStringLiteral("groupName"), row.groupName},
                                         {QStringLiteral("typeName"), row.type},
                                         {QStringLiteral("groupNumber"), row.groupNumber},
                                         {QStringLiteral("maxSteps"), row.max_steps}})
            .toJson(QJsonDocument::Compact);
    case IsCheckedRole:
        return row.isChecked;
    case QuantityRole:
        return row.quantity;
    case MaxStepRole:
        return row.maxStep;
    case MinStepRole:
        return row.minStep;
    case IsRequiredRole:
        return row.isRequired;
    case IsMultipleRole:
        return row.isMultiple;
    case StepQuantityRole:
        return row.stepQuantity;
    case BeginQuantityRole:
        return row.beginQuantity;
    case PriceTextRole:
        return priceText(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecipeChangeViewModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NomenclatureIdRole, "nomenclatureId"},
        {PriceRole, "price"},
        {NameRole, "name"},
        {ImageRole, "image"},
        {IconRole, "icon"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
        {GroupNumberRole, "groupNumber"},
        {TypeRole, "type"},
        {GroupNameRole, "groupName"},
        {IsCheckedRole, "isChecked"},
        {QuantityRole, "quantity"},
        {MaxStepRole, "maxStep"},
        {MinStepRole, "minStep"},
        {IsRequiredRole, "isRequired"},
        {IsMultipleRole, "isMultiple"},
        {StepQuantityRole, "stepQuantity"},
        {BeginQuantityRole, "beginQuantity"},
        {PriceTextRole, "priceText"},
    };
}

// The line total of one choice; a price or quantity beyond what a line can hold counts nothing.
int RecipeChangeViewModel::lineTotal(int recipeChangeToId, int price, double quantity) const
{
    const std::optional<LineMoney::LineAmounts> amounts = LineMoney::boundedLineTotal(
        m_math->recipeChangeKind(recipeChangeToId), price, quantity, m_priceInfo.quantity);
    return amounts ? amounts->total : 0;
}

// An unchecked choice shows the price of one step.
QString RecipeChangeViewModel::priceText(const RecipeChangeRow &row) const
{
    if (row.price <= 0 || row.type == removeType)
        return {};
    const int total = lineTotal(row.recipe_change_to_id, row.price, std::max(1.0, row.quantity));
    return QStringLiteral("+%1 %2").arg(MoneyFormatter().formatMoney(total), m_env->currency.get());
}

// ---------------------------------------------------------------------------------------------
// Selection rules

bool RecipeChangeViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row();
    if (row < 0 || row >= m_rows.size() || !isReady())
        return false;
    if (role == QuantityRole)
        return setQuantity(row, value.toDouble(), index);
    if (role == IsCheckedRole)
        setChecked(row, value.toBool());
    return true;
}

// The stepper moves by one; over a fractional quantity the item had (b), it stops at b and at the
// whole numbers next to it. Comparisons of the stepped-from value with b are made in single
// precision, so a b read back from storage with a rounding error still stops the stepper.
bool RecipeChangeViewModel::setQuantity(int index, double value, const QModelIndex &modelIndex)
{
    RecipeChangeRow &row = m_rows[index];
    if (row.type != addType || value == row.quantity)
        return true;
    // The last choice of a required group is not stepped down to nothing.
    if (value == 0 && row.isRequired && !hasOtherChoice(index))
        return true;
    // A group above its limit (lowered since the line's choices were made) may still step down.
    const double own = row.isChecked ? row.quantity : 0;
    if (!std::isfinite(value) || value < row.minStep || value > row.step_max
        || (row.max_steps > 0 && value > own && groupQuantity(index) - own + value > row.max_steps)) {
        emit dataChanged(modelIndex, modelIndex);
        return false;
    }

    const double b = row.beginQuantity;
    if (value < row.quantity) {
        const double from = value + 1;
        if (float(from) > float(b) && from - b < 1)
            value = b;
        else if (float(from) == float(b) && from - std::floor(from) > 0)
            value = static_cast<int>(std::floor(from));
    } else {
        const double from = value - 1;
        if (float(b) > float(from) && b - from < 1)
            value = b;
        else if (float(from) == float(b) && std::ceil(from) - from > 0)
            value = static_cast<int>(std::ceil(from));
    }
    if (value == row.quantity)
        return true;

    row.quantity = value;
    row.isChecked = value != 0;
    if (row.isChecked && !row.isMultiple)
        uncheckOtherChoices(index);
    if (row.max_steps != 0)
        updateGroupLimits(index);
    announceAllRows();
    return true;
}

void RecipeChangeViewModel::setChecked(int index, bool checked)
{
    RecipeChangeRow &row = m_rows[index];
    if ((row.type == addType || row.type == removeType) && row.isMultiple) {
        if ((!checked && row.isRequired && !hasOtherChoice(index)) || checked == row.isChecked)
            return;
        if (checked && row.max_steps != 0) {
            // A choice taken again comes back with its former quantity, as far as the group has room.
            const double room = std::min(std::max(1.0, row.quantity), row.max_steps - groupQuantity(index));
            if (room <= 0)
                return;
            row.quantity = room;
        }
        row.isChecked = checked;
        if (row.max_steps == 0)
            row.quantity = checked ? 1 : 0;
        if (checked)
            keepWithinTheLine(row);
        if (row.max_steps != 0)
            updateGroupLimits(index);
        announceAllRows();
        return;
    }

    if (row.type == changeType) {
        bool changed = false;
        if (checked) {
            // One choice per replaced ingredient: the ingredient itself is one of the others, and so
            // is a kept replacement of the same product.
            for (int at = 0; at < m_rows.size(); ++at) {
                RecipeChangeRow &other = m_rows[at];
                if (at != index && other.type == changeType && other.groupNumber == row.groupNumber) {
                    changed = changed || other.isChecked || other.quantity != 0;
                    other.isChecked = false;
                    other.quantity = 0;
                }
            }
        }
        if (checked != row.isChecked) {
            row.isChecked = checked;
            if (checked)
                row.quantity = 1;
            changed = true;
        }
        if (changed)
            announceAllRows();
        return;
    }

    if (row.type == addType) {
        if (checked) {
            if (row.isChecked)
                return;
            uncheckOtherChoices(index);
        } else if (row.isRequired && !hasOtherChoice(index)) {
            return;
        }
        if (checked == row.isChecked)
            return;
        row.isChecked = checked;
        row.quantity = checked ? 1 : 0;
        if (checked)
            keepWithinTheLine(row);
        announceAllRows();
    }
}

// An extra the menu no longer offers, taken again, comes back with no more than the line had.
void RecipeChangeViewModel::keepWithinTheLine(RecipeChangeRow &row)
{
    if (!row.onOffer && row.type == addType)
        row.quantity = std::min(row.quantity, row.beginQuantity);
}

double RecipeChangeViewModel::groupQuantity(int index) const
{
    const int group = m_rows.at(index).groupNumber;
    double sum = 0;
    for (const RecipeChangeRow &row : m_rows) {
        if (row.groupNumber == group && row.isChecked)
            sum += row.quantity;
    }
    return sum;
}

bool RecipeChangeViewModel::hasOtherChoice(int index) const
{
    const RecipeChangeRow &row = m_rows.at(index);
    for (int other = 0; other < m_rows.size(); ++other) {
        const RecipeChangeRow &candidate = m_rows.at(other);
        if (other != index && candidate.groupNumber == row.groupNumber && candidate.type == row.type
            && candidate.isChecked && candidate.quantity != 0)
            return true;
    }
    return false;
}

// A single-choice group holds one choice, told apart by its row: a kept choice and a live one of the
// same product are two choices.
void RecipeChangeViewModel::uncheckOtherChoices(int index)
{
    const int group = m_rows.at(index).groupNumber;
    for (int at = 0; at < m_rows.size(); ++at) {
        RecipeChangeRow &other = m_rows[at];
        if (at != index && other.type == addType && !other.isMultiple && other.groupNumber == group) {
            other.isChecked = false;
            other.quantity = 0;
        }
    }
}

// Each choice of a limited group may rise only as far as the group has room.
void RecipeChangeViewModel::updateGroupLimits(int index)
{
    const RecipeChangeRow &row = m_rows.at(index);
    const int group = row.groupNumber;
    const double remaining = std::max(0.0, row.max_steps - groupQuantity(index));
    for (RecipeChangeRow &other : m_rows) {
        if (other.groupNumber != group)
            continue;
        const double own = other.isChecked ? other.quantity : 0;
        const double limit = std::min(double(other.step_max), own + remaining);
        other.maxStep = std::isfinite(limit) ? static_cast<int>(std::trunc(limit)) : other.step_max;
    }
}

// A required extras group without a choice starts with its first choice taken.
void RecipeChangeViewModel::selectRequiredDefaults(QList<RecipeChangeRow> &rows)
{
    QSet<int> handled;
    for (int first = 0; first < rows.size(); ++first) {
        const RecipeChangeRow &opener = rows.at(first);
        if (!opener.isRequired || opener.type != addType || handled.contains(opener.groupNumber))
            continue;
        handled.insert(opener.groupNumber);
        const bool chosen = std::any_of(rows.cbegin() + first, rows.cend(), [&](const RecipeChangeRow &row) {
            return row.groupNumber == opener.groupNumber && row.type == addType && row.isChecked && row.quantity != 0;
        });
        if (chosen)
            continue;
        RecipeChangeRow &row = rows[first];
        row.isChecked = true;
        if (row.quantity == 0)
            row.quantity = std::max(row.minStep, 1);
    }
}

QString RecipeChangeViewModel::missingRequiredGroup() const
{
    QSet<int> chosen;
    for (const RecipeChangeRow &row : m_rows) {
        if (row.type == addType && row.isChecked && row.quantity != 0)
            chosen.insert(row.groupNumber);
    }
    for (const RecipeChangeRow &row : m_rows) {
        if (row.isRequired && row.type == addType && !chosen.contains(row.groupNumber))
            return row.groupName.isEmpty() ? row.name : row.groupName;
    }
    return {};
}

void RecipeChangeViewModel::announceAllRows()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {});
}

// ---------------------------------------------------------------------------------------------
// Summary and modifications

QJsonObject RecipeChangeViewModel::modItems() const
{
    QSet<Ingredient> removed;
    for (const RecipeChangeRow &row : m_rows) {
        if (row.type == removeType && !row.isChecked)
            removed.insert({row.nomenclatureId, row.nomenclature_recipe_id});
    }
    QJsonArray items;
    for (const RecipeChangeRow &row : m_rows) {
        const bool taken = (row.type == addType && row.isChecked && row.quantity != 0)
                           || (row.type == changeType && row.isChecked && !row.is_default)
                           || (row.type == removeType && !row.isChecked);
        if (!taken)
            continue;
        // An extra or replacement that is one of the ingredients being removed is not sent.
        if (row.type != removeType && removed.contains({row.nomenclatureId, row.nomenclature_recipe_id}))
            continue;
        items.append(QJsonObject{{QStringLiteral("qty"), row.quantity},
                                 {QStringLiteral("price"), row.price},
                                 {QStringLiteral("recipeChangeToId"), row.recipe_change_to_id},
                                 {QStringLiteral("remove_nomenclature_recipe_id"), row.nomenclature_recipe_id},
                                 {QStringLiteral("remove_nomenclature_id"), row.nomenclatureId},
                                 {QStringLiteral("isRemoved"), row.type == removeType},
                                 {QStringLiteral("stepQuantity"), row.stepQuantity}});
    }
    return {{QStringLiteral("modItems"), items}};
}

// Read back from the modifications as the item flows read them. An extra costs its price per step
// once for the line, a replacement per step for each unit of the item.
int RecipeChangeViewModel::modItemsTotal() const
{
    qint64 sum = 0;
    const QJsonArray items = modItems().value(QStringLiteral("modItems")).toArray();
    for (const QJsonValue &item : items) {
        if (item[QLatin1String("isRemoved")].toBool(false))
            continue;
        sum += lineTotal(item[QLatin1String("recipeChangeToId")].toInt(0), item[QLatin1String("price")].toInt(0),
                         item[QLatin1String("qty")].toDouble(0.0));
    }
    return static_cast<int>(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int RecipeChangeViewModel::totalPrice() const
{
    return m_priceInfo.withTotalChange(modItemsTotal()).second;
}

QString RecipeChangeViewModel::summaryText() const
{
    const QString currency = m_env->currency.get();
    const MoneyFormatter money;
    QStringList segments;
    const qsizetype count = modItems().value(QStringLiteral("modItems")).toArray().size();
    if (count > 0) {
        const qsizetype ones = count % 10;
        const qsizetype tens = count % 100;
        QString word;
        if (ones == 1 && tens != 11)
            word = tr("модификатор");
        else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
            word = tr("модификатора");
        else
            word = tr("модификаторов");
        QString segment = QStringLiteral("%1 %2").arg(QString::number(count), word);
        const int total = modItemsTotal();
        if (total > 0)
            segment += QStringLiteral(" +%1 %2").arg(money.formatMoney(total), currency);
        segments << segment;
    }
    if (m_priceInfo.recipe_price > 0) {
        // The technical card's amount is rounded up to the kopeck.
        const double card = std::ceil(m_priceInfo.recipe_price * m_priceInfo.quantity);
        const qint64 amount = std::isfinite(card) && std::abs(card) < 9e15 ? static_cast<qint64>(card) : 0;
        segments << tr("Тех. карта +%1 %2").arg(money.formatMoney(amount), currency);
    }
    return segments.isEmpty() ? tr("Без модификаторов") : segments.join(QStringLiteral(" · "));
}

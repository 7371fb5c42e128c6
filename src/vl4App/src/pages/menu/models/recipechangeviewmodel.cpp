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

namespace {

const QString addType = QStringLiteral("add");
const QString changeType = QStringLiteral("change");
const QString removeType = QStringLiteral("remove");

// The groups of the item and recipe with their live, active choices. A "change" group yields two
// rows per choice: the group's own ingredient (is_default), put first, and the replacement. Values are bound:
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
    rc.id AS group_number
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

// The main statement's rows as the item has them: its extras' quantities, its replacement chosen in
// place of the ingredient. Of the default rows with one ingredient only the first stays, across
// all groups.
QList<RecipeChangeRow> readGroups(QSqlQuery &query, const QString &itemUuid)
{
    const QList<RecipeChangeViewModel::UsedReplacement> used = usedReplacements(itemUuid);
    const QHash<int, double> quantities = quantitiesByItem(itemUuid);
    QList<RecipeChangeRow> rows;
    QSet<int> defaultIngredients;
    while (query.next()) {
        RecipeChangeRow row = readRecipeChangeRow(query);
        const double onItem = quantities.value(row.recipe_change_to_id, 0.0);
        row.quantity = onItem;
        row.beginQuantity = onItem;
        if (onItem != 0 && row.type == addType)
            row.isChecked = true;
        if (row.is_default || isUsed(used, row, false))
            row.isChecked = true;
        if (!itemUuid.isEmpty() && row.is_default && isUsed(used, row, true))
            row.isChecked = false;
        if (row.is_default) {
            if (defaultIngredients.contains(row.nomenclatureId))
                continue;
            defaultIngredients.insert(row.nomenclatureId);
        }
        if (row.type == addType && row.quantity < row.minStep)
            row.quantity = row.minStep;
        rows.append(row);
    }
    return rows;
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

} // namespace

RecipeChangeViewModel::RecipeChangeViewModel(AppEnv *env, MathCoreService *math)
    : AbstractViewModel<RecipeChangeRow>(Start::Inactive), m_env(env), m_math(math)
{
    connect(this, &QAbstractItemModel::modelReset, this, &RecipeChangeViewModel::summaryChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &RecipeChangeViewModel::summaryChanged);
}

RecipeChangeViewModel::~RecipeChangeViewModel() = default;

VoidFuture RecipeChangeViewModel::filterByMenuId(int id, int recipeId, QString itemUuid, LinePrice priceInfo)
{
    m_menuId = id;
    m_recipeId = recipeId;
    m_itemUuid = itemUuid;
    m_priceInfo = priceInfo;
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
    const LoadKeys keys{m_menuId, recipe.id, recipe.quantity_in, recipe.recipe_size_id, m_itemUuid};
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
                                                      *rows = readGroups(query, keys.itemUuid);
                                                      selectRequiredDefaults(*rows);
                                                      appendRemovable(*rows, keys.recipeId, keys.itemUuid);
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
    const double own = row.isChecked ? row.quantity : 0;
    if (!std::isfinite(value) || value < row.minStep || value > row.step_max
        || (row.max_steps > 0 && groupQuantity(index) - own + value > row.max_steps)) {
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
        else
            updateGroupLimits(index);
        announceAllRows();
        return;
    }

    if (row.type == changeType) {
        bool changed = false;
        if (checked) {
            // One choice per replaced ingredient: the ingredient itself is one of the others.
            for (RecipeChangeRow &other : m_rows) {
                if (other.type == changeType && other.groupNumber == row.groupNumber
                    && (other.nomenclatureId != row.nomenclatureId
                        || other.nomenclature_recipe_id != row.nomenclature_recipe_id)) {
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
        announceAllRows();
    }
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

void RecipeChangeViewModel::uncheckOtherChoices(int index)
{
    const RecipeChangeRow row = m_rows.at(index);
    for (RecipeChangeRow &other : m_rows) {
        if (other.type == addType && !other.isMultiple && other.groupNumber == row.groupNumber
            && (other.nomenclatureId != row.nomenclatureId || other.nomenclature_recipe_id != row.nomenclature_recipe_id)) {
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

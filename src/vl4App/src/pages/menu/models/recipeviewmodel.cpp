/*
 * Lists the active recipes of one menu item as a list model, each with its price per unit and the
 * item's menu price. An update builds the SQL, reads and filters the rows away from the model into
 * a shared buffer, then hands that buffer to applyRecipes, which swaps it in under a model reset.
 * The item id and load number kept by the model decide whether a finished read may still replace
 * what is shown.
 */
#include "recipeviewmodel.h"

#include "itemloadfuture.h"
#include "services/logs/writelog.h"
#include "shared/sql/asyncsqlquery.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace {

// Seconds since the epoch of a time column kept as ISO text or as a number; NULL for text that is
// no time.
QString epochSeconds(const QString &column)
{
    // The single-argument arg puts the column in all three places of %1; '%s' is strftime's own
    // format and no place marker, so it stays.
    return QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN CAST(strftime('%s', %1) AS INTEGER) ELSE %1 END)")
        .arg(column);
}

// The menu id is an int written as its digits. The recipe price is per unit of the item: an integer
// quantity_in divides as integers, a real one as reals.
QString selectRecipes(int menuId)
{
    // The condition on m.id takes price and name from the asked menu row even when other rows
    // share its nomenclature. A price of 500 for a quantity_in of 3 gives 166, for 3.0 about
    // 166.67, which kopecks() makes 167; a zero quantity_in leaves the price undivided.
    return QStringLiteral("SELECT r.*, m.price as menu_price, m.name AS menu_name,"
                          " CASE WHEN r.quantity_in = 0 THEN r.price        ELSE r.price / r.quantity_in END AS recipe_price,"
                          " %2 AS active_from_epoch, %3 AS active_to_epoch"
                          " FROM recipe r  LEFT JOIN menu m ON m.nomenclature_id = r.nomenclature_id"
                          " WHERE r.nomenclature_id IN ( SELECT nomenclature_id FROM menu WHERE id = '%1')"
                          " AND r.deleted_at IS NULL AND r.is_active = 1 AND m.id = %1"
                          " ORDER BY %4")
        .arg(QString::number(menuId), epochSeconds(QStringLiteral("r.active_from")),
             epochSeconds(QStringLiteral("r.active_to")), epochSeconds(QStringLiteral("r.created_at")));
}

// A real price becomes whole kopecks, halves away from zero; NULL reads as 0.
int kopecks(const QVariant &value)
{
    // Infinity and NaN must not reach the cast, whose result would be undefined for them.
    const double amount = value.toDouble();
    return std::isfinite(amount) ? static_cast<int>(std::round(amount)) : 0;
}

// Both bounds are inclusive and 0 leaves a side open, which is also how a NULL time reads. With
// 100 to 200, the seconds 100 and 200 pass and 201 does not.
bool activeAt(const RecipeRow &row, qint64 now)
{
    return !(row.activeFrom != 0 && now < row.activeFrom) && !(row.activeTo != 0 && now > row.activeTo);
}

} // namespace

// An empty function falls back to the system clock, so m_now can be called without a check.
RecipeViewModel::RecipeViewModel(std::function<qint64()> now)
    : QAbstractListModel(nullptr),
      m_now(now ? std::move(now) : std::function<qint64()>([] { return QDateTime::currentSecsSinceEpoch(); }))
{
}

RecipeViewModel::~RecipeViewModel() = default;

int RecipeViewModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent);
    return int(m_rows.size());
}

QVariant RecipeViewModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1 and ends here too.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const RecipeRow &row = m_rows.at(index.row());
    switch (role) {
    case RecipeIdRole:
        return row.id;
    case RecipeUuidRole:
        return row.uuid;
    case NameRole:
        return row.name;
    case RecipePriceRole:
        return row.recipePrice;
    case MenuPriceRole:
        return row.menuPrice;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecipeViewModel::roleNames() const
{
    return {{RecipeIdRole, "recipeId"},
            {RecipeUuidRole, "recipeUuid"},
            {NameRole, "name"},
            {RecipePriceRole, "recipePrice"},
            {MenuPriceRole, "menuPrice"}};
}

RecipeRow RecipeViewModel::rowAt(int index) const
{
    // An index outside the list, such as -1, gives a default row instead of failing.
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : RecipeRow();
}

QModelIndex RecipeViewModel::indexOf(int id)
{
    writeLog(QStringLiteral("call"), QStringLiteral(__FILE__), QStringLiteral("RecipeViewModel::indexOf"), __LINE__,
             LogLevel::Debug);
    // The first row with the id wins; without one the returned index is invalid.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return index(row, 0);
    }
    return {};
}

VoidFuture RecipeViewModel::update(int id)
{
    // Set before the read starts, so that a read still running for another item no longer matches
    // when it finishes.
    m_menuId = id;
    const quint64 load = ++m_loadsStarted;
    const std::function<qint64()> now = m_now;
    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<Loaded>();
    // The lambda holds copies and the shared buffer, not the model, so reading never touches
    // members from the pool thread. The clock is called there as well, once per row.
    QFuture<void> read = AsyncSQLQuery::execThen(selectRecipes(id), [now, rows](QSqlQuery query) {
        Loaded &loaded = *rows;
        while (query.next()) {
            RecipeRow row;
            row.id = query.value(QStringLiteral("id")).toInt();
            row.uuid = query.value(QStringLiteral("uuid")).toString();
            row.name = query.value(QStringLiteral("name")).toString();
            row.recipePrice = kopecks(query.value(QStringLiteral("recipe_price")));
            row.menuPrice = kopecks(query.value(QStringLiteral("menu_price")));
            row.activeFrom = query.value(QStringLiteral("active_from_epoch")).toLongLong();
            row.activeTo = query.value(QStringLiteral("active_to_epoch")).toLongLong();
            // Taken before the activity check, so the name is known even when no recipe is active
            // now.
            loaded.menuName = query.value(QStringLiteral("menu_name")).toString();
            if (activeAt(row, now()))
                loaded.rows.append(row);
        }
    });
    return itemLoadFuture<Loaded>(
        std::move(read), rows, this, [this, id, load](Loaded loaded) { return applyRecipes(id, load, std::move(loaded)); },
        QStringLiteral(__FILE__), QStringLiteral("RecipeViewModel::update::onFailed"), __LINE__);
}

// False when another item was asked for since this load started: its rows are not shown.
bool RecipeViewModel::applyRecipes(int menuId, quint64 load, Loaded loaded)
{
    if (menuId != m_menuId)
        return false;
    // Reads of the same item may finish out of order: if load 2 is shown and load 1 arrives later,
    // the newer rows stay, and the result is still true because they belong to the asked item.
    if (load < m_shownLoad)
        return true;
    m_shownLoad = load;
    beginResetModel();
    m_rows = std::move(loaded.rows);
    m_menuName = std::move(loaded.menuName);
    endResetModel();
    emit menuNameChanged();
    return true;
}

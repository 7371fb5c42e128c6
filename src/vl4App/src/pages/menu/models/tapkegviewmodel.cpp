#include "tapkegviewmodel.h"

#include "base/failurerecord.h"
#include "itemloadfuture.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/epochseconds.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>


namespace {

// The menu id is an int written as its digits. A keg's best-before moment is the earliest of its
// spoil and expiry dates that it has: min() of the two is NULL when either is missing, and a keg
// with one date past must still be refused as expired.
const QString selectKegs = QStringLiteral(
    "SELECT k.*, coalesce(min(rotted_at, expired_at), rotted_at, expired_at) as expired_min_date, m.price, m.name as menu_name,"
    " m.legal_entity_uuid as legal_entity_uuid, m.description as   menu_description, t.name as tap_name"
    " FROM keg k LEFT JOIN tap t ON t.id = k.tap_id LEFT JOIN menu m ON m.id = k.menu_id"
    " WHERE k.menu_id = %1 AND k.deleted_at IS NULL AND k.quantity >  k.used_quantity AND k.tap_id NOT NULL");

QList<TapKegRow> readRows(QSqlQuery &query)
{
    QList<TapKegRow> rows;
    while (query.next()) {
        TapKegRow row;
        row.kegUuid = query.value(QStringLiteral("uuid")).toString();
        row.tapId = query.value(QStringLiteral("tap_id")).toString();
        row.tapName = query.value(QStringLiteral("tap_name")).toString();
        row.quantity = query.value(QStringLiteral("quantity")).toDouble();
        row.usedQuantity = query.value(QStringLiteral("used_quantity")).toDouble();
        row.markcode = QString::fromUtf8(QByteArray::fromBase64(query.value(QStringLiteral("markcode")).toByteArray()));
        row.markcodeStatus = query.value(QStringLiteral("rr_status")).toString();
        row.markcodeDescription = query.value(QStringLiteral("rr_description")).toString();
        row.rottedAt = variantToEpochSeconds(query.value(QStringLiteral("expired_min_date")));
        row.price = query.value(QStringLiteral("price")).toInt();
        row.menuName = query.value(QStringLiteral("menu_name")).toString();
        row.menuDescription = query.value(QStringLiteral("menu_description")).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace

TapKegViewModel::TapKegViewModel(AppEnv *env, QObject *parent)
    : AbstractViewModelV2<TapKegRow>(Start::Inactive, parent), m_env(env)
{
    static const TableSet watched{QStringLiteral("tap"), QStringLiteral("keg"), QStringLiteral("menu")};
    reloadOnTables(env, watched);
}

VoidFuture TapKegViewModel::filterByMenuId(int menuId)
{
    // A reload owed while the model was hidden runs for the item held until now; its rows are not
    // shown once the new item is asked for.
    setActive(true);
    m_menuId = menuId;
    return asyncUpdate();
}

QFuture<void> TapKegViewModel::readKegs(std::shared_ptr<QList<TapKegRow>> rows) const
{
    // The rows are read on the pool thread that ran the statement.
    return AsyncSQLQuery::execThen(selectKegs.arg(m_menuId), [rows](QSqlQuery query) { *rows = readRows(query); });
}

QFuture<void> TapKegViewModel::asyncUpdate()
{
    if (m_menuId == 0)
        return finishedVoidFuture(std::make_exception_ptr(TextException(tr("Не верно указан menu.id"), QString())));

    const int menuId = m_menuId;
    const quint64 load = ++m_loadsStarted;
    const auto rows = std::make_shared<QList<TapKegRow>>();
    return itemLoadFuture<QList<TapKegRow>>(
        readKegs(rows), rows, this,
        [this, menuId, load](QList<TapKegRow> rows) { return applyKegs(menuId, load, std::move(rows)) != Outcome::OtherItem; },
        QStringLiteral(__FILE__), QStringLiteral("TapKegViewModel::asyncUpdate::onFailed"), __LINE__);
}

QFuture<void> TapKegViewModel::templateUpdate()
{
    if (m_menuId == 0)
        return finishedVoidFuture();

    const int menuId = m_menuId;
    const quint64 load = ++m_loadsStarted;
    const auto rows = std::make_shared<QList<TapKegRow>>();
    return onFailedOnce(thenWhileAlive(readKegs(rows), this, [this, menuId, load, rows]() { applyKegs(menuId, load, std::move(*rows)); }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][TAPKEG] op=load status=error ", error), QStringLiteral(__FILE__),
                     QStringLiteral("TapKegViewModel::templateUpdate::onFailed"), __LINE__, LogLevel::Warning);
            error.raise();
        });
}

TapKegViewModel::Outcome TapKegViewModel::applyKegs(int menuId, quint64 load, QList<TapKegRow> rows)
{
    if (menuId != m_menuId)
        return Outcome::OtherItem;
    // The rows of a later load of the same item are already shown.
    if (load < m_shownLoad)
        return Outcome::Outdated;
    m_shownLoad = load;
    // Every row carries the same item.
    if (!rows.isEmpty()) {
        m_menuName = rows.constLast().menuName;
        m_menuDescription = rows.constLast().menuDescription;
        m_price = rows.constLast().price;
    }
    setRows(std::move(rows));
    emit propertyChanged();
    return Outcome::Applied;
}

QVariant TapKegViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const TapKegRow &row = m_rows.at(index.row());
    switch (role) {
    case KegUuidRole:
        return row.kegUuid;
    case TapIdRole:
        return row.tapId;
    case TapNameRole:
        return row.tapName;
    case QuantityRole:
        return row.quantity;
    case UsedQuantityRole:
        return row.usedQuantity;
    case MarkcodeRole:
        return row.markcode;
    case MarkcodeStatusRole:
        return row.markcodeStatus;
    case MarkcodeDescriptionRole:
        return row.markcodeDescription;
    case RottedAtRole:
        return row.rottedAt;
    case MenuNameRole:
        return row.menuName;
    case PriceRole:
        return row.price;
    case IsHorecaRole:
        return row.isHoreca;
    default:
        return {};
    }
}

QHash<int, QByteArray> TapKegViewModel::roleNames() const
{
    return {
        {KegUuidRole, "kegUuid"},
        {TapIdRole, "tapId"},
        {TapNameRole, "tapName"},
        {QuantityRole, "quantity"},
        {UsedQuantityRole, "usedQuantity"},
        {MarkcodeRole, "markcode"},
        {MarkcodeStatusRole, "markcodeStatus"},
        {MarkcodeDescriptionRole, "markcodeDescription"},
        {RottedAtRole, "rottedAt"},
        {MenuNameRole, "menuName"},
        {PriceRole, "price"},
        {IsHorecaRole, "isHoreca"},
    };
}

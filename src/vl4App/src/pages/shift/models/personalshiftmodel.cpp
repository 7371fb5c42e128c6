#include "personalshiftmodel.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/epochseconds.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>

namespace {

QList<PersonalShiftRow> readShifts(QSqlQuery &query)
{
    QList<PersonalShiftRow> rows;
    while (query.next()) {
        PersonalShiftRow row;
        row.id = query.value(QStringLiteral("id")).toInt();
        row.uuid = query.value(QStringLiteral("uuid")).toString();
        row.parentUuid = query.value(QStringLiteral("parent_uuid")).toString();
        row.type = query.value(QStringLiteral("type")).toString();
        row.number = query.value(QStringLiteral("number")).toInt();
        row.userId = query.value(QStringLiteral("user_id")).toInt();
        row.createdBy = query.value(QStringLiteral("created_by")).toInt();
        row.createdAt = variantToEpochSeconds(query.value(QStringLiteral("created_at")));
        row.closedAt = variantToEpochSeconds(query.value(QStringLiteral("closed_at")));
        row.updatedAt = variantToEpochSeconds(query.value(QStringLiteral("updated_at")));
        row.firstname = query.value(QStringLiteral("firstname")).toString();
        row.lastname = query.value(QStringLiteral("lastname")).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace

PersonalShiftModel::PersonalShiftModel(AppEnv *env) : ViewModelBase(Start::Active), m_env(env) {}

int PersonalShiftModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent);
    return int(m_rows.size());
}

QVariant PersonalShiftModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const PersonalShiftRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case UuidRole:
        return row.uuid;
    case ParentUuidRole:
        return row.parentUuid;
    case TypeRole:
        return row.type;
    case NumberRole:
        return row.number;
    case UserIdRole:
        return row.userId;
    case CreatedByRole:
        return row.createdBy;
    case CreatedAtRole:
        return row.createdAt;
    case UpdatedAtRole:
        return row.updatedAt;
    case ClosedAtRole:
        return row.closedAt;
    case FirstnameRole:
        return row.firstname;
    case LastnameRole:
        return row.lastname;
    default:
        return {};
    }
}

QHash<int, QByteArray> PersonalShiftModel::roleNames() const
{
    return {{IdRole, "idRole"},
            {UuidRole, "uuidRole"},
            {ParentUuidRole, "parentUuidRole"},
            {TypeRole, "typeRole"},
            {NumberRole, "numberRole"},
            {UserIdRole, "userIdRole"},
            {CreatedByRole, "createdByRole"},
            {CreatedAtRole, "createdAtRole"},
            {UpdatedAtRole, "updatedAtRole"},
            {ClosedAtRole, "closedAtRole"},
            {FirstnameRole, "firstnameRole"},
            {LastnameRole, "lastnameRole"}};
}

void PersonalShiftModel::filterByUserId(int id)
{
    m_userIdFilter = id;
    update();
}

void PersonalShiftModel::filterByParentUuid(QString uuid)
{
    if (uuid.isEmpty())
        return;
    m_parentUuidFilter = uuid;
    update();
}

QFuture<void> PersonalShiftModel::templateUpdate()
{
    // Without a general shift nobody can hold a personal one.
    if (m_env->generalShift.get().uuid().isEmpty())
        return finishedVoidFuture();

    QString sql = QStringLiteral(
        "SELECT shift.id, shift.uuid, shift.parent_uuid, shift.type, shift.number, shift.user_id, shift.created_by, "
        "shift.created_at, shift.updated_at, shift.closed_at, user_general.firstname, user_general.lastname "
        "FROM shift LEFT JOIN user_general ON user_general.id = shift.user_id "
        "WHERE shift.type = 'personal'");
    QVariantList values;
    if (m_userIdFilter != 0)
        sql += QStringLiteral(" AND shift.user_id = %1").arg(m_userIdFilter);
    if (!m_parentUuidFilter.isEmpty()) {
        sql += QStringLiteral(" AND shift.parent_uuid = ?");
        values.append(m_parentUuidFilter);
    }
    sql += QStringLiteral(" ORDER BY shift.created_at DESC");

    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<QList<PersonalShiftRow>>();
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(sql, values, [rows](QSqlQuery query) { *rows = readShifts(query); }), this,
              [this, rows]() {
                  beginResetModel();
                  m_rows = std::move(*rows);
                  endResetModel();
              }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][PERSONALSHIFT] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("PersonalShiftModel::templateUpdate::onFailed"),
                     __LINE__, LogLevel::Warning);
            error.raise();
        });
}

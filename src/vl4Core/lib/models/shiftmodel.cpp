#include "models/shiftmodel.h"

ShiftModel::ShiftModel(QObject* parent)
    : RecordListModel(QStringLiteral("SHIFT"),
                      QStringLiteral("SELECT s.* FROM shift s ORDER BY s.number DESC, s.id DESC, s.created_at DESC;"),
                      parent)
{
    // The environment learns that the shift list could not be read.
    m_passLoadFailureOn = true;
}

QHash<int, QByteArray> ShiftModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {ParentUuidRole, "parentUuidRole"},
        {TypeRole, "typeRole"},
        {NumberRole, "numberRole"},
        {UserIdRole, "userIdRole"},
        {CreatedByRole, "createdByRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
        {ClosedAtRole, "closedAtRole"},
    };
}

QVariant ShiftModel::roleValue(const Shift& shift, int role) const
{
    switch (role) {
    case IdRole:
        return shift.id();
    case UuidRole:
        return shift.uuid();
    case ParentUuidRole:
        return shift.parent_uuid();
    case TypeRole:
        return shift.type();
    case NumberRole:
        return shift.number();
    case UserIdRole:
        return shift.user_id();
    case CreatedByRole:
        return shift.created_by();
    case CreatedAtRole:
        return shift.created_at();
    case UpdatedAtRole:
        return shift.updated_at();
    case ClosedAtRole:
        return shift.closed_at();
    default:
        return {};
    }
}

QString ShiftModel::purgeStatement(int day) const
{
    // Closed shifts older than the day count go, except the latest general shift and each user's
    // latest personal shift.
    return QStringLiteral(" DELETE  FROM shift  WHERE ") + olderThanDaysCondition(QStringLiteral("closed_at"), day)
        + QStringLiteral("  AND uuid NOT IN (    SELECT uuid    FROM shift    WHERE (type = 'general' AND number = "
                         "(SELECT MAX(number) FROM    shift WHERE type = 'general'))   OR (type = 'personal'    AND "
                         "number = (SELECT MAX(number) FROM shift AS s2 WHERE    s2.type = 'personal' AND s2.user_id "
                         "= shift.user_id))  );");
}

Shift ShiftModel::shiftAt(int row) const
{
    return rowAt(row);
}

Shift ShiftModel::shiftByUuid(const QString& uuid) const
{
    return firstRow([&uuid](const Shift& shift) { return shift.uuid() == uuid; });
}

Shift ShiftModel::lastGeneralShift() const
{
    return firstRow([](const Shift& shift) { return shift.type() == QLatin1String("general"); });
}

int ShiftModel::indexOfUuid(const QList<Shift>& rows, const QString& uuid) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).uuid() == uuid)
            return i;
    return -1;
}

void ShiftModel::insertOrReplace(const QList<Shift>& shifts)
{
    changeRows([this, &shifts](QList<Shift>& rows) {
        for (const Shift& shift : shifts) {
            const int index = indexOfUuid(rows, shift.uuid());
            if (index >= 0)
                rows[index] = shift;
            else
                rows.prepend(shift);
        }
    });
}

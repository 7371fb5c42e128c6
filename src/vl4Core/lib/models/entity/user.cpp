#include "models/entity/user.h"

#include "models/entity/sqlrowreader.h"

QString User::tableName() const
{
    return QStringLiteral("user_general");
}

void User::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    firstname = row.toText(QStringLiteral("firstname"));
    lastname = row.toText(QStringLiteral("lastname"));
    patronymic = row.toText(QStringLiteral("patronymic"));
    pin = row.toText(QStringLiteral("pin"));
    role_description = row.toText(QStringLiteral("role_description"));
    access = row.toText(QStringLiteral("access"));
    email = row.toText(QStringLiteral("email"));
    phone_number = row.toText(QStringLiteral("phone_number"));
    is_active = row.toBool(QStringLiteral("is_active"));
    inn = row.toText(QStringLiteral("inn"));
    tip_code = row.toText(QStringLiteral("tip_code"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool User::isValid() const
{
    return id != 0;
}

QString User::fullName() const
{
    // One pass, so a "%1" inside a name is kept as typed.
    return QStringLiteral("%1 %2 %3").arg(lastname, firstname, patronymic).trimmed();
}

bool User::operator==(const User &other) const
{
    return id == other.id && updated_at == other.updated_at;
}

#include "models/usermodel.h"

UserModel::UserModel(QObject* parent)
    : RecordListModel(QStringLiteral("USER"), QStringLiteral("SELECT * FROM user_general WHERE pin IS NOT NULL;"),
                      parent)
{
}

QHash<int, QByteArray> UserModel::roleNames() const
{
    return {
        {IdRole, "idRole"},       {FirstnameRole, "firstnameRole"}, {LastnameRole, "lastnameRole"},
        {UsernameRole, "usernameRole"}, {PinRole, "pinRole"},       {RolenameRole, "rolenameRole"},
        {AccessRole, "accessRole"}, {EmailRole, "emailRole"},       {PhoneRole, "phoneRole"},
    };
}

QVariant UserModel::roleValue(const User& user, int role) const
{
    switch (role) {
    case IdRole:
        return user.id;
    case FirstnameRole:
        return user.firstname;
    case LastnameRole:
        return user.lastname;
    case UsernameRole:
        return user.patronymic;
    case PinRole:
        // A PIN is a secret: views never get it.
        return {};
    case RolenameRole:
        return user.role_description;
    case AccessRole:
        return user.access;
    case EmailRole:
        return user.email;
    case PhoneRole:
        return user.phone_number;
    default:
        return {};
    }
}

QString UserModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted users who authored nothing that is still stored.
    return QStringLiteral(
        " DELETE FROM user_general WHERE deleted_at IS NOT NULL AND id NOT IN ( SELECT created_by FROM receipt WHERE "
        "created_by IS NOT NULL UNION SELECT created_by FROM receipt_item WHERE created_by IS NOT NULL UNION SELECT "
        "created_by FROM shift WHERE created_by IS NOT NULL UNION SELECT created_by FROM `order` WHERE created_by IS "
        "NOT NULL UNION SELECT created_by FROM receipt_payment WHERE created_by IS NOT NULL UNION SELECT created_by "
        "FROM shift_transaction WHERE created_by IS NOT NULL);");
}

User UserModel::userById(int id) const
{
    return firstRow([id](const User& user) { return user.id == id; });
}

User UserModel::userByPin(const QString& pin) const
{
    return firstRow([&pin](const User& user) {
        return user.pin == pin && user.is_active && !user.deleted_at.isValid();
    });
}

#include "models/usermodel.h"

UserModel::UserModel(QObject* parent)
    : RecordListModel(QStringLiteral("[MODEL][USER]"),
                      QStringLiteral("SELECT * FROM user_general WHERE pin IS NOT NULL;"), parent)
{
}

User UserModel::userById(int id) const
{
    QReadLocker locker(&m_lock);
    for (const User& user : m_rows)
        if (user.id == id)
            return user;
    return User();
}

User UserModel::userByPin(const QString& pin) const
{
    QReadLocker locker(&m_lock);
    for (const User& user : m_rows)
        if (user.pin == pin)
            return user;
    return User();
}

#pragma once

#include "models/entity/user.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The users who can sign in: those with a PIN. The lookups are safe from any thread.
class UserModel : public RecordListModel<User>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        FirstnameRole,
        LastnameRole,
        UsernameRole,
        PinRole,
        RolenameRole,
        AccessRole,
        EmailRole,
        PhoneRole,
    };

    explicit UserModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first user with this id, deleted or inactive ones included, or the empty user.
    User userById(int id) const;
    // The first active, not deleted user whose PIN is exactly this text, or the empty user: a
    // removed or blocked user cannot sign in or confirm an action.
    User userByPin(const QString& pin) const;

protected:
    QVariant roleValue(const User& user, int role) const override;
    QString purgeStatement(int day) const override;
};

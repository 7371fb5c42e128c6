#pragma once

#include "models/entity/user.h"
#include "models/recordlistmodel.h"

// The users who can sign in: only those with a PIN.
class UserModel : public RecordListModel<User>
{
public:
    explicit UserModel(QObject* parent = nullptr);

    // The user with this id, or the empty user.
    User userById(int id) const;
    // The first user whose PIN is exactly this text, or the empty user.
    User userByPin(const QString& pin) const;
};

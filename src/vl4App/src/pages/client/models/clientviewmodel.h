#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>

class AppEnv;

// One guest of the point with the name of the guest's discount programme.
struct ClientRow
{
    int id = 0;
    QString uuid;
    QString firstName;
    QString lastName;
    QString patronymic;
    QString phoneNumber;
    QString dateBirth;
    bool isMale = true;
    int bonusBalance = 0;
    bool isActive = true;
    QString cardNumber;
    QString email;
    QString comment;
    int discountId = 0;
    QString discountName;
};

// The point's guests, oldest first: every active guest that is not deleted, and the guest of the
// selected order even when inactive. Reloads when guests or programmes change and when the
// selected order's guest changes, while the guests screen shows it.
class ClientViewModel : public AbstractViewModelV2<ClientRow>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        FirstNameRole,
        LastNameRole,
        PatronymicRole,
        PhoneNumberRole,
        DateBirthRole,
        IsMaleRole,
        BonusBalanceRole,
        IsActiveRole,
        CardNumberRole,
        EmailRole,
        CommentRole,
        DiscountIdRole,
        DiscountNameRole,
    };

    explicit ClientViewModel(const AppEnv *env, QObject *parent = nullptr);
    ~ClientViewModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QString rowKey(const ClientRow &row) const override { return row.uuid; }

private:
    QFuture<void> templateUpdate() override;
    QString orderClientUuid() const;

    const AppEnv *m_env;
    QString m_orderClientUuid;
};

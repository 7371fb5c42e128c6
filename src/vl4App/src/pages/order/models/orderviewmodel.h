#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>

class AppEnv;

// One order of the shift with its table, client, status, waiter and money totals.
struct OrderRow
{
    int id = 0;
    QString order_uuid;
    int number = 0;
    QString shift_uuid;
    qint64 created_at = 0;
    qint64 closed_at = 0;
    int created_by = 0;
    QString client_uuid;
    QString status;
    QString comment;
    QString table_uuid;
    int number_guests = 0;
    bool is_paid = false;
    bool is_closed = false;
    bool is_shipped = false;
    bool is_delivery = false;
    qint64 deleted_at = 0;
    QString hall_uuid;
    QString hall_name;
    QString table_name;
    QString client_firstname;
    QString client_lastname;
    QString client_patronymic;
    QString client_phone;
    QString status_title;
    QString status_color;
    QString user_firstname;
    QString user_lastname;
    QString user_patronymic;
    int total_amount_is_paid = 0;
    int total_amount = 0;
    int base_amount = 0;
    int total_amount_return = 0;
    int count_ready_items = 0;
    int total_receipt_count = 0;
    QString source;
};

// The orders of the current general shift that are not deleted, highest number first, with their
// totals over the receipts (returns apart, deleted items left out). Rows are kept by order uuid, so a
// reload moves, inserts and removes rows in place. currentIndex is the row of the order selected in
// the environment, -1 when it is not listed. Reloads on changes of orders, items and order statuses
// while active; the environment's single instance is activated by the order page.
class OrderViewModel : public AbstractViewModelV2<OrderRow>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
public:
    enum Roles {
        OrderIdRole = Qt::UserRole + 1,
        OrderUuidRole,
        OrderNumberRole,
        ShiftUuidRole,
        OpenDateRole,
        CloseDateRole,
        UserIdRole,
        ClientUuidRole,
        StatusNameRole,
        CommentRole,
        TableUuidRole,
        GuestsRole,
        IsPaidRole,
        IsClosedRole, // no name: not reachable from QML
        IsShippedRole, // no name: not reachable from QML
        IsDeliveryRole,
        DeleteAtRole,
        HallIdRole,
        HallNameRole,
        TableNameRole,
        ClientFirstnameRole,
        ClientLastnameRole,
        ClientPatronymicRole,
        ClientPhoneRole,
        UserFirstnameRole,
        UserLastnameRole,
        UserPatronymicRole,
        StatusTitleRole,
        StatusColorRole,
        TotalAmountRole,
        BaseAmountRole,
        TotalAmountReturnRole,
        TotalAmountIsPaidRole,
        CountReadyItemsRole,
        TotalReceiptCountRole,
        SourceRole,
    };

    explicit OrderViewModel(AppEnv *env);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QString rowKey(const OrderRow &row) const override { return row.order_uuid; }

    int currentIndex() const { return m_currentIndex; }
    // The status name of the listed order with the uuid; empty when the list does not hold it.
    Q_INVOKABLE QString statusNameOf(const QString &orderUuid) const;

    // The statement of a load, bound with the shift uuid and the waiter filter twice; for measurements.
    static QString selectStatement();

public slots:
    void orderChanged();
    // 0 lists every waiter's orders; a new id reloads.
    void filterByUserId(int id);

signals:
    void currentIndexChanged();

private:
    QFuture<void> templateUpdate() override;
    void applyOrders(QList<OrderRow> rows);
    int rowOfSelectedOrder(const QList<OrderRow> &rows) const;

    AppEnv *m_env;
    int m_currentIndex = 0;
    int m_userId = 0;
};

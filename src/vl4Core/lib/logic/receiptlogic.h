#pragma once

#include "models/entity/legalentity.h"
#include "models/entity/menu.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptfiscal.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptpayment.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

// The query object of one receipt.
class ReceiptLogic
{
public:
    explicit ReceiptLogic(const QString &uuid);

    QFuture<Receipt> receipt() const;
    QFuture<Order> order() const;
    QFuture<LegalEntity> legalEntity() const;
    // The latest fiscal record of the receipt.
    QFuture<ReceiptFiscal> receiptFiscal() const;
    QFuture<QList<ReceiptItem>> items() const;
    // The menu position of each item, deleted items included.
    QFuture<QList<Menu>> menus() const;
    QFuture<QList<ReceiptPayment>> listPayment() const;
    // The open receipt of an order for one legal entity and taxation: a live one first, else the
    // soft-deleted one inserted last. Ignores the bound uuid.
    QFuture<Receipt> search(const QString &orderUuid, const QString &legalEntityUuid, const QString &taxation) const;

    // Advance paid on the order that is still free to be set against this "full" receipt.
    QFuture<int> prepaidAmount() const;
    QFuture<int> returnedAmount() const;
    QFuture<QHash<int, int>> returnedByPaymentType() const;
    QFuture<int> totalItems() const;

    QFuture<int> countInWork(int menuId) const;
    QFuture<bool> existItem(const QList<QString> &uuids) const;
    // Live items of one position, newest first; recipe 0 stands for any recipe.
    QFuture<QList<ReceiptItem>> groupsItems(int menuId, int recipeId) const;
    QFuture<bool> hasBlockItems() const;
    QFuture<bool> needEgais() const;
    // Item uuid to the id of the fiscal line it is printed on.
    QFuture<QHash<QString, QString>> kktLines(bool grouped) const;

private:
    QString m_uuid;
};

#include "flows/ichangeorder.h"

#include "logic/logicservice.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"

#include <QDateTime>

IChangeOrder::IChangeOrder(AppEnv *env, const AppServices &services, const QJsonObject &args,
                           const QString &name)
    : IFlow(env, services, args, name)
    , orderNumberService(services.orderNumberService)
{
}

void IChangeOrder::removeUnpaidReceipts(const QString &orderUuid)
{
    // One instant for every row of the call.
    const QDateTime now = QDateTime::currentDateTimeUtc();

    QList<Receipt> receipts = logicService->orderLogic(orderUuid).receiptsWithoutShift().result();
    QList<ReceiptItem> items;
    for (Receipt &receipt : receipts) {
        QList<ReceiptItem> receiptItems = logicService->receiptLogic(receipt.uuid()).items().result();
        for (ReceiptItem &item : receiptItems) {
            item.setDeletedAt(now);
            item.setUpdatedAt(now);
        }
        items.append(receiptItems);
        receipt.setDeletedAt(now);
        receipt.setUpdatedAt(now);
    }

    EntityRepo::insert(items).waitForFinished();
    appEnv->syncModel.insert(items).waitForFinished();
    EntityRepo::insert(receipts).waitForFinished();
    appEnv->syncModel.insert(receipts).waitForFinished();
}

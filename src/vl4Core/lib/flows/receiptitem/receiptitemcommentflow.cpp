#include "flows/receiptitem/receiptitemcommentflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>

VL4_REGISTER_FLOW("change_receipt_item_comment", ReceiptItemCommentFlow)

ReceiptItemCommentFlow::ReceiptItemCommentFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("receipt_item_comment_flow"))
    , m_comment(args.value(QStringLiteral("comment")).toString())
{
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
    // An item named twice is written once.
    m_uuids.removeDuplicates();
}

QFuture<QList<QJSValue>> ReceiptItemCommentFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMCOMMENT]"), QStringLiteral("receiptitemcommentflow"),
                              QStringLiteral("ReceiptItemCommentFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ!");
        requireEditableOrder(cannot);
        if (m_uuids.isEmpty())
            throw TextException(text("Не найдены позиции"), QString());

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The rule vouches for the current order only: every item must be one of its live items.
        QList<ReceiptItem> items = ownItems(m_uuids, cannot);
        for (ReceiptItem &item : items) {
            item.setComment(m_comment);
            item.setUpdatedAt(now);
        }
        EntityRepo::insert(items).waitForFinished();
        journalModel->insert(items).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item")});
        return {};
    });
}

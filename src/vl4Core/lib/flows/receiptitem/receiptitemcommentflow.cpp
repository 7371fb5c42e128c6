#include "flows/receiptitem/receiptitemcommentflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("change_receipt_item_comment", ReceiptItemCommentFlow)

ReceiptItemCommentFlow::ReceiptItemCommentFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeNamedItems(env, services, args, QStringLiteral("receipt_item_comment_flow"))
    , m_comment(args.value(QStringLiteral("comment")).toString())
{
}

QFuture<QList<QJSValue>> ReceiptItemCommentFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMCOMMENT]"), QStringLiteral("receiptitemcommentflow"),
                              QStringLiteral("ReceiptItemCommentFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        QList<ReceiptItem> items = namedOwnItems(text("Невозможно изменить заказ!"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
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

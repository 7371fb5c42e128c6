#include "flows/receiptitem/receiptitemstatusflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicquery.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

VL4_REGISTER_FLOW("receipt_item_status", ReceiptItemStatusFlow)

namespace {

const QString kPending = QStringLiteral("pending");
const QString kPreparing = QStringLiteral("preparing");
const QString kReady = QStringLiteral("ready");

} // namespace

ReceiptItemStatusFlow::ReceiptItemStatusFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QString())
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
    , m_receiptUuid(args.value(QStringLiteral("receipt_uuid")).toString())
{
    const QJsonValue menuId = args.value(QStringLiteral("menu_id"));
    if (menuId.isDouble())
        m_menuId = int(menuId.toDouble());
}

QFuture<QList<QJSValue>> ReceiptItemStatusFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][RECEIPTITEMSTATUS]"),
                                            QStringLiteral("receiptitemstatusflow"),
                                            QStringLiteral("ReceiptItemStatusFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Critical, true};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        // The read and the write of the status are one transaction, and only the status and the
        // time are written: a removal made meanwhile by another flow is never written over.
        TransactionGuard transaction;
        const bool grouped = appEnv->pointConfig.get().is_group_receipt_item;
        const ReceiptItem named = logicService->receiptItemLogic(m_uuid).item().result();
        if (named.uuid().isEmpty() || named.deleted_at().isValid())
            throw TextException(QCoreApplication::translate("ReceiptItemFlow", "Позиция не найдена"), QString());

        QList<ReceiptItem> members;
        if (grouped && isPlain(named)) {
            // A group never reaches past the named item's own receipt.
            if (m_receiptUuid == named.receipt_uuid()) {
                for (const ReceiptItem &item : logicService->receiptLogic(m_receiptUuid).items().result())
                    if (item.menu_id() == m_menuId && item.status() == named.status())
                        members.append(item);
            }
        } else {
            members.append(named);
        }

        QList<ReceiptItem> changed;
        for (ReceiptItem item : members) {
            ReceiptItemStatusAt statusAt;
            const QString before = item.status();
            advanceStatus(item, statusAt);
            if (item.status() == before)
                continue;
            AsyncSQLQuery::exec(QStringLiteral("UPDATE receipt_item SET status = ?, updated_at = ?"
                                               " WHERE uuid = ? AND deleted_at IS NULL"),
                                {item.status(), item.updated_at().toString(Qt::ISODateWithMs), item.uuid()})
                .waitForFinished();
            if (!statusAt.uuid().isEmpty()) {
                EntityRepo::insert(statusAt).waitForFinished();
                appEnv->syncModel.insert(statusAt).waitForFinished();
            }
            changed.append(item);
        }
        appEnv->syncModel.insert(changed).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item"), QStringLiteral("receipt_item_status_at")});
        return {};
    });
}

void ReceiptItemStatusFlow::advanceStatus(ReceiptItem &item, ReceiptItemStatusAt &statusAt) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (item.status() == kPending) {
        item.setStatus(kPreparing);
        item.setUpdatedAt(now);
        statusAt.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        statusAt.setReceiptItemUuid(item.uuid());
        statusAt.setCreatedBy(item.created_by());
        statusAt.setCreatedAt(now);
        statusAt.setUpdatedAt(now);
        statusAt.setPreparingAt(now);
    } else if (item.status() == kPreparing) {
        item.setStatus(kReady);
        item.setUpdatedAt(now);
        statusAt = LogicQuery::first<ReceiptItemStatusAt>(
                       QStringLiteral("SELECT * FROM receipt_item_status_at WHERE receipt_item_uuid = ?"
                                      " AND deleted_at IS NULL ORDER BY created_at DESC LIMIT 1"),
                       {item.uuid()})
                       .result();
        statusAt.setReadyAt(now);
    }
}

bool ReceiptItemStatusFlow::isPlain(const ReceiptItem &item) const
{
    QSqlQuery query = AsyncSQLQuery::exec(QStringLiteral("SELECT m.is_bulk, n.sale_specification, k.system_code FROM menu m"
                                                         " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
                                                         " LEFT JOIN kkt_payment_object k ON k.id = m.kkt_payment_object_id"
                                                         " WHERE m.id = ?"),
                                          {item.menu_id()})
                          .result();
    if (!query.first())
        return false;
    const int systemCode = query.value(2).toInt();
    return !query.value(0).toBool() && !item.is_recipe_change()
        && query.value(1).toString() == QLatin1String("simple") && systemCode != 31 && systemCode != 33;
}

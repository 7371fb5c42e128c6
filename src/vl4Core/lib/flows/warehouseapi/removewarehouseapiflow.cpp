#include "flows/warehouseapi/removewarehouseapiflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "flows/warehouseapi/warehousedocument.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QUuid>

VL4_REGISTER_FLOW("remove_warehouse_api_flow", RemoveWarehouseApiFlow)

RemoveWarehouseApiFlow::RemoveWarehouseApiFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("remove_warehouse_api_flow"))
    , id(args.value(QStringLiteral("id")).toInt())
    , uuid(args.value(QStringLiteral("uuid")).toString())
    , tableName(args.value(QStringLiteral("tableName")).toString())
{
}

QFuture<QList<QJSValue>> RemoveWarehouseApiFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][REMOVEWAREHOUSEAPI]"),
                                            QStringLiteral("removewarehouseapiflow"),
                                            QStringLiteral("RemoveWarehouseApiFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return remove(); });
}

QList<QJSValue> RemoveWarehouseApiFlow::remove()
{
    if (!WarehouseDocument::isKnownKind(tableName))
        throw TextException(OrderFlowRun::text("Неизвестный вид документа"), QString());

    if (id == 0) {
        // Without an id the back end has never seen the document: its queued rows are dropped.
        if (uuid.isEmpty())
            throw TextException(OrderFlowRun::text("Документ не указан"), QString());
        withdrawUnsent();
        return {};
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    Sync row;
    row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.entity_uuid = uuid;
    row.name = tableName;
    row.body = QJsonObject{{QStringLiteral("type_operation"), QStringLiteral("delete")},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("deleted_at"), dateTimeToIsoText(now)}};
    row.is_sync = false;
    row.updated_by = appEnv->user.get().id;
    row.updated_at = now;
    appEnv->syncModel.queueHttpSync(row).waitForFinished();
    return {};
}

void RemoveWarehouseApiFlow::withdrawUnsent()
{
    if (appEnv->syncModel.isDisabled())
        throw TextException(QCoreApplication::translate("SyncModel", "Изменение не сохранено"),
                            QCoreApplication::translate("SyncModel", "Журнал изменений отключён в режиме поддержки"));
    {
        TransactionGuard transaction;
        // Once a row went out the document exists at the back end without an id known here; dropping
        // the rest would leave it there with no removal on its way.
        QSqlQuery sent = AsyncSQLQuery::exec(QStringLiteral("SELECT 1 FROM http_sync WHERE entity_uuid = ? AND is_sync <> 0 "
                                                            "LIMIT 1"),
                                             QVariantList{uuid})
                             .result();
        if (sent.next())
            throw TextException(OrderFlowRun::text("Документ уже отправлен на сервер"), QString());
        AsyncSQLQuery::exec(QStringLiteral("DELETE FROM http_sync WHERE entity_uuid = ? AND is_sync = 0"),
                            QVariantList{uuid})
            .waitForFinished();
        transaction.commit();
    }
    appEnv->syncModel.recount();
}

#include "flows/warehouseapi/savewarehouseapiflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "flows/warehouseapi/warehousedocument.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/datetimeutils.h"
#include "shared/epochseconds.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QJsonArray>
#include <QUuid>

VL4_REGISTER_FLOW("save_warehouse_api_flow", SaveWarehouseApiFlow)

namespace {

qint64 dateOf(const QJsonObject &document, const char *key)
{
    return variantToEpochSeconds(document.value(QLatin1String(key)).toVariant());
}

void refuse(const char *text)
{
    throw TextException(OrderFlowRun::text(text), QString());
}

} // namespace

SaveWarehouseApiFlow::SaveWarehouseApiFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("save_warehouse_api_flow"))
    , document(args.value(QStringLiteral("args")).toObject())
    , tableName(args.value(QStringLiteral("tableName")).toString())
{
}

QFuture<QList<QJSValue>> SaveWarehouseApiFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][SAVEWAREHOUSEAPI]"),
                                            QStringLiteral("savewarehouseapiflow"),
                                            QStringLiteral("SaveWarehouseApiFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return save(); });
}

QList<QJSValue> SaveWarehouseApiFlow::save()
{
    // A kind the upload does not send would wait in the queue for ever.
    if (!WarehouseDocument::isKnownKind(tableName))
        refuse("Неизвестный вид документа");
    checkDates();
    if (tableName == QLatin1String("warehouse_moving"))
        checkMoving();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int userId = appEnv->user.get().id;
    stampLines(userId, dateTimeToIsoText(now));

    const int id = document.value(QStringLiteral("id")).toInt();
    document.insert(QStringLiteral("type_operation"), id != 0 ? QStringLiteral("patch") : QStringLiteral("post"));
    document.insert(QStringLiteral("id"), id != 0 ? QJsonValue(id) : QJsonValue(QJsonValue::Null));

    const QString documentUuid = document.value(QStringLiteral("uuid")).toString();
    Sync row;
    row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.entity_uuid = documentUuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : documentUuid;
    row.name = tableName;
    row.body = document;
    row.is_sync = false;
    row.updated_by = userId;
    row.updated_at = now;

    // A new document saved again before its upload keeps one pending creation, with the latest body.
    if (id == 0 && !documentUuid.isEmpty() && appEnv->syncModel.replaceUnsentHttpSync(row).result())
        return {};
    appEnv->syncModel.queueHttpSync(row).waitForFinished();
    return {};
}

void SaveWarehouseApiFlow::checkDates() const
{
    const qint64 closedBefore = appEnv->commonConfig.get().date_closing_financial_transactions;
    if (dateOf(document, "processed_at") < closedBefore)
        refuse("Дата проведения не может быть раньше разрешенной");
    if (tableName == QLatin1String("warehouse_invoice") && dateOf(document, "doc_date") < closedBefore)
        refuse("Входящая дата не может быть раньше разрешенной");
}

void SaveWarehouseApiFlow::checkMoving() const
{
    const int from = document.value(QStringLiteral("from_warehouse_id")).toInt();
    const int to = document.value(QStringLiteral("to_warehouse_id")).toInt();
    if (from == 0 || to == 0 || from == to)
        refuse("Выберите разные склады отправления и назначения");

    const qint64 processedAt = dateOf(document, "processed_at");
    const qint64 shippedAt = dateOf(document, "shipped_at");
    if (shippedAt != 0 && shippedAt < processedAt)
        refuse("Дата отгрузки не может быть раньше даты проведения");
    const qint64 acceptedAt = dateOf(document, "accepted_at");
    if (acceptedAt != 0 && acceptedAt < processedAt)
        refuse("Дата принятия не может быть раньше даты проведения");

    // Only the receiving point may accept a new moving.
    const bool isNew = document.value(QStringLiteral("id")).toInt() == 0;
    if (isNew && document.value(QStringLiteral("is_accepted")).toBool()) {
        QSqlQuery found = AsyncSQLQuery::exec(
                              QStringLiteral("SELECT 1 FROM warehouse WHERE id = ? AND point_id = ? AND deleted_at IS NULL"),
                              QVariantList{to, appEnv->pointConfig.get().id})
                              .result();
        if (!found.next())
            refuse("Отметить перемещение принятым может только точка склада-получателя");
    }
}

void SaveWarehouseApiFlow::stampLines(int userId, const QString &stamp)
{
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
        if (!entry.value().isArray())
            continue;
        QJsonArray lines = entry.value().toArray();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).isObject())
                continue;
            QJsonObject line = lines.at(i).toObject();
            line.insert(QStringLiteral("created_by"), userId);
            line.insert(QStringLiteral("created_at"), stamp);
            line.insert(QStringLiteral("updated_at"), stamp);
            lines.replace(i, line);
        }
        entry.value() = lines;
    }
}

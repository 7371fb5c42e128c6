#include "flows/kegflows/ieditkegflow.h"

#include "logic/keglogic.h"
#include "logic/logicservice.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QUuid>

#include <cmath>
#include <limits>

IEditKegFlow::IEditKegFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name)
    : IFlow(env, services, args, name)
{
}

QFuture<QList<QJSValue>> IEditKegFlow::runInTransaction(const OrderFlowRun::LogSite &site,
                                                        std::function<TableSet()> body)
{
    AppEnv *env = appEnv;
    return OrderFlowRun::start(site, [env, body = std::move(body)]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const TableSet changed = body();
        transaction.commit();
        AppEnv::postTablesChanged(env, changed);
        return {};
    });
}

Keg IEditKegFlow::findKeg(const QString &uuid) const
{
    const Keg keg = uuid.isEmpty() ? Keg() : logicService->kegLogic(uuid).keg().result();
    if (keg.uuid().isEmpty())
        throw TextException(text("Не удалось найти кегу"), QString());
    return keg;
}

void IEditKegFlow::requirePositiveVolume(double volume)
{
    if (!std::isfinite(volume) || !(volume > 0))
        throw TextException(text("Объем кеги должен быть больше нуля"), QString());
}

KegAction IEditKegFlow::makeKegAction(const Keg &keg, const QString &type, const QString &tapId, double quantity,
                                      const QDateTime &moment) const
{
    KegAction action;
    action.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    action.setKegUuid(keg.uuid());
    action.setType(type);
    action.setQuantity(quantity);
    action.setReceiptItemUuid(QString());
    action.setTapId(tapId);
    action.setCreatedBy(appEnv->user.get().id);
    action.setCreatedAt(moment);
    action.setUpdatedAt(moment);
    return action;
}

void IEditKegFlow::saveKeg(const Keg &keg) const
{
    EntityRepo::insert(keg).waitForFinished();
    appEnv->syncModel.insert(keg).waitForFinished();
}

void IEditKegFlow::saveKegAction(const KegAction &action) const
{
    EntityRepo::insert(action).waitForFinished();
    appEnv->syncModel.insert(action).waitForFinished();
}

QDateTime IEditKegFlow::dateTimeFromEpoch(qint64 seconds)
{
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

IEditKegFlow::KegArguments::KegArguments(const QJsonObject &args)
    : menuId(intArgument(args, "menu_id"))
    , quantity(volumeArgument(args, "quantity"))
    , tapId(textArgument(args, "tap_id"))
    , producedAt(epochArgument(args, "produced_at"))
    , expiredAt(epochArgument(args, "expired_at"))
    , rottedDays(intArgument(args, "rotted_days"))
    , markcode(textArgument(args, "markcode"))
    , rrStatus(textArgument(args, "rr_status"))
    , rrDescription(textArgument(args, "rr_description"))
{
}

QString IEditKegFlow::textArgument(const QJsonObject &args, const char *key)
{
    return args.value(QLatin1String(key)).toString();
}

int IEditKegFlow::intArgument(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1String(key));
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

qint64 IEditKegFlow::epochArgument(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1String(key));
    const double number = value.toDouble(0.5);
    // Beyond ±2^53 a double no longer holds every whole second.
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        return 0;
    return qint64(number);
}

double IEditKegFlow::volumeArgument(const QJsonObject &args, const char *key)
{
    return args.value(QLatin1String(key)).toDouble(0);
}

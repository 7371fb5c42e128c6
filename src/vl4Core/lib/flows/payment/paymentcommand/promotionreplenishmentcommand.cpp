#include "flows/payment/paymentcommand/promotionreplenishmentcommand.h"

#include "flows/flowcommandsfactory.h"
#include "flows/payment/promotioncounterstep.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/receiptlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

VL4_REGISTER_FLOW_COMMAND(PromotionReplenishmentCommand)

PromotionReplenishmentCommand::PromotionReplenishmentCommand(AppEnv *env, const AppServices &services,
                                                             const QJsonObject &args, const QString &flowName,
                                                             const QString &entityUuid)
    : IFlowCommand(env, services, args, flowName, entityUuid)
    , m_mathCoreService(services.mathCoreService)
    , m_logicService(services.logicService)
    , m_receiptUuid(args.value(QStringLiteral("receiptUuid")).toString())
    , m_orderUuid(args.value(QStringLiteral("orderUuid")).toString())
    , m_clientUuid(args.value(QStringLiteral("clientUuid")).toString())
{
    if (m_orderUuid.isEmpty() && env)
        m_orderUuid = env->order.get().uuid();
}

QString PromotionReplenishmentCommand::name() const
{
    return QStringLiteral("PromotionReplenishmentCommand");
}

QFuture<QList<QJSValue>> PromotionReplenishmentCommand::templateRun()
{
    return step(1, QStringLiteral("up"), QStringLiteral("PromotionReplenishmentCommand::templateRun"));
}

QFuture<QList<QJSValue>> PromotionReplenishmentCommand::templateDown()
{
    return step(-1, QStringLiteral("down"), QStringLiteral("PromotionReplenishmentCommand::templateDown"));
}

QFuture<QList<QJSValue>> PromotionReplenishmentCommand::step(int sign, const QString &op, const QString &function)
{
    const PromotionCounterStep::Site site{QStringLiteral("[FLOW_CMD][PROMOTIONREPLENISHMENT]"),
                                          QStringLiteral("promotionreplenishmentcommand"), function, op};
    auto *logic = qobject_cast<LogicService *>(m_logicService);
    const QString receiptUuid = m_receiptUuid;
    const QString orderUuid = m_orderUuid;
    return PromotionCounterStep::start(site, m_mathCoreService, m_clientUuid, sign, [=] {
        writeLog(QStringLiteral("call"), site.file, function, __LINE__, LogLevel::Debug);
        if (!logic)
            return QList<ReceiptItem>();
        if (!receiptUuid.isEmpty())
            return logic->receiptLogic(receiptUuid).items().result();
        if (orderUuid.isEmpty())
            return QList<ReceiptItem>();
        return logic->orderLogic(orderUuid).items(QStringLiteral("full"), false).result();
    });
}

#include "flows/payment/returnpaymentcommand/returnpromotioncommand.h"

#include "flows/flowcommandsfactory.h"
#include "flows/payment/promotioncounterstep.h"
#include "logic/logicservice.h"
#include "logic/receiptlogic.h"
#include "services/env/appenv.h"

VL4_REGISTER_FLOW_COMMAND(ReturnPromotionCommand)

ReturnPromotionCommand::ReturnPromotionCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                               const QString &flowName, const QString &entityUuid)
    : IFlowCommand(env, services, args, flowName, entityUuid)
    , m_mathCoreService(services.mathCoreService)
    , m_logicService(services.logicService)
    , m_clientUuid(env ? env->order.get().client_uuid() : QString())
{
}

QString ReturnPromotionCommand::name() const
{
    return QStringLiteral("ReturnPromotionCommand");
}

QFuture<QList<QJSValue>> ReturnPromotionCommand::templateRun()
{
    return step(-1, QStringLiteral("up"), QStringLiteral("ReturnPromotionCommand::templateRun"));
}

QFuture<QList<QJSValue>> ReturnPromotionCommand::templateDown()
{
    return step(1, QStringLiteral("down"), QStringLiteral("ReturnPromotionCommand::templateDown"));
}

QFuture<QList<QJSValue>> ReturnPromotionCommand::step(int sign, const QString &op, const QString &function)
{
    const PromotionCounterStep::Site site{QStringLiteral("[FLOW_CMD][RETURNPROMOTION]"),
                                          QStringLiteral("returnpromotioncommand"), function, op};
    auto *logic = qobject_cast<LogicService *>(m_logicService);
    const QString receiptUuid = entityUuid;
    return PromotionCounterStep::start(site, m_mathCoreService, m_clientUuid, sign, [logic, receiptUuid] {
        return logic ? logic->receiptLogic(receiptUuid).items().result() : QList<ReceiptItem>();
    });
}

#include "shared/icodecheckservice.h"

#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "services/env/appenv.h"

ICodeCheckService::ICodeCheckService(AppEnv* env, QObject* parent) : IService(parent), env(env) {}

bool ICodeCheckService::isMarkedGoods(int paymentObjectId) const
{
    if (!env || env->pointConfig.get().is_horeca)
        return false;
    for (const QVariantMap& object : env->kktPaymentObjectModel.rows()) {
        if (object.value(QStringLiteral("id")).toInt() != paymentObjectId || paymentObjectId == 0)
            continue;
        const int systemCode = object.value(QStringLiteral("system_code")).toInt();
        return systemCode == 31 || systemCode == 33;
    }
    return false;
}

bool ICodeCheckService::needMarkcode(const Menu& menu, const Nomenclature& nomenclature) const
{
    return isMarkedGoods(menu.kkt_payment_object_id()) && !nomenclature.isKeg();
}

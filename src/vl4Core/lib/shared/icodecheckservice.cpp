#include "shared/icodecheckservice.h"

#include "logic/menulogic.h"
#include "logic/receiptitemlogic.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"
#include "shared/markirovkaparser.h"

#include <QCoreApplication>

ICodeCheckService::ICodeCheckService(AppEnv* env, QObject* parent) : IService(parent), env(env) {}

bool ICodeCheckService::isMarkedGoods(int paymentObjectId) const
{
    if (!env || env->pointConfig.get().is_horeca)
        return false;
    if (paymentObjectId == 0)
        return false;
    const KktPaymentObject object = env->kktPaymentObjectModel.paymentObject(paymentObjectId);
    return object.isValid() && object.isMarked();
}

bool ICodeCheckService::isMarkedGoods(const KktPaymentObject& object) const
{
    if (!env || env->pointConfig.get().is_horeca)
        return false;
    return object.isValid() && object.isMarked();
}

bool ICodeCheckService::needMarkcode(const Menu& menu, const Nomenclature& nomenclature) const
{
    return isMarkedGoods(menu.kkt_payment_object_id()) && !nomenclature.isKeg();
}

bool ICodeCheckService::isNotMarkcode(const Menu& menu, const MarkirovkaParser& code) const
{
    return !code.isValid() && isMarkedGoods(menu.kkt_payment_object_id());
}

QFuture<QString> ICodeCheckService::markcodeError(const Menu& menu, const MarkirovkaParser& code) const
{
    if (isNotMarkcode(menu, code))
        return QtFuture::makeReadyFuture(QCoreApplication::translate(
            "ICodeCheckService", "Это не код маркировки. Отсканируйте DataMatrix с упаковки"));
    // At a HoReCa point nothing is checked; a scan that is no marking code is no one's duplicate.
    if ((env && env->pointConfig.get().is_horeca) || !code.isValid())
        return QtFuture::makeReadyFuture(QString());
    return thenOnce(ReceiptItemLogic(QString())
        .isContainsCode(QString::fromLatin1(code.toBase64())), [](bool sold) {
            return sold ? QCoreApplication::translate("ICodeCheckService", "Позиция с таким кодом маркировки уже есть")
                        : QString();
        });
}

QFuture<TruesignGtin> ICodeCheckService::truesignGtin(const Menu& menu) const
{
    if (!env || !env->pointConfig.get().is_horeca)
        return QtFuture::makeReadyFuture(TruesignGtin());
    const KktPaymentObject object = env->kktPaymentObjectModel.paymentObject(menu.kkt_payment_object_id());
    if (!object.isValid() || !object.isMarked())
        return QtFuture::makeReadyFuture(TruesignGtin());
    return MenuLogic(menu.id()).truesignGtin();
}

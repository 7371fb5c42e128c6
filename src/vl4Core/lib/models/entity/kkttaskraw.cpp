#include "models/entity/kkttaskraw.h"

QString KktTaskRaw::tableName() const
{
    return QStringLiteral("kkt_task_raw");
}

const QStringList &KktTaskRaw::nonRepeatableTaskNames()
{
    static const QStringList names{
        QStringLiteral("Sell"),       QStringLiteral("SellReturn"), QStringLiteral("Buy"),
        QStringLiteral("BuyReturn"),  QStringLiteral("PrePayment"), QStringLiteral("Advance"),
        QStringLiteral("CashIn"),     QStringLiteral("CashOut"),
    };
    return names;
}

bool KktTaskRaw::canRepeat() const
{
    if (is_completed())
        return false;
    return !nonRepeatableTaskNames().contains(name(), Qt::CaseSensitive);
}

#include "models/entity/kktpaymentobject.h"

#include "models/entity/sqlrowreader.h"

QString KktPaymentObject::tableName() const
{
    return QStringLiteral("kkt_payment_object");
}

void KktPaymentObject::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    system_code = row.toInt(QStringLiteral("system_code"));
    system_name = row.toText(QStringLiteral("system_name"));
    name = row.toText(QStringLiteral("name"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
}

bool KktPaymentObject::isValid() const
{
    return id != 0;
}

bool KktPaymentObject::isMarked() const
{
    return isMarkedSystemCode(system_code);
}

bool isMarkedSystemCode(int systemCode)
{
    return systemCode == 31 || systemCode == 33;
}

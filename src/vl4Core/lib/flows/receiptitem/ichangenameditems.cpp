#include "flows/receiptitem/ichangenameditems.h"

#include "shared/exceptions/textexception.h"

#include <QJsonArray>

IChangeNamedItems::IChangeNamedItems(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                     const QString &name)
    : IChangeReceiptItem(env, services, args, name)
{
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
    m_uuids.removeDuplicates();
}

QList<ReceiptItem> IChangeNamedItems::namedOwnItems(const QString &cannot) const
{
    requireEditableOrder(cannot);
    if (m_uuids.isEmpty())
        throw TextException(text("Не найдены позиции"), QString());
    // The rule vouches for the current order only: every item must be one of its live items.
    return ownItems(m_uuids, cannot);
}

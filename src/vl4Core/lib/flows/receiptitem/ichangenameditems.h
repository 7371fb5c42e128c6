#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

#include <QStringList>

// The base of the flows that change the items the request names in "uuids_array". Each item is
// taken once, however often it is named, so that it is never written twice.
class IChangeNamedItems : public IChangeReceiptItem
{
public:
    IChangeNamedItems(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

protected:
    // The order checked for editing, then the named items, each live and of the current order;
    // refused with `cannot` otherwise, and with "Не найдены позиции" when none is named.
    QList<ReceiptItem> namedOwnItems(const QString &cannot) const;

    QStringList m_uuids;
};

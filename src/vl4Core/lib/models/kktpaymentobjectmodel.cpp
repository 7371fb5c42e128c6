#include "models/kktpaymentobjectmodel.h"

KktPaymentObjectModel::KktPaymentObjectModel(QObject* parent)
    : RecordListModel(QStringLiteral("KKTPAYMENTOBJECT"), QStringLiteral("SELECT * FROM kkt_payment_object;"), parent)
{
}

void KktPaymentObjectModel::rebuildIndex()
{
    // One row per id, ascending; a later row with the same id replaces the earlier.
    m_byId.clear();
    for (const KktPaymentObject& object : std::as_const(m_rows))
        m_byId.insert(object.id, object);
    m_rows = m_byId.values();
}

KktPaymentObject KktPaymentObjectModel::paymentObject(int id) const
{
    QReadLocker locker(&m_lock);
    return m_byId.value(id);
}

QVariant KktPaymentObjectModel::roleValue(const KktPaymentObject& object, int role) const
{
    switch (role - Qt::UserRole) {
    case 1:
        return object.id;
    case 2:
        return object.system_code;
    case 3:
        return object.system_name;
    case 4:
        return object.name;
    case 5:
        return object.created_at;
    case 6:
        return object.updated_at;
    default:
        return {};
    }
}

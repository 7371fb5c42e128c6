#pragma once

#include "models/entity/kktpaymentobject.h"
#include "models/recordlistmodel.h"

#include <QMap>

// The fiscal payment objects by ascending id, one per id. Its roles are reached by number; the
// lookup by id is safe from any thread. Nothing is purged through it.
class KktPaymentObjectModel : public RecordListModel<KktPaymentObject>
{
    Q_OBJECT
public:
    explicit KktPaymentObjectModel(QObject* parent = nullptr);

    // The payment object with this id, or the empty one (not valid).
    KktPaymentObject paymentObject(int id) const;

protected:
    QVariant roleValue(const KktPaymentObject& object, int role) const override;
    void rebuildIndex() override;

private:
    QMap<int, KktPaymentObject> m_byId;
};

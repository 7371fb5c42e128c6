#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A fiscal payment object: the kind of thing a receipt line sells, by its register code
// (31 and 33 are the kinds of goods that carry a marking code).
class KktPaymentObject : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;
    // Goods sold with a marking code on the package.
    bool isMarked() const;

    int id = 0;
    int system_code = 0;
    QString system_name;
    QString name;
    QDateTime created_at;
    QDateTime updated_at;
};

// System codes 31 and 33: the kinds of goods, excisable or not, that carry a marking code.
bool isMarkedSystemCode(int systemCode);

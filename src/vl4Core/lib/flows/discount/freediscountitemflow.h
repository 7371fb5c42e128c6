#pragma once

#include "flows/discount/idiscountflow.h"

// Gives the chosen items of the current order a discount the waiter typed in: a percentage of each
// line or an amount off each line, in place of any item discount they carried.
class FreeDiscountItemFlow : public IDiscountFlow
{
public:
    FreeDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

    // The discount a typed-in type and whole value stand for at item level.
    static DiscountSpec requestedDiscount(const QString &type, int value);
    // A JSON number that is whole and fits an int; 0 for anything else.
    static int wholeValue(const QJsonValue &value);

private:
    QString m_type;
    int m_value = 0;
    QJsonArray m_uuids;
};

#pragma once

#include "flows/discount/idiscountflow.h"

// Takes the item discount off the chosen items of the current order: they go back to their
// undiscounted amount less their share of the receipt discount, which is spread again after it.
class UndoDiscountItemFlow : public IDiscountFlow
{
public:
    UndoDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QJsonArray m_uuids;
};

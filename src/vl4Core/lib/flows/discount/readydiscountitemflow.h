#pragma once

#include "flows/discount/idiscountflow.h"

// Gives the chosen items of the current order a ready item discount from the discount list, in
// place of any item discount they carried; the order's receipt discount is spread again after it.
class ReadyDiscountItemFlow : public IDiscountFlow
{
public:
    ReadyDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    int m_id = 0;
    QJsonArray m_uuids;
};

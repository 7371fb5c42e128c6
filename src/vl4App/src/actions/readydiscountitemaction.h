#pragma once

#include "actions/itemdiscountaction.h"

class DiscountReceiptItemViewModel;

// Gives one line of the order one of the point's ready discounts for receipt items, chosen in the
// ready-discount dialog from those offered at this moment.
class ReadyDiscountItemAction : public ItemDiscountAction
{
    Q_OBJECT
public:
    ReadyDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                            const PageServices &services, QObject *root);
    ~ReadyDiscountItemAction() override;

    QFuture<void> run() override;

private slots:
    void discountAccepted(int discountId);

private:
    // Whether the list, filtered again now, still offers the discount.
    bool isOffered(int discountId) const;

    DiscountReceiptItemViewModel *m_discounts;
};

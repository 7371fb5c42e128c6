#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>

class DiscountReceiptItemViewModel;
class MenuPage;

// Gives one line of the order one of the point's ready discounts for receipt items, chosen in the
// ready-discount dialog from those offered at this moment.
class ReadyDiscountItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ReadyDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                            const PageServices &services, QObject *root);
    ~ReadyDiscountItemAction() override;

    QFuture<void> run() override;

private slots:
    void discountAccepted(int discountId);
    void reject();

private:
    // Whether the list, filtered again now, still offers the discount.
    bool isOffered(int discountId) const;

    MenuPage *m_menuPage;
    MathCoreService *m_mathCore;
    DiscountReceiptItemViewModel *m_discounts;
    QJsonArray m_uuids;
    bool m_opened = false;
    bool m_busy = false;
    // The waiter closed the dialog while a discount was being applied: its outcome ends the action.
    bool m_closedWhileBusy = false;
};

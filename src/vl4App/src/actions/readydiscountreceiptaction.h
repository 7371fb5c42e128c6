#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class DiscountReceiptViewModel;
class MenuPage;

// Puts one of the point's ready-made receipt discounts on the open order.
class ReadyDiscountReceiptAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ReadyDiscountReceiptAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                               const PageServices &services, QObject *root);
    ~ReadyDiscountReceiptAction() override;

    QFuture<void> run() override;

private slots:
    void discountAccepted(int discountId);
    void reject();

private:
    MenuPage *m_menuPage;
    DiscountReceiptViewModel *m_discounts;
    bool m_opened = false;
    bool m_applying = false;
};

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
    // The list's cancel, or its claim by another action: while a discount is being applied, its outcome ends the
    // action.
    void cancelled();

    MenuPage *m_menuPage;
    DiscountReceiptViewModel *m_discounts;
    SharedDialog m_list;
    // The list was filled for this action.
    bool m_opened = false;
    bool m_applying = false;
};

#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Takes the receipt discount off the open order.
class CancelDiscountReceiptAction : public IEditOrderAction
{
    Q_OBJECT
public:
    CancelDiscountReceiptAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    MenuPage *m_menuPage;
};

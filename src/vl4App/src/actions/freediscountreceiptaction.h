#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Puts a typed discount, a percentage or an amount, on the whole receipt of the open order.
class FreeDiscountReceiptAction : public IEditOrderAction
{
    Q_OBJECT
public:
    FreeDiscountReceiptAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                              const PageServices &services, QObject *root);

    // The flow's {"type", "value"} for a typed text: a whole percentage, or kopecks.
    static QJsonObject discountArgs(const QString &typed, bool isPercent);

    QFuture<void> run() override;

private slots:
    void discountAccepted();
    void reject();

private:
    MenuPage *m_menuPage;
    bool m_opened = false;
    bool m_applying = false;
};

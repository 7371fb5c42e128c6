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
    // The keypad's cancel, or its claim by another action: while a value is being applied, its outcome ends the
    // action.
    void cancelled();

    MenuPage *m_menuPage;
    SharedDialog m_keypad;
    bool m_applying = false;
};

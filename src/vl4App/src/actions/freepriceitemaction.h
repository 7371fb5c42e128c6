#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

class DiscountNumpadDialogBinding;
class MenuPage;

// Sets a price the waiter types on the items of a position whose menu entry allows a free price,
// through the menu page's keypad in its price-only mode.
class FreePriceItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    FreePriceItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                        const PageServices &services, QObject *root);

    QFuture<void> run() override;

    // The typed price in kopecks, rounded half away from zero (a percent is cut to whole units);
    // nothing when it is negative or beyond what an amount can hold.
    static std::optional<int> typedPrice(const QString &cash, bool isPercent);

private slots:
    void discountAccepted();
    void reject();

private:
    void openDialog();
    void applyPrice();
    void end();

    MenuPage *m_menuPage;
    DiscountNumpadDialogBinding *m_binding = nullptr;
    SharedDialog m_keypad;
    int m_menuPrice;
    int m_minimumPrice;
    QJsonArray m_itemUuids;
};

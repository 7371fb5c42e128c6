#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class AppException;
class MathCoreService;
class MenuPage;

// Shows a failure of an item discount: a refused right (a failure without a message, with the
// generic message, or "Недостаточно прав" without a description) names the right that is missing.
void showAccessFailure(IAction *action, const AppException &failure, const QString &rightTitle);

// Gives one line of the order a discount typed on the discount keypad, as an amount or a percentage.
class FreeDiscountItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    FreeDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                           const PageServices &services, QObject *root);

    QFuture<void> run() override;

    // The flow's {"type", "value", "uuids_array"} for the typed text: a whole percentage or kopecks.
    static QJsonObject discountArgs(const QString &typed, bool isPercent, const QJsonArray &uuids);

private slots:
    void discountAccepted();
    void reject();

private:
    QString missingRightTitle() const;

    MenuPage *m_menuPage;
    MathCoreService *m_mathCore;
    QJsonArray m_uuids;
    bool m_opened = false;
    bool m_busy = false;
    // The waiter closed the keypad while a value was being applied: its outcome ends the action.
    bool m_closedWhileBusy = false;
};

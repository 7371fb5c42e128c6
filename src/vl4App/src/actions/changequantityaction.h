#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>


class MenuPage;

// Raises or lowers the quantity of one row of the order's items (or sets a bulk item's quantity).
// Lowering needs a write-off reason when the row's items not yet in work do not cover the decrease.
class ChangeQuantityAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ChangeQuantityAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                         const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void causeClicked(QString cause);
    void reject();

private:
    // Whether the waiter must give a reason: the rule on the quantity that goes, when the quantity is lowered.
    bool reasonNeeded() const;
    // Runs `flow` on the action's order; the action ends with it, a failure shown.
    void dispatchChange(const QString &flow, const QJsonObject &args);
    void changed();
    // The reasons' cancel, or their claim by another action.
    void cancelled();

    double m_oldQuantity;
    double m_quantity;
    bool m_isBulk;
    QJsonArray m_uuids;
    MenuPage *m_menuPage;
    SharedDialog m_reasons;
};

#pragma once

#include "actions/itemdiscountaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Gives one line of the order a discount typed on the discount keypad, as an amount or a percentage.
class FreeDiscountItemAction : public ItemDiscountAction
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

private:
    QString missingRightTitle() const;
};

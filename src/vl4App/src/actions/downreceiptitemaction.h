#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>


class MenuPage;

// Takes one line of the order off: piece items, or one bulk item. A write-off reason is asked for
// when items already in work would go.
class DownReceiptItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    DownReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                          const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void causeClicked(QString cause);
    void reject();

private:
    QJsonObject flowArgs(const QString &reasonUuid) const;
    QString flowKey() const;
    // Whether the waiter must give a reason: the bulk item's own flag, or the rule on the quantity that goes.
    bool reasonNeeded() const;
    void dispatchRemoval(const QString &reasonUuid);
    void setInfoEnabled(bool enabled);
    // The reasons' cancel, or their claim by another action.
    void cancelled();

    QString m_itemUuid;
    QString m_cause;
    double m_quantity;
    bool m_isBulk;
    QJsonArray m_uuids;
    MenuPage *m_menuPage;
    SharedDialog m_reasons;
};

#pragma once

#include "actions/ieditorderaction.h"
#include "models/entity/client.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class ClientPage;

// Attaches to the selected order the guest whose card (or phone number) the guests screen's
// scanner read; the scanned text comes in Base64.
class ScanClientCardAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ScanClientCardAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                         const PageServices &services, QObject *root);

    QFuture<void> run() override;

    // The numbers a card text may be stored under: the text itself, then the number without
    // leading zeros, without a barcode's check digit, and an 11-digit phone in its "+7" form.
    static QStringList cardNumberCandidates(const QString &text);

private:
    QString cardNumber() const;
    Client findClient(const QString &text) const;
    QFuture<FlowResult> addClientToOrder(const Client &client);
    void setClientPageEnabled(bool enabled);
    void end();

    QString m_barcode;
    ClientPage *m_clientPage;
};

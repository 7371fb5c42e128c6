#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

#include <QByteArray>

// Attaches the scanned marking code of marked goods to an item of the current order that was
// added without one, and sends the item through the four marking checks again.
class AttachReceiptItemMarkcodeFlow : public IChangeReceiptItem
{
public:
    AttachReceiptItemMarkcodeFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_uuid;
    QByteArray m_markcode;
    IService *m_codeCheckService = nullptr;
};

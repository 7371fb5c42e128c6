#pragma once

#include "flows/receiptitem/ichangenameditems.h"

// Sets one comment for the kitchen on items of the current order; an empty comment clears it.
class ReceiptItemCommentFlow : public IChangeNamedItems
{
public:
    ReceiptItemCommentFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString m_comment;
};
